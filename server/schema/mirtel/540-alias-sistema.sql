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

CREATE OR REPLACE FUNCTION veld.eliminar_alias(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
BEGIN
  PERFORM veld.exigir_derecho(v.idTiposEsquemas = 1);
  PERFORM veld.exigir_alias_de_usuario(v);
  EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', v.EsquemaServidor);
  DELETE FROM veld.aplicados WHERE esquema = v.EsquemaServidor;
  DELETE FROM sis_32.PermisosEsquemas WHERE idEsquemas = v.idEsquemas;
  DELETE FROM sis_mirtel.Esquemas WHERE idEsquemas = v.idEsquemas;
END
$$;

-- Renames an alias: only its register row changes, so open connections keep their schema.
CREATE OR REPLACE FUNCTION veld.renombrar_alias(p_alias text, p_nuevo text, p_ruta text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
BEGIN
  PERFORM veld.validar_alias(p_nuevo);
  PERFORM veld.exigir_derecho(v.idTiposEsquemas = 1 OR veld.tipo_alias(p_nuevo) = 1);
  PERFORM veld.exigir_alias_de_usuario(v);
  PERFORM veld.exigir_alias_libre(p_nuevo, v.idEsquemas);
  UPDATE sis_mirtel.Esquemas
  SET Esquema = p_nuevo,
      idTiposEsquemas = veld.tipo_alias(p_nuevo),
      idModelos = coalesce((SELECT idModelos FROM sis_mirtel.Modelos
                            WHERE idConvocatorias = veld.convocatoria_alias(p_nuevo)), idModelos),
      Ruta = coalesce(nullif(p_ruta, ''), Ruta)
  WHERE idEsquemas = v.idEsquemas;
END
$$;
