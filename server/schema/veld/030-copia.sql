-- A database copied from a template (veld plantilla, then veld copiar) still belongs to the
-- template's roles, named in veld.servidor; roles are the cluster's, so every copy is handed over
-- to roles of its own, or enabling the users of one copy would change another's. The template's
-- spares come with it: once their schemas and rights are the copy's roles' they are what a layout
-- with those roles makes, and they are signed again for them.

-- Hands the database over from the roles in veld.servidor to the ones given: the owner's objects,
-- every right the old roles hold on a schema, table, sequence or routine (the advisory lock
-- routines of pg_catalog included) with its grant option, the row of veld.servidor and the
-- signature of the spares current until then. Anything else of the database that still names an
-- old role is an error. Run by the cluster owner.
CREATE OR REPLACE FUNCTION veld.tomar_roles(p_propietario name, p_grupo name, p_habilitados name)
RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v_antes record;
  v_firma text := veld.firma_plantillas();
  v_roles oid[];
  v_despues name[] := ARRAY[p_propietario, p_grupo, p_habilitados];
  v record;
BEGIN
  SELECT * INTO STRICT v_antes FROM veld.servidor;
  v_roles := ARRAY[to_regrole(quote_ident(v_antes.propietario)),
                   to_regrole(quote_ident(v_antes.grupo)),
                   to_regrole(quote_ident(v_antes.habilitados))]::oid[];
  EXECUTE format('REASSIGN OWNED BY %I TO %I', v_antes.propietario, p_propietario);
  FOR v IN
    WITH derechos AS (
      SELECT 'SCHEMA' AS clase, quote_ident(nspname) AS objeto, nspacl AS acl FROM pg_namespace
      UNION ALL
      SELECT CASE relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, oid::regclass::text, relacl
      FROM pg_class
      UNION ALL
      SELECT 'ROUTINE', oid::regprocedure::text, proacl FROM pg_proc)
    SELECT d.clase, d.objeto, r.antes::regrole AS antes, r.despues, a.is_grantable,
           string_agg(a.privilege_type, ', ') AS privilegios
    FROM derechos d CROSS JOIN LATERAL aclexplode(d.acl) a
    JOIN unnest(v_roles, v_despues) r (antes, despues) ON r.antes = a.grantee
    GROUP BY 1, 2, 3, 4, 5
  LOOP
    EXECUTE format('GRANT %s ON %s %s TO %I%s', v.privilegios, v.clase, v.objeto, v.despues,
                   CASE WHEN v.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
    EXECUTE format('REVOKE ALL ON %s %s FROM %s', v.clase, v.objeto, v.antes);
  END LOOP;
  UPDATE veld.servidor
  SET propietario = p_propietario, grupo = p_grupo, habilitados = p_habilitados;
  UPDATE veld.reservas SET firma = veld.firma_plantillas() WHERE firma = v_firma;
  IF EXISTS (SELECT 1 FROM pg_shdepend
             WHERE dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
               AND refclassid = 'pg_authid'::regclass AND refobjid = ANY (v_roles)) THEN
    RAISE EXCEPTION 'La copia aún nombra los roles de la plantilla: %', (
      SELECT string_agg(DISTINCT pg_describe_object(classid, objid, objsubid) || ' ('
                        || refobjid::regrole || ')', ', ')
      FROM pg_shdepend
      WHERE dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
        AND refobjid = ANY (v_roles));
  END IF;
END
$$;

REVOKE ALL ON FUNCTION veld.tomar_roles(name, name, name) FROM PUBLIC;
