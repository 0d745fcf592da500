-- The system aliases are neither deleted nor renamed: the server and every new database rely on
-- them.

CREATE OR REPLACE FUNCTION veld.exigir_alias_de_usuario(p_esquema sis_mirtel.Esquemas) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF p_esquema.EsquemaServidor IN (SELECT lower(alias) FROM veld.alias_sistema()) THEN
    RAISE EXCEPTION 'El esquema "%" es del sistema: no puede eliminarse ni renombrarse.',
      p_esquema.Esquema USING ERRCODE = '42501';
  END IF;
END
$$;
