// The research, extension and agreements module on a new presentation: activities with their
// researchers, publications and products, agreements with their institutions, objectives and
// programmes, and extension activities, written through the data sets and read back.
#include <gtest/gtest.h>

#include "datamodel/FdmActividadesInvestigacionTransferencia.h"
#include "datamodel/qvDias.h"
#include "session/qmtMemTable.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

// Fixture for the module opened under the presentation code "USR_32_AI". Each test reaches that
// module's data sets by name through `ai`.
class Investigacion : public prueba::Presentacion {
 protected:
  Investigacion() : Presentacion("USR_32_AI") {}
  void SetUp() override {
    Presentacion::SetUp();
    // The module is looked up by name. `dynamic_cast` gives null when the lookup fails or the
    // module has another type. The ASSERT then ends SetUp, and gtest skips the test body, so no
    // test runs with a null `ai`.
    ai = dynamic_cast<TdmActividadesInvestigacionTransferencia*>(
        lista.BuscarModulo(QStringLiteral("dmActividadesInvestigacionTransferencia")));
    ASSERT_NE(ai, nullptr);
  }
  // Returns a reference to the module's own data set of that name, so repeated calls reach the
  // same open data set and its current record.
  TnxMemQuery& ds(const char* nombre) { return ai->DataSet(QLatin1String(nombre)); }
  void sql(const QString& texto) { base().Ejecutar(texto); }
  QString texto(const QString& consulta) { return valor(consulta).toString(); }
  static QString campo(TnxMemQuery& d, const char* nombre) { return leer(d, nombre).toString(); }
  // The values a new record of the data set starts with, then cancelled.
  static void iniciales(TnxMemQuery& d, std::initializer_list<std::pair<const char*, int>> campos) {
    // The data set is opened first because Append needs an open data set.
    abrir(d);
    d.Append();
    // The field name is streamed into the failure message, so a wrong default names its field.
    for (const auto& [nombre, v] : campos) EXPECT_EQ(leer(d, nombre).toInt(), v) << nombre;
    // Cancel drops the new record, so nothing is written and the later `agregar` starts from the
    // same state.
    d.Cancel();
  }

  // Stays null until SetUp finds the module; every test relies on the ASSERT there.
  TdmActividadesInvestigacionTransferencia* ai = nullptr;
};

TEST_F(Investigacion, ActividadYCuentaDeInvestigadores) {
  // Two teachers with title types 4 and 1. Teacher 1 directs the activity and both later join it
  // as researchers.
  sql(
      QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre, idTiposTitulo) VALUES "
                     "(1, 'Paz', 'Ana', 4), (2, 'Ríos', 'Luis', 1)"));
  const QVariant carrera = agregarCarrera("Medicina");
  TnxMemQuery& actividades = ds("nxqActividadesInvestigacion");
  // A new activity starts with project type 1.
  iniciales(actividades, {{"idTiposProyecto", 1}});
  // The id 1000 in a type or institution field makes the row show the matching free text. Here the
  // project type shows "Propio" and the institution shows "Instituto del Sur".
  agregar(actividades, {{"ActividadInvestigacion", "Vacunas"},
                        {"idDocentes", 1},
                        {"idTiposProyecto", 1000},
                        {"OtroProyecto", "Propio"},
                        {"idInstitucionesUniversitarias", 1000},
                        {"OtraInstitucionUniversitaria", "Instituto del Sur"},
                        {"Monto", 1500.5}});
  // Surname in capitals, then the name: "Paz" and "Ana" give "PAZ Ana".
  EXPECT_EQ(campo(actividades, "ApellidoNombre"), QStringLiteral("PAZ Ana"));
  // The director's title is the catalogue name of teacher 1's title type 4.
  EXPECT_EQ(campo(actividades, "DirectorGAM"),
            texto(QStringLiteral("SELECT TipoTitulo FROM sis_mirtel.TiposTitulo WHERE "
                                 "idTiposTitulo = 4")));
  EXPECT_EQ(campo(actividades, "TipoProyecto"), QStringLiteral("Propio"));
  EXPECT_EQ(campo(actividades, "InstitucionUniversitaria"), QStringLiteral("Instituto del Sur"));
  // A fresh activity has no researchers yet, so the total starts at 0 rather than null.
  EXPECT_EQ(leer(actividades, "TotalInvestigadores").toInt(), 0);

  // The count follows each post and delete of a researcher of the programmes at once.
  TnxMemQuery& investigadores = ds("nxqInvestigadoresParticipantes");
  // The total rises to 1 without reopening the activities, so the post itself refreshes the
  // master's count.
  agregar(investigadores, {{"idDocentes", 1}});
  EXPECT_EQ(leer(actividades, "TotalInvestigadores").toInt(), 1);
  // The programme is linked to the current researcher. The researchers are reopened so their
  // calculated "Carreras" shows "Medicina".
  agregar(ds("nxqInvestigadoresCarreras"), {{"idCarreras", carrera}});
  investigadores.Reabrir();
  EXPECT_EQ(campo(investigadores, "Carreras"), QStringLiteral("Medicina"));
  EXPECT_EQ(campo(investigadores, "ApellidoNombre"), QStringLiteral("PAZ Ana"));
  // Other researchers are the same table's rows with the other mark.
  TnxMemQuery& otros = ds("nxqInvestigadoresNoParticipantes");
  // A new non-participant starts with title type 1 and categorising institution 1.
  iniciales(otros, {{"idTiposTitulo", 1}, {"idTiposInstCategorizante", 1}});
  // DocentesCarrera is written as true here, yet the stored row holds False. The list's own mark
  // replaces the value given.
  agregar(otros, {{"Apellido", "Soto"},
                  {"idTiposInstCategorizante", 1000},
                  {"OtraInstCategorizante", "Consejo local"},
                  {"idInstitucionesUniversitarias", 1},
                  {"DocentesCarrera", true}});
  EXPECT_EQ(campo(otros, "InstCategorizanteCalc"), QStringLiteral("Consejo local"));
  EXPECT_EQ(campo(otros, "InstitucionUniversitaria"),
            texto(QStringLiteral("SELECT InstitucionUniversitaria FROM "
                                 "sis_mirtel.InstitucionesUniversitarias WHERE "
                                 "idInstitucionesUniversitarias = 1")));
  // Soto is stored in the same InvestigadoresParticipantes table, kept apart only by
  // DocentesCarrera = False.
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM InvestigadoresParticipantes WHERE "
                                  "DocentesCarrera = False AND Apellido = 'Soto'")),
            1);
  // Every researcher of the activity counts, read again with the next post.
  agregar(investigadores, {{"idDocentes", 2}});
  // Paz, Soto and Ríos make 3, so the non-participant counts toward the activity's total too.
  EXPECT_EQ(leer(actividades, "TotalInvestigadores").toInt(), 3);
  investigadores.Reabrir();
  // The participants' list shows only Paz and Ríos, not Soto.
  EXPECT_EQ(investigadores.RecordCount(), 2);
  ASSERT_TRUE(investigadores.Locate(QStringLiteral("idDocentes"), 2));
  // Deleting Ríos brings the total back to 2 (Paz and Soto) at once, and leaves one True row.
  investigadores.Delete();
  EXPECT_EQ(leer(actividades, "TotalInvestigadores").toInt(), 2);
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM InvestigadoresParticipantes WHERE "
                                  "DocentesCarrera = True")),
            1);

  TnxMemQuery& porCarrera = ds("nxqActividadesInvestigacionCarrera");
  // Linking the current activity to Medicina makes it appear in that programme's list of
  // activities.
  agregar(ds("nxqCarrerasInvestigacion"), {{"idCarreras", carrera}});
  abrir(porCarrera);
  EXPECT_EQ(columna(porCarrera, "ActividadInvestigacion"), QStringList{"Vacunas"});
  // The nominal list shows the activity's director.
  EXPECT_EQ(columna(ds("nxqNominaActividadesInvestigacion"), "ApellidoNombre"),
            QStringList{"PAZ Ana"});
}

// Each list of publications or products writes a link row of the activity, then its own row
// with the link's key and the list's mark; updates and deletes as the link scheme says.
TEST_F(Investigacion, PublicacionesYProductosPorSuVinculo) {
  TnxMemQuery& actividades = ds("nxqActividadesInvestigacion");
  // "A" is added last, so it is the current activity that each list's new rows attach to.
  const QVariant otra = agregar(actividades, {{"ActividadInvestigacion", "B"}});
  const QVariant actividad = agregar(actividades, {{"ActividadInvestigacion", "A"}});
  struct Caso {
    const char* lista;
    const char* tabla;
    const char* texto;  // the column written
    const char* marca;  // the list's mark, as the row holds it
  };
  const Caso casos[] = {
      {"nxqPublicacionesRevistasConArbitrajeAI", "Publicaciones", "Publicacion",
       "idTiposPublicacion = 1"},
      {"nxqPublicacionesLibrosAI", "Publicaciones", "Publicacion", "idTiposPublicacion = 3"},
      {"nxqPublicacionesLibrosCapAI", "Publicaciones", "Publicacion", "idTiposPublicacion = 4"},
      {"nxqPublicacionesTrabajosAI", "Publicaciones", "Publicacion", "idTiposPublicacion = 5"},
      {"nxqPublicacionesOtras", "Publicaciones", "Publicacion", "idTiposPublicacion = 6"},
      {"nxqTrabajosFinales", "Publicaciones", "Publicacion", "idTiposPublicacion = 7"},
      {"nxqProductosProtegidosAI", "Productos", "Producto", "Protegido"},
      {"nxqProductosNoProtegidosAI", "Productos", "Producto", "NOT Protegido"},
  };
  // Each case writes, edits and deletes one row, so the tables are empty again before the next
  // case.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lista);
    TnxMemQuery& d = ds(c.lista);
    const QString tabla = QLatin1String(c.tabla);
    const QString columnaTexto = QLatin1String(c.texto);
    agregar(d, {{c.texto, "Primera"}});
    // The link row's key is what the list's own row stores, and the queries below join on it.
    const QVariant vinculo = leer(d, "IdPublicacionesProductosFichas");
    EXPECT_EQ(leer(d, "idFicha"), actividad);
    // idTiposFicha 2 marks a link to a research activity.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM PublicacionesProductosFichas WHERE "
                                    "IdPublicacionesProductosFichas = %1 AND idTiposFicha = 2 AND "
                                    "idFicha = %2")
                         .arg(vinculo.toInt())
                         .arg(actividad.toInt())),
              1);
    // For example, the book list's row must satisfy "idTiposPublicacion = 3 AND Publicacion =
    // 'Primera'" in Publicaciones.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE "
                                    "IdPublicacionesProductosFichas = %2 AND %3 AND %4 = "
                                    "'Primera'")
                         .arg(tabla)
                         .arg(vinculo.toInt())
                         .arg(QLatin1String(c.marca), columnaTexto)),
              1);
    // A publication's update writes the publication only; a product's moves its link too.
    editar(d, {{c.texto, "Segunda"}, {"idFicha", otra}});
    EXPECT_EQ(texto(QStringLiteral("SELECT %1 FROM %2 WHERE IdPublicacionesProductosFichas = %3")
                        .arg(columnaTexto, tabla)
                        .arg(vinculo.toInt())),
              QStringLiteral("Segunda"));
    const bool producto = tabla == QLatin1String("Productos");
    // Products move their link row to "B"; publications keep "A".
    EXPECT_EQ(valor(QStringLiteral("SELECT idFicha FROM PublicacionesProductosFichas WHERE "
                                   "IdPublicacionesProductosFichas = %1")
                        .arg(vinculo.toInt())),
              producto ? otra : actividad);
    // The row is deleted from the activity that now holds it.
    if (producto) {
      // "B" is made current so the product, now linked to it, shows in the list.
      ASSERT_TRUE(actividades.Locate(QStringLiteral("idActividadesInvestigacion"), otra));
    }
    // After the reopen the list must hold exactly the one row to delete.
    d.Reabrir();
    ASSERT_EQ(d.RecordCount(), 1);
    // The delete removes both the link row and the list's own row, as the two zero counts show.
    d.Delete();
    // "A" is made current again, because the next case expects its new row linked to "A".
    ASSERT_TRUE(actividades.Locate(QStringLiteral("idActividadesInvestigacion"), actividad));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM PublicacionesProductosFichas WHERE "
                                    "IdPublicacionesProductosFichas = %1")
                         .arg(vinculo.toInt())),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE "
                                    "IdPublicacionesProductosFichas = %2")
                         .arg(tabla)
                         .arg(vinculo.toInt())),
              0);
  }
  // Each list shows only its own kind.
  agregar(ds("nxqPublicacionesLibrosAI"), {{"Publicacion", "Libro"}});
  agregar(ds("nxqProductosProtegidosAI"), {{"Producto", "Patente"}});
  for (const Caso& c : casos) {
    TnxMemQuery& d = ds(c.lista);
    d.Reabrir();
    const bool propio = QLatin1String(c.lista) == QLatin1String("nxqPublicacionesLibrosAI") ||
                        QLatin1String(c.lista) == QLatin1String("nxqProductosProtegidosAI");
    EXPECT_EQ(d.RecordCount(), propio ? 1 : 0) << c.lista;
  }
  // The type name comes from the catalogue entry 3 in sis_32.TiposPublicacion.
  EXPECT_EQ(campo(ds("nxqPublicacionesLibrosAI"), "TipoPublicacion"),
            texto(QStringLiteral("SELECT TipoPublicacion FROM sis_32.TiposPublicacion WHERE "
                                 "idTiposPublicacion = 3")));
}

// A partner institution's address shows by its sector: 1 an institution of the country, 2 one
// abroad; only province, town and country are written.
TEST_F(Investigacion, InstitucionesDeUnConvenioPorSector) {
  agregar(ds("nxqConvenios"), {{"Convenio", "Acuerdo"}});
  TnxMemQuery& instituciones = ds("nxqConveniosInstituciones");
  // A new partner starts as sector 1, institution type 1 and province 1.
  iniciales(instituciones,
            {{"idSectoresInstituciones", 1}, {"idTiposInstitucion", 1}, {"idProvincias", 1}});
  // The expected province text is read from the catalogue, not written in the test.
  const QString provincia2 =
      texto(QStringLiteral("SELECT Provincia FROM sis_mirtel.Provincias WHERE idProvincias = 2"));
  struct Caso {
    int sector;
    const char* sectorTexto;
    const char* localidad;
    const char* pais;
    QString provincia;
  };
  // Sector 1 shows the written province and town but always the country "Argentina". Sector 2
  // shows "-" for province and town and shows the written country.
  const Caso casos[] = {{1, "Nacional", "Rosario", "Argentina", provincia2},
                        {2, "Extranjero", "-", "Chile", QStringLiteral("-")}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sector);
    // Both cases write the same values, so only the sector changes what is shown.
    const QVariant id = agregar(instituciones, {{"idSectoresInstituciones", c.sector},
                                                {"idProvincias", 2},
                                                {"Localidad", "Rosario"},
                                                {"Pais", "Chile"},
                                                {"idInstitucionesUniversitarias", 1000},
                                                {"OtraInstitucionUniversitaria", "Univ. X"},
                                                {"idTiposInstitucion", 1000},
                                                {"OtroTipoInstitucion", "Fundación"}});
    EXPECT_EQ(campo(instituciones, "SectorInstitucion"), QLatin1String(c.sectorTexto));
    EXPECT_EQ(campo(instituciones, "Localidad"), QLatin1String(c.localidad));
    EXPECT_EQ(campo(instituciones, "Pais"), QLatin1String(c.pais));
    EXPECT_EQ(campo(instituciones, "Provincia"), c.provincia);
    EXPECT_EQ(campo(instituciones, "cInstitucionUniversitaria"), QStringLiteral("Univ. X"));
    EXPECT_EQ(campo(instituciones, "cInstitucion"), QStringLiteral("Fundación"));
    // concat_ws skips nulls, so "2/Rosario/Chile" proves the address row holds province, town and
    // country whatever the sector, with no street or phone.
    EXPECT_EQ(texto(QStringLiteral("SELECT concat_ws('/', D.idProvincias, D.Localidad, D.Pais, "
                                   "D.Calle, D.Telefono) FROM ConveniosInstituciones CI JOIN "
                                   "Domicilios D USING (idDomicilios) WHERE "
                                   "CI.idConveniosInstituciones = %1")
                        .arg(id.toInt())),
              QStringLiteral("2/Rosario/Chile"));
  }
  TnxMemQuery& sectores = ds("nxqSectoresInstituciones");
  // The two sectors are listed in the order 1, 2.
  EXPECT_EQ(columna(sectores, "SectorInstitucion"), (QStringList{"Nacional", "Extranjero"}));
  const QVariant domicilio = leer(instituciones, "idDomicilios");
  // Deleting the current partner (the second case's) also deletes its address row.
  instituciones.Delete();
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Domicilios WHERE idDomicilios = %1")
                       .arg(domicilio.toInt())),
            0);
}

// The objectives' programmes follow the objective of the first module that holds one (the main
// topic module's), are inserted and deleted, never updated; the programme's lists by objective
// show each agreement once with its partners.
TEST_F(Investigacion, ObjetivosYCarrerasDeUnConvenio) {
  const QVariant medicina = agregarCarrera("Medicina");
  const QVariant odontologia = agregarCarrera("Odontología");
  agregar(ds("nxqConvenios"), {{"Convenio", "Acuerdo"}});
  agregar(ds("nxqConveniosInstituciones"),
          {{"idInstitucionesUniversitarias", 1000}, {"OtraInstitucionUniversitaria", "Univ. X"}});
  // The two partners are "Univ. X" (by id 1000) and catalogue institution 1, in that order.
  agregar(ds("nxqConveniosInstituciones"), {{"idInstitucionesUniversitarias", 1}});
  TnxMemQuery& objetivos = ds("nxqConveniosObjetivos");
  iniciales(objetivos, {{"idTiposObjetivosConvenio", 1}});
  // Objective type 9 shows the written OtroObjetivo.
  agregar(objetivos, {{"idTiposObjetivosConvenio", 9}, {"OtroObjetivo", "Propio"}});
  EXPECT_EQ(campo(objetivos, "TipoObjetivoCalc"), QStringLiteral("Propio"));
  const QVariant pasantia = agregar(objetivos, {{"idTiposObjetivosConvenio", 2}});
  EXPECT_EQ(campo(objetivos, "TipoObjetivoCalc"),
            texto(QStringLiteral("SELECT TipoObjetivoConvenio FROM sis_32.TiposObjetivosConvenio "
                                 "WHERE idTiposObjetivosConvenio = 2")));
  // A second objective of the same type, so one agreement has two internship objectives.
  const QVariant otraPasantia = agregar(objetivos, {{"idTiposObjetivosConvenio", 2}});

  // The programmes follow the "dmConvocatoria" module's objectives, not this module's `objetivos`,
  // as the MasterSource check confirms.
  TnxMemQuery& principal =
      ai->DataSetDe(QStringLiteral("dmConvocatoria"), QStringLiteral("nxqConveniosObjetivos"));
  TnxMemQuery& carreras = ds("nxqConveniosCarreras");
  abrir(principal);
  abrir(carreras);
  EXPECT_EQ(carreras.MasterSource()->DataSet(), &principal);
  // Each objective is made current on the master before its Medicina row is added, so each row
  // takes that objective's key.
  for (const QVariant& objetivo : {pasantia, otraPasantia}) {
    ASSERT_TRUE(principal.Locate(QStringLiteral("idConveniosObjetivos"), objetivo));
    agregar(carreras, {{"idCarreras", medicina}});
    EXPECT_EQ(campo(carreras, "Carrera"), QStringLiteral("Medicina"));
  }
  // Each objective of the main topic module's list has its own programme row.
  EXPECT_EQ(contar(QStringLiteral("SELECT count(DISTINCT idConveniosObjetivos) FROM "
                                  "ConveniosCarreras")),
            2);
  ASSERT_TRUE(principal.Locate(QStringLiteral("idConveniosObjetivos"), pasantia));
  // With the first internship current, only its own row shows.
  ASSERT_EQ(carreras.RecordCount(), 1);
  EXPECT_EQ(leer(carreras, "idConveniosObjetivos"), pasantia);
  const QVariant vinculo = leer(carreras, "idConveniosCarreras");
  // An edit is not written: the row keeps its programme.
  editar(carreras, {{"idCarreras", odontologia}});
  // After the edit, the stored programme is still Medicina.
  EXPECT_EQ(valor(QStringLiteral("SELECT idCarreras FROM ConveniosCarreras WHERE "
                                 "idConveniosCarreras = %1")
                      .arg(vinculo.toInt())),
            medicina);
  objetivos.Reabrir();
  ASSERT_TRUE(objetivos.Locate(QStringLiteral("idConveniosObjetivos"), pasantia));
  // The objective's calculated "Carreras" lists its linked programmes.
  EXPECT_EQ(campo(objetivos, "Carreras"), QStringLiteral("Medicina"));

  // Making Medicina current in the programmes list drives the lists by objective.
  ASSERT_TRUE(
      eg->DataSet(QStringLiteral("nxqCarreras")).Locate(QStringLiteral("idCarreras"), medicina));
  TnxMemQuery& pasantias = ds("nxqConveniosVinculacionPasantias");
  abrir(pasantias);
  // Two internship objectives link Medicina, yet the agreement shows once.
  EXPECT_EQ(pasantias.RecordCount(), 1);
  EXPECT_EQ(campo(pasantias, "Convenio"), QStringLiteral("Acuerdo"));
  // The partners are joined with ", " in the order they were added.
  EXPECT_EQ(campo(pasantias, "Contraparte"),
            QStringLiteral("Univ. X, ") +
                texto(QStringLiteral("SELECT InstitucionUniversitaria FROM "
                                     "sis_mirtel.InstitucionesUniversitarias WHERE "
                                     "idInstitucionesUniversitarias = 1")));
  // No exchange or other objective links Medicina, so these lists stay empty.
  for (const char* otra : {"nxqConveniosVinculacionIntercambio", "nxqConveniosVinculacionOtros"}) {
    abrir(ds(otra));
    EXPECT_TRUE(ds(otra).IsEmpty()) << otra;
  }
  // Unlike the edit, the delete is written.
  carreras.Delete();
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM ConveniosCarreras WHERE "
                                  "idConveniosCarreras = %1")
                       .arg(vinculo.toInt())),
            0);
  EXPECT_EQ(columna(ds("nxqNominaConvenios"), "Convenio"), QStringList{"Acuerdo"});
}

TEST_F(Investigacion, ActividadDeVinculacionConSusParticipantes) {
  sql(
      QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre, idTiposTitulo) VALUES "
                     "(1, 'Paz', 'Ana', 4)"));
  const QVariant carrera = agregarCarrera("Medicina");
  TnxMemQuery& actividades = ds("nxqActividadesVinculacion");
  // A new extension activity starts with counterpart type 1.
  iniciales(actividades, {{"idTiposContraparte", 1}});
  // Counterpart 1000 shows the written "Municipio".
  agregar(actividades, {{"Actividad", "Campaña"},
                        {"idDocentes", 1},
                        {"idTiposContraparte", 1000},
                        {"OtroContraparte", "Municipio"},
                        {"Calle", "Mitre"},
                        {"idProvincias", 2}});
  EXPECT_EQ(campo(actividades, "Contraparte"), QStringLiteral("Municipio"));
  EXPECT_EQ(campo(actividades, "Calle"), QStringLiteral("Mitre"));
  EXPECT_EQ(campo(actividades, "ApellidoNombre"), QStringLiteral("PAZ Ana"));
  agregar(ds("nxqDocentesParticipantes"), {{"idDocentes", 1}});
  agregar(ds("nxqDocentesParticipantesCarrera"), {{"idCarreras", carrera}});
  ds("nxqDocentesParticipantes").Reabrir();
  EXPECT_EQ(campo(ds("nxqDocentesParticipantes"), "Carreras"), QStringLiteral("Medicina"));
  // The teacher count shows once the activities are read again.
  EXPECT_EQ(leer(actividades, "CantidadTotalDocentes").toInt(), 0);
  actividades.Reabrir();
  EXPECT_EQ(leer(actividades, "CantidadTotalDocentes").toInt(), 1);

  TnxMemQuery& instituciones = ds("nxqVinculacionInstituciones");
  agregar(instituciones, {{"Calle", "Belgrano"},
                          {"Numero", "12"},
                          {"Localidad", "Salta"},
                          {"CodigoPostal", "4400"},
                          {"idInstitucionesUniversitarias", 1000},
                          {"OtraInstitucionUniversitaria", "Hospital"}});
  // The address has the form "Calle Numero, Localidad (CodigoPostal)".
  EXPECT_EQ(campo(instituciones, "Direccion"), QStringLiteral("Belgrano 12, Salta (4400)"));
  // Each part of the address shows when it is written, its separator only then.
  struct Caso {
    QVariant numero, localidad, postal;
    const char* direccion;
  };
  // A null value and an empty string drop the same part and its separator.
  const Caso casos[] = {
      {"12", "Salta", QVariant(), "Belgrano 12, Salta"},
      {"12", "Salta", "", "Belgrano 12, Salta"},
      {"12", QVariant(), "4400", "Belgrano 12 (4400)"},
      {"12", "", "4400", "Belgrano 12 (4400)"},
      {"12", QVariant(), QVariant(), "Belgrano 12"},
      {QVariant(), "Salta", "4400", "Belgrano, Salta (4400)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.direccion);
    editar(instituciones,
           {{"Numero", c.numero}, {"Localidad", c.localidad}, {"CodigoPostal", c.postal}});
    EXPECT_EQ(campo(instituciones, "Direccion"), QLatin1String(c.direccion));
  }
  editar(instituciones,
         {{"Calle", QVariant()}, {"Localidad", QVariant()}, {"CodigoPostal", "4400"}});
  // With no street, number or town, only "(4400)" remains.
  EXPECT_EQ(campo(instituciones, "Direccion"), QStringLiteral("(4400)"));
  editar(instituciones, {{"CodigoPostal", QVariant()}});
  // With every part empty the address is null, not an empty string.
  EXPECT_TRUE(instituciones.FieldByName(QStringLiteral("Direccion"))->IsNull());
  EXPECT_EQ(campo(instituciones, "InstitucionUniversitaria"), QStringLiteral("Hospital"));
  agregar(ds("nxqVinculacionCarreras"), {{"idCarreras", carrera}});
  TnxMemQuery& calc = ds("nxqVinculacionCarrerasCalc");
  abrir(calc);
  EXPECT_EQ(campo(calc, "Actividad"), QStringLiteral("Campaña"));
  // The one teacher posted earlier is counted for the activity linked to Medicina.
  EXPECT_EQ(leer(calc, "CantidadDocentesParticipantes").toInt(), 1);
  EXPECT_EQ(columna(ds("nxqNominaVinculacion"), "TipoContraparteCalc"), QStringList{"Municipio"});
}

// The days of a laboratory use or a service, from Monday to Saturday.
TEST(DiasSemana, TextoDeLosDiasMarcados) {
  const QVariant si(true), no(false), nulo;
  struct Caso {
    QVariantList dias;
    const char* texto;
  };
  const Caso casos[] = {
      {{si, si, si, si, si, si}, "Todos los días"},
      {{si, si, si, si, si, no}, "Lunes a viernes"},
      {{si, no, si, no, no, si}, "Lunes, Miércoles, Sábado"},
      {{no, si, no, si, si, no}, "Martes, Jueves, Viernes"},
      {{no, no, no, no, no, no}, ""},
      {{si, nulo, si, si, si, si}, ""},
      {{si, si, si, si, si, nulo}, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(qvDiasSemana(c.dias), QString::fromUtf8(c.texto)) << c.texto;

  prueba::aplicacion();
  QObject modulo;
  // Six boolean days and a calculated string field of 255 for the text.
  const TqvDataSetDef def{.nombre = "nxqUso",
                          .sql = "",
                          .campos =
                              "Lunes B; Martes B; Miercoles B; Jueves B; Viernes B; Sabado B; "
                              "Dias S255 calculado"};
  qvCrearDataSets(modulo, std::span(&def, 1));
  auto& d = *dynamic_cast<TnxMemQuery*>(qvComponente(modulo, QStringLiteral("nxqUso")));
  // Dias is filled on each calculation, so it is current after the post.
  d.OnCalcFields = [](TDataSet* ds) { qvFijarDias(*ds); };
  d.Open();
  d.Append();
  for (const char* dia : {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"})
    d.FieldByName(QLatin1String(dia))->SetAsBoolean(QLatin1String(dia) != QLatin1String("Martes"));
  d.Post();
  EXPECT_EQ(d.FieldByName(QStringLiteral("Dias"))->AsString(),
            QStringLiteral("Lunes, Miércoles, Jueves, Viernes, Sábado"));
}

}  // namespace
