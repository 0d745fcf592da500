-- A programme, and the common initial cycle (programme key 0), keep one row of student counts, so
-- that two sessions adding the same row at once leave one. Rows repeated before the rule are
-- folded into the first of them: a count the first lacks is taken from the others.

UPDATE AlumnosCarrerasUA P SET
  CantidadAlumnosA = COALESCE(P.CantidadAlumnosA, R.A),
  CantidadAlumnosP1 = COALESCE(P.CantidadAlumnosP1, R.P1),
  CantidadAlumnosP2 = COALESCE(P.CantidadAlumnosP2, R.P2),
  CantidadAlumnosP3 = COALESCE(P.CantidadAlumnosP3, R.P3),
  CantidadAlumnosP4 = COALESCE(P.CantidadAlumnosP4, R.P4),
  CantidadAlumnosP5 = COALESCE(P.CantidadAlumnosP5, R.P5),
  CantidadAlumnosP6 = COALESCE(P.CantidadAlumnosP6, R.P6),
  CantidadAlumnosP7 = COALESCE(P.CantidadAlumnosP7, R.P7),
  idUnidadesAcademicas = COALESCE(P.idUnidadesAcademicas, R.U)
FROM (
  SELECT min(idAlumnosCarrerasUA) AS Primera, max(CantidadAlumnosA) AS A,
    max(CantidadAlumnosP1) AS P1, max(CantidadAlumnosP2) AS P2, max(CantidadAlumnosP3) AS P3,
    max(CantidadAlumnosP4) AS P4, max(CantidadAlumnosP5) AS P5, max(CantidadAlumnosP6) AS P6,
    max(CantidadAlumnosP7) AS P7, max(idUnidadesAcademicas) AS U
  FROM AlumnosCarrerasUA
  WHERE idCarreras IS NOT NULL
  GROUP BY idCarreras
  HAVING count(*) > 1
) R
WHERE P.idAlumnosCarrerasUA = R.Primera;

DELETE FROM AlumnosCarrerasUA A
USING AlumnosCarrerasUA B
WHERE A.idCarreras = B.idCarreras AND A.idAlumnosCarrerasUA > B.idAlumnosCarrerasUA;

CREATE UNIQUE INDEX IF NOT EXISTS AlumnosCarrerasUA_idCarreras ON AlumnosCarrerasUA (idCarreras);
-- It serves the programme's link as well.
DROP INDEX IF EXISTS AlumnosCarrerasUA_idCarreras_idx;
