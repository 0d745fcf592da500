-- Deleting a database that another session holds in an open transaction does not wait for it to
-- end: the deletion takes its tables within two seconds in all, or fails with 55P03 (the client's
-- "record locked") and deletes nothing.

-- Sets the lock wait of the current transaction to what is left until the limit; past the limit
-- the request fails as a lock that was not obtained.
CREATE OR REPLACE FUNCTION veld.esperar_hasta(p_limite timestamptz) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v_resto integer := ceil(extract(epoch FROM p_limite - clock_timestamp()) * 1000)::integer;
BEGIN
  IF v_resto <= 0 THEN
    RAISE EXCEPTION 'La base de datos está siendo usada por otra sesión.' USING ERRCODE = '55P03';
  END IF;
  PERFORM set_config('lock_timeout', v_resto || 'ms', true);
END
$$;

CREATE OR REPLACE FUNCTION veld.eliminar_alias(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET lock_timeout = '2s' AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.buscar_alias(p_alias);
  v_limite timestamptz := clock_timestamp() + interval '2 seconds';
  v_tabla text;
BEGIN
  PERFORM veld.exigir_derecho(v.idTiposEsquemas = 1);
  PERFORM veld.exigir_alias_de_usuario(v);
  IF veld.alias_pendiente(v.Ruta, v.idTiposEsquemas) THEN
    PERFORM veld.terminar_ajenos(v.EsquemaServidor, v.Creador);
  END IF;
  FOR v_tabla IN
    SELECT format('%I.%I', n.nspname, c.relname)
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND c.relkind IN ('r', 'p')
    ORDER BY c.oid
  LOOP
    PERFORM veld.esperar_hasta(v_limite);
    EXECUTE 'LOCK TABLE ' || v_tabla || ' IN ACCESS EXCLUSIVE MODE';
  END LOOP;
  PERFORM veld.esperar_hasta(v_limite);
  EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', v.EsquemaServidor);
  DELETE FROM veld.aplicados WHERE esquema = v.EsquemaServidor;
  DELETE FROM sis_32.PermisosEsquemas WHERE idEsquemas = v.idEsquemas;
  DELETE FROM sis_mirtel.Esquemas WHERE idEsquemas = v.idEsquemas;
END
$$;

REVOKE ALL ON FUNCTION veld.esperar_hasta(timestamptz) FROM PUBLIC;
