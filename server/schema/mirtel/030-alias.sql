-- Alias requests of the client: add, rename, delete, path, the end of an unpack and the pack task of
-- a table. They run with the owner's rights (SECURITY DEFINER) after checking the caller's rights in
-- the management database; errors carry the SQLSTATE the client maps to its codes:
-- 42P06 the name exists, 3F000 the alias does not exist, 42602 a bad name, 42501 no right.

-- The model a database name belongs to: "USR_"/"TMP_" + version + "_" ..., or a model database.
CREATE OR REPLACE FUNCTION veld.convocatoria_alias(p_alias text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN p_alias ~* '^(USR|TMP)_[0-9]+_' THEN substring(p_alias FROM '^[^_]+_([0-9]+)_')::integer
    WHEN upper(p_alias) = 'SIS_32' THEN 32
    WHEN upper(p_alias) = 'SIS_1' THEN 0
  END
$$;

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

-- Refuses a caller who is not a signed-in, unblocked user allowed to start clients; system
-- databases need the right to administer the server as well.
CREATE OR REPLACE FUNCTION veld.exigir_derecho(p_sistema boolean) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v record;
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
    RETURN;
  END IF;
  SELECT G.IniciarClientes, G.AdministrarVeld, U.Bloqueado INTO v
  FROM sis_mirtel.Usuarios U
  JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
  WHERE lower(U.Usuario) = session_user;
  IF NOT FOUND OR v.Bloqueado OR NOT v.IniciarClientes OR (p_sistema AND NOT v.AdministrarVeld) THEN
    RAISE EXCEPTION 'El usuario % no tiene permiso para administrar esquemas.', session_user
      USING ERRCODE = '42501';
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION veld.buscar_alias(p_alias text) RETURNS sis_mirtel.Esquemas
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas;
BEGIN
  SELECT * INTO v FROM sis_mirtel.Esquemas WHERE lower(Esquema) = lower(p_alias);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El esquema "%" no existe.', p_alias USING ERRCODE = '3F000';
  END IF;
  RETURN v;
END
$$;

CREATE OR REPLACE FUNCTION veld.exigir_alias_libre(p_alias text, p_salvo integer) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM sis_mirtel.Esquemas
             WHERE lower(Esquema) = lower(p_alias) AND idEsquemas IS DISTINCT FROM p_salvo) THEN
    RAISE EXCEPTION 'El esquema "%" ya existe.', p_alias USING ERRCODE = '42P06';
  END IF;
END
$$;

-- Adds an alias with a new schema laid out from its model's files ("s": waiting for an unpack).
CREATE OR REPLACE FUNCTION veld.agregar_alias(p_alias text, p_ruta text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_id integer;
  v_esquema text;
  v_convocatoria integer := veld.convocatoria_alias(p_alias);
  v_plantilla text;
BEGIN
  PERFORM veld.validar_alias(p_alias);
  PERFORM veld.exigir_derecho(veld.tipo_alias(p_alias) = 1);
  PERFORM veld.exigir_alias_libre(p_alias, NULL);
  v_plantilla := CASE WHEN veld.tipo_alias(p_alias) IN (2, 3) THEN
    CASE v_convocatoria WHEN 32 THEN 'presentacion' WHEN 0 THEN 'docentes' END END;
  v_id := nextval(pg_get_serial_sequence('sis_mirtel.esquemas', 'idesquemas'));
  v_esquema := 'esq_' || v_id;
  BEGIN
    INSERT INTO sis_mirtel.Esquemas (idEsquemas, idModelos, Esquema, idTiposEsquemas, EsquemaServidor,
                                     Plantilla, Ruta)
    VALUES (v_id, (SELECT idModelos FROM sis_mirtel.Modelos WHERE idConvocatorias = v_convocatoria),
            p_alias, veld.tipo_alias(p_alias), v_esquema, v_plantilla, coalesce(nullif(p_ruta, ''), 'a'));
  EXCEPTION WHEN unique_violation THEN
    RAISE EXCEPTION 'El esquema "%" ya existe.', p_alias USING ERRCODE = '42P06';
  END;
  EXECUTE format('CREATE SCHEMA %I', v_esquema);
  PERFORM veld.aplicar_plantillas(v_esquema, coalesce(v_plantilla, ''));
END
$$;

CREATE OR REPLACE FUNCTION veld.eliminar_alias(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
BEGIN
  PERFORM veld.exigir_derecho(v.idTiposEsquemas = 1);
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

CREATE OR REPLACE FUNCTION veld.ruta_alias(p_alias text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT (veld.buscar_alias(p_alias)).Ruta
$$;

-- The alias an unpack goes into: it must exist, be the caller's to change, and wait for an unpack
-- (any other existing alias is refused as a name that exists).
CREATE OR REPLACE FUNCTION veld.alias_en_espera(p_alias text) RETURNS sis_mirtel.Esquemas
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
BEGIN
  PERFORM veld.exigir_derecho(v.idTiposEsquemas = 1);
  IF v.Ruta <> 's' THEN
    RAISE EXCEPTION 'El esquema "%" ya existe.', p_alias USING ERRCODE = '42P06';
  END IF;
  RETURN v;
END
$$;

-- Ends an unpack inside its transaction: the alias must be waiting for one, and every identity of
-- its tables continues past the largest key loaded (or from its start when the table is empty).
CREATE OR REPLACE FUNCTION veld.terminar_desempaque(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_tabla text;
  v_columna text;
  v_secuencia regclass;
  v_maximo bigint;
BEGIN
  FOR v_tabla, v_columna IN
    SELECT c.relname, a.attname
    FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid
    JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND c.relkind IN ('r', 'p')
      AND a.attidentity <> '' AND NOT a.attisdropped
  LOOP
    v_secuencia := pg_get_serial_sequence(format('%I.%I', v.EsquemaServidor, v_tabla), v_columna)::regclass;
    EXECUTE format('SELECT max(%I) FROM %I.%I', v_columna, v.EsquemaServidor, v_tabla) INTO v_maximo;
    PERFORM setval(v_secuencia, greatest(coalesce(v_maximo + 1, s.seqstart), s.seqmin), false)
    FROM pg_sequence s WHERE s.seqrelid = v_secuencia;
  END LOOP;
  UPDATE sis_mirtel.Esquemas SET Ruta = 'a' WHERE idEsquemas = v.idEsquemas;
END
$$;

-- The pack task of one table: refreshes the planner's statistics of the table.
CREATE OR REPLACE FUNCTION veld.optimizar_tabla(p_alias text, p_tabla text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
  v_tabla text;
BEGIN
  PERFORM veld.exigir_derecho(false);
  SELECT tablename INTO v_tabla FROM pg_tables
  WHERE schemaname = v.EsquemaServidor AND lower(tablename) = lower(p_tabla);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La tabla "%" no existe.', p_tabla USING ERRCODE = '42P01';
  END IF;
  EXECUTE format('ANALYZE %I.%I', v.EsquemaServidor, v_tabla);
END
$$;

-- Starts an unpack inside its transaction: the alias must be waiting for one, and the rows its
-- model's files put in its tables make way for the archive's.
CREATE OR REPLACE FUNCTION veld.preparar_desempaque(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_tablas text;
BEGIN
  SELECT string_agg(format('%I.%I', schemaname, tablename), ', ') INTO v_tablas
  FROM pg_tables WHERE schemaname = v.EsquemaServidor;
  IF v_tablas IS NOT NULL THEN
    EXECUTE 'TRUNCATE ' || v_tablas;
  END IF;
END
$$;
