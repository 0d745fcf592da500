-- The institution's general data is one row shared by every presentation: a second row is
-- refused, so two first starts at once cannot leave two institutions. Rows beyond the first (the
-- one the program has always shown and edited) are removed before the rule applies.
DELETE FROM InstitucionDatosGenerales
WHERE idInstitucionDatosGenerales > (SELECT min(idInstitucionDatosGenerales)
                                     FROM InstitucionDatosGenerales);
CREATE UNIQUE INDEX institucion_una_fila ON InstitucionDatosGenerales ((true));
