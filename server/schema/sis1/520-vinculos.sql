-- Second form of the preparation of a teacher-record or presentation database's tables. Keys get
-- the triggers of veld.preparar_claves. Link indexes are b-trees: every row of a database carries
-- the same academic unit, and a hash index slows down as more rows share one value, until loading
-- a large database takes quadratic time. Hash indexes laid out by the first form become b-trees.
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
    SELECT a.attrelid::regclass AS tabla, a.attname AS columna
    FROM pg_attribute a JOIN pg_class t ON t.oid = a.attrelid
    WHERE t.relnamespace = current_schema()::regnamespace AND t.relkind = 'r'
      AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid = 'integer'::regtype
      AND a.attidentity = ''
      AND EXISTS (SELECT 1 FROM pg_class m
                  WHERE m.relnamespace = t.relnamespace AND m.relkind = 'r' AND m.oid <> t.oid
                    AND a.attname = 'id' || m.relname)
      AND NOT EXISTS (SELECT 1 FROM pg_index i
                      WHERE i.indrelid = t.oid AND i.indkey[0] = a.attnum)
  LOOP
    EXECUTE format('CREATE INDEX ON %s (%I)', c.tabla, c.columna);
  END LOOP;
END
$$;
