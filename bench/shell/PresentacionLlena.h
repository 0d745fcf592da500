// PresentacionLlena.h — the rows of a large filled presentation that the shell's benchmarks share.
#pragma once
#include <QString>

namespace bch {

// One unit; 4 programmes of 2 plans; the teachers with degrees, posts and publications; the
// curricular activities with 1 to 3 chairs; 30 agreements with partners and objectives; 50
// research activities with researchers; 15 laboratories with equipment; 8 centres with services;
// buildings. Plain SQL for the presentation's own connection.
inline QString llenadoPresentacion(int docentes, int actividades) {
  // The script sizes its rows from the row number so the data stays the same on every fill and
  // each reference stays in range. Each teacher i gets 1 + i % 3 degrees; for i = 5 that is k = 0,
  // 1, 2, three degrees. Each teacher gets i % 7 publications, so 0 to 6. Plan i belongs to
  // programme (i + 1) / 2, so plans 1 to 8 go two to each of programmes 1 to 4. An activity's
  // programme is worked out the same way from its plan 1 + i % 8; for i = 3 that is plan 4 and
  // programme 2. The address ids used (2 to 5, 11 to 40, 101 to 106) all fall among the 300
  // addresses inserted first.
  QString sql = QStringLiteral(R"(
INSERT INTO Domicilios (idDomicilios, Calle, Numero, Localidad, idProvincias)
  SELECT i, 'Calle ' || i, i::text, 'Localidad ' || (i % 7), 1 FROM generate_series(1, 300) i;
INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, idDomicilios, UnidadAcademica)
  VALUES (1, 1, 'Facultad');
INSERT INTO InformacionInstitucional (CICCompartidos) VALUES (1);
INSERT INTO Carreras (idCarreras, Carrera, AnioInicio, idTiposCarrera, idUnidadesAcademicas,
  idEstadosCarrera, idModalidadesDictado, idTitulosTroncales, DuracionCIC, Completada, Presentada)
  SELECT i, 'Carrera ' || i, '2001', 4, 1, 1, 1, 19, 0, true, true FROM generate_series(1, 4) i;
INSERT INTO CarrerasDatosGenerales (idCarreras, idDomicilios, TituloOtorgado)
  SELECT i, 1 + i, 'Título ' || i FROM generate_series(1, 4) i;
INSERT INTO PlanesEstudioVigentes (idPlanesEstudioVigentes, idCarreras, DuracionCarrera,
  AnioAprobacion)
  SELECT i, (i + 1) / 2, 5, (2000 + i)::text FROM generate_series(1, 8) i;
INSERT INTO Docentes (idDocentes, Apellido, Nombre, Cuit)
  SELECT i, 'Apellido' || lpad(i::text, 3, '0'), 'Nombre ' || i, '20-' || lpad(i::text, 8, '0') || '-1'
  FROM generate_series(1, {D}) i;
INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo, AnioObtencion)
  SELECT i, 1 + k, 'Título ' || k || ' del docente ' || i, '1995'
  FROM generate_series(1, {D}) i, generate_series(0, 2) k WHERE k <= i % 3;
INSERT INTO CargosDocentes (idDocentes, idTiposCargo, Actual, AnioInicio)
  SELECT i, 1, k = 0, 2000 + k FROM generate_series(1, {D}) i, generate_series(0, 1) k;
INSERT INTO Publicaciones (idDocentes, idTiposPublicacion, Publicacion)
  SELECT i, (ARRAY[1, 3, 4, 5])[1 + k % 4], 'Publicación ' || i || '.' || k
  FROM generate_series(1, {D}) i, generate_series(0, 5) k WHERE k < i % 7;
INSERT INTO CargosCarrerasPresentadas (idCargosCarrerasPresentadas, idDocentes,
  idTiposCargoDocente, idTiposDesignacionesDocentes, DedicacionDocente)
  SELECT i, i, 1 + i % 6, 1 + i % 5, 10 + i % 30 FROM generate_series(1, {D}) i;
INSERT INTO DocentesCarreras (idCargosCarrerasPresentadas, idCarreras)
  SELECT i, 1 + i % 4 FROM generate_series(1, {D}) i;
INSERT INTO ActividadesCurriculares (idActividadesCurriculares, idUnidadesAcademicas, idCarreras,
  idPlanesEstudioVigentes, ActividadCurricular)
  SELECT i, 1, (1 + i % 8 + 1) / 2, 1 + i % 8, 'Actividad curricular ' || i
  FROM generate_series(1, {A}) i;
INSERT INTO ActividadesPlanesEstudio (idActividadesPlanesEstudio, idActividadesCurriculares,
  idPlanesEstudioVigentes, idTiposCaracterActividades, CargaTeorica1, CargaPractica1)
  SELECT i, i, 1 + i % 8, 1, 10, 5 FROM generate_series(1, {A}) i;
INSERT INTO CatedrasActCurriculares (idActividadesCurriculares, idDocentes, Catedra)
  SELECT i, 1 + (i + c) % {D}, 'Cátedra ' || c
  FROM generate_series(1, {A}) i, generate_series(1, 3) c WHERE c <= 1 + i % 3;
INSERT INTO ActividadesInvestigacion (idActividadesInvestigacion, idUnidadesAcademicas,
  idDocentes, ActividadInvestigacion, Objetivos, FechaInicio, FechaFinalizacion)
  SELECT i, 1, 1 + i * 7 % {D}, 'Proyecto ' || i, 'Objetivos del proyecto ' || i, '2020-03-01',
    '2023-12-31'
  FROM generate_series(1, 50) i;
INSERT INTO CarrerasInvestigacion (idActividadesInvestigacion, idCarreras)
  SELECT i, 1 + i % 4 FROM generate_series(1, 50) i;
INSERT INTO InvestigadoresParticipantes (idDocentes, idActividadesInvestigacion, DocentesCarrera)
  SELECT 1 + (i * 3 + k) % {D}, i, true FROM generate_series(1, 50) i, generate_series(0, 5) k
  WHERE k < i % 7;
INSERT INTO Convenios (idConvenios, idUnidadesAcademicas, Convenio, FechaInicio)
  SELECT i, 1, 'Convenio ' || i, '2019-01-01' FROM generate_series(1, 30) i;
INSERT INTO ConveniosInstituciones (idConvenios, idInstitucionesUniversitarias,
  OtraInstitucionUniversitaria, idDomicilios)
  SELECT i, 1000, 'Institución asociada ' || i, 10 + i FROM generate_series(1, 30) i;
INSERT INTO ConveniosObjetivos (idConvenios, idTiposObjetivosConvenio, ResultadosPrincipales)
  SELECT i, (ARRAY[1, 4, 14])[k + 1], 'Resultados ' || k
  FROM generate_series(1, 30) i, generate_series(0, 2) k WHERE k <= i % 3;
INSERT INTO InmueblesUA (idInmueblesUA, idUnidadesAcademicas, Inmueble, idDomicilios,
  idTiposSituacionInmueble)
  SELECT i, 1, 'Inmueble ' || i, 100 + i, 1 + i % 5 FROM generate_series(1, 6) i;
INSERT INTO Laboratorios (idLaboratorios, idUnidadesAcademicas, idInmueblesUA, Laboratorio,
  AnioConstruccion, SuperficieLaboratorio, CapacidadMaximaAlumnos)
  SELECT i, 1, 1 + i % 6, 'Laboratorio ' || i, '1999', 50 + i, 20 + i FROM generate_series(1, 15) i;
INSERT INTO CarrerasLaboratorio (idCarreras, idLaboratorios)
  SELECT 1 + i % 4, i FROM generate_series(1, 15) i;
INSERT INTO EquipamientoLaboratorios (idLaboratorios, Cantidad, Equipamiento,
  idTiposEstadoEquipamiento)
  SELECT i, k, 'Equipo ' || k, 1 + k % 3 FROM generate_series(1, 15) i, generate_series(1, 6) k
  WHERE k <= i % 7;
INSERT INTO CentrosAtencion (idCentrosAtencion, idUnidadesAcademicas, CentroAtencion,
  TipoDependencia)
  SELECT i, 1, 'Centro ' || i, 'Provincial' FROM generate_series(1, 8) i;
INSERT INTO ServiciosCentro (idCentrosAtencion, Servicio)
  SELECT i, 'Servicio ' || k FROM generate_series(1, 8) i, generate_series(0, 5) k WHERE k <= i % 6;
)");
  // QString::replace changes sql in place and returns it, so the two calls chain on the same text.
  // Every {D} becomes the teacher count and every {A} the activity count. With 500 teachers,
  // generate_series(1, {D}) reads generate_series(1, 500), and 1 + (i + c) % {D} keeps a chair's
  // teacher between 1 and 500. The two markers never overlap, so the order of the calls does not
  // change the result.
  return sql.replace(QLatin1String("{D}"), QString::number(docentes))
      .replace(QLatin1String("{A}"), QString::number(actividades));
}

}  // namespace bch
