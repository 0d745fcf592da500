-- The partner institutions' sectors tell an institution of the country from one abroad: the
-- agreement lists show the country of the first and no town or province for the second.
UPDATE SectoresInstituciones SET SectorInstitucion = 'Nacional' WHERE idSectoresInstituciones = 1;
UPDATE SectoresInstituciones SET SectorInstitucion = 'Extranjero' WHERE idSectoresInstituciones = 2;
DELETE FROM SectoresInstituciones WHERE idSectoresInstituciones NOT IN (1, 2);
