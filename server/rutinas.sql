-- The alias requests of the client (add, rename, delete, path, unpack, the pack task of a table)
-- and the signature of the spares, in schema veld: run whole by veld init as the owner role on
-- every start, once the system schemas are laid out (they name the register's row type), so each
-- routine has its one body here. They run with the owner's rights (SECURITY DEFINER) after
-- checking the caller's rights in the management database; errors carry the SQLSTATE the client
-- maps to its codes: 42P06 the name exists, 3F000 the alias does not exist, 42602 a bad name,
-- 42501 no right.

-- The model a database name belongs to: "USR_"/"TMP_" + version + "_" ..., or a model database. A
-- version past the largest number the register keeps is refused as a bad name.
CREATE OR REPLACE FUNCTION veld.convocatoria_alias(p_alias text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_version numeric := substring(p_alias FROM '^(?:[Uu][Ss][Rr]|[Tt][Mm][Pp])_([0-9]+)_');
BEGIN
  IF v_version > 2147483647 THEN
    RAISE EXCEPTION 'El nombre de esquema "%" no es válido: su número de modelo es demasiado grande.',
      p_alias USING ERRCODE = '42602';
  END IF;
  RETURN CASE
    WHEN v_version IS NOT NULL THEN v_version::integer
    WHEN upper(p_alias) = 'SIS_32' THEN 32
    WHEN upper(p_alias) = 'SIS_1' THEN 0
  END;
END
$$;

-- The alias requests are the enabled users'; system databases need the right to administer the
-- server as well.
CREATE OR REPLACE FUNCTION veld.exigir_derecho(p_sistema boolean) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
    RETURN;
  END IF;
  IF NOT pg_has_role(session_user, (SELECT habilitados FROM veld.servidor), 'MEMBER')
     OR (p_sistema AND NOT EXISTS (
           SELECT 1 FROM sis_mirtel.Usuarios U
           JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
           WHERE lower(U.Usuario) = session_user AND G.AdministrarVeld)) THEN
    RAISE EXCEPTION 'El usuario % no tiene permiso para administrar esquemas.', session_user
      USING ERRCODE = '42501';
  END IF;
END
$$;

-- The register row of the alias a request acts on (rename, delete, optimise, path, unpack): the
-- caller must be enabled, the alias must exist, the caller's letter on it must let him change it
-- (veld.letra), and he must be one who manages it (veld.gestiona_esquema).
CREATE OR REPLACE FUNCTION veld.buscar_alias(p_alias text) RETURNS sis_mirtel.Esquemas
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas;
BEGIN
  PERFORM veld.exigir_derecho(false);
  SELECT * INTO v FROM sis_mirtel.Esquemas WHERE lower(Esquema) = lower(p_alias);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El esquema "%" no existe.', p_alias USING ERRCODE = '3F000';
  END IF;
  IF veld.letra(session_user, v.EsquemaServidor) <> 'E' THEN
    RAISE EXCEPTION 'El usuario % no puede cambiar el esquema "%".', session_user, v.Esquema
      USING ERRCODE = '42501';
  END IF;
  IF NOT veld.gestiona_esquema(v.EsquemaServidor) THEN
    RAISE EXCEPTION 'El usuario % no tiene permiso para administrar el esquema "%".', session_user,
      v.Esquema USING ERRCODE = '42501';
  END IF;
  RETURN v;
END
$$;

-- Refuses a name that exists, to an enabled caller only. A name that only an abandoned pending
-- database holds is free: that database goes first.
CREATE OR REPLACE FUNCTION veld.exigir_alias_libre(p_alias text, p_salvo integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM veld.exigir_derecho(false);
  PERFORM veld.limpiar_pendientes(p_alias, p_salvo);
  IF EXISTS (SELECT 1 FROM sis_mirtel.Esquemas
             WHERE lower(Esquema) = lower(p_alias) AND idEsquemas IS DISTINCT FROM p_salvo) THEN
    RAISE EXCEPTION 'El esquema "%" ya existe.', p_alias USING ERRCODE = '42P06';
  END IF;
END
$$;

-- Adds an alias with a new schema of its model ("s": waiting for an unpack): a spare when one is
-- ready, otherwise laid out now from the model's files.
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
  IF v_plantilla IS NOT NULL THEN
    SELECT esquema, idEsquemas INTO v_esquema, v_id FROM veld.tomar_reserva(v_plantilla);
  END IF;
  IF v_esquema IS NULL THEN
    v_id := nextval(pg_get_serial_sequence('sis_mirtel.esquemas', 'idesquemas'));
  END IF;
  BEGIN
    INSERT INTO sis_mirtel.Esquemas (idEsquemas, idModelos, Esquema, idTiposEsquemas, EsquemaServidor,
                                     Plantilla, Ruta)
    VALUES (v_id, (SELECT idModelos FROM sis_mirtel.Modelos WHERE idConvocatorias = v_convocatoria),
            p_alias, veld.tipo_alias(p_alias), coalesce(v_esquema, 'esq_' || v_id), v_plantilla,
            coalesce(nullif(p_ruta, ''), 'a'));
  EXCEPTION WHEN unique_violation THEN
    RAISE EXCEPTION 'El esquema "%" ya existe.', p_alias USING ERRCODE = '42P06';
  END;
  IF v_esquema IS NULL THEN
    v_esquema := 'esq_' || v_id;
    EXECUTE format('CREATE SCHEMA %I', v_esquema);
    PERFORM veld.aplicar_plantillas(v_esquema, coalesce(v_plantilla, ''));
  END IF;
END
$$;

-- Deletes an alias and its database. One that another session holds in an open transaction is
-- not waited for: the deletion takes its tables within two seconds in all, or fails with 55P03
-- (the client's "record locked") and deletes nothing. A work database is its maker's alone: the
-- sessions of other users that hold its tables end first (veld.terminar_ajenos).
CREATE OR REPLACE FUNCTION veld.eliminar_alias(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET lock_timeout = '2s' AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
  v_limite timestamptz := clock_timestamp() + interval '2 seconds';
  v_tabla text;
BEGIN
  PERFORM veld.exigir_derecho(v.idTiposEsquemas = 1);
  PERFORM veld.exigir_alias_de_usuario(v);
  IF veld.alias_pendiente(v.Ruta, v.idTiposEsquemas) THEN
    PERFORM veld.terminar_ajenos(v.EsquemaServidor, v.Creador);
  END IF;
  FOR v_tabla IN
    SELECT format('%I.%I', n.nspname, c.relname)
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND c.relkind IN ('r', 'p')
    ORDER BY c.oid
  LOOP
    PERFORM veld.esperar_hasta(v_limite);
    EXECUTE 'LOCK TABLE ' || v_tabla || ' IN ACCESS EXCLUSIVE MODE';
  END LOOP;
  PERFORM veld.esperar_hasta(v_limite);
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

-- The path of an alias ("s": waiting for an unpack).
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

-- Starts an unpack inside its transaction: the alias must wait for one; the tables that hold rows
-- are emptied for the archive's, and the plain indexes of the large tables the client names are
-- dropped, their definitions kept in veld.indices_desempaque until the unpack ends.
CREATE OR REPLACE FUNCTION veld.preparar_desempaque(p_alias text, p_grandes text[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_tabla text;
  v_llena boolean;
  v_llenas text;
  v_indice regclass;
BEGIN
  FOR v_tabla IN
    SELECT format('%I.%I', schemaname, tablename) FROM pg_tables
    WHERE schemaname = v.EsquemaServidor
  LOOP
    EXECUTE 'SELECT EXISTS (SELECT FROM ' || v_tabla || ')' INTO v_llena;
    IF v_llena THEN
      v_llenas := concat_ws(', ', v_llenas, v_tabla);
    END IF;
  END LOOP;
  IF v_llenas IS NOT NULL THEN
    EXECUTE 'TRUNCATE ' || v_llenas || ' CASCADE';
  END IF;
  DELETE FROM veld.indices_desempaque d
  WHERE NOT EXISTS (SELECT FROM pg_namespace n WHERE n.nspname = d.esquema);
  FOR v_indice IN
    SELECT i.indexrelid::regclass
    FROM pg_index i
    JOIN pg_class x ON x.oid = i.indexrelid
    JOIN pg_class t ON t.oid = i.indrelid
    JOIN pg_namespace n ON n.oid = x.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND x.relkind = 'i' AND NOT i.indisunique
      AND t.relname::text = ANY (p_grandes)
      AND NOT EXISTS (SELECT FROM pg_constraint k WHERE k.conindid = i.indexrelid)
    ORDER BY x.oid
  LOOP
    INSERT INTO veld.indices_desempaque (esquema, definicion)
    VALUES (v.EsquemaServidor, pg_get_indexdef(v_indice));
    EXECUTE format('DROP INDEX %s', v_indice);
  END LOOP;
  PERFORM set_config('veld.desempaque', 'si', true);
END
$$;

-- The preparation of a client that names no large table.
CREATE OR REPLACE FUNCTION veld.preparar_desempaque(p_alias text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT veld.preparar_desempaque(p_alias, '{}'::text[])
$$;

-- Ends an unpack inside its transaction: a key at its identity's maximum is refused before any
-- identity is moved (the largest key of each table is read once); then every identity continues
-- past the largest key loaded (or from its start when the table is empty), the deferred checks
-- run, and the indexes the preparation dropped are built again.
CREATE OR REPLACE FUNCTION veld.terminar_desempaque(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  c record;
  k record;
  v_secuencia regclass;
  v_maximo bigint;
  v_secuencias regclass[] := '{}';
  v_siguientes bigint[] := '{}';
  v_definicion text;
BEGIN
  PERFORM set_config('veld.desempaque', '', true);
  FOR c IN
    SELECT t.relname AS tabla, a.attname AS columna
    FROM pg_attribute a
    JOIN pg_class t ON t.oid = a.attrelid
    JOIN pg_namespace n ON n.oid = t.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND t.relkind IN ('r', 'p')
      AND a.attidentity <> '' AND NOT a.attisdropped
  LOOP
    v_secuencia := pg_get_serial_sequence(format('%I.%I', v.EsquemaServidor, c.tabla), c.columna);
    EXECUTE format('SELECT max(%I) FROM %I.%I', c.columna, v.EsquemaServidor, c.tabla) INTO v_maximo;
    SELECT s.seqstart, s.seqmin, s.seqmax INTO k FROM pg_sequence s WHERE s.seqrelid = v_secuencia;
    IF v_maximo >= k.seqmax THEN
      RAISE EXCEPTION 'El archivo comprimido no es válido: la tabla % llega a la clave máxima %.',
        c.tabla, k.seqmax USING ERRCODE = '22003';
    END IF;
    v_secuencias := v_secuencias || v_secuencia;
    v_siguientes := v_siguientes || greatest(coalesce(v_maximo + 1, k.seqstart), k.seqmin);
  END LOOP;
  FOR i IN 1 .. cardinality(v_secuencias) LOOP
    PERFORM setval(v_secuencias[i], v_siguientes[i], false);
  END LOOP;
  -- A table with deferred trigger events cannot take an index: they run now, not at the commit.
  SET CONSTRAINTS ALL IMMEDIATE;
  FOR v_definicion IN
    DELETE FROM veld.indices_desempaque WHERE esquema = v.EsquemaServidor RETURNING definicion
  LOOP
    EXECUTE v_definicion;
  END LOOP;
  UPDATE sis_mirtel.Esquemas SET Ruta = 'a' WHERE idEsquemas = v.idEsquemas;
END
$$;

-- The pack task of one table: refreshes the planner's statistics of the table. The program
-- optimises a database when it generates the discs, which takes the management rights.
CREATE OR REPLACE FUNCTION veld.optimizar_tabla(p_alias text, p_tabla text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
  v_tabla text;
BEGIN
  IF NOT veld.puede_crear(v.Esquema, 's') THEN
    RAISE EXCEPTION 'El usuario % no tiene permiso para optimizar el esquema "%".', session_user,
      v.Esquema USING ERRCODE = '42501';
  END IF;
  SELECT tablename INTO v_tabla FROM pg_tables
  WHERE schemaname = v.EsquemaServidor AND lower(tablename) = lower(p_tabla);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La tabla "%" no existe.', p_tabla USING ERRCODE = '42P01';
  END IF;
  EXECUTE format('ANALYZE %I.%I', v.EsquemaServidor, v_tabla);
END
$$;

-- What a database laid out now is made of: every model's files (a model's layout calls the
-- routines of others), the roles that own it and hold its rights, and the routine that lays its
-- rights (the rights of a spare are laid with it, and a change of them leaves it stale).
CREATE OR REPLACE FUNCTION veld.firma_plantillas() RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT md5(coalesce((SELECT string_agg(modelo || '/' || archivo || E'\n' || texto, E'\n'
                                         ORDER BY modelo COLLATE "C", archivo COLLATE "C")
                       FROM veld.plantillas), '')
             || E'\n' || (SELECT propietario || '/' || grupo || '/' || coalesce(habilitados, '')
                          FROM veld.servidor)
             || E'\n' || pg_get_functiondef('veld.otorgar_derechos(text, text)'::regprocedure))
$$;
