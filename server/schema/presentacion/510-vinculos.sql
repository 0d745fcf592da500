-- Links that the server enforces. A data module deletes the details of its own datasets before
-- their master; rows that other modules keep under a master go with it here, by a cascading key.
-- Only columns that always hold a key of the one table they name are linked: none on idDomicilios
-- (the address row is deleted before its owner), none on columns that name several tables or hold
-- other values (idEntidad, idFicha, idInmuebleCampo, AlumnosCarrerasUA.idCarreras with the common
-- cycle's row 0, the link columns beside a free-text "other" programme), and none on columns that a
-- transfer copies from another database as they stand. Below a cascaded table its own details
-- cascade too, so no row is left without its master. The keys are deferrable, so a load of a whole
-- database may check them at its commit.

DO $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT * FROM (VALUES
    -- a programme takes what the other modules keep for it
    ('planesestudio', 'idcarreras', 'carreras'),
    ('planesestudiovigentes', 'idcarreras', 'carreras'),
    ('alumnosgraduados', 'idcarreras', 'carreras'),
    ('cuerposacademicos', 'idcarreras', 'carreras'),
    ('financiaingresoscarrera', 'idcarreras', 'carreras'),
    ('financiaegresoscarrera', 'idcarreras', 'carreras'),
    ('equipoinformaticocarrera', 'idcarreras', 'carreras'),
    ('softwarecarrera', 'idcarreras', 'carreras'),
    ('permisoscarreras', 'idcarreras', 'carreras'),
    ('docentescarreras', 'idcarreras', 'carreras'),
    ('convenioscarreras', 'idcarreras', 'carreras'),
    ('carrerasinvestigacion', 'idcarreras', 'carreras'),
    ('alumnosinvestigadores', 'idcarreras', 'carreras'),
    ('alumnosparticipantes', 'idcarreras', 'carreras'),
    ('investigadorescarreras', 'idcarreras', 'carreras'),
    ('vinculacioncarreras', 'idcarreras', 'carreras'),
    ('docentesparticipantescarrera', 'idcarreras', 'carreras'),
    ('inmueblescarreras', 'idcarreras', 'carreras'),
    ('carreraslaboratorio', 'idcarreras', 'carreras'),
    ('espaciosfisicoscarreras', 'idcarreras', 'carreras'),
    ('usolaboratorioscarreras', 'idcarreras', 'carreras'),
    -- a study plan takes its entrants, cohorts, activities, orientations and correlatives
    ('alumnosingresantes', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    ('cursantescohorte', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    ('graduadoscohorte', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    ('actividadesplanesestudio', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    ('planesestudioorientaciones', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    ('actcurricularesconcorrelativas', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    ('actividadescurricularesciclo', 'idplanesestudiovigentes', 'planesestudiovigentes'),
    -- an activity with correlatives takes its correlatives and final-exam activities
    ('actcurricularescorrelativas', 'idactcurricularesconcorrelativas', 'actcurricularesconcorrelativas'),
    ('actcurricularesexamenfinal', 'idactcurricularesconcorrelativas', 'actcurricularesconcorrelativas'),
    -- an activity of a plan takes its students, teachers and services
    ('alumnoscatedrascarreras', 'idactividadesplanesestudio', 'actividadesplanesestudio'),
    ('docentesacurriculares', 'idactividadesplanesestudio', 'actividadesplanesestudio'),
    ('serviciosactividades', 'idactividadesplanesestudio', 'actividadesplanesestudio'),
    -- a curricular activity takes its rows in the plans, its teachers and its clinical rooms
    ('actividadesplanesestudio', 'idactividadescurriculares', 'actividadescurriculares'),
    ('docentesacurriculares', 'idactividadescurriculares', 'actividadescurriculares'),
    ('salasclinicasactividades', 'idactividadescurriculares', 'actividadescurriculares'),
    -- a chair takes its students, bibliography and teachers
    ('alumnoscatedras', 'idcatedrasactcurriculares', 'catedrasactcurriculares'),
    ('alumnoscatedrascarreras', 'idcatedrasactcurriculares', 'catedrasactcurriculares'),
    ('bibliografiaactcurriculares', 'idcatedrasactcurriculares', 'catedrasactcurriculares'),
    ('docentesacurriculares', 'idcatedrasactcurriculares', 'catedrasactcurriculares'),
    -- a teacher takes the posts presented for the programmes and the extension activities' participations
    ('cargoscarreraspresentadas', 'iddocentes', 'docentes'),
    ('docentesparticipantes', 'iddocentes', 'docentes'),
    -- a presented post takes its programmes and activities
    ('docentescarreras', 'idcargoscarreraspresentadas', 'cargoscarreraspresentadas'),
    ('docentesacurriculares', 'idcargoscarreraspresentadas', 'cargoscarreraspresentadas'),
    -- a participating teacher takes its programmes
    ('docentesparticipantescarrera', 'iddocentesparticipantes', 'docentesparticipantes'),
    -- a laboratory takes its programmes and equipment
    ('carreraslaboratorio', 'idlaboratorios', 'laboratorios'),
    ('equipamientolaboratorios', 'idlaboratorios', 'laboratorios')
  ) AS t(detalle, columna, maestro)
  LOOP
    EXECUTE format('ALTER TABLE %I ADD FOREIGN KEY (%I) REFERENCES %I ON DELETE CASCADE '
                   'DEFERRABLE INITIALLY IMMEDIATE', v.detalle, v.columna, v.maestro);
  END LOOP;
END
$$;
