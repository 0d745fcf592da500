-- Unpacks refuse the keys a file cannot bring: a NULL key (a file's key is never generated) and a
-- key at its identity's maximum (no room is left for new rows).

-- The NULL-key trigger: fills the key from its identity, except inside an unpack, which refuses it.
CREATE OR REPLACE FUNCTION veld.asignar_clave() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  columna text := TG_ARGV[0];
BEGIN
  IF to_jsonb(NEW) -> columna = 'null'::jsonb THEN
    IF current_setting('veld.desempaque', true) = 'si' THEN
      RAISE EXCEPTION 'El archivo comprimido no es válido: la tabla % tiene una fila sin clave.',
        TG_TABLE_NAME USING ERRCODE = '22004';
    END IF;
    NEW := jsonb_populate_record(NEW, jsonb_build_object(columna, nextval(
      pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), columna))));
  END IF;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION veld.preparar_desempaque(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_tablas text;
BEGIN
  SELECT string_agg(format('%I.%I', schemaname, tablename), ', ') INTO v_tablas
  FROM pg_tables WHERE schemaname = v.EsquemaServidor;
  IF v_tablas IS NOT NULL THEN
    EXECUTE 'TRUNCATE ' || v_tablas;
  END IF;
  PERFORM set_config('veld.desempaque', 'si', true);
END
$$;

-- Ends an unpack inside its transaction: a key at its identity's maximum is refused before any
-- identity is moved; then every identity continues past the largest key loaded (or from its start
-- when the table is empty).
CREATE OR REPLACE FUNCTION veld.terminar_desempaque(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_tabla text;
  v_columna text;
  v_secuencia regclass;
  v_maximo bigint;
  v_limite bigint;
BEGIN
  PERFORM set_config('veld.desempaque', '', true);
  FOR v_tabla, v_columna IN
    SELECT c.relname, a.attname
    FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid
    JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND c.relkind IN ('r', 'p')
      AND a.attidentity <> '' AND NOT a.attisdropped
  LOOP
    v_secuencia := pg_get_serial_sequence(format('%I.%I', v.EsquemaServidor, v_tabla), v_columna)::regclass;
    SELECT s.seqmax INTO v_limite FROM pg_sequence s WHERE s.seqrelid = v_secuencia;
    EXECUTE format('SELECT max(%I) FROM %I.%I', v_columna, v.EsquemaServidor, v_tabla) INTO v_maximo;
    IF v_maximo >= v_limite THEN
      RAISE EXCEPTION 'El archivo comprimido no es válido: la tabla % llega a la clave máxima %.',
        v_tabla, v_limite USING ERRCODE = '22003';
    END IF;
  END LOOP;
  FOR v_tabla, v_columna IN
    SELECT c.relname, a.attname
    FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid
    JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND c.relkind IN ('r', 'p')
      AND a.attidentity <> '' AND NOT a.attisdropped
  LOOP
    v_secuencia := pg_get_serial_sequence(format('%I.%I', v.EsquemaServidor, v_tabla), v_columna)::regclass;
    EXECUTE format('SELECT max(%I) FROM %I.%I', v_columna, v.EsquemaServidor, v_tabla) INTO v_maximo;
    PERFORM setval(v_secuencia, greatest(coalesce(v_maximo + 1, s.seqstart), s.seqmin), false)
    FROM pg_sequence s WHERE s.seqrelid = v_secuencia;
  END LOOP;
  UPDATE sis_mirtel.Esquemas SET Ruta = 'a' WHERE idEsquemas = v.idEsquemas;
END
$$;
