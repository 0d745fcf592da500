-- Every change of users or groups brings the enabled users' role into step with them.
CREATE TRIGGER ajustar_habilitados AFTER INSERT OR UPDATE OR DELETE ON Usuarios
  FOR EACH STATEMENT EXECUTE FUNCTION veld.ajustar_habilitados_disparador();
CREATE TRIGGER ajustar_habilitados AFTER INSERT OR UPDATE OR DELETE ON GruposUsuarios
  FOR EACH STATEMENT EXECUTE FUNCTION veld.ajustar_habilitados_disparador();
