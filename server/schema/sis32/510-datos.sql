-- Rows of the questionnaire model's code tables.

-- Competencies of the graduate: 1 to 33 clinical practice, 34 to 39 scientific thinking and
-- research, 40 to 55 professionalism, 56 to 62 population health and health systems.
INSERT INTO Competencias (idCompetencias, Competencia) VALUES
  (1, 'Confeccionar la historia clínica completa y orientada a problemas'),
  (2, 'Realizar la anamnesis y obtener una historia clínica pertinente'),
  (3, 'Realizar el examen físico y mental completo'),
  (4, 'Formular hipótesis diagnósticas iniciales según la prevalencia y el contexto'),
  (5, 'Plantear diagnósticos diferenciales'),
  (6, 'Seleccionar, indicar e interpretar los métodos diagnósticos'),
  (7, 'Indicar y fundamentar el tratamiento adecuado a cada problema de salud'),
  (8, 'Brindar educación para la salud y consejo al paciente y su familia'),
  (9, 'Realizar procedimientos de atención primaria y comunitaria'),
  (10, 'Atender el embarazo normal y el parto eutócico'),
  (11, 'Realizar el control del niño sano y del adolescente'),
  (12, 'Realizar el control periódico de salud del adulto y del adulto mayor'),
  (13, 'Reconocer y atender las urgencias y emergencias médicas'),
  (14, 'Realizar maniobras de reanimación cardiopulmonar básica y avanzada'),
  (15, 'Estabilizar y derivar al paciente grave o politraumatizado'),
  (16, 'Realizar curaciones, suturas e inmovilizaciones'),
  (17, 'Realizar venopunciones, inyecciones y colocación de vías periféricas'),
  (18, 'Colocar sondas nasogástricas y vesicales'),
  (19, 'Realizar e interpretar un electrocardiograma'),
  (20, 'Realizar punciones y drenajes básicos'),
  (21, 'Reconocer y tratar las enfermedades prevalentes del adulto'),
  (22, 'Reconocer y tratar las enfermedades prevalentes de la infancia'),
  (23, 'Reconocer y tratar las enfermedades prevalentes de la mujer'),
  (24, 'Reconocer los trastornos mentales prevalentes y orientar su tratamiento'),
  (25, 'Indicar la derivación oportuna al especialista o a otro nivel de atención'),
  (26, 'Prescribir medicamentos en forma racional'),
  (27, 'Aplicar normas de bioseguridad y de control de infecciones'),
  (28, 'Redactar certificados, recetas e indicaciones médicas'),
  (29, 'Registrar la información clínica de manera clara y legible'),
  (30, 'Informar al paciente y su familia sobre el diagnóstico, el pronóstico y el tratamiento'),
  (31, 'Obtener el consentimiento informado'),
  (32, 'Acompañar al paciente en situación terminal y a su familia'),
  (33, 'Reconocer situaciones de violencia y maltrato y actuar en consecuencia'),
  (34, 'Aplicar el método científico en la práctica profesional'),
  (35, 'Buscar, seleccionar y evaluar críticamente la información biomédica'),
  (36, 'Aplicar los principios de la medicina basada en la evidencia'),
  (37, 'Participar en proyectos de investigación'),
  (38, 'Interpretar y aplicar datos epidemiológicos y estadísticos'),
  (39, 'Comunicar los resultados de un trabajo científico'),
  (40, 'Actuar con responsabilidad ética y respeto por los derechos del paciente'),
  (41, 'Respetar la confidencialidad y el secreto profesional'),
  (42, 'Brindar una atención humanizada, sin discriminación'),
  (43, 'Comunicarse de manera efectiva con pacientes, familiares y colegas'),
  (44, 'Trabajar en equipos interdisciplinarios'),
  (45, 'Reconocer los límites de su competencia y pedir ayuda'),
  (46, 'Comprometerse con la formación continua y el autoaprendizaje'),
  (47, 'Conocer y cumplir la legislación que regula el ejercicio profesional'),
  (48, 'Reconocer y prevenir el error médico'),
  (49, 'Respetar la autonomía del paciente en la toma de decisiones'),
  (50, 'Considerar los aspectos culturales y sociales de la salud y la enfermedad'),
  (51, 'Manejar con responsabilidad los recursos del sistema de salud'),
  (52, 'Cuidar su propia salud física y mental'),
  (53, 'Participar en la docencia y la formación de otros profesionales'),
  (54, 'Actuar según los principios de la bioética'),
  (55, 'Asumir su responsabilidad social como profesional de la salud'),
  (56, 'Analizar el proceso salud-enfermedad-atención en la población'),
  (57, 'Participar en acciones de promoción de la salud y prevención de enfermedades'),
  (58, 'Conocer la organización del sistema de salud y sus niveles de atención'),
  (59, 'Participar en programas de salud pública y de vigilancia epidemiológica'),
  (60, 'Realizar el diagnóstico de situación de salud de una comunidad'),
  (61, 'Gestionar los recursos de un servicio de salud'),
  (62, 'Notificar las enfermedades de denuncia obligatoria');

INSERT INTO DuracionesDictado (idDuracionesDictado, DuracionDictado) VALUES
  (1, 'Anual'),
  (2, 'Cuatrimestral'),
  (3, 'Semestral'),
  (4, 'Trimestral'),
  (5, 'Bimestral'),
  (6, 'Mensual'),
  (1000, 'Otra');

INSERT INTO ModalidadesArticulacion (idModalidadesArticulacion, ModalidadArticulacion) VALUES
  (1, 'Reconocimiento de equivalencias'),
  (2, 'Ciclos o trayectos comunes'),
  (3, 'Sistema de créditos'),
  (4, 'Títulos intermedios articulados'),
  (1000, 'Otra');

INSERT INTO SectoresInstituciones (idSectoresInstituciones, SectorInstitucion) VALUES
  (1, 'Público'),
  (2, 'Privado'),
  (3, 'Organización no gubernamental'),
  (4, 'Internacional');

INSERT INTO SituacionesCargoDocente (idSituacionesCargoDocente, SituacionCargoDocente) VALUES
  (1, 'En ejercicio'),
  (2, 'Con licencia'),
  (3, 'En comisión'),
  (1000, 'Otra');

-- 1 and 2 count among the obligatory hours of a plan (2 within an orientation), 3 and 4 among the
-- elective ones.
INSERT INTO TiposCaracterActividades (idTiposCaracterActividades, TipoCaracter) VALUES
  (1, 'Obligatoria'),
  (2, 'Obligatoria de la orientación'),
  (3, 'Optativa'),
  (4, 'Electiva');

-- Post types in the order of the faculty grids: 1 to 3 professors, 4 to 6 auxiliaries, 7 others.
INSERT INTO TiposCargoDocente (idTiposCargoDocente, CargoDocente) VALUES
  (1, 'Profesor titular'),
  (2, 'Profesor asociado'),
  (3, 'Profesor adjunto'),
  (4, 'Jefe de trabajos prácticos'),
  (5, 'Ayudante graduado'),
  (6, 'Ayudante no graduado'),
  (7, 'Otros cargos');

INSERT INTO TiposContraparte (idTiposContraparte, TipoContraparte) VALUES
  (1, 'Organismo público'),
  (2, 'Empresa privada'),
  (3, 'ONG'),
  (4, 'Universidad'),
  (1000, 'Otra');

-- Weekly dedication ranges, the bands D9, D10, D20, D30 and D40 of the faculty tables.
INSERT INTO TiposDedicacionesDocentes (idTiposDedicacionesDocentes, TipoDedicacionDocente) VALUES
  (1, 'Menor o igual a 9 horas'),
  (2, 'De 10 a 19 horas'),
  (3, 'De 20 a 29 horas'),
  (4, 'De 30 a 39 horas'),
  (5, 'Mayor o igual a 40 horas');

INSERT INTO TiposDesignacion (idTiposDesignacion, TipoDesignacion) VALUES
  (1, 'Regular'),
  (2, 'Interino'),
  (3, 'Contratado'),
  (4, 'Suplente'),
  (5, 'Ad honorem');

-- Designation kinds in the order of the unit's faculty table (RegularRE, RegularAD, InterinoRE,
-- InterinoAD, ContratadoRE).
INSERT INTO TiposDesignacionesDocentes (idTiposDesignacionesDocentes, TipoDesignacionDocente) VALUES
  (1, 'Regular rentado'),
  (2, 'Regular ad honorem'),
  (3, 'Interino rentado'),
  (4, 'Interino ad honorem'),
  (5, 'Contratado rentado');

-- 8 is the laboratory, the kind of a new laboratory.
INSERT INTO TiposEspacioFisico (idTiposEspacioFisico, TipoEspacioFisico) VALUES
  (1, 'Aula'),
  (2, 'Anfiteatro'),
  (3, 'Auditorio'),
  (4, 'Sala de informática'),
  (5, 'Biblioteca'),
  (6, 'Sala de lectura'),
  (7, 'Gabinete'),
  (8, 'Laboratorio'),
  (9, 'Taller'),
  (10, 'Sala de simulación'),
  (11, 'Consultorio'),
  (12, 'Sala de reuniones'),
  (1000, 'Otro');

INSERT INTO TiposEstadoEquipamiento (idTiposEstadoEquipamiento, TipoEstadoEquipamiento) VALUES
  (1, 'Bueno'),
  (2, 'Regular'),
  (3, 'Malo');

-- The eight kinds that a teacher's record counts one by one.
INSERT INTO TiposExperienciaDocente (idTiposExperienciaDocente, TipoExperienciaDocente) VALUES
  (1, 'Jurado de concursos docentes'),
  (2, 'Evaluación de proyectos de investigación'),
  (3, 'Evaluación de programas o instituciones'),
  (4, 'Jurado de tesis'),
  (5, 'Evaluación de becarios'),
  (6, 'Evaluación de investigadores'),
  (7, 'Referato de publicaciones'),
  (8, 'Evaluación en procesos de acreditación'),
  (1000, 'Otra');

-- How deeply an activity covers a competency; 1000 where it does not.
INSERT INTO TiposGradoProfundidad (idTiposGradoProfundidad, TipoGradoProfundidad) VALUES
  (1, 'Introductorio'),
  (2, 'Intermedio'),
  (3, 'Avanzado'),
  (1000, 'No se aborda');

INSERT INTO TiposInstalacion (idTiposInstalacion, TipoInstalacion) VALUES
  (1, 'Internación'),
  (2, 'Consultorios externos'),
  (3, 'Quirófanos'),
  (4, 'Sala de partos'),
  (5, 'Terapia intensiva'),
  (6, 'Guardia'),
  (7, 'Laboratorio de análisis clínicos'),
  (8, 'Diagnóstico por imágenes'),
  (1000, 'Otra');

INSERT INTO TiposInstCategorizante (idTiposInstCategorizante, TipoInstCategorizante) VALUES
  (1, 'CONICET'),
  (2, 'Incentivos'),
  (3, 'Universidad'),
  (1000, 'Otra');

INSERT INTO TiposInstitucion (idTiposInstitucion, TipoInstitucion) VALUES
  (1, 'Universidad nacional'),
  (2, 'Universidad privada'),
  (3, 'Organismo público'),
  (4, 'Empresa'),
  (5, 'Organización no gubernamental'),
  (6, 'Institución de salud'),
  (1000, 'Otra');

INSERT INTO TiposObjetivosConvenio (idTiposObjetivosConvenio, TipoObjetivoConvenio) VALUES
  (1, 'Investigación'),
  (2, 'Docencia'),
  (3, 'Extensión'),
  (4, 'Transferencia tecnológica'),
  (5, 'Prácticas de los alumnos'),
  (6, 'Intercambio de docentes y alumnos'),
  (7, 'Prestación de servicios'),
  (1000, 'Otro');

INSERT INTO TiposParticipacion (idTiposParticipacion, TipoParticipacion) VALUES
  (1, 'Asistente'),
  (2, 'Expositor'),
  (3, 'Panelista'),
  (4, 'Coordinador'),
  (5, 'Organizador'),
  (1000, 'Otro');

INSERT INTO TiposProyecto (idTiposProyecto, TipoProyecto) VALUES
  (1, 'Investigación básica'),
  (2, 'Investigación aplicada'),
  (3, 'Desarrollo experimental'),
  (1000, 'Otro');

-- The kinds that the publication lists write as constants.
INSERT INTO TiposPublicacion (idTiposPublicacion, TipoPublicacion) VALUES
  (1, 'Artículos con arbitraje'),
  (2, 'Artículos sin arbitraje'),
  (3, 'Libros'),
  (4, 'Capítulos de libros'),
  (5, 'Trabajos en congresos'),
  (6, 'Otras publicaciones'),
  (7, 'Trabajos finales');

-- How the unit holds a building; laboratories use the same list.
INSERT INTO TiposSituacionInmueble (idTiposSituacionInmueble, TipoSituacionInmueble) VALUES
  (1, 'Propio'),
  (2, 'Alquilado'),
  (3, 'Comodato'),
  (4, 'Convenio'),
  (5, 'Cesión de uso'),
  (1000, 'Otra');

INSERT INTO TiposSituacion (idTiposSituacion, TipoSituacion)
  SELECT idTiposSituacionInmueble, TipoSituacionInmueble FROM TiposSituacionInmueble;

INSERT INTO TiposUnidad (idTiposUnidad, TipoUnidad) VALUES
  (1, 'Hospital universitario'),
  (2, 'Hospital asociado'),
  (3, 'Centro de salud'),
  (4, 'Centro de atención primaria'),
  (5, 'Clínica o sanatorio');

-- Annex kinds of the unit and of a programme; 1000 and 1001 the other ones.
INSERT INTO TiposAnexos (idTiposAnexos, Carrera, TipoAnexo, Descripcion) VALUES
  (1, false, 'Estatuto de la institución', 'Estatuto universitario vigente.'),
  (2, false, 'Estructura organizativa', 'Organigrama y normativa de la estructura de la unidad académica.'),
  (3, false, 'Reglamentos', 'Reglamentos académicos y de concursos docentes.'),
  (4, false, 'Convenios', 'Convenios firmados por la unidad académica.'),
  (5, false, 'Planos de los inmuebles', 'Planos de los inmuebles donde se desarrollan las actividades.'),
  (6, false, 'Informe de autoevaluación', 'Informe de autoevaluación de la unidad académica.'),
  (1000, false, 'Otro', 'Otro anexo de la unidad académica, descripto por el usuario.'),
  (101, true, 'Plan de estudios', 'Resolución de aprobación del plan de estudios vigente.'),
  (102, true, 'Reconocimiento oficial del título', 'Resolución ministerial de reconocimiento oficial y validez nacional del título.'),
  (103, true, 'Programas de las asignaturas', 'Programas analíticos de las actividades curriculares.'),
  (104, true, 'Convenios de la carrera', 'Convenios para la formación práctica de los alumnos.'),
  (1001, true, 'Otro', 'Otro anexo de la carrera, descripto por el usuario.');
