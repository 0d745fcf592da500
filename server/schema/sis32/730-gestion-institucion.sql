-- Changing or deleting the institution's general data takes the management rights; its first row
-- is written by any enabled user (veld.exigir_gestion_institucion).
CREATE TRIGGER exigir_gestion BEFORE UPDATE OR DELETE ON InstitucionDatosGenerales
  FOR EACH STATEMENT EXECUTE FUNCTION veld.exigir_gestion_institucion();
