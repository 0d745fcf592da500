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

-- Tables of the system schemas that enabled users may write (the rest they only read).
CREATE TABLE IF NOT EXISTS veld.escrituras (
  esquema text NOT NULL,
  tabla text NOT NULL,
  PRIMARY KEY (esquema, tabla)
);

-- The data rights of one schema. Every user belongs to the user group, which reads the management
-- schema (what signing in and its checks need) and calls the server's functions; the data rights
-- belong to the role of enabled users, whose members are the users neither blocked nor without
-- the right to start clients (veld.ajustar_habilitados): they read the model schemas and read and
-- write the presentation and teacher-record databases and the tables listed in veld.escrituras.
CREATE OR REPLACE FUNCTION veld.otorgar_derechos(p_esquema text, p_modelo text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_grupo name := (SELECT grupo FROM veld.servidor);
  v_habilitados name := (SELECT habilitados FROM veld.servidor);
  v_lector name := CASE WHEN p_modelo IN ('veld', 'mirtel') THEN v_grupo ELSE v_habilitados END;
  v_tabla text;
BEGIN
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %I', p_esquema, v_grupo);
  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM %I', p_esquema, v_grupo);
  IF v_lector <> v_grupo THEN
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %I', p_esquema, v_grupo);
  END IF;
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', p_esquema, v_lector);
  EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO %I', p_esquema, v_habilitados);
  IF p_modelo IN ('presentacion', 'docentes') THEN
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %I',
                   p_esquema, v_habilitados);
  ELSE
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', p_esquema, v_lector);
    FOR v_tabla IN
      SELECT e.tabla FROM veld.escrituras e
      JOIN pg_tables t ON t.schemaname = e.esquema AND t.tablename = e.tabla
      WHERE e.esquema = p_esquema
    LOOP
      EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO %I', p_esquema, v_tabla,
                     v_habilitados);
    END LOOP;
  END IF;
END
$$;

-- Makes the enabled users' role hold exactly the users who are neither blocked nor in a group
-- without the right to start clients. The management tables of users and groups call it after
-- every change, and veld init after every upgrade.
CREATE OR REPLACE FUNCTION veld.ajustar_habilitados() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_habilitados name := (SELECT habilitados FROM veld.servidor);
  v record;
BEGIN
  FOR v IN
    WITH debidos AS (
      SELECT r.rolname
      FROM sis_mirtel.Usuarios U
      JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
      JOIN pg_roles r ON r.rolname = lower(U.Usuario)
      WHERE NOT U.Bloqueado AND G.IniciarClientes AND NOT r.rolsuper),
    actuales AS (
      SELECT r.rolname
      FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member
      WHERE m.roleid = (SELECT oid FROM pg_roles WHERE rolname = v_habilitados) AND r.rolcanlogin)
    SELECT rolname, true AS otorgar FROM debidos WHERE rolname NOT IN (SELECT rolname FROM actuales)
    UNION ALL
    SELECT rolname, false FROM actuales WHERE rolname NOT IN (SELECT rolname FROM debidos)
  LOOP
    IF v.otorgar THEN
      EXECUTE format('GRANT %I TO %I', v_habilitados, v.rolname);
    ELSE
      EXECUTE format('REVOKE %I FROM %I', v_habilitados, v.rolname);
    END IF;
  END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION veld.ajustar_habilitados_disparador() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM veld.ajustar_habilitados();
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
      RAISE EXCEPTION '%/%: %', p_modelo, v_archivo, SQLERRM USING ERRCODE = SQLSTATE;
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
REVOKE ALL ON FUNCTION veld.ajustar_habilitados() FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.restaurar_alias_sistema() FROM PUBLIC;
