-- Spare databases: schemas of the presentation and teacher-record models laid out ahead of time
-- (by veld serve in the background, or veld reponer), so that adding an alias of those models
-- only writes its register row. A spare is laid out by the very steps of a new alias (its schema
-- name, esq_<key>, already carries the key its register row will take), and it is handed out only
-- while the files and roles it was laid out with are still the server's: any change of them
-- leaves it stale, to be dropped.

CREATE TABLE veld.reservas (
  esquema text PRIMARY KEY,
  idEsquemas integer NOT NULL,
  modelo text NOT NULL,
  firma text NOT NULL,
  creada timestamptz NOT NULL DEFAULT now()
);

-- Drops every spare laid out from files or roles that are no longer the server's; the refilling
-- side hears of it on channel veld_reservas.
CREATE OR REPLACE FUNCTION veld.descartar_reservas() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_firma text := veld.firma_plantillas();
  v_esquema text;
  v_cantidad integer := 0;
BEGIN
  FOR v_esquema IN DELETE FROM veld.reservas WHERE firma <> v_firma RETURNING esquema LOOP
    EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', v_esquema);
    DELETE FROM veld.aplicados WHERE esquema = v_esquema;
    v_cantidad := v_cantidad + 1;
  END LOOP;
  IF v_cantidad > 0 THEN
    PERFORM pg_notify('veld_reservas', '');
  END IF;
  RETURN v_cantidad;
END
$$;

-- Lays out one spare of the model when it has fewer than p_cantidad current ones; false when
-- nothing was laid out (enough spares, or another call is laying one out). Stale spares go first.
-- One spare a call, so that each is committed on its own and never holds up an alias request.
CREATE OR REPLACE FUNCTION veld.reponer_reserva(p_modelo text, p_cantidad integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_id integer;
  v_esquema text;
BEGIN
  IF NOT pg_try_advisory_xact_lock(hashtext('veld.reservas')) THEN
    RETURN false;
  END IF;
  PERFORM veld.descartar_reservas();
  IF (SELECT count(*) FROM veld.reservas WHERE modelo = p_modelo) >= p_cantidad THEN
    RETURN false;
  END IF;
  v_id := nextval(pg_get_serial_sequence('sis_mirtel.esquemas', 'idesquemas'));
  v_esquema := 'esq_' || v_id;
  EXECUTE format('CREATE SCHEMA %I', v_esquema);
  PERFORM veld.aplicar_plantillas(v_esquema, p_modelo);
  INSERT INTO veld.reservas (esquema, idEsquemas, modelo, firma)
  VALUES (v_esquema, v_id, p_modelo, veld.firma_plantillas());
  RETURN true;
END
$$;

-- Takes a current spare of the model, oldest first, skipping one another request is taking;
-- NULL when there is none. The refilling side hears of each take on channel veld_reservas.
CREATE OR REPLACE FUNCTION veld.tomar_reserva(p_modelo text) RETURNS veld.reservas
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v veld.reservas;
BEGIN
  DELETE FROM veld.reservas
  WHERE esquema = (SELECT esquema FROM veld.reservas
                   WHERE modelo = p_modelo AND firma = veld.firma_plantillas()
                   ORDER BY creada, esquema LIMIT 1 FOR UPDATE SKIP LOCKED)
  RETURNING * INTO v;
  IF FOUND THEN
    PERFORM pg_notify('veld_reservas', p_modelo);
  END IF;
  RETURN v;
END
$$;

REVOKE ALL ON FUNCTION veld.descartar_reservas() FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.reponer_reserva(text, integer) FROM PUBLIC;
REVOKE ALL ON FUNCTION veld.tomar_reserva(text) FROM PUBLIC;
