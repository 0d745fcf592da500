-- A change of users, groups or model permissions takes the administration's turn before it locks
-- any row, as veld's commands do.
CREATE TRIGGER tomar_turno BEFORE INSERT OR UPDATE OR DELETE ON Usuarios
  FOR EACH STATEMENT EXECUTE FUNCTION veld.tomar_turno_disparador();
CREATE TRIGGER tomar_turno BEFORE INSERT OR UPDATE OR DELETE ON GruposUsuarios
  FOR EACH STATEMENT EXECUTE FUNCTION veld.tomar_turno_disparador();
CREATE TRIGGER tomar_turno BEFORE INSERT OR UPDATE OR DELETE ON UsuariosModelos
  FOR EACH STATEMENT EXECUTE FUNCTION veld.tomar_turno_disparador();

-- A user blocked or removed keeps no session once the change commits.
CREATE TRIGGER revisar_retirados AFTER UPDATE OF Bloqueado OR DELETE ON Usuarios
  FOR EACH ROW EXECUTE FUNCTION veld.revisar_usuario_retirado();
