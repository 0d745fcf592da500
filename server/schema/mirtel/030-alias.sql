-- What the alias requests (server/rutinas.sql) read of a database name: its kind, its schema,
-- and whether it may be one.

CREATE OR REPLACE FUNCTION veld.tipo_alias(p_alias text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE upper(left(p_alias, 4))
    WHEN 'SIS_' THEN 1 WHEN 'USR_' THEN 2 WHEN 'TMP_' THEN 3 ELSE 4
  END
$$;

-- The schema behind an alias (compared ignoring case), or NULL.
CREATE OR REPLACE FUNCTION veld.esquema_alias(p_alias text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT EsquemaServidor FROM sis_mirtel.Esquemas WHERE lower(Esquema) = lower(p_alias)
$$;

CREATE OR REPLACE FUNCTION veld.validar_alias(p_alias text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_alias IS NULL OR btrim(p_alias) = '' OR length(p_alias) > 255 OR p_alias ~ '[[:cntrl:]]'
     OR lower(p_alias) IN ('msjcompactaresquema', 'msjdescompactaresquema') THEN
    RAISE EXCEPTION 'El nombre de esquema "%" no es válido.', p_alias USING ERRCODE = '42602';
  END IF;
END
$$;
