-- Routines that the questionnaire's queries call: scalar ones inside expressions, table-valued ones
-- in a FROM list with an alias. Each is pinned to the schema it is created in.

-- The part as a percentage of the total. A zero or unknown total has no percentage: NULL, which
-- the lists show empty; an unknown part gives NULL too.
CREATE FUNCTION zPorc(parte double precision, total double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE SET search_path FROM CURRENT AS $$
BEGIN
  IF total = 0 THEN
    RETURN NULL;
  END IF;
  RETURN parte * 100 / total;
END
$$;

-- The quotient; a zero or unknown divisor gives NULL (no average of nothing).
CREATE FUNCTION zDiv(dividendo double precision, divisor double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE SET search_path FROM CURRENT AS $$
BEGIN
  IF divisor = 0 THEN
    RETURN NULL;
  END IF;
  RETURN dividendo / divisor;
END
$$;

-- The value, or 0 when it is NULL, so that a sum counts an empty cell as nothing.
CREATE FUNCTION zConvertirNull(valor integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN coalesce(valor, 0);
END
$$;

-- A study plan's duration as text: "5 años", "5 años, 6 meses", "1 año", or only the months when
-- the plan lasts less than a year ("6 meses"); NULL for an unknown plan or one with no duration
-- entered.
CREATE FUNCTION zObtenerDuracionCarrera(plan integer) RETURNS varchar
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  anios integer;
  meses integer;
  partes text[] := '{}';
BEGIN
  SELECT DuracionCarrera, DuracionCarreraMeses INTO anios, meses
  FROM PlanesEstudioVigentes WHERE idPlanesEstudioVigentes = plan;
  IF anios > 0 OR (anios = 0 AND coalesce(meses, 0) <= 0) THEN
    partes := partes || (anios || CASE WHEN anios = 1 THEN ' año' ELSE ' años' END);
  END IF;
  IF meses > 0 THEN
    partes := partes || (meses || CASE WHEN meses = 1 THEN ' mes' ELSE ' meses' END);
  END IF;
  RETURN left(nullif(array_to_string(partes, ', '), ''), 100);
END
$$;

-- The dedication range (idTiposDedicacionesDocentes) of a weekly load in hours: 1 up to 9 hours,
-- 2 from 10 to 19, 3 from 20 to 29, 4 from 30 to 39, 5 for 40 or more; NULL for unknown or
-- negative hours.
CREATE FUNCTION zObtenerRangoDedicacionDocente(horas integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path FROM CURRENT AS $$
BEGIN
  IF horas IS NULL OR horas < 0 THEN
    RETURN NULL;
  END IF;
  RETURN CASE WHEN horas < 10 THEN 1 WHEN horas < 20 THEN 2 WHEN horas < 30 THEN 3
              WHEN horas < 40 THEN 4 ELSE 5 END;
END
$$;

-- The posts presented for a programme (linked to it through DocentesCarreras), once each.
CREATE FUNCTION cargos_carrera(programa integer)
RETURNS TABLE (cargo integer, docente integer, tipo integer, dedicacion integer, designacion integer)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
    SELECT CCP.idCargosCarrerasPresentadas, CCP.idDocentes, CCP.idTiposCargoDocente,
           CCP.idTiposDedicacionesDocentes, CCP.idTiposDesignacionesDocentes
    FROM CargosCarrerasPresentadas CCP
    WHERE EXISTS (SELECT 1 FROM DocentesCarreras DC
                  WHERE DC.idCargosCarrerasPresentadas = CCP.idCargosCarrerasPresentadas
                    AND DC.idCarreras = programa);
END
$$;

-- The teachers of a programme, once each, as the teacher grids count them: by the main post (the
-- lowest post type among the teacher's posts presented for the programme; between posts of one
-- type the one with more weekly hours, then the first entered) with its designation; by the
-- dedication range of the sum of the weekly hours of all those posts; by the highest title.
CREATE FUNCTION docentes_carrera(programa integer)
RETURNS TABLE (docente integer, tipo integer, designacion integer, dedicacion integer,
               titulo integer, conicet boolean, categoria_conicet integer, incentivos boolean,
               categoria_incentivos integer)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
    WITH cargos AS (
      SELECT CCP.idDocentes, CCP.idTiposCargoDocente, CCP.idTiposDesignacionesDocentes,
             CCP.DedicacionDocente, CCP.idCargosCarrerasPresentadas
      FROM CargosCarrerasPresentadas CCP
      WHERE CCP.idCargosCarrerasPresentadas IN (SELECT C.cargo FROM cargos_carrera(programa) C)),
    principal AS (
      SELECT DISTINCT ON (C.idDocentes) C.idDocentes, C.idTiposCargoDocente,
             C.idTiposDesignacionesDocentes
      FROM cargos C
      ORDER BY C.idDocentes, C.idTiposCargoDocente, C.DedicacionDocente DESC NULLS LAST,
               C.idCargosCarrerasPresentadas),
    horas AS (
      SELECT C.idDocentes, sum(C.DedicacionDocente)::integer AS total
      FROM cargos C GROUP BY C.idDocentes)
    SELECT P.idDocentes, P.idTiposCargoDocente, P.idTiposDesignacionesDocentes,
           zObtenerRangoDedicacionDocente(H.total), D.idTiposTitulo, D.InvestigacionCONICET,
           D.idCategoriasCONICET, D.InvestigacionIncentivos, D.idCategoriasIncentivos
    FROM principal P
    JOIN horas H ON H.idDocentes = P.idDocentes
    LEFT JOIN Docentes D ON D.idDocentes = P.idDocentes;
END
$$;

-- Posts of type a with dedication range b presented for the programme.
CREATE FUNCTION zTotalCargosDedicacion(a integer, b integer, programa integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM cargos_carrera(programa) C WHERE C.tipo = a AND C.dedicacion = b);
END
$$;

-- Teachers whose main post is of type a and whose total weekly hours fall in range b.
CREATE FUNCTION zTotalDocentesDedicacion(a integer, b integer, programa integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM docentes_carrera(programa) D WHERE D.tipo = a AND D.dedicacion = b);
END
$$;

-- Teachers whose main post is of type a with designation kind b.
CREATE FUNCTION zTotalDocentesDesignacion(a integer, b integer, programa integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM docentes_carrera(programa) D WHERE D.tipo = a AND D.designacion = b);
END
$$;

-- Posts of type a held by teachers whose highest title is b.
CREATE FUNCTION zCargosGradoMaximo(a integer, b integer, programa integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM cargos_carrera(programa) C
          JOIN Docentes D ON D.idDocentes = C.docente
          WHERE C.tipo = a AND D.idTiposTitulo = b);
END
$$;

-- Teachers whose highest title is a and whose total weekly hours fall in range b.
CREATE FUNCTION zTotalTitulosDedicacion(a integer, b integer, programa integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM docentes_carrera(programa) D WHERE D.titulo = a AND D.dedicacion = b);
END
$$;

-- Whether a main post type counts among the professors (auxiliares False: types below the bound,
-- 1 to 3 with bound 4) or among the auxiliaries (auxiliares True: above the bound up to 5, 4 and 5
-- with bound 3, as the faculty module counts its researchers; other posts count in neither).
CREATE FUNCTION es_grupo_cargo(tipo integer, auxiliares boolean, limite integer) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE SET search_path FROM CURRENT AS $$
BEGIN
  IF auxiliares THEN
    RETURN tipo > limite AND tipo <= 5;
  END IF;
  RETURN tipo < limite;
END
$$;

-- Teachers of the group (professors or auxiliaries) who are CONICET researchers of category n.
CREATE FUNCTION zDocentesCategCONICET(auxiliares boolean, limite integer, n integer, programa integer)
RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM docentes_carrera(programa) D
          WHERE es_grupo_cargo(D.tipo, auxiliares, limite) AND D.conicet
            AND D.categoria_conicet = n);
END
$$;

-- Teachers of the group who hold category n of the incentive programme.
CREATE FUNCTION zDocentesCategIncentivos(auxiliares boolean, limite integer, n integer,
                                         programa integer) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN (SELECT count(*) FROM docentes_carrera(programa) D
          WHERE es_grupo_cargo(D.tipo, auxiliares, limite) AND D.incentivos
            AND D.categoria_incentivos = n);
END
$$;

-- Post counts of the two post types beyond the grid's five (6 non-graduate assistants, 7 others).
CREATE FUNCTION zTotalCargosDedicacion_AuxOtros(programa integer)
RETURNS TABLE (TipoCargo6Ded1 integer, TipoCargo6Ded2 integer, TipoCargo6Ded3 integer,
               TipoCargo6Ded4 integer, TipoCargo6Ded5 integer, TipoCargo7Ded1 integer,
               TipoCargo7Ded2 integer, TipoCargo7Ded3 integer, TipoCargo7Ded4 integer,
               TipoCargo7Ded5 integer)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY SELECT
    zTotalCargosDedicacion(6, 1, programa), zTotalCargosDedicacion(6, 2, programa),
    zTotalCargosDedicacion(6, 3, programa), zTotalCargosDedicacion(6, 4, programa),
    zTotalCargosDedicacion(6, 5, programa), zTotalCargosDedicacion(7, 1, programa),
    zTotalCargosDedicacion(7, 2, programa), zTotalCargosDedicacion(7, 3, programa),
    zTotalCargosDedicacion(7, 4, programa), zTotalCargosDedicacion(7, 5, programa);
END
$$;

-- Teacher counts by designation of the two post types beyond the grid's five.
CREATE FUNCTION zTotalDocentesDesignacion_Ayudantes(programa integer)
RETURNS TABLE (TipoCargo6Des1 integer, TipoCargo6Des2 integer, TipoCargo6Des3 integer,
               TipoCargo6Des4 integer, TipoCargo6Des5 integer, TipoCargo7Des1 integer,
               TipoCargo7Des2 integer, TipoCargo7Des3 integer, TipoCargo7Des4 integer,
               TipoCargo7Des5 integer)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY SELECT
    zTotalDocentesDesignacion(6, 1, programa), zTotalDocentesDesignacion(6, 2, programa),
    zTotalDocentesDesignacion(6, 3, programa), zTotalDocentesDesignacion(6, 4, programa),
    zTotalDocentesDesignacion(6, 5, programa), zTotalDocentesDesignacion(7, 1, programa),
    zTotalDocentesDesignacion(7, 2, programa), zTotalDocentesDesignacion(7, 3, programa),
    zTotalDocentesDesignacion(7, 4, programa), zTotalDocentesDesignacion(7, 5, programa);
END
$$;

-- A programme's entrants of each year: the sum over its study plans, 0 where nothing is entered.
-- Always one row, so that a query joining it keeps the programme's row.
CREATE FUNCTION zAlumnosGraduados_Ingresantes(programa integer)
RETURNS TABLE (AlumnosIngresantesA double precision, AlumnosIngresantesP1 double precision,
               AlumnosIngresantesP2 double precision, AlumnosIngresantesP3 double precision,
               AlumnosIngresantesP4 double precision, AlumnosIngresantesP5 double precision,
               AlumnosIngresantesP6 double precision, AlumnosIngresantesP7 double precision)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
    SELECT coalesce(sum(AI.AlumnosA), 0)::float8, coalesce(sum(AI.AlumnosP1), 0)::float8,
           coalesce(sum(AI.AlumnosP2), 0)::float8, coalesce(sum(AI.AlumnosP3), 0)::float8,
           coalesce(sum(AI.AlumnosP4), 0)::float8, coalesce(sum(AI.AlumnosP5), 0)::float8,
           coalesce(sum(AI.AlumnosP6), 0)::float8, coalesce(sum(AI.AlumnosP7), 0)::float8
    FROM AlumnosIngresantes AI
    JOIN PlanesEstudioVigentes PEV ON PEV.idPlanesEstudioVigentes = AI.idPlanesEstudioVigentes
    WHERE PEV.idCarreras = programa;
END
$$;

-- The academic unit's students of each year in the rows of its active programmes (state 1): with
-- ciclo False those of programmes without a common initial cycle, with ciclo True those of
-- programmes on a common cycle and the cycle's own row (programme 0). The two groups are apart,
-- so their sum is every student of the unit; 0 where nothing is entered.
CREATE FUNCTION alumnos_ua(ciclo boolean)
RETURNS TABLE (A double precision, P1 double precision, P2 double precision, P3 double precision,
               P4 double precision, P5 double precision, P6 double precision, P7 double precision)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY
    SELECT coalesce(sum(ACU.CantidadAlumnosA), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP1), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP2), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP3), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP4), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP5), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP6), 0)::float8,
           coalesce(sum(ACU.CantidadAlumnosP7), 0)::float8
    FROM AlumnosCarrerasUA ACU
    LEFT JOIN Carreras C ON C.idCarreras = ACU.idCarreras
    WHERE (ciclo AND ACU.idCarreras = 0)
       OR (C.idEstadosCarrera = 1 AND coalesce(C.CicloInicialComun, false) = ciclo);
END
$$;

CREATE FUNCTION zAlumnosUATotal_SinCiclo()
RETURNS TABLE (Aa double precision, P1a double precision, P2a double precision,
               P3a double precision, P4a double precision, P5a double precision,
               P6a double precision, P7a double precision)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY SELECT * FROM alumnos_ua(false);
END
$$;

CREATE FUNCTION zAlumnosUATotal_ConCiclo()
RETURNS TABLE (Ab double precision, P1b double precision, P2b double precision,
               P3b double precision, P4b double precision, P5b double precision,
               P6b double precision, P7b double precision)
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
BEGIN
  RETURN QUERY SELECT * FROM alumnos_ua(true);
END
$$;
