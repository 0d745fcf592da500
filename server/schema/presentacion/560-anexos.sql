-- A programme's annexes go with it. Deleting a row of Carreras deletes the annexes whose type is a
-- programme's and whose entity is its key, so that a programme given a freed key later inherits
-- none. Annexes whose programme is already gone are removed here, and those that an unpacked
-- archive brings for a programme it lacks are removed when the unpack commits.

CREATE OR REPLACE FUNCTION zEliminarAnexosCarrera() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
  DELETE FROM Anexos A
  USING sis_32.TiposAnexos TA
  WHERE TA.idTiposAnexos = A.idTiposAnexos AND TA.Carrera AND A.idEntidad = OLD.idCarreras;
  RETURN OLD;
END
$$;

DROP TRIGGER IF EXISTS trgCarrerasAnexos ON Carreras;
CREATE TRIGGER trgCarrerasAnexos AFTER DELETE ON Carreras
  FOR EACH ROW EXECUTE FUNCTION zEliminarAnexosCarrera();

-- Checked at commit, so that the rows of one load may arrive in any order of tables.
CREATE OR REPLACE FUNCTION zDescartarAnexoHuerfano() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
  DELETE FROM Anexos A
  USING sis_32.TiposAnexos TA
  WHERE A.idAnexos = NEW.idAnexos AND TA.idTiposAnexos = A.idTiposAnexos AND TA.Carrera
    AND NOT EXISTS (SELECT 1 FROM Carreras C WHERE C.idCarreras = A.idEntidad);
  RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS trgAnexosHuerfanos ON Anexos;
CREATE CONSTRAINT TRIGGER trgAnexosHuerfanos AFTER INSERT OR UPDATE OF idEntidad, idTiposAnexos
  ON Anexos DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION zDescartarAnexoHuerfano();

DELETE FROM Anexos A
USING sis_32.TiposAnexos TA
WHERE TA.idTiposAnexos = A.idTiposAnexos AND TA.Carrera
  AND NOT EXISTS (SELECT 1 FROM Carreras C WHERE C.idCarreras = A.idEntidad);
