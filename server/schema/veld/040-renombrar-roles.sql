-- A copy made ahead (veld copiar) under a name of its own is handed to whoever takes it by
-- renaming the database and its roles, which keep every right they hold; the spares signed for
-- the old names are signed again for the new ones.

-- Gives the roles named in veld.servidor the names given, and the spares current until then the
-- signature of the new names. Run by the cluster owner.
CREATE OR REPLACE FUNCTION veld.renombrar_roles(p_propietario name, p_grupo name,
                                                p_habilitados name)
RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v_antes record;
  v_firma text := veld.firma_plantillas();
BEGIN
  SELECT * INTO STRICT v_antes FROM veld.servidor;
  EXECUTE format('ALTER ROLE %I RENAME TO %I', v_antes.propietario, p_propietario);
  EXECUTE format('ALTER ROLE %I RENAME TO %I', v_antes.grupo, p_grupo);
  EXECUTE format('ALTER ROLE %I RENAME TO %I', v_antes.habilitados, p_habilitados);
  UPDATE veld.servidor
  SET propietario = p_propietario, grupo = p_grupo, habilitados = p_habilitados;
  UPDATE veld.reservas SET firma = veld.firma_plantillas() WHERE firma = v_firma;
END
$$;

REVOKE ALL ON FUNCTION veld.renombrar_roles(name, name, name) FROM PUBLIC;
