-- Keys. The NULL-key trigger (veld.asignar_clave) carries its condition, so an insert
-- that gives its key (a load of many rows) never calls it. While an insert runs, veld.ultima_clave()
-- answers the key generated before the insert began: an insert whose key is left out draws its new
-- key before the rest of its VALUES are computed, and LastAutoInc there means the key of the
-- previous insert.

-- The keys remembered by the inserts that are running, innermost first: "k<key>;" per insert
-- ("k;" when none had been generated), kept in the session setting veld.claves.
CREATE OR REPLACE FUNCTION veld.recordar_clave() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_clave bigint;
BEGIN
  BEGIN
    v_clave := lastval();
  EXCEPTION WHEN object_not_in_prerequisite_state THEN
    v_clave := NULL;
  END;
  PERFORM set_config('veld.claves', 'k' || coalesce(v_clave::text, '') || ';'
                     || coalesce(current_setting('veld.claves', true), ''), false);
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION veld.olvidar_clave() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_claves text := coalesce(current_setting('veld.claves', true), '');
BEGIN
  PERFORM set_config('veld.claves', substr(v_claves, strpos(v_claves, ';') + 1), false);
  RETURN NULL;
END
$$;

-- Gives every table of the caller's first schema that has a generated key the NULL-key trigger,
-- with its condition, and the statement triggers that remember the previous key. Triggers of the
-- first form (without a condition) are replaced. Running it again changes nothing.
CREATE OR REPLACE PROCEDURE veld.preparar_claves()
LANGUAGE plpgsql AS $$
DECLARE
  c record;
BEGIN
  FOR c IN
    SELECT t.oid::regclass AS tabla, g.tgname AS disparador
    FROM pg_trigger g JOIN pg_class t ON t.oid = g.tgrelid
    WHERE t.relnamespace = current_schema()::regnamespace
      AND g.tgfoid = 'veld.asignar_clave()'::regprocedure AND g.tgqual IS NULL
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', c.disparador, c.tabla);
  END LOOP;
  FOR c IN
    SELECT t.oid, t.oid::regclass AS tabla, a.attname AS columna
    FROM pg_attribute a JOIN pg_class t ON t.oid = a.attrelid
    WHERE t.relnamespace = current_schema()::regnamespace AND t.relkind = 'r'
      AND a.attidentity <> '' AND NOT a.attisdropped
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = c.oid AND tgname = 'asignar_clave') THEN
      EXECUTE format('CREATE TRIGGER asignar_clave BEFORE INSERT ON %s FOR EACH ROW '
                     'WHEN (NEW.%I IS NULL) EXECUTE FUNCTION veld.asignar_clave(%L)',
                     c.tabla, c.columna, c.columna);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = c.oid AND tgname = 'recordar_clave') THEN
      EXECUTE format('CREATE TRIGGER recordar_clave BEFORE INSERT ON %s FOR EACH STATEMENT '
                     'EXECUTE FUNCTION veld.recordar_clave()', c.tabla);
      EXECUTE format('CREATE TRIGGER olvidar_clave AFTER INSERT ON %s FOR EACH STATEMENT '
                     'EXECUTE FUNCTION veld.olvidar_clave()', c.tabla);
    END IF;
  END LOOP;
END
$$;

REVOKE ALL ON PROCEDURE veld.preparar_claves() FROM PUBLIC;
