-- The server's own bookkeeping, in schema veld: run by veld init as the owner role on every start,
-- so each statement is idempotent. The names of the owner role, the user group and the enabled
-- users' role arrive in veld.servidor.

CREATE SCHEMA IF NOT EXISTS veld;

CREATE TABLE IF NOT EXISTS veld.servidor (
  unica boolean PRIMARY KEY DEFAULT true CHECK (unica),
  propietario name NOT NULL,
  grupo name NOT NULL
);
ALTER TABLE veld.servidor ADD COLUMN IF NOT EXISTS habilitados name;

-- Every SQL file of server/schema/<modelo>/, kept so that a new database of a model can be laid out
-- by the server itself.
CREATE TABLE IF NOT EXISTS veld.plantillas (
  modelo text NOT NULL,
  archivo text NOT NULL,
  texto text NOT NULL,
  PRIMARY KEY (modelo, archivo)
);

-- What has been applied to which schema: a file added later is an upgrade of every schema of its model.
CREATE TABLE IF NOT EXISTS veld.aplicados (
  esquema text NOT NULL,
  archivo text NOT NULL,
  fecha timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (esquema, archivo)
);

-- Tables of the system schemas to which enabled users may add rows (the rest they only read;
-- changing or deleting rows of a shared table goes through the server's routines).
CREATE TABLE IF NOT EXISTS veld.escrituras (
  esquema text NOT NULL,
  tabla text NOT NULL,
  PRIMARY KEY (esquema, tabla)
);

-- True when the caller is an enabled user (or the owner, or a superuser).
CREATE OR REPLACE FUNCTION veld.habilitado() RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT pg_has_role(current_user, (SELECT habilitados FROM veld.servidor), 'MEMBER')
$$;

-- The letter that binds a role on the database of a schema: "D" no access; "L" read only, for a
-- user whose group does not manage presentations (AdministrarClientes or
-- AdministrarClientesModelos: the management commands change a presentation whatever its letter,
-- so "L" binds such a user in the sheets only); "E" otherwise. Its callers fix the search path.
CREATE OR REPLACE FUNCTION veld.letra(p_rol name, p_esquema text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN coalesce((
    SELECT CASE WHEN P.Permiso = 'D' THEN 'D'
                WHEN P.Permiso = 'L' AND NOT (G.AdministrarClientes OR G.AdministrarClientesModelos)
                THEN 'L' END
    FROM sis_mirtel.Usuarios U
    JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
    JOIN sis_mirtel.Esquemas E ON E.EsquemaServidor = p_esquema
    JOIN sis_32.PermisosEsquemas P ON P.idUsuarios = U.idUsuarios AND P.idEsquemas = E.idEsquemas
    WHERE lower(U.Usuario) = p_rol), 'E');
END
$$;

-- Statement trigger of a presentation's tables: a user bound by "L" writes nothing (COPY included).
-- The signed-in user is the one bound (a SET ROLE changes nothing); the checks run with the
-- owner's rights, which row-level security does not filter.
CREATE OR REPLACE FUNCTION veld.exigir_escritura() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF veld.letra(session_user, TG_TABLE_SCHEMA) <> 'E' THEN
    RAISE EXCEPTION 'El usuario % solo puede consultar esta base de datos.', session_user
      USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;

-- The management rights of the signed-in user (session_user: a SET ROLE or a routine of the owner
-- changes nothing). The program's commands that create, change, delete or import presentations,
-- change the institution or generate the discs need AdministrarClientes or
-- AdministrarClientesModelos of an enabled user; the teacher-record transfers (p_fichas) need
-- AdministrarClientes, or AdministrarClientesModelos with the teacher-record model. The cluster
-- owner has them all.
CREATE OR REPLACE FUNCTION veld.gestiona(p_fichas boolean) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
    RETURN true;
  END IF;
  RETURN pg_has_role(session_user, (SELECT habilitados FROM veld.servidor), 'MEMBER')
    AND EXISTS (
      SELECT 1 FROM sis_mirtel.Usuarios U
      JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
      WHERE lower(U.Usuario) = session_user
        AND (G.AdministrarClientes
             OR (G.AdministrarClientesModelos
                 AND (NOT p_fichas
                      OR EXISTS (SELECT 1 FROM sis_mirtel.UsuariosModelos UM
                                 JOIN sis_mirtel.Modelos M ON M.idModelos = UM.idModelos
                                 WHERE UM.idUsuarios = U.idUsuarios AND M.idConvocatorias = 0
                                   AND UM.Permiso)))));
END
$$;

-- Whether the signed-in user may lay out a database of that name with that path, as the program
-- does it: a system database with AdministrarVeld; a temporary database of the questionnaire for
-- an export (path other than "s") as any enabled user; a teacher-record database with the
-- rights of the teacher-record transfers; any other (a presentation, a database waiting for an
-- unpack, an alias of no model) with the management rights.
CREATE OR REPLACE FUNCTION veld.puede_crear(p_alias text, p_ruta text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
    RETURN true;
  ELSIF NOT pg_has_role(session_user, (SELECT habilitados FROM veld.servidor), 'MEMBER') THEN
    RETURN false;
  ELSIF veld.tipo_alias(p_alias) = 1 THEN
    RETURN EXISTS (SELECT 1 FROM sis_mirtel.Usuarios U
                   JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
                   WHERE lower(U.Usuario) = session_user AND G.AdministrarVeld);
  ELSIF veld.convocatoria_alias(p_alias) = 0 THEN
    RETURN veld.gestiona(true);
  ELSIF veld.tipo_alias(p_alias) = 3 AND coalesce(p_ruta, '') <> 's' THEN
    RETURN true;
  END IF;
  RETURN veld.gestiona(false);
END
$$;

-- Whether the signed-in user may manage the database of a schema of the register (delete it,
-- ask its path, unpack into it): a temporary database by its maker, any database by whoever may
-- lay out one of its name waiting for an unpack.
CREATE OR REPLACE FUNCTION veld.gestiona_esquema(p_esquema text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v record;
BEGIN
  SELECT Esquema, idTiposEsquemas, Creador INTO v FROM sis_mirtel.Esquemas
  WHERE EsquemaServidor = p_esquema;
  RETURN FOUND AND ((v.idTiposEsquemas = 3 AND v.Creador = session_user
                     AND veld.puede_crear(v.Esquema, 'a'))
                    OR veld.puede_crear(v.Esquema, 's'));
END
$$;

-- Statement trigger of the point letters (PermisosUA, PermisosCarreras): only a user whose group
-- has AdministrarClientes (or the cluster owner) writes them; while the database waits for an
-- unpack (its alias added with the path "s"), the user who may unpack into it, which loads the
-- archive's letters as they are. The rows that go with a deletion the caller could make (a
-- programme's, by its cascading key: a trigger's statement) go with it.
CREATE OR REPLACE FUNCTION veld.exigir_escritura_permisos() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_OP = 'DELETE' AND pg_trigger_depth() > 1 THEN
    RETURN NULL;
  END IF;
  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
     AND NOT EXISTS (SELECT 1 FROM sis_mirtel.Usuarios U
                     JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
                     WHERE lower(U.Usuario) = session_user AND G.AdministrarClientes)
     AND NOT (EXISTS (SELECT 1 FROM sis_mirtel.Esquemas
                      WHERE EsquemaServidor = TG_TABLE_SCHEMA AND Ruta = 's')
              AND veld.gestiona_esquema(TG_TABLE_SCHEMA)) THEN
    RAISE EXCEPTION 'El usuario % no puede cambiar los permisos de los puntos.', session_user
      USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;

-- Statement trigger of the institution's general data: its first row is written by any enabled
-- user (the institutional wizard of a server without one); changing or deleting it takes the
-- management rights.
CREATE OR REPLACE FUNCTION veld.exigir_gestion_institucion() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT veld.gestiona(false) THEN
    RAISE EXCEPTION 'El usuario % no puede cambiar la información de la institución.', session_user
      USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;

-- Record locks of the client: a session advisory lock keyed by the table (veld.clave_tabla of its
-- schema and name, in lower case, joined by a point) and the record, taken only on an existing
-- table the signed-in user may read. bloquear_registro waits up to the caller's lock_timeout;
-- intentar_bloqueo_registro answers at once whether it took the lock. The enabled users let
-- their locks go with pg_advisory_unlock.

-- The lock key of a table: its oid, as the first integer key of a record lock, so that no two
-- tables share one; NULL when there is no such table.
CREATE OR REPLACE FUNCTION veld.clave_tabla(p_tabla text) RETURNS integer
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT to_regclass(p_tabla)::oid::bigint::bit(32)::integer
$$;

-- The lock key of a table the signed-in user may read.
CREATE OR REPLACE FUNCTION veld.exigir_lectura_bloqueo(p_tabla text) RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_tabla regclass := to_regclass(p_tabla);
BEGIN
  IF v_tabla IS NULL OR NOT has_table_privilege(session_user, v_tabla, 'SELECT') THEN
    RAISE EXCEPTION 'El usuario % no puede bloquear registros de %.', session_user, p_tabla
      USING ERRCODE = '42501';
  END IF;
  RETURN veld.clave_tabla(p_tabla);
END
$$;

CREATE OR REPLACE FUNCTION veld.bloquear_registro(p_tabla text, p_clave integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM pg_advisory_lock(veld.exigir_lectura_bloqueo(p_tabla), p_clave);
END
$$;

CREATE OR REPLACE FUNCTION veld.bloquear_registro(p_tabla text, p_clave text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT veld.bloquear_registro(p_tabla, hashtext(p_clave))
$$;

CREATE OR REPLACE FUNCTION veld.intentar_bloqueo_registro(p_tabla text, p_clave integer)
RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  RETURN pg_try_advisory_lock(veld.exigir_lectura_bloqueo(p_tabla), p_clave);
END
$$;

CREATE OR REPLACE FUNCTION veld.intentar_bloqueo_registro(p_tabla text, p_clave text)
RETURNS boolean
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT veld.intentar_bloqueo_registro(p_tabla, hashtext(p_clave))
$$;

-- The user whose transfer rows a call acts on (the caller himself when none is named): an enabled
-- caller acts on his own rows only; the cluster owner on anyone's.
CREATE OR REPLACE FUNCTION veld.usuario_transferencias(p_usuario text) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
    RETURN lower(coalesce(p_usuario, session_user));
  END IF;
  IF NOT pg_has_role(session_user, (SELECT habilitados FROM veld.servidor), 'MEMBER')
     OR lower(coalesce(p_usuario, session_user)) <> session_user THEN
    RAISE EXCEPTION 'El usuario % no puede operar con las transferencias de %.', session_user,
      coalesce(p_usuario, session_user) USING ERRCODE = '42501';
  END IF;
  RETURN session_user;
END
$$;

-- Stores a transfer row of the caller's; its key and version (the row's xmin).
CREATE OR REPLACE FUNCTION veld.agregar_transferencia(p_tipo integer, p_usuario text,
                                                      p_binario bytea, p_fecha timestamp)
RETURNS TABLE (clave integer, version text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM veld.usuario_transferencias(p_usuario);
  RETURN QUERY
    INSERT INTO sis_mirtel.Transferencias AS T (idTiposTransferencias, Usuario, Binario, FechaHora)
    VALUES (p_tipo, coalesce(p_usuario, session_user), p_binario, coalesce(p_fecha, localtimestamp))
    RETURNING T.idTransferencias, T.xmin::text;
END
$$;

-- Takes (deletes) the caller's latest transfer row of a type with a key above p_posterior: its key,
-- its version, and its archive unless the row is the one of key p_clave and version p_version.
CREATE OR REPLACE FUNCTION veld.tomar_transferencia(p_tipo integer, p_usuario text,
                                                    p_posterior integer, p_clave integer,
                                                    p_version text)
RETURNS TABLE (clave text, version text, archivo bytea)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_usuario text := veld.usuario_transferencias(p_usuario);
BEGIN
  RETURN QUERY
    DELETE FROM sis_mirtel.Transferencias T
    WHERE T.idTransferencias = (
      SELECT S.idTransferencias FROM sis_mirtel.Transferencias S
      WHERE S.idTiposTransferencias = p_tipo AND lower(S.Usuario) = v_usuario
        AND S.idTransferencias > p_posterior
      ORDER BY S.FechaHora DESC, S.idTransferencias DESC LIMIT 1)
    RETURNING T.idTransferencias::text, T.xmin::text,
              CASE WHEN T.idTransferencias = p_clave AND T.xmin::text = p_version THEN NULL
                   ELSE T.Binario END;
END
$$;

-- Deletes the caller's transfer rows, of one type or one key when given.
CREATE OR REPLACE FUNCTION veld.borrar_transferencias(p_usuario text, p_tipo integer,
                                                      p_id integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_usuario text := veld.usuario_transferencias(p_usuario);
BEGIN
  DELETE FROM sis_mirtel.Transferencias
  WHERE lower(Usuario) = v_usuario AND (p_tipo IS NULL OR idTiposTransferencias = p_tipo)
    AND (p_id IS NULL OR idTransferencias = p_id);
END
$$;

-- Changes the institution's general data, as the institutional wizard writes it back; the table's
-- write trigger demands the management rights. The key of the row changed (none when it is gone).
CREATE OR REPLACE FUNCTION veld.modificar_institucion(
  p_id bigint, p_universitaria bigint, p_calle text, p_numero text, p_piso text,
  p_departamento text, p_localidad text, p_provincia bigint, p_postal text, p_telefono text,
  p_fax text, p_correo text, p_mision text, p_organizacion text) RETURNS SETOF integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  RETURN QUERY
    UPDATE sis_32.InstitucionDatosGenerales SET
      idInstitucionesUniversitarias = p_universitaria, Calle = p_calle, Numero = p_numero,
      Piso = p_piso, Departamento = p_departamento, Localidad = p_localidad,
      idProvincias = p_provincia, CodigoPostal = p_postal, Telefono = p_telefono, Fax = p_fax,
      CorreoElectronico = p_correo, MisionInstitucional = p_mision,
      OrganizacionInstitucional = p_organizacion
    WHERE idInstitucionDatosGenerales = p_id
    RETURNING idInstitucionDatosGenerales;
END
$$;

-- Statement trigger of a presentation's programmes: adding or deleting one takes the management
-- rights (the programme wizard completes one by changing its row); in a work database, its
-- maker's alone, he copies programmes for an export.
CREATE OR REPLACE FUNCTION veld.exigir_gestion_carreras() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT veld.gestiona(false)
     AND NOT EXISTS (SELECT 1 FROM sis_mirtel.Esquemas
                     WHERE EsquemaServidor = TG_TABLE_SCHEMA
                       AND veld.alias_pendiente(Ruta, idTiposEsquemas)) THEN
    RAISE EXCEPTION 'El usuario % no puede agregar ni eliminar carreras.', session_user
      USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;

-- Ends the sessions of the users other than its maker that hold a lock on a table of a work
-- database, waiting a moment for each to end: no other user holds a right on one now, but rights
-- laid out by an older server may have let one take a lock that would keep it.
CREATE OR REPLACE FUNCTION veld.terminar_ajenos(p_esquema text, p_creador text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT pg_terminate_backend(A.pid, 1000)
  FROM pg_stat_activity A JOIN pg_roles r ON r.oid = A.usesysid
  WHERE A.datname = current_database() AND A.pid <> pg_backend_pid() AND NOT r.rolsuper
    AND r.rolname::text IS DISTINCT FROM p_creador
    AND A.pid IN (SELECT L.pid FROM pg_locks L JOIN pg_class c ON c.oid = L.relation
                  WHERE L.locktype = 'relation' AND c.relnamespace = p_esquema::regnamespace
                    AND L.database = (SELECT oid FROM pg_database
                                      WHERE datname = current_database()))
$$;

-- Gives the roles (a list of quoted names) every right on the database of a schema of the
-- register, or takes it from them: USAGE on the schema, the data rights on its tables and the use
-- of its sequences. USAGE on the schema marks a role that holds them all.
CREATE OR REPLACE FUNCTION veld.dar_accesos(p_esquema text, p_roles text, p_dar boolean)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM veld.tomar_turno();
  IF p_dar THEN
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %s',
                   p_esquema, p_roles);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO %s', p_esquema, p_roles);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %s', p_esquema, p_roles);
  ELSE
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %s', p_esquema, p_roles);
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %s', p_esquema, p_roles);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %s', p_esquema, p_roles);
  END IF;
END
$$;

-- One change of the users' rights at a time: veld's administration commands take this turn (the
-- same transaction advisory lock) before anything else, and the routines below before they weigh
-- what to grant or revoke, so that two never change the rights on one object at once, which the
-- server refuses ("tuple concurrently updated").
CREATE OR REPLACE FUNCTION veld.tomar_turno() RETURNS void
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT pg_advisory_xact_lock(hashtext('veld.administracion'))
$$;

-- Gives every enabled user the rights on the database of each schema of the register other than
-- the system ones (veld.dar_accesos), except where his letter is "D", and takes them from every
-- other login role. With a schema, only that one. A "D" user holds no right on the database's
-- tables and sequences, so neither the planner's statistics nor its sequences show him anything.
-- A work database (veld.alias_pendiente) is its maker's alone: no other user holds a right on it.
CREATE OR REPLACE FUNCTION veld.ajustar_accesos(p_esquema text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_habilitados name := (SELECT habilitados FROM veld.servidor);
  v record;
BEGIN
  IF to_regclass('sis_32.permisosesquemas') IS NULL THEN
    RETURN;
  END IF;
  PERFORM veld.tomar_turno();
  FOR v IN
    WITH esquemas AS (
      SELECT E.idEsquemas, n.nspname, n.nspacl,
             CASE WHEN veld.alias_pendiente(E.Ruta, E.idTiposEsquemas)
                  THEN coalesce(E.Creador, '') END AS creador
      FROM sis_mirtel.Esquemas E JOIN pg_namespace n ON n.nspname = E.EsquemaServidor
      WHERE (p_esquema IS NULL OR E.EsquemaServidor = p_esquema)
        AND E.EsquemaServidor NOT IN (SELECT lower(alias) FROM veld.alias_sistema())),
    usuarios AS (
      SELECT U.idUsuarios, r.rolname
      FROM pg_auth_members m
      JOIN pg_roles r ON r.oid = m.member
      JOIN sis_mirtel.Usuarios U ON lower(U.Usuario) = r.rolname
      WHERE m.roleid = (SELECT oid FROM pg_roles WHERE rolname = v_habilitados) AND r.rolcanlogin),
    debidos AS (
      SELECT e.nspname, u.rolname FROM esquemas e CROSS JOIN usuarios u
      WHERE (e.creador IS NULL OR u.rolname = e.creador)
        AND NOT EXISTS (SELECT 1 FROM sis_32.PermisosEsquemas P
                        WHERE P.idUsuarios = u.idUsuarios AND P.idEsquemas = e.idEsquemas
                          AND P.Permiso = 'D')),
    actuales AS (
      SELECT e.nspname, r.rolname
      FROM esquemas e CROSS JOIN LATERAL aclexplode(e.nspacl) a
      JOIN pg_roles r ON r.oid = a.grantee
      WHERE a.privilege_type = 'USAGE' AND r.rolcanlogin),
    cambios AS (
      (SELECT nspname, rolname, true AS otorgar FROM debidos
       EXCEPT SELECT nspname, rolname, true FROM actuales)
      UNION ALL
      (SELECT nspname, rolname, false FROM actuales
       EXCEPT SELECT nspname, rolname, false FROM debidos))
    SELECT nspname, otorgar, string_agg(quote_ident(rolname), ', ') AS roles
    FROM cambios GROUP BY nspname, otorgar
  LOOP
    PERFORM veld.dar_accesos(v.nspname, v.roles, v.otorgar);
  END LOOP;
END
$$;

-- Takes the rights on the database of a schema of the register from the login roles whose USAGE
-- of the schema does not come with a right on each of its tables and sequences (rights laid out
-- before they were given per user, or tables added since), so that veld.ajustar_accesos gives
-- them whole again.
CREATE OR REPLACE FUNCTION veld.descartar_accesos_incompletos(p_esquema text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_roles text;
BEGIN
  WITH relaciones AS (
    SELECT c.relacl FROM pg_class c
    WHERE c.relnamespace = p_esquema::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')),
  concedidas AS (
    SELECT a.grantee, count(*) AS cuantas
    FROM relaciones c CROSS JOIN LATERAL aclexplode(c.relacl) a
    WHERE a.privilege_type = 'SELECT' GROUP BY a.grantee)
  SELECT string_agg(quote_ident(r.rolname), ', ') INTO v_roles
  FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a
  JOIN pg_roles r ON r.oid = a.grantee
  LEFT JOIN concedidas k ON k.grantee = a.grantee
  WHERE n.nspname = p_esquema AND a.privilege_type = 'USAGE' AND r.rolcanlogin
    AND coalesce(k.cuantas, 0) < (SELECT count(*) FROM relaciones);
  IF v_roles IS NOT NULL THEN
    PERFORM veld.dar_accesos(p_esquema, v_roles, false);
  END IF;
END
$$;

-- The data rights of one schema. Every user belongs to the user group, which reads the management
-- schema (what signing in and its checks need; row-level security shows a user who is not
-- enabled his own rows only), the server's row of veld.servidor, and calls the server's
-- functions; the data rights of the system schemas belong to the role of enabled users
-- (veld.ajustar_habilitados): they read the model schemas and the server's bookkeeping and add
-- rows to the tables listed in veld.escrituras. The rights on the database of a schema of the
-- register are each enabled user's own (veld.ajustar_accesos), a presentation's tables carry the
-- write triggers of the letters, and its programmes the one of the management rights.
CREATE OR REPLACE FUNCTION veld.otorgar_derechos(p_esquema text, p_modelo text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_grupo name := (SELECT grupo FROM veld.servidor);
  v_habilitados name := (SELECT habilitados FROM veld.servidor);
  v_sistema boolean := p_modelo IN ('veld', 'mirtel', 'sis32', 'sis1');
  v_usuario name := CASE WHEN p_modelo IN ('veld', 'mirtel') THEN v_grupo ELSE v_habilitados END;
  v_lector name := CASE WHEN p_modelo = 'mirtel' THEN v_grupo ELSE v_habilitados END;
  v_tabla text;
  v_carreras regclass;
BEGIN
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %I', p_esquema, v_grupo);
  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %I', p_esquema, v_grupo);
  IF v_usuario <> v_grupo THEN
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %I', p_esquema, v_grupo);
  END IF;
  IF NOT v_sistema THEN
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %I', p_esquema, v_habilitados);
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %I', p_esquema, v_habilitados);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %I', p_esquema, v_habilitados);
    PERFORM veld.descartar_accesos_incompletos(p_esquema);
    PERFORM veld.ajustar_accesos(p_esquema);
  ELSE
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA %I FROM %I',
                   p_esquema, v_habilitados);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', p_esquema, v_usuario);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO %I', p_esquema,
                   v_habilitados);
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', p_esquema, v_lector);
    IF p_modelo = 'veld' THEN
      EXECUTE format('GRANT SELECT ON %I.servidor TO %I', p_esquema, v_grupo);
    END IF;
    FOR v_tabla IN
      SELECT e.tabla FROM veld.escrituras e
      JOIN pg_tables t ON t.schemaname = e.esquema AND t.tablename = e.tabla
      WHERE e.esquema = p_esquema
    LOOP
      EXECUTE format('GRANT SELECT, INSERT ON %I.%I TO %I', p_esquema, v_tabla, v_habilitados);
    END LOOP;
  END IF;
  IF p_modelo = 'presentacion' THEN
    FOR v_tabla IN
      SELECT c.relname FROM pg_class c
      WHERE c.relnamespace = p_esquema::regnamespace AND c.relkind = 'r' AND c.relname <> 'anexos'
        AND NOT EXISTS (SELECT 1 FROM pg_trigger g
                        WHERE g.tgrelid = c.oid AND g.tgname = 'exigir_escritura')
    LOOP
      EXECUTE format('CREATE TRIGGER exigir_escritura BEFORE INSERT OR UPDATE OR DELETE ON %I.%I '
                     'FOR EACH STATEMENT EXECUTE FUNCTION veld.%I()', p_esquema, v_tabla,
                     CASE WHEN v_tabla IN ('permisosua', 'permisoscarreras')
                          THEN 'exigir_escritura_permisos' ELSE 'exigir_escritura' END);
    END LOOP;
    v_carreras := to_regclass(format('%I.carreras', p_esquema));
    IF v_carreras IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM pg_trigger g
                       WHERE g.tgrelid = v_carreras AND g.tgname = 'exigir_gestion') THEN
      EXECUTE format('CREATE TRIGGER exigir_gestion BEFORE INSERT OR DELETE ON %I.carreras '
                     'FOR EACH STATEMENT EXECUTE FUNCTION veld.exigir_gestion_carreras()',
                     p_esquema);
    END IF;
  END IF;
END
$$;

-- Makes the enabled users' role hold exactly the users who may work with the questionnaire: not
-- blocked, in a group with the right to start clients, and with the permission of model 32
-- unless the group has AdministrarClientes (who signs in without it); then brings the schemas'
-- USAGE into step. The management tables of users, groups, model permissions, letters and the
-- register call it after every change, and veld init after every upgrade. Each user it enables
-- or disables is looked at again as the transaction commits (veld.revisar_al_confirmar).
CREATE OR REPLACE FUNCTION veld.ajustar_habilitados() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_habilitados name := (SELECT habilitados FROM veld.servidor);
  v record;
BEGIN
  PERFORM veld.tomar_turno();
  FOR v IN
    WITH debidos AS (
      SELECT r.oid, r.rolname
      FROM sis_mirtel.Usuarios U
      JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
      JOIN pg_roles r ON r.rolname = lower(U.Usuario)
      WHERE NOT U.Bloqueado AND G.IniciarClientes AND NOT r.rolsuper
        AND (G.AdministrarClientes
             OR EXISTS (SELECT 1 FROM sis_mirtel.UsuariosModelos UM
                        JOIN sis_mirtel.Modelos M ON M.idModelos = UM.idModelos
                        WHERE UM.idUsuarios = U.idUsuarios AND M.idConvocatorias = 32
                          AND UM.Permiso))),
    actuales AS (
      SELECT r.oid, r.rolname
      FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member
      WHERE m.roleid = (SELECT oid FROM pg_roles WHERE rolname = v_habilitados) AND r.rolcanlogin)
    SELECT oid, rolname, true AS otorgar FROM debidos
    WHERE rolname NOT IN (SELECT rolname FROM actuales)
    UNION ALL
    SELECT oid, rolname, false FROM actuales WHERE rolname NOT IN (SELECT rolname FROM debidos)
  LOOP
    IF v.otorgar THEN
      EXECUTE format('GRANT %I TO %I', v_habilitados, v.rolname);
    ELSE
      EXECUTE format('REVOKE %I FROM %I', v_habilitados, v.rolname);
    END IF;
    PERFORM veld.revisar_al_confirmar(v.oid);
  END LOOP;
  PERFORM veld.ajustar_accesos();
END
$$;

CREATE OR REPLACE FUNCTION veld.ajustar_habilitados_disparador() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM veld.ajustar_habilitados();
  RETURN NULL;
END
$$;

-- Statement trigger, before any row is locked, of the tables whose changes call
-- veld.ajustar_habilitados: the change waits for the administration's turn first, as veld's
-- commands do, so that a change written in the tables and one of veld's never each hold what the
-- other waits for.
CREATE OR REPLACE FUNCTION veld.tomar_turno_disparador() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM veld.tomar_turno();
  RETURN NULL;
END
$$;

-- Row trigger of the users: a user blocked (whatever he could do before) or removed is looked at
-- again as the transaction commits, which ends his sessions.
CREATE OR REPLACE FUNCTION veld.revisar_usuario_retirado() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' OR NEW.Bloqueado THEN
    PERFORM veld.revisar_al_confirmar(r.oid) FROM pg_roles r WHERE r.rolname = lower(OLD.Usuario);
  END IF;
  RETURN NULL;
END
$$;

-- Asks for a user's login role (by its oid, which outlives a dropped role) to be looked at again
-- once the running transaction's changes are final (veld.revisar_usuarios).
CREATE OR REPLACE FUNCTION veld.revisar_al_confirmar(p_rol oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  INSERT INTO veld.usuarios_por_revisar (rol) VALUES (p_rol);
END
$$;

-- Deferred trigger of veld.usuarios_por_revisar, run as the transaction that wrote its rows
-- commits: takes the rows, gives each role the connection limit of what its user may do then
-- (veld.ajustar_conexiones) and ends the sessions of one who may not work then, with the record
-- and point locks they hold. Ending a session cannot be undone, so it waits for the change to be
-- final: a transaction rolled back ends none, nor one that takes a right away and gives it back.
CREATE OR REPLACE FUNCTION veld.revisar_usuarios() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_habilitados oid := to_regrole(quote_ident((SELECT habilitados FROM veld.servidor)));
  v_rol oid;
BEGIN
  FOR v_rol IN
    WITH tomados AS (DELETE FROM veld.usuarios_por_revisar RETURNING rol)
    SELECT DISTINCT rol FROM tomados
  LOOP
    PERFORM veld.ajustar_conexiones(v_rol);
    IF NOT EXISTS (SELECT 1 FROM pg_auth_members WHERE member = v_rol AND roleid = v_habilitados)
    THEN
      PERFORM pg_terminate_backend(A.pid) FROM pg_stat_activity A
      WHERE A.usesysid = v_rol AND A.pid <> pg_backend_pid()
        AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = v_rol AND r.rolsuper);
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;

-- The NULL-key trigger of a table with a generated key (the key column is the trigger's first
-- argument): an insert that passes NULL for the key takes the next one of its identity, except
-- inside an unpack, which refuses a row without a key (a file's key is never generated).
CREATE OR REPLACE FUNCTION veld.asignar_clave() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  columna text := TG_ARGV[0];
BEGIN
  IF to_jsonb(NEW) -> columna = 'null'::jsonb THEN
    IF current_setting('veld.desempaque', true) = 'si' THEN
      RAISE EXCEPTION 'El archivo comprimido no es válido: la tabla % tiene una fila sin clave.',
        TG_TABLE_NAME USING ERRCODE = '22004';
    END IF;
    NEW := jsonb_populate_record(NEW, jsonb_build_object(columna, nextval(
      pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), columna))));
  END IF;
  RETURN NEW;
END
$$;

-- The key last generated on this connection before the running insert began (or, outside an
-- insert, the last one generated), or NULL when none was generated yet.
CREATE OR REPLACE FUNCTION veld.ultima_clave() RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_claves text := current_setting('veld.claves', true);
BEGIN
  IF v_claves <> '' THEN
    RETURN nullif(substr(v_claves, 2, strpos(v_claves, ';') - 2), '')::bigint;
  END IF;
  RETURN lastval();
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN NULL;
END
$$;

-- Trigger of the register: a pending database added (INSERT) is kept by the adding session, one
-- finished (UPDATE) is no longer. A session holds one advisory lock for all the databases it adds,
-- in a key space of its own (veld.clave_pendiente), taken at its first add and keyed by that
-- transaction's number (never given again); a lock outlives a rollback, so the session's later
-- adds find it and name the same key.
CREATE OR REPLACE FUNCTION veld.retener_pendiente() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_clave bigint;
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT L.objid::bigint INTO v_clave FROM pg_locks L
    WHERE L.locktype = 'advisory' AND L.pid = pg_backend_pid() AND L.granted AND L.objsubid = 1
      AND L.database = (SELECT oid FROM pg_database WHERE datname = current_database())
      AND L.classid = x'56454C44'::bigint::oid
    LIMIT 1;
    IF NOT FOUND THEN
      v_clave := pg_current_xact_id()::text::bigint & x'FFFFFFFF'::bigint;
      PERFORM pg_advisory_lock(veld.clave_pendiente(v_clave));
    END IF;
    INSERT INTO veld.pendientes (idEsquemas, clave) VALUES (NEW.idEsquemas, v_clave);
  ELSE
    DELETE FROM veld.pendientes WHERE idEsquemas = OLD.idEsquemas;
  END IF;
  RETURN NULL;
END
$$;

-- The system aliases; each one's schema bears its lower-cased name.
CREATE OR REPLACE FUNCTION veld.alias_sistema()
RETURNS TABLE (alias text, descripcion text, plantilla text, convocatoria integer)
LANGUAGE sql IMMUTABLE AS $$
  VALUES ('SIS_MIRTEL', 'Base de datos de gestión', 'mirtel', NULL::integer),
         ('SIS_32', 'Modelo del cuestionario', 'sis32', 32),
         ('SIS_1', 'Modelo de la ficha docente', 'sis1', 0)
$$;

-- Writes the register row of every system alias that has none.
CREATE OR REPLACE FUNCTION veld.restaurar_alias_sistema() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v record;
BEGIN
  FOR v IN
    SELECT * FROM veld.alias_sistema() s
    WHERE NOT EXISTS (SELECT 1 FROM sis_mirtel.Esquemas E WHERE E.EsquemaServidor = lower(s.alias))
  LOOP
    IF EXISTS (SELECT 1 FROM sis_mirtel.Esquemas WHERE lower(Esquema) = lower(v.alias)) THEN
      RAISE EXCEPTION 'Otro esquema lleva el nombre del esquema del sistema "%": renómbrelo y vuelva a ejecutar veld init.',
        v.alias USING ERRCODE = '42P06';
    END IF;
    INSERT INTO sis_mirtel.Esquemas (idModelos, Esquema, Descripcion, idTiposEsquemas,
                                     EsquemaServidor, Plantilla)
    VALUES ((SELECT idModelos FROM sis_mirtel.Modelos WHERE idConvocatorias = v.convocatoria),
            v.alias, v.descripcion, 1, lower(v.alias), v.plantilla);
  END LOOP;
END
$$;

-- Runs, in name order, every file of a model not yet applied to a schema, with the schema as the
-- search path, records it, and grants the data rights afterwards.
CREATE OR REPLACE FUNCTION veld.aplicar_plantillas(p_esquema text, p_modelo text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_archivo text;
  v_texto text;
  v_cantidad integer := 0;
BEGIN
  FOR v_archivo, v_texto IN
    SELECT p.archivo, p.texto FROM veld.plantillas p
    WHERE p.modelo = p_modelo
      AND NOT EXISTS (SELECT 1 FROM veld.aplicados a WHERE a.esquema = p_esquema AND a.archivo = p.archivo)
    ORDER BY p.archivo COLLATE "C"
  LOOP
    PERFORM set_config('search_path', format('%I', p_esquema), true);
    BEGIN
      EXECUTE v_texto;
    EXCEPTION WHEN OTHERS THEN
      RAISE EXCEPTION 'No se pudo aplicar el archivo %/% de la carpeta de esquemas.', p_modelo,
        v_archivo USING ERRCODE = SQLSTATE, DETAIL = SQLERRM;
    END;
    INSERT INTO veld.aplicados (esquema, archivo) VALUES (p_esquema, v_archivo);
    v_cantidad := v_cantidad + 1;
  END LOOP;
  PERFORM set_config('search_path', 'pg_catalog', true);
  PERFORM veld.otorgar_derechos(p_esquema, p_modelo);
  RETURN v_cantidad;
END
$$;

REVOKE ALL ON FUNCTION veld.otorgar_derechos(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.aplicar_plantillas(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.tomar_turno() FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.ajustar_habilitados() FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.ajustar_accesos(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.dar_accesos(text, text, boolean) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.descartar_accesos_incompletos(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.restaurar_alias_sistema() FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.terminar_ajenos(text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.retener_pendiente() FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.revisar_al_confirmar(oid) FROM PUBLIC;
