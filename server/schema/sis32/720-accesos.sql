-- A change of the letters gives or takes the schemas' USAGE ("D": no access).
CREATE TRIGGER ajustar_accesos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON PermisosEsquemas
  FOR EACH STATEMENT EXECUTE FUNCTION veld.ajustar_habilitados_disparador();
