-- The agreement objectives carry the codes that the programme's lists by objective filter on:
-- 1 to 9 those of the research and agreements lists, 10 to 14 and 1000 those of the programme's
-- sheets. The laboratory is space kind 5, the kind a new laboratory starts with.
DELETE FROM TiposObjetivosConvenio;
INSERT INTO TiposObjetivosConvenio (idTiposObjetivosConvenio, TipoObjetivoConvenio) VALUES
  (1, 'Intercambio de docentes y alumnos'),
  (2, 'Pasantías'),
  (3, 'Uso de infraestructura'),
  (4, 'Acceso a documentación'),
  (5, 'Formación del personal docente'),
  (6, 'Investigación'),
  (7, 'Transferencia'),
  (8, 'Bienestar estudiantil'),
  (9, 'Otro'),
  (10, 'Práctica final obligatoria'),
  (11, 'Prácticas fuera de la práctica final obligatoria'),
  (12, 'Vinculación para la investigación'),
  (13, 'Vinculación para la transferencia'),
  (14, 'Vinculación para el bienestar estudiantil'),
  (1000, 'Otro');
UPDATE TiposEspacioFisico SET TipoEspacioFisico = 'Laboratorio' WHERE idTiposEspacioFisico = 5;
UPDATE TiposEspacioFisico SET TipoEspacioFisico = 'Biblioteca' WHERE idTiposEspacioFisico = 8;
