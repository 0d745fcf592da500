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

REVOKE ALL ON FUNCTION veld.esperar_hasta(timestamptz) FROM PUBLIC;
