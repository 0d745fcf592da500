// The main topic module's centres, laboratories, agreements and financing on a new presentation:
// rows written through its data sets and read back, with their defaults, texts and masters.
#include <gtest/gtest.h>

#include "datamodel/FdmConvocatoriaCentros.h"
#include "session/qmtMemTable.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

// Fixture on a new presentation holding the main topic module and the agreements module found by
// name; helpers write rows through named data sets or straight SQL and read them back.
class Centros : public prueba::Presentacion {
 protected:
  Centros() : Presentacion("USR_32_CC") {}
  void SetUp() override {
    Presentacion::SetUp();
    // Both modules come from the list by cast; a failed cast ends the test at the assertion,
    // before its body runs.
    cv = dynamic_cast<TqvModuloDatos*>(lista.ModuloConvocatoria());
    ASSERT_NE(cv, nullptr);
    ai = dynamic_cast<TqvModuloDatos*>(
        lista.BuscarModulo(QStringLiteral("dmActividadesInvestigacionTransferencia")));
    ASSERT_NE(ai, nullptr);
  }
  TnxMemQuery& ds(const char* nombre) { return cv->DataSet(QLatin1String(nombre)); }
  // Runs the statement and converts its value to an integer, so an INSERT ... RETURNING gives the
  // new key and a SELECT count(*) the count.
  int sql(const QString& texto) { return nxValor(base().Ejecutar(texto)).toInt(); }
  static QString campo(TnxMemQuery& d, const char* nombre) { return leer(d, nombre).toString(); }
  // The values a new record of the data set starts with, then cancelled.
  static void iniciales(TnxMemQuery& d, Valores campos) {
    abrir(d);
    // Append fills in the defaults being checked; Cancel then drops the record, so nothing is
    // written and later rows of the data set start from an empty table.
    d.Append();
    for (const auto& [nombre, v] : campos) EXPECT_EQ(leer(d, nombre), v) << nombre;
    d.Cancel();
  }
  // A plan of the programme approved in the year, with a curricular activity of that name linked
  // to it; the link's key.
  int actividad(const QVariant& carrera, const char* anio, const char* nombre) {
    const int plan = sql(QStringLiteral("INSERT INTO PlanesEstudioVigentes (idCarreras, "
                                        "AnioAprobacion) VALUES (%1, '%2') "
                                        "RETURNING idPlanesEstudioVigentes")
                             .arg(carrera.toInt())
                             .arg(QLatin1String(anio)));
    const int ac = sql(QStringLiteral("INSERT INTO ActividadesCurriculares (idCarreras, "
                                      "ActividadCurricular) VALUES (%1, '%2') "
                                      "RETURNING idActividadesCurriculares")
                           .arg(carrera.toInt())
                           .arg(QString::fromUtf8(nombre)));
    return sql(QStringLiteral("INSERT INTO ActividadesPlanesEstudio (idActividadesCurriculares, "
                              "idPlanesEstudioVigentes) VALUES (%1, %2) "
                              "RETURNING idActividadesPlanesEstudio")
                   .arg(ac)
                   .arg(plan));
  }
  bool irACarrera(const QVariant& carrera) {
    // Positions the general module's programme list, which the programme-dependent lists are read
    // under; false when the key is not there.
    return eg->DataSet(QStringLiteral("nxqCarreras")).Locate(QStringLiteral("idCarreras"), carrera);
  }

  TqvModuloDatos* cv = nullptr;
  TqvModuloDatos* ai = nullptr;
};

// The space kind and situation lists read the model's codes in order; the laboratory is kind 5,
// and the objective list offers the codes the programme's sheets use.
TEST_F(Centros, ListasDeCodigos) {
  struct Caso {
    const char* dataSet;
    const char* campo;
    QStringList codigos;  // the first ones, in order
  };
  const Caso casos[] = {
      {"nxqTiposEspacioFisico", "idTiposEspacioFisico", {"1", "2", "3", "4", "5"}},
      {"nxqTiposSituacion", "idTiposSituacion", {"1", "2"}},
      {"nxqTiposUnidad", "idTiposUnidad", {"1", "2"}},
      {"nxqSeleccionarTiposInstalacion", "idTiposInstalacion", {"1", "2"}},
      {"nxqTiposObjetivosConvenio",
       "idTiposObjetivosConvenio",
       {"1", "3", "4", "5", "10", "11", "12", "13", "14", "1000"}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(columna(ds(c.dataSet), c.campo).mid(0, c.codigos.size()), c.codigos) << c.dataSet;
  TnxMemQuery& tipos = ds("nxqTiposEspacioFisico");
  ASSERT_TRUE(tipos.Locate(QStringLiteral("idTiposEspacioFisico"), 5));
  EXPECT_EQ(campo(tipos, "TipoEspacioFisico"), QStringLiteral("Laboratorio"));
  // Every code an objective list filters on has its text.
  EXPECT_EQ(columna(ds("nxqTiposObjetivosConvenio"), "TipoObjetivoConvenio").count(QString()), 0);
}

// A new laboratory is of the laboratory kind; code 1000 of the kind, the situation and the
// building's situation shows the row's own text.
TEST_F(Centros, LaboratoriosConSusTextos) {
  TnxMemQuery& labs = ds("nxqLaboratorios");
  // A new laboratory starts as kind 5 and situation 1; the cancelled record leaves no row behind.
  iniciales(labs, {{"idTiposEspacioFisico", 5}, {"idTiposSituacion", 1}});
  agregar(labs, {{"Laboratorio", "Anatomía"}});
  EXPECT_EQ(campo(labs, "TipoEspacioFisico"), QStringLiteral("Laboratorio"));
  // The building is written by SQL with situation 1000 and its own text, so the laboratory's
  // Situacion has to come from the building's OtraSituacionInmueble.
  const int inmueble =
      sql(QStringLiteral("INSERT INTO InmueblesUA (idUnidadesAcademicas, Inmueble, "
                         "idTiposSituacionInmueble, OtraSituacionInmueble) VALUES "
                         "(1, 'Sede', 1000, 'Prestado') RETURNING idInmueblesUA"));
  // Code 1000 on kind and situation makes TipoEspacioFisico and TipoSituacion show the row's
  // OtroTipoEspacioFisico and OtraSituacion instead of a listed text.
  agregar(labs, {{"Laboratorio", "Bioquímica"},
                 {"idTiposEspacioFisico", 1000},
                 {"OtroTipoEspacioFisico", "Bioterio"},
                 {"idTiposSituacion", 1000},
                 {"OtraSituacion", "Compartido"},
                 {"idInmueblesUA", inmueble}});
  // Reopened so the texts come from the server's query, not from the values just posted.
  labs.Reabrir();
  EXPECT_EQ(columna(labs, "Laboratorio"), (QStringList{"Anatomía", "Bioquímica"}));
  ASSERT_TRUE(labs.Locate(QStringLiteral("Laboratorio"), QStringLiteral("Bioquímica")));
  const std::pair<const char*, const char*> textos[] = {{"TipoEspacioFisico", "Bioterio"},
                                                        {"TipoSituacion", "Compartido"},
                                                        {"Situacion", "Prestado"},
                                                        {"Inmueble", "Sede"}};
  for (const auto& [nombre, esperado] : textos)
    EXPECT_EQ(campo(labs, nombre), QString::fromUtf8(esperado)) << nombre;
  // Both rows posted through the data set are in the table under unit 1.
  EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Laboratorios WHERE idUnidadesAcademicas = 1")),
            2);
}

// A centre starts in province 24 as a hospital; its address is written with it, and a centre
// without an address row still shows; installations of code 1000 show their own text.
TEST_F(Centros, CentrosConYSinDomicilio) {
  TnxMemQuery& centros = ds("nxqCentrosAtencion");
  // Defaults: province 24, dependency "Hospital", unit kind 1; the row below overrides the
  // province with 2 and keeps the kind.
  iniciales(centros, {{"idProvincias", 24},
                      {"TipoDependencia", QStringLiteral("Hospital")},
                      {"idTiposUnidad", 1}});
  agregar(centros,
          {{"CentroAtencion", "Hospital de Clínicas"}, {"Calle", "Córdoba"}, {"idProvincias", 2}});
  // Inserted by SQL with no address columns, this centre checks that the list still shows a centre
  // without an address row.
  sql(
      QStringLiteral("INSERT INTO CentrosAtencion (idUnidadesAcademicas, CentroAtencion) "
                     "VALUES (1, 'Centro sin domicilio') RETURNING idCentrosAtencion"));
  centros.Reabrir();
  // Name order: "Centro sin domicilio" comes first though it was added second.
  EXPECT_EQ(columna(centros, "CentroAtencion"),
            (QStringList{"Centro sin domicilio", "Hospital de Clínicas"}));
  ASSERT_TRUE(
      centros.Locate(QStringLiteral("CentroAtencion"), QStringLiteral("Hospital de Clínicas")));
  EXPECT_EQ(campo(centros, "Calle"), QStringLiteral("Córdoba"));
  // The province name is read from the provinces master, so the check holds whatever text code 2
  // has there.
  EXPECT_EQ(
      campo(centros, "Provincia"),
      nxValor(base().Ejecutar(QStringLiteral("SELECT Provincia FROM sis_mirtel.Provincias WHERE "
                                             "idProvincias = 2")))
          .toString());
  // Unit kind 1, kept from the default, reads "Hospital universitario".
  EXPECT_EQ(campo(centros, "TipoUnidad"), QStringLiteral("Hospital universitario"));

  TnxMemQuery& instalaciones = ds("nxqInstalacionesCentro");
  // Installations are added under the centre the list is on, "Hospital de Clínicas" after the
  // Locate above.
  iniciales(instalaciones, {{"idTiposInstalacion", 1}});
  agregar(instalaciones, {{"idTiposInstalacion", 1000}, {"OtroTipoInstalacion", "Hemodinamia"}});
  agregar(instalaciones, {{"idTiposInstalacion", 3}});
  instalaciones.Reabrir();
  // Sorted before comparing, so the check does not depend on the installations' order; code 3
  // reads "Quirófanos" and code 1000 the row's own text.
  QStringList tipos = columna(instalaciones, "TipoInstalacion");
  tipos.sort();
  EXPECT_EQ(tipos, (QStringList{"Hemodinamia", "Quirófanos"}));
  // The installations follow the centre.
  ASSERT_TRUE(
      centros.Locate(QStringLiteral("CentroAtencion"), QStringLiteral("Centro sin domicilio")));
  EXPECT_EQ(instalaciones.RecordCount(), 0);
}

// A service lists each activity with its own plan's year; the programme's centres are those whose
// services its plans' activities use.
TEST_F(Centros, ServiciosConElAnioDeCadaPlan) {
  const QVariant medicina = agregarCarrera("Medicina");
  const QVariant enfermeria = agregarCarrera("Enfermería");
  // Two Anatomía activities on the 2010 and 2015 Medicina plans and one Cuidados on the nursing
  // plan; each returned key is a plan-activity link.
  const int anatomia2010 = actividad(medicina, "2010", "Anatomía");
  const int anatomia2015 = actividad(medicina, "2015", "Anatomía");
  const int cuidados = actividad(enfermeria, "2012", "Cuidados");
  TnxMemQuery& centros = ds("nxqCentrosAtencion");
  agregar(centros, {{"CentroAtencion", "Hospital Escuela"}});
  TnxMemQuery& servicios = ds("nxqServiciosCentro");
  // The service goes under the centre just posted, and the uses below under the service.
  agregar(servicios, {{"Servicio", "Cirugía"}});
  TnxMemQuery& usos = ds("nxqServiciosActividades");
  // The 2015 link is entered first, so the joined text below is shown not to follow entry order.
  for (int apd : {anatomia2015, anatomia2010})
    agregar(usos, {{"idActividadesPlanesEstudio", apd}, {"CantidadAlumnos", 10}});
  usos.Reabrir();
  QStringList anios = columna(usos, "AnioAprobacion");
  anios.sort();
  EXPECT_EQ(anios, (QStringList{"2010", "2015"}));
  EXPECT_EQ(columna(usos, "ActividadCurricular"), (QStringList{"Anatomía", "Anatomía"}));
  servicios.Reabrir();
  // The service's text joins each activity with its own plan's year, 2010 before 2015.
  EXPECT_EQ(campo(servicios, "ActividadesCurriculares"),
            QStringLiteral("Anatomía (2010), Anatomía (2015)"));

  // A second centre whose only service uses the nursing activity, so each programme's roll holds
  // one centre.
  agregar(centros, {{"CentroAtencion", "Sanatorio"}});
  agregar(servicios, {{"Servicio", "Guardia"}});
  agregar(usos, {{"idActividadesPlanesEstudio", cuidados}});
  TnxMemQuery& nomina = ds("nxqNominaCentrosAtencion");
  ASSERT_TRUE(irACarrera(medicina));
  // Hospital Escuela appears for Medicina because its service uses a Medicina plan's activity;
  // Sanatorio appears only for Enfermería.
  EXPECT_EQ(columna(nomina, "CentroAtencion"), QStringList{"Hospital Escuela"});
  ASSERT_TRUE(irACarrera(enfermeria));
  EXPECT_EQ(columna(nomina, "CentroAtencion"), QStringList{"Sanatorio"});
}

// The objectives follow the agreement of the agreements module; an agreement with two objectives
// of one code linked to the programme is listed once under that code, with its partners.
TEST_F(Centros, ConveniosPorObjetivo) {
  const QVariant medicina = agregarCarrera("Medicina");
  const QVariant enfermeria = agregarCarrera("Enfermería");
  // The agreements are read from the agreements module; this module's objectives follow its
  // current agreement.
  TnxMemQuery& convenios = ai->DataSet(QStringLiteral("nxqConvenios"));
  const QVariant primero = agregar(convenios, {{"Convenio", "Hospital Italiano"}});
  // Institution code 1000 with its own text is the partner read back below as Contraparte.
  agregar(
      ai->DataSet(QStringLiteral("nxqConveniosInstituciones")),
      {{"idInstitucionesUniversitarias", 1000}, {"OtraInstitucionUniversitaria", "Fundación X"}});
  TnxMemQuery& objetivos = ds("nxqConveniosObjetivos");
  // New objectives default to code 1.
  iniciales(objetivos, {{"idTiposObjetivosConvenio", 1}});
  QList<QVariant> pfo;
  // Two objectives of code 10 on the first agreement; their keys are kept to link both to
  // Medicina.
  for (int i = 0; i < 2; ++i) pfo << agregar(objetivos, {{"idTiposObjetivosConvenio", 10}});
  EXPECT_EQ(campo(objetivos, "TipoObjetivoCalc"), QStringLiteral("Práctica final obligatoria"));
  // Code 1000 shows the row's OtroObjetivo text in TipoObjetivoCalc.
  const QVariant otro =
      agregar(objetivos, {{"idTiposObjetivosConvenio", 1000}, {"OtroObjetivo", "Residencias"}});
  EXPECT_EQ(campo(objetivos, "TipoObjetivoCalc"), QStringLiteral("Residencias"));
  const QVariant segundo = agregar(convenios, {{"Convenio", "Municipio"}});
  // Adding the second agreement moves the current agreement, so none of the first agreement's
  // three objectives show.
  EXPECT_EQ(objetivos.RecordCount(), 0);
  // Code 12 on Municipio, the second agreement, places it under investigation.
  const QVariant investigacion = agregar(objetivos, {{"idTiposObjetivosConvenio", 12}});
  // All four objectives are linked to Medicina and none to Enfermería.
  for (const QVariant& o : pfo + QList<QVariant>{otro, investigacion})
    sql(QStringLiteral("INSERT INTO ConveniosCarreras (idCarreras, idConveniosObjetivos) VALUES "
                       "(%1, %2) RETURNING idConveniosCarreras")
            .arg(medicina.toInt())
            .arg(o.toInt()));
  ASSERT_TRUE(convenios.Locate(QStringLiteral("idConvenios"), primero));
  // Back on the first agreement and reopened: its three objectives show, each with the programmes
  // linked to it.
  objetivos.Reabrir();
  EXPECT_EQ(objetivos.RecordCount(), 3);
  EXPECT_EQ(campo(objetivos, "Carreras"), QStringLiteral("Medicina"));

  struct Caso {
    const char* dataSet;
    QStringList convenios;
  };
  // Hospital Italiano is listed once under PFO though two of its objectives have code 10, and its
  // code 1000 objective lists it under other links; no agreement falls in non-PFO.
  const Caso casos[] = {{"nxqConveniosPFO", {"Hospital Italiano"}},
                        {"nxqConveniosNoPFO", {}},
                        {"nxqConveniosVinculacionInvestigacion", {"Municipio"}},
                        {"nxqConveniosVinculacionOtros", {"Hospital Italiano"}}};
  ASSERT_TRUE(irACarrera(medicina));
  for (const Caso& c : casos)
    EXPECT_EQ(columna(ds(c.dataSet), "Convenio"), c.convenios) << c.dataSet;
  EXPECT_EQ(campo(ds("nxqConveniosPFO"), "Contraparte"), QStringLiteral("Fundación X"));
  ASSERT_TRUE(irACarrera(enfermeria));
  // With no objective linked to Enfermería, every list is empty.
  for (const Caso& c : casos) EXPECT_EQ(ds(c.dataSet).RecordCount(), 0) << c.dataSet;
}

// The unit's and the programme's income and expenditure, with the free-text column of each.
TEST_F(Centros, Financiamiento) {
  agregarCarrera("Medicina");
  // The unit's and the programme's records are created before the data sets below are edited.
  eg->CrearRegistrosUnidadAcademica();
  eg->CrearRegistrosCarrera();
  TnxMemQuery& ingresos = ds("nxqIngresosUnidadAcademica");
  editar(ingresos,
         {{"AportesDirectosP2", 30}, {"ContratosP2", 70}, {"OtrosOrigenes", "Donación anónima"}});
  TnxMemQuery& carrera = ds("nxqIngresosCarrera");
  Valores ceros = {{"AportesInstitucionA", 0},
                   {"MatriculasArancelesA", 0},
                   {"ContratosTransferenciaA", 0},
                   {"BecasOtrasInstitucionesA", 0},
                   {"SubsidiosA", 0},
                   {"EndeudamientoA", 0},
                   {"OtrosIngresosCarreraA", 0},
                   {"OtrosOrigenesCarrera", "Cooperadora"}};
  // Every A column of the programme is zero, with a free text.
  editar(carrera, ceros);
  ingresos.Reabrir();
  carrera.Reabrir();
  struct Caso {
    TnxMemQuery& d;
    const char* campo;
    double valor;
  };
  // The unit's empty A column gives total 0 and percentages 0, while the programme's all-zero A
  // column still gives TotalPorcIngresosA 100.
  const Caso casos[] = {
      {ingresos, "TotalIngresosP2", 100},  {ingresos, "PorcAportesDirectosP2", 30},
      {ingresos, "PorcContratosP2", 70},   {ingresos, "TotalPorcIngresosP2", 100},
      {ingresos, "TotalIngresosA", 0},     {ingresos, "PorcContratosA", 0},
      {ingresos, "TotalPorcIngresosA", 0}, {carrera, "TotalIngresosA", 0},
      {carrera, "PorcSubsidiosA", 0},      {carrera, "TotalPorcIngresosA", 100}};
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(leer(c.d, c.campo).toDouble(), c.valor) << c.campo;
  EXPECT_EQ(campo(ingresos, "OtrosOrigenes"), QStringLiteral("Donación anónima"));
  EXPECT_EQ(campo(carrera, "OtrosOrigenesCarrera"), QStringLiteral("Cooperadora"));
  TnxMemQuery& egresos = ds("nxqEgresosUnidadAcademica");
  // 30 and 70 in column A1 give PorcOtrosEgresosA1 70 and a total percentage of 100.
  editar(egresos,
         {{"GastosPersonalA1", 30}, {"OtrosEgresosA1", 70}, {"OtrosAplicaciones", "Obras"}});
  egresos.Reabrir();
  EXPECT_DOUBLE_EQ(leer(egresos, "PorcOtrosEgresosA1").toDouble(), 70);
  EXPECT_EQ(leer(egresos, "TotalPorcA1").toInt(), 100);
  EXPECT_EQ(campo(egresos, "OtrosAplicaciones"), QStringLiteral("Obras"));
}

}  // namespace
