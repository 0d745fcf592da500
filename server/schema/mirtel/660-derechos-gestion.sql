-- The alias requests demand what the program's commands that make them demand (veld.puede_crear,
-- veld.gestiona_esquema): any enabled user lays out a temporary database for an export and
-- deletes the ones he made; presentations, imports and teacher-record databases take the
-- management rights. The register keeps who made each database.

ALTER TABLE Esquemas ADD COLUMN Creador text;
ALTER TABLE Esquemas ALTER COLUMN Creador SET DEFAULT session_user;

-- A database is registered under a name, or renamed to one, only by a user who may lay it out
-- (a rename, as a database to be filled).
CREATE OR REPLACE FUNCTION veld.exigir_creacion() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF NOT veld.puede_crear(NEW.Esquema, CASE TG_OP WHEN 'INSERT' THEN NEW.Ruta ELSE 's' END) THEN
    RAISE EXCEPTION 'El usuario % no tiene permiso para crear el esquema "%".', session_user,
      NEW.Esquema USING ERRCODE = '42501';
  END IF;
  RETURN NEW;
END
$$;

CREATE TRIGGER exigir_creacion BEFORE INSERT ON Esquemas
  FOR EACH ROW EXECUTE FUNCTION veld.exigir_creacion();
CREATE TRIGGER exigir_creacion_renombrada BEFORE UPDATE OF Esquema ON Esquemas
  FOR EACH ROW WHEN (NEW.Esquema IS DISTINCT FROM OLD.Esquema)
  EXECUTE FUNCTION veld.exigir_creacion();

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
