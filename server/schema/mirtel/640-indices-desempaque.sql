-- An unpack readies its target faster and loads its large tables without their plain indexes
-- (the link indexes: neither unique nor behind a constraint, so they enforce nothing), building
-- them once the rows are in, as a restore does: a b-tree that takes a million rows of one value
-- one at a time is far slower to fill than to build. The client names the tables whose files are
-- large; a small table keeps its indexes, which cost less to fill than to build again. Keys and
-- constraints keep their indexes, so every refusal stays as it was. The definitions wait in
-- veld.indices_desempaque inside the unpack's transaction: a failed unpack rolls the drop back
-- with them, and an unpack whose preparation was committed alone builds them at its end all the
-- same. Only the tables that hold rows are emptied: emptying a table gives it new files, and a
-- new target's hundred empty tables took most of a second.

CREATE TABLE IF NOT EXISTS veld.indices_desempaque (
  esquema name NOT NULL,
  definicion text NOT NULL
);
REVOKE ALL ON veld.indices_desempaque FROM PUBLIC;

CREATE OR REPLACE FUNCTION veld.preparar_desempaque(p_alias text, p_grandes text[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_tabla text;
  v_llena boolean;
  v_llenas text;
  v_indice regclass;
BEGIN
  FOR v_tabla IN
    SELECT format('%I.%I', schemaname, tablename) FROM pg_tables
    WHERE schemaname = v.EsquemaServidor
  LOOP
    EXECUTE 'SELECT EXISTS (SELECT FROM ' || v_tabla || ')' INTO v_llena;
    IF v_llena THEN
      v_llenas := concat_ws(', ', v_llenas, v_tabla);
    END IF;
  END LOOP;
  IF v_llenas IS NOT NULL THEN
    EXECUTE 'TRUNCATE ' || v_llenas || ' CASCADE';
  END IF;
  DELETE FROM veld.indices_desempaque d
  WHERE NOT EXISTS (SELECT FROM pg_namespace n WHERE n.nspname = d.esquema);
  FOR v_indice IN
    SELECT i.indexrelid::regclass
    FROM pg_index i
    JOIN pg_class x ON x.oid = i.indexrelid
    JOIN pg_class t ON t.oid = i.indrelid
    JOIN pg_namespace n ON n.oid = x.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND x.relkind = 'i' AND NOT i.indisunique
      AND t.relname::text = ANY (p_grandes)
      AND NOT EXISTS (SELECT FROM pg_constraint k WHERE k.conindid = i.indexrelid)
    ORDER BY x.oid
  LOOP
    INSERT INTO veld.indices_desempaque (esquema, definicion)
    VALUES (v.EsquemaServidor, pg_get_indexdef(v_indice));
    EXECUTE format('DROP INDEX %s', v_indice);
  END LOOP;
  PERFORM set_config('veld.desempaque', 'si', true);
END
$$;

-- The preparation of a client that names no large table.
CREATE OR REPLACE FUNCTION veld.preparar_desempaque(p_alias text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT veld.preparar_desempaque(p_alias, '{}'::text[])
$$;

-- Ends an unpack inside its transaction: a key at its identity's maximum is refused before any
-- identity is moved (the largest key of each table is read once); then every identity continues
-- past the largest key loaded (or from its start when the table is empty), the deferred checks
-- run, and the indexes the preparation dropped are built again.
CREATE OR REPLACE FUNCTION veld.terminar_desempaque(p_alias text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  c record;
  k record;
  v_secuencia regclass;
  v_maximo bigint;
  v_secuencias regclass[] := '{}';
  v_siguientes bigint[] := '{}';
  v_definicion text;
BEGIN
  PERFORM set_config('veld.desempaque', '', true);
  FOR c IN
    SELECT t.relname AS tabla, a.attname AS columna
    FROM pg_attribute a
    JOIN pg_class t ON t.oid = a.attrelid
    JOIN pg_namespace n ON n.oid = t.relnamespace
    WHERE n.nspname = v.EsquemaServidor AND t.relkind IN ('r', 'p')
      AND a.attidentity <> '' AND NOT a.attisdropped
  LOOP
    v_secuencia := pg_get_serial_sequence(format('%I.%I', v.EsquemaServidor, c.tabla), c.columna);
    EXECUTE format('SELECT max(%I) FROM %I.%I', c.columna, v.EsquemaServidor, c.tabla) INTO v_maximo;
    SELECT s.seqstart, s.seqmin, s.seqmax INTO k FROM pg_sequence s WHERE s.seqrelid = v_secuencia;
    IF v_maximo >= k.seqmax THEN
      RAISE EXCEPTION 'El archivo comprimido no es válido: la tabla % llega a la clave máxima %.',
        c.tabla, k.seqmax USING ERRCODE = '22003';
    END IF;
    v_secuencias := v_secuencias || v_secuencia;
    v_siguientes := v_siguientes || greatest(coalesce(v_maximo + 1, k.seqstart), k.seqmin);
  END LOOP;
  FOR i IN 1 .. cardinality(v_secuencias) LOOP
    PERFORM setval(v_secuencias[i], v_siguientes[i], false);
  END LOOP;
  -- A table with deferred trigger events cannot take an index: they run now, not at the commit.
  SET CONSTRAINTS ALL IMMEDIATE;
  FOR v_definicion IN
    DELETE FROM veld.indices_desempaque WHERE esquema = v.EsquemaServidor RETURNING definicion
  LOOP
    EXECUTE v_definicion;
  END LOOP;
  UPDATE sis_mirtel.Esquemas SET Ruta = 'a' WHERE idEsquemas = v.idEsquemas;
END
$$;
