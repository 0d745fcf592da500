-- Server-wide key helpers, in schema veld (created by veld init before this file runs).

-- Trigger: fills the key column named by the trigger's first argument from its identity sequence
-- when an insert passes NULL for it, so "INSERT ... VALUES (NULL, ...)" takes the next key.
CREATE OR REPLACE FUNCTION veld.asignar_clave() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  columna text := TG_ARGV[0];
BEGIN
  IF to_jsonb(NEW) -> columna = 'null'::jsonb THEN
    NEW := jsonb_populate_record(NEW, jsonb_build_object(columna, nextval(
      pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), columna))));
  END IF;
  RETURN NEW;
END
$$;

-- The key last generated on this connection, or NULL when none was generated yet.
CREATE OR REPLACE FUNCTION veld.ultima_clave() RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RETURN lastval();
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN NULL;
END
$$;
