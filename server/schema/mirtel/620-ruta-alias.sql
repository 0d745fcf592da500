-- A rename takes the path as the client gives it: empty to keep the alias's path, or "a". Only a
-- new alias waits for an unpack ("s"): a rename never turns an existing database into one that
-- waits, and no other text reaches the register.

CREATE OR REPLACE FUNCTION veld.validar_ruta_renombrada(p_ruta text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF coalesce(p_ruta, '') NOT IN ('', 'a') THEN
    RAISE EXCEPTION 'La ruta "%" no es válida al renombrar un esquema: se admite vacía (la conserva) o "a".',
      left(p_ruta, 40) USING ERRCODE = '22023';
  END IF;
END
$$;
