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

CREATE OR REPLACE FUNCTION veld.renombrar_alias(p_alias text, p_nuevo text, p_ruta text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
BEGIN
  PERFORM veld.validar_alias(p_nuevo);
  PERFORM veld.validar_ruta_renombrada(p_ruta);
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
