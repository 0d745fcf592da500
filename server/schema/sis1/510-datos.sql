-- Rows of the teacher-record model's lists. The academic units and degree titles are kept by
-- university institution (its code in the agency's list); the session always offers their rows
-- 1000, "other", whatever the institution.

INSERT INTO FI_UnidadesAcademicasSIPI (idFI_UnidadesAcademicasSIPI, idInstitucionesUniversitarias,
                                       UnidadAcademicaSIPI) VALUES
  (1, 1, 'Facultad de Medicina'),
  (2, 1, 'Facultad de Farmacia y Bioquímica'),
  (3, 1, 'Facultad de Odontología'),
  (4, 5, 'Facultad de Ciencias Médicas'),
  (5, 6, 'Facultad de Ciencias Médicas'),
  (6, 15, 'Facultad de Ciencias Médicas'),
  (7, 26, 'Facultad de Ciencias Médicas'),
  (8, 33, 'Facultad de Medicina'),
  (9, 39, 'Facultad de Medicina'),
  (10, 37, 'Facultad de Ciencias Médicas'),
  (11, 38, 'Facultad de Ciencias Médicas'),
  (12, 42, 'Departamento de Ciencias de la Salud'),
  (1000, 1000, 'Otra');

INSERT INTO FI_NominaTitulosGrado (idFI_NominaTitulosGrado, idInstitucionesUniversitarias,
                                   TituloGrado) VALUES
  (1, 1, 'Médico'),
  (2, 1, 'Licenciado en Enfermería'),
  (3, 1, 'Farmacéutico'),
  (4, 1, 'Bioquímico'),
  (5, 1, 'Odontólogo'),
  (6, 5, 'Médico Cirujano'),
  (7, 6, 'Médico'),
  (8, 15, 'Médico'),
  (9, 26, 'Médico'),
  (10, 33, 'Médico'),
  (11, 39, 'Médico'),
  (12, 37, 'Médico'),
  (13, 38, 'Médico'),
  (14, 42, 'Médico'),
  (1000, 1000, 'Otro');

-- Posts as the incentive programme classifies them.
INSERT INTO FI_TiposCargo (idFI_TiposCargo, CargoIncentivos) VALUES
  (1, 'Profesor titular'),
  (2, 'Profesor asociado'),
  (3, 'Profesor adjunto'),
  (4, 'Jefe de trabajos prácticos'),
  (5, 'Ayudante de primera'),
  (1000, 'Otro');

INSERT INTO FI_TiposCargoUniversidad (idFI_TiposCargoUniversidad, TipoCargoUniversidad) VALUES
  (1, 'Docente'),
  (2, 'Investigador'),
  (3, 'Gestión'),
  (4, 'Docente e investigador'),
  (1000, 'Otro');

-- National research and technology bodies.
INSERT INTO FI_OrganismosInvestigacion (idFI_OrganismosInvestigacion, OrganismoInvestigacion) VALUES
  (1, 'CONICET'),
  (2, 'CIC'),
  (3, 'ANLIS Malbrán'),
  (4, 'INTA'),
  (5, 'INTI'),
  (6, 'CNEA'),
  (7, 'CONAE'),
  (8, 'ANPCyT'),
  (1000, 'Otro');
