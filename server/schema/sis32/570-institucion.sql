-- The institution's general data is one row shared by every presentation: a second row is
-- refused, so two first starts at once cannot leave two institutions. Rows beyond the first (the
-- one the program has always shown and edited) move to InstitucionDatosGeneralesAnteriores, where
-- an administrator still finds them, before the rule applies.
CREATE TABLE InstitucionDatosGeneralesAnteriores AS
  SELECT * FROM InstitucionDatosGenerales
  WHERE idInstitucionDatosGenerales > (SELECT min(idInstitucionDatosGenerales)
                                       FROM InstitucionDatosGenerales);
DELETE FROM InstitucionDatosGenerales
WHERE idInstitucionDatosGenerales IN (SELECT idInstitucionDatosGenerales
                                      FROM InstitucionDatosGeneralesAnteriores);
CREATE UNIQUE INDEX institucion_una_fila ON InstitucionDatosGenerales ((true));
