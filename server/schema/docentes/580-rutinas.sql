-- The routine the teacher-record queries use, as presentation databases have it: a teacher-record
-- database opened by the teacher-record module reads the postgraduate links with it.
CREATE OR REPLACE FUNCTION zConvertirNull(valor integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN coalesce(valor, 0);
END
$$;
