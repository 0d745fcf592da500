-- Third form of the preparation of a teacher-record or presentation database's tables: what the
-- second form does, with the link columns found through one pass over the schema's table names
-- (the second form compared every integer column with every table of the server's catalog, half a
-- second of each new database).
CREATE OR REPLACE PROCEDURE preparar_tablas()
LANGUAGE plpgsql AS $$
DECLARE
  c record;
BEGIN
  CALL veld.preparar_claves();
  FOR c IN
    SELECT i.indexrelid::regclass AS indice, i.indrelid::regclass AS tabla,
           pg_get_indexdef(i.indexrelid, 1, true) AS columna
    FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid
    WHERE x.relnamespace = current_schema()::regnamespace
      AND x.relam = (SELECT oid FROM pg_am WHERE amname = 'hash')
  LOOP
    EXECUTE format('DROP INDEX %s', c.indice);
    EXECUTE format('CREATE INDEX ON %s (%s)', c.tabla, c.columna);
  END LOOP;
  FOR c IN
    WITH tablas AS MATERIALIZED (
      SELECT oid, relname FROM pg_class
      WHERE relnamespace = current_schema()::regnamespace AND relkind = 'r')
    SELECT a.attrelid::regclass AS tabla, a.attname AS columna
    FROM tablas t JOIN pg_attribute a ON a.attrelid = t.oid
    WHERE a.attnum > 0 AND NOT a.attisdropped AND a.atttypid = 'integer'::regtype
      AND a.attidentity = ''
      AND a.attname IN (SELECT 'id' || m.relname FROM tablas m)
      AND a.attname <> 'id' || t.relname
      AND NOT EXISTS (SELECT 1 FROM pg_index i
                      WHERE i.indrelid = t.oid AND i.indkey[0] = a.attnum)
  LOOP
    EXECUTE format('CREATE INDEX ON %s (%I)', c.tabla, c.columna);
  END LOOP;
END
$$;
