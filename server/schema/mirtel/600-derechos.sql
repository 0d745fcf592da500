-- Who is not enabled (blocked, without the right to start clients or without the model) reads
-- only what signing in checks: his own user row, group and model permissions, and the system
-- aliases; an enabled user reads them all.

ALTER TABLE Usuarios ENABLE ROW LEVEL SECURITY;
CREATE POLICY Usuarios_Visibles ON Usuarios FOR SELECT
  USING ((SELECT veld.habilitado()) OR lower(Usuario) = current_user);

ALTER TABLE GruposUsuarios ENABLE ROW LEVEL SECURITY;
CREATE POLICY GruposUsuarios_Visibles ON GruposUsuarios FOR SELECT
  USING ((SELECT veld.habilitado())
         OR idGruposUsuarios IN (SELECT idGruposUsuarios FROM Usuarios
                                 WHERE lower(Usuario) = current_user));

ALTER TABLE UsuariosModelos ENABLE ROW LEVEL SECURITY;
CREATE POLICY UsuariosModelos_Visibles ON UsuariosModelos FOR SELECT
  USING ((SELECT veld.habilitado())
         OR idUsuarios IN (SELECT idUsuarios FROM Usuarios WHERE lower(Usuario) = current_user));

ALTER TABLE Esquemas ENABLE ROW LEVEL SECURITY;
CREATE POLICY Esquemas_Visibles ON Esquemas FOR SELECT
  USING ((SELECT veld.habilitado())
         OR EsquemaServidor IN (SELECT lower(alias) FROM veld.alias_sistema()));

-- A change of model permissions enables or disables the user; a new database of the register is
-- reached by the users it is due to.
CREATE TRIGGER ajustar_habilitados AFTER INSERT OR UPDATE OR DELETE ON UsuariosModelos
  FOR EACH STATEMENT EXECUTE FUNCTION veld.ajustar_habilitados_disparador();

CREATE OR REPLACE FUNCTION veld.ajustar_accesos_disparador() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM veld.ajustar_accesos(EsquemaServidor) FROM nuevos;
  RETURN NULL;
END
$$;

CREATE TRIGGER ajustar_accesos AFTER INSERT ON Esquemas REFERENCING NEW TABLE AS nuevos
  FOR EACH STATEMENT EXECUTE FUNCTION veld.ajustar_accesos_disparador();

-- Only a new alias waits for an unpack: no request turns an existing database into one that does
-- (an unpack empties it and writes its point letters).
CREATE OR REPLACE FUNCTION veld.exigir_espera_nueva() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'El esquema "%" ya existe.', NEW.Esquema USING ERRCODE = '42P06';
END
$$;

CREATE TRIGGER exigir_espera_nueva BEFORE UPDATE OF Ruta ON Esquemas
  FOR EACH ROW WHEN (NEW.Ruta = 's' AND OLD.Ruta <> 's')
  EXECUTE FUNCTION veld.exigir_espera_nueva();
