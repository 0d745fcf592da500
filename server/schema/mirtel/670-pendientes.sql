-- A database waiting for an unpack (path "s") or a temporary one ("TMP_") belongs to the session
-- that added it: its row in veld.pendientes names the key of that session's advisory lock
-- (veld.retener_pendiente, in veld.sql), which the session holds for as long as it lives. The row
-- goes with the database's register row or when the database is finished (unpacked, renamed to a
-- lasting name), in the same transaction: an add or a finish rolled back leaves the rows as they
-- were. One whose lock no live session holds was left by a session that is gone (a link cut, a
-- program killed) and is removed: by veld serve, which looks every few seconds, and by a request
-- that adds or renames to its name. The removal locks the register row and checks it again, so it
-- never takes what was finished meanwhile.

CREATE TABLE veld.pendientes (
  idEsquemas integer PRIMARY KEY REFERENCES sis_mirtel.Esquemas ON DELETE CASCADE,
  clave bigint NOT NULL
);
REVOKE ALL ON veld.pendientes FROM PUBLIC;

-- Whether a register row stands for a database that its session alone keeps.
CREATE OR REPLACE FUNCTION veld.alias_pendiente(p_ruta text, p_tipo integer) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_ruta = 's' OR p_tipo = 3
$$;

-- The advisory lock of a pending database: one key space of its own (a single bigint key whose
-- upper half no record lock, which takes two integer keys, nor any other server lock uses).
CREATE OR REPLACE FUNCTION veld.clave_pendiente(p_clave bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT (x'56454C44'::bigint << 32) | p_clave
$$;

-- Whether a live session holds the lock of the pending database.
CREATE OR REPLACE FUNCTION veld.pendiente_retenido(p_id integer) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM veld.pendientes P JOIN pg_locks L
                   ON L.locktype = 'advisory' AND L.granted AND L.objsubid = 1
                  AND L.database = (SELECT oid FROM pg_database WHERE datname = current_database())
                  AND L.classid = x'56454C44'::bigint::oid AND L.objid = P.clave::oid
                 WHERE P.idEsquemas = p_id)
$$;

CREATE TRIGGER retener_pendiente AFTER INSERT ON sis_mirtel.Esquemas
  FOR EACH ROW WHEN (veld.alias_pendiente(NEW.Ruta, NEW.idTiposEsquemas))
  EXECUTE FUNCTION veld.retener_pendiente();
CREATE TRIGGER soltar_pendiente AFTER UPDATE ON sis_mirtel.Esquemas
  FOR EACH ROW WHEN (veld.alias_pendiente(OLD.Ruta, OLD.idTiposEsquemas)
                     AND NOT veld.alias_pendiente(NEW.Ruta, NEW.idTiposEsquemas))
  EXECUTE FUNCTION veld.retener_pendiente();

-- Removes the pending databases that no live session holds (with an alias, only the one of that
-- name; never the row p_salvo), each as a delete request of the caller would; one still in use by
-- a connection of the gone session, or that the caller may not delete, is left for a later look.
-- How many went.
CREATE OR REPLACE FUNCTION veld.limpiar_pendientes(p_alias text DEFAULT NULL,
                                                   p_salvo integer DEFAULT NULL) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas;
  v_cantidad integer := 0;
BEGIN
  -- A row that a live session holds is passed over without being locked, so that its unpack or
  -- rename never waits for this; a row is checked again once locked, as it stands then.
  FOR v IN
    SELECT * FROM sis_mirtel.Esquemas E
    WHERE veld.alias_pendiente(E.Ruta, E.idTiposEsquemas)
      AND (p_alias IS NULL OR lower(E.Esquema) = lower(p_alias))
      AND E.idEsquemas IS DISTINCT FROM p_salvo
      AND NOT veld.pendiente_retenido(E.idEsquemas)
    ORDER BY E.idEsquemas
    FOR UPDATE
  LOOP
    BEGIN
      PERFORM veld.eliminar_alias(v.Esquema);
      v_cantidad := v_cantidad + 1;
    EXCEPTION WHEN lock_not_available OR insufficient_privilege THEN
      RAISE NOTICE 'El esquema "%" abandonado no pudo eliminarse: %', v.Esquema, SQLERRM;
    END;
  END LOOP;
  RETURN v_cantidad;
END
$$;

REVOKE ALL ON FUNCTION veld.limpiar_pendientes(text, integer) FROM PUBLIC;
