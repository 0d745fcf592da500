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
