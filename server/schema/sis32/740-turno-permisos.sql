-- A change of the letters takes the administration's turn before it locks any row, as veld's
-- commands do.
CREATE TRIGGER tomar_turno BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE ON PermisosEsquemas
  FOR EACH STATEMENT EXECUTE FUNCTION veld.tomar_turno_disparador();
