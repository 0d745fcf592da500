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

-- The alias requests are the enabled users'; system databases need the right to administer the
-- server as well.
CREATE OR REPLACE FUNCTION veld.exigir_derecho(p_sistema boolean) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
    RETURN;
  END IF;
  IF NOT pg_has_role(session_user, (SELECT habilitados FROM veld.servidor), 'MEMBER')
     OR (p_sistema AND NOT EXISTS (
           SELECT 1 FROM sis_mirtel.Usuarios U
           JOIN sis_mirtel.GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios
           WHERE lower(U.Usuario) = session_user AND G.AdministrarVeld)) THEN
    RAISE EXCEPTION 'El usuario % no tiene permiso para administrar esquemas.', session_user
      USING ERRCODE = '42501';
  END IF;
END
$$;

-- The register row of the alias a request acts on (rename, delete, optimise, path, unpack): the
-- caller must be enabled, the alias must exist, and the caller's letter on it must let him change
-- it (veld.letra): "D" keeps it from everyone, "L" from a user who does not manage presentations.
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
  RETURN v;
END
$$;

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
