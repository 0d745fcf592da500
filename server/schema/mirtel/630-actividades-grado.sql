-- A teacher's post takes its grade activities with it: deleting a row of CargosDocentes deletes
-- its rows of CargosActividadesGrado in the same transaction, whichever list of posts deleted it
-- (the activities hang only under the current posts' list, while a teacher record that replaces
-- another empties every list). Activity rows stored or unpacked without their post are dropped.
-- No foreign key is added: the unpack loads tables in its own order and keeps the keys it is given.

-- Trigger of CargosDocentes: the deleted post's grade activities, in the post's own schema.
CREATE OR REPLACE FUNCTION veld.borrar_actividades_grado() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  EXECUTE format('DELETE FROM %I.CargosActividadesGrado WHERE idCargosDocentes = $1',
                 TG_TABLE_SCHEMA)
    USING OLD.idCargosDocentes;
  RETURN NULL;
END
$$;

-- Deletes the schema's grade activities whose post is not there; how many went. A schema without
-- those tables has none.
CREATE OR REPLACE FUNCTION veld.borrar_actividades_huerfanas(p_esquema text) RETURNS bigint
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v_borradas bigint;
BEGIN
  IF to_regclass(format('%I.CargosActividadesGrado', p_esquema)) IS NULL
     OR to_regclass(format('%I.CargosDocentes', p_esquema)) IS NULL THEN
    RETURN 0;
  END IF;
  EXECUTE format('DELETE FROM %1$I.CargosActividadesGrado A WHERE NOT EXISTS (SELECT 1 FROM '
                 '%1$I.CargosDocentes C WHERE C.idCargosDocentes = A.idCargosDocentes)', p_esquema);
  GET DIAGNOSTICS v_borradas = ROW_COUNT;
  RETURN v_borradas;
END
$$;

-- Lays the rule on the schema being laid out or upgraded (the first of the search path): the
-- trigger, and the orphans stored before it go.
CREATE OR REPLACE PROCEDURE veld.cuidar_actividades_grado()
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('CREATE OR REPLACE TRIGGER CargosDocentes_ActividadesGrado AFTER DELETE ON '
                 '%I.CargosDocentes FOR EACH ROW EXECUTE FUNCTION veld.borrar_actividades_grado()',
                 current_schema());
  PERFORM veld.borrar_actividades_huerfanas(current_schema());
END
$$;

-- Inside an unpack, before it ends: drops the grade activities the archive brought without their
-- post, and returns a line for the client's log for each kind of row it dropped.
CREATE OR REPLACE FUNCTION veld.descartar_huerfanas(p_alias text) RETURNS SETOF text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v sis_mirtel.Esquemas := veld.alias_en_espera(p_alias);
  v_borradas bigint := veld.borrar_actividades_huerfanas(v.EsquemaServidor);
BEGIN
  IF v_borradas > 0 THEN
    RETURN NEXT format('se descartaron las filas de CargosActividadesGrado sin su cargo docente '
                       '(%s).', v_borradas);
  END IF;
END
$$;

-- Only the server's own routines delete orphans and lay the rule.
REVOKE ALL ON FUNCTION veld.borrar_actividades_huerfanas(text) FROM PUBLIC;
REVOKE ALL ON PROCEDURE veld.cuidar_actividades_grado() FROM PUBLIC;
