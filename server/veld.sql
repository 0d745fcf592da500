-- The server's own bookkeeping, in schema veld: run by veld init as the owner role on every start,
-- so each statement is idempotent. The owner and group role names arrive in veld.servidor.

CREATE SCHEMA IF NOT EXISTS veld;

CREATE TABLE IF NOT EXISTS veld.servidor (
  unica boolean PRIMARY KEY DEFAULT true CHECK (unica),
  propietario name NOT NULL,
  grupo name NOT NULL
);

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

-- Tables of the system schemas that the user group may write (the rest it only reads).
CREATE TABLE IF NOT EXISTS veld.escrituras (
  esquema text NOT NULL,
  tabla text NOT NULL,
  PRIMARY KEY (esquema, tabla)
);

-- Gives the user group its rights on one schema: presentation and teacher-record databases are read
-- and written, system schemas are read, except for the tables listed in veld.escrituras.
CREATE OR REPLACE FUNCTION veld.otorgar_derechos(p_esquema text, p_modelo text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_grupo name := (SELECT grupo FROM veld.servidor);
  v_tabla text;
BEGIN
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', p_esquema, v_grupo);
  EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO %I', p_esquema, v_grupo);
  IF p_modelo IN ('presentacion', 'docentes') THEN
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %I',
                   p_esquema, v_grupo);
  ELSE
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', p_esquema, v_grupo);
    FOR v_tabla IN
      SELECT e.tabla FROM veld.escrituras e
      JOIN pg_tables t ON t.schemaname = e.esquema AND t.tablename = e.tabla
      WHERE e.esquema = p_esquema
    LOOP
      EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO %I', p_esquema, v_tabla, v_grupo);
    END LOOP;
  END IF;
END
$$;

-- Runs, in name order, every file of a model not yet applied to a schema, with the schema as the
-- search path, records it, and grants the user group its rights afterwards.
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
