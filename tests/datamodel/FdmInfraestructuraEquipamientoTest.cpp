// The infrastructure and equipment module on a new presentation: buildings and fields with their
// addresses, laboratories with their lists, demonstration units placed in a building or a field,
// hospitals and clinical rooms, written through the data sets and read back.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "datamodel/FdmInfraestructuraEquipamiento.h"
#include "session/qmtMemTable.h"
#include "session/qvRevisionSQL.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

// The main topic module's laboratory list, for the presentations whose main topic module has
// none yet.
const TqvDataSetDef kLaboratoriosPrincipal{
    .nombre = "nxqLaboratorios",
    .sql =
        "SELECT L.idLaboratorios, L.idUnidadesAcademicas, L.Laboratorio\n"
        "FROM Laboratorios L\n"
        "WHERE\n"
        "  (L.idUnidadesAcademicas = :idUnidadesAcademicas) ORDER BY L.Laboratorio",
    .campos = "idLaboratorios I; idUnidadesAcademicas I; Laboratorio S100",
    .tabla = "Laboratorios",
    .identity = "idLaboratorios",
    .maestro = "dmEstructuraGobierno.ndsUnidadesAcademicas",
    .campoMaestro = "idUnidadesAcademicas"};

// Fixture for the infrastructure and equipment module on a presentation built for "USR_32_IE". Its
// helpers read stored rows back as text.
class Infraestructura : public prueba::Presentacion {
 protected:
  Infraestructura() : Presentacion("USR_32_IE") {}
  void SetUp() override {
    Presentacion::SetUp();
    // A null cast ends SetUp through the assertion, and the test body is skipped.
    ie = dynamic_cast<TdmInfraestructuraEquipamiento*>(lista.ModuloInfraestructuraEquipamiento());
    ASSERT_NE(ie, nullptr);
  }
  TnxMemQuery& ds(const char* nombre) { return ie->DataSet(QLatin1String(nombre)); }
  // Runs a statement straight on the presentation's database, bypassing the data sets.
  void sql(const QString& texto) { base().Ejecutar(texto); }
  QString texto(const QString& consulta) { return valor(consulta).toString(); }
  // The current record's field as text; a NULL field gives an empty string.
  static QString campo(TnxMemQuery& d, const char* nombre) { return leer(d, nombre).toString(); }
  // A stored row's columns as "a|b|c", NULL as "NULL".
  QString fila(const QString& tabla, const QString& clave, const QVariant& id,
               const QString& columnas) {
    // Builds a query such as "SELECT concat_ws('|', COALESCE(Inmueble::text, 'NULL'),
    // COALESCE(DistanciaSedeCarrera::text, 'NULL')) FROM InmueblesUA WHERE idInmueblesUA = 7". The
    // COALESCE is needed because concat_ws drops NULL arguments, which would turn "Central|NULL"
    // into "Central". The table may be a join expression, and the id is inserted as an integer.
    QStringList partes;
    for (const QString& c : columnas.split(QLatin1Char(',')))
      partes << QStringLiteral("COALESCE(%1::text, 'NULL')").arg(c.trimmed());
    return texto(QStringLiteral("SELECT concat_ws('|', %1) FROM %2 WHERE %3 = %4")
                     .arg(partes.join(QStringLiteral(", ")), tabla, clave)
                     .arg(id.toInt()));
  }
  // The code table's own text for a building situation code, read at run time so the tests need
  // not spell it out.
  QString situacionTabla(int codigo) {
    return texto(QStringLiteral("SELECT TipoSituacionInmueble FROM sis_32.TiposSituacionInmueble "
                                "WHERE idTiposSituacionInmueble = %1")
                     .arg(codigo));
  }
  // The main topic module's laboratory list: the real one when the main topic module declares
  // it, else a stand-in module of that name put first, as the main topic module stands.
  TnxMemQuery& laboratoriosPrincipales() {
    // Reuses the real list when the module has a TnxMemQuery named nxqLaboratorios.
    QObject* principal = lista.ModuloConvocatoria();
    if (auto* q = principal ? dynamic_cast<TnxMemQuery*>(
                                  qvComponente(*principal, QStringLiteral("nxqLaboratorios")))
                            : nullptr)
      return *q;
    auto* suplente =
        new TqvModuloDatos(QCoreApplication::instance(), QStringLiteral("dmConvocatoria"),
                           std::span(&kLaboratoriosPrincipal, 1));
    const QList<QObject*> modulos = lista.Modulos();
    for (QObject* m : modulos) lista.Quitar(m);
    lista.Agregar(modulos.front());  // the per-presentation module
    lista.Agregar(suplente);
    for (QObject* m : modulos.mid(1)) lista.Agregar(m);
    lista.EnlazarModulos();
    return suplente->DataSet(QStringLiteral("nxqLaboratorios"));
  }

  TdmInfraestructuraEquipamiento* ie = nullptr;
};

// An empty result means every statement of the module prepared against this presentation's schema.
TEST_F(Infraestructura, SusSentenciasSePreparanSobreLaPresentacion) {
  EXPECT_EQ(qvRevisarModulo(base(), *ie).join(QLatin1Char('\n')), QString());
}

// The three lists are closed when the module is created and, in their order, when it goes.
TEST_F(Infraestructura, TresListasCerradasAlCrearseYAlDestruirse) {
  // The lists whose close order is checked, in the order they are expected to close.
  const char* const listas[] = {"nxqLaboratoriosUA", "nxqEspaciosFisicosCarrera",
                                "nxqLaboratoriosCarrera"};
  agregarCarrera("Medicina");
  // A physical space row gives nxqEspaciosFisicosCarrera, its detail, a master row.
  agregar(ds("nxqEspaciosFisicos"), {{"Cantidad", 2}});
  QStringList cerradas;
  // One TDataSource per list. Its state-change callback appends the data set's name when that set
  // goes inactive, so cerradas records the close order.
  std::vector<std::unique_ptr<TDataSource>> testigos;
  for (const char* nombre : listas) {
    EXPECT_FALSE(ds(nombre).Active()) << nombre;
    abrir(ds(nombre));
    auto& testigo = testigos.emplace_back(std::make_unique<TDataSource>());
    testigo->SetDataSet(&ds(nombre));
    testigo->OnStateChange = [&cerradas](TDataSource* f) {
      if (f->DataSet() && !f->DataSet()->Active()) cerradas << f->DataSet()->Name();
    };
  }
  // The module is taken out of the list before deletion so the list keeps no pointer to it. The
  // deletion is what closes the three sets.
  lista.Quitar(ie);
  delete ie;
  EXPECT_EQ(cerradas, (QStringList{"nxqLaboratoriosUA", "nxqEspaciosFisicosCarrera",
                                   "nxqLaboratoriosCarrera"}));

  // A second module, created with no parent and owned here, must also start with the three lists
  // closed.
  std::unique_ptr<QObject> nuevo(CrearModuloInfraestructuraEquipamiento(nullptr));
  for (const char* nombre : listas) {
    auto* d = dynamic_cast<TnxMemQuery*>(qvComponente(*nuevo, QLatin1String(nombre)));
    ASSERT_NE(d, nullptr) << nombre;
    EXPECT_FALSE(d->Active()) << nombre;
  }
}

// The default values a new record gets on Append. Cancel drops each record, so nothing is written.
TEST_F(Infraestructura, ValoresInicialesDeCadaLista) {
  struct Caso {
    const char* lista;
    const char* campo;
    QVariant valor;
  };
  const Caso casos[] = {
      {"nxqEspaciosFisicos", "idTiposEspacioFisico", 1},
      {"nxqInmueblesUA", "idProvincias", 1},
      {"nxqInmueblesUA", "idTiposSituacionInmueble", 1},
      {"nxqInmueblesUAExternos", "idProvincias", 1},
      {"nxqInmueblesUAExternos", "idTiposSituacionInmueble", 1},
      {"nxqLaboratorios", "idTiposEspacioFisico", 5},
      {"nxqLaboratorios", "idTiposSituacion", 1},
      {"nxqEquipamientoLaboratorios", "idTiposEstadoEquipamiento", 1},
      {"nxqCamposUA", "idProvincias", 1},
      {"nxqCamposUA", "idUnidadesAcademicas", 1},
      {"nxqCamposUA", "idTiposSituacionInmueble", 1},
      {"nxqSalasClinicas", "TipoSalaClinica", QStringLiteral("General")},
  };
  for (const Caso& c : casos) {
    TnxMemQuery& d = ds(c.lista);
    abrir(d);
    // Defaults are read right after Append, before any field is set.
    d.Append();
    EXPECT_EQ(leer(d, c.campo), c.valor) << c.lista << "." << c.campo;
    d.Cancel();
  }
}

// Where the lists write more or other than the record: the laboratory and use lists their
// constants, the seat's buildings no distance.
TEST_F(Infraestructura, EscriturasQueSeApartanDelRegistro) {
  // A programme, a laboratory in the main topic list and a demonstration unit give the
  // programme-linked and use lists the master rows they need.
  agregarCarrera("Medicina");
  agregar(laboratoriosPrincipales(), {{"Laboratorio", "Química"}});
  agregar(ds("nxqUnidadesDemostrativas"), {{"Denominacion", "Tambo"}});
  // A list, the values written through it, and the stored columns expected afterwards as fila
  // reports them.
  struct Caso {
    const char* lista;
    Valores valores;
    const char* tabla;
    const char* columnas;
    const char* guardado;
    bool propia;  // the row shows in its own list
  };
  // The seat's buildings store NULL distance even when 12 is given, while external ones keep it.
  // The laboratory lists set UsoCarrera by list. The use lists force the semester by list, so a 2
  // written into the first-semester list is stored as 1.
  const Caso casos[] = {
      {"nxqInmueblesUA",
       {{"Inmueble", "Central"}, {"DistanciaSedeCarrera", 12}},
       "InmueblesUA",
       "Inmueble, DistanciaSedeCarrera",
       "Central|NULL",
       true},
      {"nxqInmueblesUAExternos",
       {{"Inmueble", "Anexo"}, {"DistanciaSedeCarrera", 12}},
       "InmueblesUA",
       "Inmueble, DistanciaSedeCarrera",
       "Anexo|12",
       true},
      // The usual write of a new record, with the data set's own 0, for the other list.
      {"nxqInmueblesUAExternos",
       {{"Inmueble", "Cero"}},
       "InmueblesUA",
       "Inmueble, DistanciaSedeCarrera",
       "Cero|0",
       true},
      {"nxqLaboratoriosCarrera",
       {{"Laboratorio", "Física"}},
       "Laboratorios",
       "Laboratorio, UsoCarrera",
       "Física|true",
       true},
      {"nxqLaboratoriosUA",
       {{"Laboratorio", "Biología"}},
       "Laboratorios",
       "Laboratorio, UsoCarrera",
       "Biología|false",
       true},
      {"nxqUsoLaboratoriosPrimerSemestre",
       {{"Horario", "8 a 10"}, {"Semestre", 2}},
       "UsoLaboratorios",
       "Horario, Semestre",
       "8 a 10|1",
       true},
      {"nxqUsoLaboratoriosSegundoSemestre",
       {{"Horario", "10 a 12"}, {"Semestre", 1}},
       "UsoLaboratorios",
       "Horario, Semestre",
       "10 a 12|2",
       true},
      {"nxqUsoUDPrimerSemestre",
       {{"Horario", "14 a 16"}},
       "UsoLaboratorios",
       "Horario, Semestre",
       "14 a 16|1",
       true},
      {"nxqUsoUDSegundoSemestre",
       {{"Horario", "16 a 18"}},
       "UsoLaboratorios",
       "Horario, Semestre",
       "16 a 18|2",
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lista);
    TnxMemQuery& d = ds(c.lista);
    // agregar returns the new row's key, which is then used to read the stored row by the data
    // set's own identity field.
    const QVariant id = agregar(d, c.valores);
    EXPECT_EQ(fila(QLatin1String(c.tabla), d.IdentityField, id, QLatin1String(c.columnas)),
              QString::fromUtf8(c.guardado));
    // After a reread, Locate tells whether the new row is among what the list selects.
    d.Reabrir();
    EXPECT_EQ(d.Locate(d.IdentityField, id), c.propia);
  }
  // The seat's new building is none of the external ones; an edit writes what the record holds.
  TnxMemQuery& externos = ds("nxqInmueblesUAExternos");
  // Reread so the list shows every external building written above. The seat's Central is not
  // among them.
  externos.Reabrir();
  EXPECT_EQ(columna(externos, "Inmueble"), (QStringList{"Anexo", "Cero"}));
  TnxMemQuery& sede = ds("nxqInmueblesUA");
  EXPECT_EQ(columna(sede, "Inmueble"), QStringList{"Central"});
  // An edit keeps the seat building's distance NULL while writing the year.
  editar(sede, {{"AnioConstruccion", "1990"}});
  EXPECT_EQ(fila("InmueblesUA", "idInmueblesUA", leer(sede, "idInmueblesUA"),
                 "AnioConstruccion, DistanciaSedeCarrera"),
            QStringLiteral("1990|NULL"));
  // The laboratory of the programme and those of the unit are told apart by their mark.
  EXPECT_EQ(columna(ds("nxqLaboratoriosCarrera"), "Laboratorio"), QStringList{"Física"});
  QStringList delUA = columna(ds("nxqLaboratoriosUA"), "Laboratorio");
  // Sorted before comparing, so the test does not depend on the list's own order.
  delUA.sort();
  EXPECT_EQ(delUA, (QStringList{"Biología", "Química"}));
}

// Buildings and fields keep their address in Domicilios: inserted first, updated and deleted
// with the owner; their lists show it as street and number, or the street alone.
// The list of buildings to place a space in, read before a building was saved, takes it when
// asked for what the presentation holds now, and a rollback takes it away again.
TEST_F(Infraestructura, LaListaDeInmueblesTomaLoGuardadoDesdeQueSeLeyo) {
  // The selection list is opened while no building exists, and it must start empty.
  TnxMemQuery& eleccion = ds("nxqSeleccionarInmueble");
  abrir(eleccion);
  ASSERT_TRUE(columna(eleccion, "Inmueble").isEmpty());
  agregar(ds("nxqInmueblesUA"), {{"Inmueble", "Edificio Central"}});
  // The same open list is refreshed with ReleerLista rather than reopened.
  eleccion.ReleerLista();
  EXPECT_EQ(columna(eleccion, "Inmueble"), QStringList{"Edificio Central"});
  // Inside the open transaction the refreshed list already shows the uncommitted building. After
  // Rollback a refresh drops it again.
  base().StartTransaction();
  agregar(ds("nxqInmueblesUA"), {{"Inmueble", "Anexo"}});
  eleccion.ReleerLista();
  EXPECT_EQ(columna(eleccion, "Inmueble"), (QStringList{"Anexo", "Edificio Central"}));
  base().Rollback();
  eleccion.ReleerLista();
  EXPECT_EQ(columna(eleccion, "Inmueble"), QStringList{"Edificio Central"});
}

TEST_F(Infraestructura, DomiciliosDeInmueblesYCampos) {
  // Province 2's name is read from the table, so the computed Provincia field is compared with
  // whatever that row holds.
  const QString provincia2 =
      texto(QStringLiteral("SELECT Provincia FROM sis_mirtel.Provincias WHERE idProvincias = 2"));
  struct Caso {
    const char* lista;
    const char* tabla;
    const char* clave;
    Valores valores;
  };
  const Caso casos[] = {
      {"nxqInmueblesUA", "InmueblesUA", "idInmueblesUA", {{"Inmueble", "Central"}}},
      {"nxqInmueblesUAExternos",
       "InmueblesUA",
       "idInmueblesUA",
       {{"Inmueble", "Anexo"}, {"DistanciaSedeCarrera", 30}}},
      {"nxqCamposUA", "CamposUA", "idCamposUA", {{"Campo", "Chacra"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lista);
    TnxMemQuery& d = ds(c.lista);
    abrir(d);
    // Owner fields and address fields go into one record before a single Post, so the address and
    // its owner are saved together.
    d.Append();
    fijar(d, c.valores);
    fijar(d, {{"Calle", "Mitre"},
              {"Numero", "120"},
              {"Localidad", "Rosario"},
              {"idProvincias", 2},
              {"CodigoPostal", "2000"}});
    d.Post();
    const QVariant id = leer(d, c.clave);
    // fila is given a join as its table, so the owner's key is qualified with the T alias.
    const QString dueno =
        QStringLiteral("%1 T JOIN Domicilios D ON D.idDomicilios = T.idDomicilios")
            .arg(QLatin1String(c.tabla));
    const QString clave = QStringLiteral("T.") + QLatin1String(c.clave);
    EXPECT_EQ(fila(dueno, clave, id,
                   QStringLiteral("D.Calle, D.Numero, D.Localidad, "
                                  "D.idProvincias, D.CodigoPostal")),
              QStringLiteral("Mitre|120|Rosario|2|2000"));
    // Direccion joins street and number with one space.
    EXPECT_EQ(campo(d, "Direccion"), QStringLiteral("Mitre 120"));
    EXPECT_EQ(campo(d, "Provincia"), provincia2);
    editar(d, {{"Calle", "Belgrano"}});
    EXPECT_EQ(fila(dueno, clave, id, QStringLiteral("D.Calle")), QStringLiteral("Belgrano"));
    EXPECT_EQ(campo(d, "Direccion"), QStringLiteral("Belgrano 120"));
    // A street without a number is the address still.
    editar(d, {{"Numero", QVariant()}});
    EXPECT_EQ(campo(d, "Direccion"), QStringLiteral("Belgrano"));
    // The address key is read before Delete, since the record is gone afterwards.
    const QVariant domicilio = leer(d, "idDomicilios");
    d.Delete();
    // Deleting the owner removes its Domicilios row too.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Domicilios WHERE idDomicilios = %1")
                         .arg(domicilio.toInt())),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                         .arg(QLatin1String(c.tabla), QLatin1String(c.clave))
                         .arg(id.toInt())),
              0);
  }
}

// Situation 1000 is "other" in every list that shows a building's or field's situation: its own
// text stands for the code table's; any other code, 4 included, shows the code table's text.
TEST_F(Infraestructura, SituacionOtraDeInmueblesYCamposPorElCodigo1000) {
  struct Caso {
    int codigo;
    QString esperado;
  };
  // Codes 4 and 2 are given "Préstamo" as their other text as well, which must be ignored in
  // favour of the code table's text. Only 1000 uses it.
  const Caso casos[] = {
      {1000, QStringLiteral("Préstamo")}, {4, situacionTabla(4)}, {2, situacionTabla(2)}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const Valores situacion{{"idTiposSituacionInmueble", c.codigo},
                            {"OtraSituacionInmueble", "Préstamo"}};
    TnxMemQuery& sede = ds("nxqInmueblesUA");
    // The seat building's key is kept so the lists in the loop below can point their rows at it.
    const QVariant inmueble = agregar(sede, situacion);
    EXPECT_EQ(campo(sede, "TipoSituacionInmuebleCalc"), c.esperado);
    TnxMemQuery& externos = ds("nxqInmueblesUAExternos");
    agregar(externos, situacion);
    EXPECT_EQ(campo(externos, "TipoSituacionInmuebleCalc"), c.esperado);
    TnxMemQuery& campos = ds("nxqCamposUA");
    agregar(campos, situacion);
    EXPECT_EQ(campo(campos, "TipoSituacionInmuebleCalc"), c.esperado);
    // The lists of what stands in a building show the building's situation the same way.
    for (const char* lista :
         {"nxqLaboratorios", "nxqHospitales", "nxqSalasClinicas", "nxqUnidadesDemostrativas"}) {
      TnxMemQuery& d = ds(lista);
      // Demonstration units point at their place through idInmuebleCampo, while the other lists
      // use idInmueblesUA.
      const bool unidad = QLatin1String(lista) == QLatin1String("nxqUnidadesDemostrativas");
      agregar(d, {{unidad ? "idInmuebleCampo" : "idInmueblesUA", inmueble}});
      EXPECT_EQ(campo(d, "Situacion"), c.esperado) << lista;
    }
  }
}

// The days of a use or of a documentation centre, as each list shows them.
TEST_F(Infraestructura, DiasDeLasListas) {
  agregar(laboratoriosPrincipales(), {{"Laboratorio", "Química"}});
  agregar(ds("nxqUnidadesDemostrativas"), {{"Denominacion", "Tambo"}});
  // A null QVariant stands for an unset day, as opposed to false.
  const QVariant si(true), no(false), nulo;
  struct Caso {
    QVariantList dias;  // Monday to Saturday
    const char* texto;
  };
  const Caso casos[] = {
      {{si, si, si, si, si, no}, "Lunes a viernes"},
      {{si, si, si, si, si, si}, "Todos los días"},
      {{si, no, si, no, no, no}, "Lunes, Miércoles"},
      {{no, no, no, no, no, no}, ""},
      {{si, si, si, si, si, nulo}, ""},
  };
  const char* const columnas[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
  for (const char* lista :
       {"nxqUsoLaboratoriosPrimerSemestre", "nxqUsoLaboratoriosSegundoSemestre",
        "nxqUsoUDPrimerSemestre", "nxqUsoUDSegundoSemestre", "nxqCentrosDocumentacion"}) {
    TnxMemQuery& d = ds(lista);
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(lista) + " " + c.texto);
      abrir(d);
      d.Append();
      // Days are set straight on the fields by column name; the column names carry no accents.
      for (int i = 0; i < 6; ++i)
        d.FieldByName(QLatin1String(columnas[i]))->SetAsVariant(c.dias[i]);
      d.Post();
      EXPECT_EQ(campo(d, "Dias"), QString::fromUtf8(c.texto));
      // Read back from the server as stored.
      const QVariant id = leer(d, d.IdentityField);
      d.Reabrir();
      ASSERT_TRUE(d.Locate(d.IdentityField, id));
      EXPECT_EQ(campo(d, "Dias"), QString::fromUtf8(c.texto));
    }
  }
}

// A demonstration unit stands in a building (keys below 20000) or a field (20000 on) and shows
// that one's name, situation and address.
TEST_F(Infraestructura, UnidadDemostrativaEnInmuebleOCampo) {
  TnxMemQuery& sede = ds("nxqInmueblesUA");
  const QVariant creado = agregar(sede, {{"Inmueble", "Pabellón"},
                                         {"idTiposSituacionInmueble", 2},
                                         {"Calle", "Sarmiento"},
                                         {"Numero", "9"},
                                         {"Localidad", "Casilda"}});
  // The building's key is moved to 19999 by SQL, just below the 20000 mark that separates
  // buildings from fields.
  sql(QStringLiteral("UPDATE InmueblesUA SET idInmueblesUA = 19999 WHERE idInmueblesUA = %1")
          .arg(creado.toInt()));
  const QVariant campo20000 = agregar(ds("nxqCamposUA"), {{"Campo", "La Posta"},
                                                          {"idTiposSituacionInmueble", 1000},
                                                          {"OtraSituacionInmueble", "Préstamo"},
                                                          {"Calle", "Ruta 33"},
                                                          {"Numero", "km 5"},
                                                          {"Localidad", "Zavalla"}});
  // The new field is expected to get key 20000, the first of the field range.
  ASSERT_EQ(campo20000.toInt(), 20000);
  // After the key change the building still leads to its address.
  EXPECT_EQ(fila("InmueblesUA IUA JOIN Domicilios D ON D.idDomicilios = IUA.idDomicilios",
                 "IUA.idInmueblesUA", 19999, "D.Calle"),
            QStringLiteral("Sarmiento"));

  // The selection list merges buildings and fields, labelled "Inmueble" or "Campo", with 19999
  // before 20000.
  TnxMemQuery& eleccion = ds("nxqSeleccionarInmuebleCampo");
  abrir(eleccion);
  EXPECT_EQ(columna(eleccion, "idInmuebleCampo"), (QStringList{"19999", "20000"}));
  EXPECT_EQ(columna(eleccion, "InmuebleCampo"), (QStringList{"Pabellón", "La Posta"}));
  EXPECT_EQ(columna(eleccion, "TipoInmuebleCampo"), (QStringList{"Inmueble", "Campo"}));

  struct Caso {
    int lugar;
    const char* nombre;
    QString situacion;
    const char* localidad;
    const char* direccion;
  };
  const Caso casos[] = {
      {19999, "Pabellón", situacionTabla(2), "Casilda", "Sarmiento 9"},
      {20000, "La Posta", QStringLiteral("Préstamo"), "Zavalla", "Ruta 33 km 5"},
  };
  TnxMemQuery& unidades = ds("nxqUnidadesDemostrativas");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lugar);
    agregar(unidades, {{"Denominacion", "Tambo"}, {"idInmuebleCampo", c.lugar}});
    EXPECT_EQ(campo(unidades, "InmuebleCampo"), QString::fromUtf8(c.nombre));
    EXPECT_EQ(campo(unidades, "Situacion"), c.situacion);
    EXPECT_EQ(campo(unidades, "Localidad"), QLatin1String(c.localidad));
    EXPECT_EQ(campo(unidades, "Direccion"), QLatin1String(c.direccion));
    // The key picks the table, giving for example "SELECT idDomicilios FROM InmueblesUA WHERE
    // idInmueblesUA = 19999", whose address must be the unit's.
    const QString tabla = c.lugar < 20000 ? QStringLiteral("InmueblesUA WHERE idInmueblesUA")
                                          : QStringLiteral("CamposUA WHERE idCamposUA");
    EXPECT_EQ(leer(unidades, "idDomicilios"),
              valor(QStringLiteral("SELECT idDomicilios FROM %1 = %2").arg(tabla).arg(c.lugar)));
  }
  // Every unit shows, whatever unit the list was read for.
  unidades.Reabrir();
  // Two units were added above, and both show after the reread.
  EXPECT_EQ(unidades.RecordCount(), 2);
}

// The programmes of hospitals, clinical rooms and demonstration units show their own free texts
// when these hold something, else the programme's; the responsible staff their own name when they
// have a surname, else the teacher's.
TEST_F(Infraestructura, TextosLibresEnLugarDeLosComunes) {
  const QVariant carrera = agregarCarrera("Medicina");
  // The programme kind's text is read from the tables, as the expected fallback for TipoCarrera.
  const QString tipo = texto(
      QStringLiteral("SELECT TC.TipoCarrera FROM Carreras C JOIN sis_mirtel.TiposCarrera TC USING "
                     "(idTiposCarrera) WHERE C.idCarreras = %1")
          .arg(carrera.toInt()));
  // Teacher 1 is inserted directly so the responsible staff row can fall back to that teacher's
  // name.
  sql(
      QStringLiteral("INSERT INTO Docentes (idDocentes, Apellido, Nombre) VALUES (1, 'Paz', "
                     "'Ana')"));
  // One row in each master list, so the three programme lists have a current master.
  agregar(ds("nxqHospitales"), {{"Denominacion", "Escuela"}});
  agregar(ds("nxqSalasClinicas"), {{"Denominacion", "Sala 1"}});
  agregar(ds("nxqUnidadesDemostrativas"), {{"Denominacion", "Tambo"}});
  struct Caso {
    const char* valor;  // nullptr: NULL
    QString carrera, tipo;
    const char* responsable;
  };
  // NULL and an empty string both fall back to the programme's name and kind, and to the teacher's
  // name. "Propia" replaces the name and kind, and its surname is shown upper-cased before the
  // staff's own first name.
  const Caso casos[] = {
      {nullptr, QStringLiteral("Medicina"), tipo, "PAZ Ana"},
      {"", QStringLiteral("Medicina"), tipo, "PAZ Ana"},
      {"Propia", QStringLiteral("Propia"), QStringLiteral("Propia"), "PROPIA Luis"},
  };
  for (const Caso& c : casos) {
    // The value is inserted as a quoted SQL literal, or as the keyword NULL.
    const QString valorSQL =
        c.valor ? QStringLiteral("'%1'").arg(QLatin1String(c.valor)) : QStringLiteral("NULL");
    for (const char* lista : {"nxqHospitalesCarreras", "nxqSalasClinicasCarreras",
                              "nxqUnidadesDemostrativasCarreras"}) {
      SCOPED_TRACE(std::string(lista) + " " + (c.valor ? c.valor : "NULL"));
      TnxMemQuery& d = ds(lista);
      const QVariant id = agregar(d, {{"idCarreras", carrera}});
      // The table name is the list's name without its first three characters, for example
      // "nxqHospitalesCarreras" becomes "HospitalesCarreras". The row is found by the list's
      // identity field.
      sql(QStringLiteral("UPDATE %1 SET OtraCarrera = %2, OtroTipoCarrera = %2 WHERE %3 = %4")
              .arg(QString(lista).mid(3), valorSQL, d.IdentityField)
              .arg(id.toInt()));
      d.Reabrir();
      ASSERT_TRUE(d.Locate(d.IdentityField, id));
      EXPECT_EQ(campo(d, "Carrera"), c.carrera);
      EXPECT_EQ(campo(d, "TipoCarrera"), c.tipo);
    }
    SCOPED_TRACE(c.valor ? c.valor : "NULL");
    TnxMemQuery& responsables = ds("nxqResponsablesUD");
    const QVariant id = agregar(responsables, {{"idDocentes", 1}, {"Nombre", "Luis"}});
    sql(QStringLiteral("UPDATE ResponsablesUD SET Apellido = %1 WHERE idResponsablesUD = %2")
            .arg(valorSQL)
            .arg(id.toInt()));
    responsables.Reabrir();
    ASSERT_TRUE(responsables.Locate(QStringLiteral("idResponsablesUD"), id));
    EXPECT_EQ(campo(responsables, "ApellidoNombre"), QLatin1String(c.responsable));
    // The teacher's own surname and name show unchanged whatever the staff row holds.
    EXPECT_EQ(campo(responsables, "Apellido_2"), QStringLiteral("Paz"));
    EXPECT_EQ(campo(responsables, "Nombre_2"), QStringLiteral("Ana"));
  }
}

// Each detail list follows its master's current record while the master is walked from the first
// record to the last, as the required-information check walks it; the laboratory's lists follow
// the main topic module's laboratory list.
TEST_F(Infraestructura, LasListasDeDetalleSiguenASuMaestroAlRecorrerlo) {
  const QVariant carrera = agregarCarrera("Medicina");
  const Valores conCarrera = {{"idCarreras", carrera}};
  TnxMemQuery& principal = laboratoriosPrincipales();
  agregar(principal, {{"Laboratorio", "Química"}});
  agregar(principal, {{"Laboratorio", "Física"}});
  struct Caso {
    TnxMemQuery* maestro;
    const char* clave;
    const char* detalle;
    Valores valores;
  };
  TnxMemQuery& usoPrimero = ds("nxqUsoLaboratoriosPrimerSemestre");
  TnxMemQuery& usoSegundo = ds("nxqUsoLaboratoriosSegundoSemestre");
  TnxMemQuery& unidades = ds("nxqUnidadesDemostrativas");
  TnxMemQuery& usoUD1 = ds("nxqUsoUDPrimerSemestre");
  TnxMemQuery& usoUD2 = ds("nxqUsoUDSegundoSemestre");
  const Caso casos[] = {
      {&principal, "idLaboratorios", "nxqCarrerasLaboratorio", conCarrera},
      {&principal, "idLaboratorios", "nxqEquipamientoLaboratorios", {{"Equipamiento", "Horno"}}},
      {&principal, "idLaboratorios", "nxqUsoLaboratoriosPrimerSemestre", conCarrera},
      {&principal, "idLaboratorios", "nxqUsoLaboratoriosSegundoSemestre", conCarrera},
      {&principal, "idLaboratorios", "nxqResiduosLaboratorios", {}},
      {&usoPrimero, "idUsoLaboratorios", "nxqUsoLaboratoriosCarrerasPrimerSem", conCarrera},
      {&usoSegundo, "idUsoLaboratorios", "nxqUsoLaboratoriosCarrerasSegundoSem", conCarrera},
      {&ds("nxqEspaciosFisicos"), "idEspaciosFisicos", "nxqEspaciosFisicosCarrera", conCarrera},
      {&ds("nxqInmueblesUA"), "idInmueblesUA", "nxqInmueblesCarreras", conCarrera},
      {&ds("nxqHospitales"), "idHospitales", "nxqHospitalesCarreras", conCarrera},
      {&ds("nxqHospitales"), "idHospitales", "nxqResiduosHospitales", {}},
      {&ds("nxqSalasClinicas"), "idSalasClinicas", "nxqSalasClinicasCarreras", conCarrera},
      {&ds("nxqSalasClinicas"), "idSalasClinicas", "nxqResiduosSalasClinicas", {}},
      {&ds("nxqSalasClinicas"), "idSalasClinicas", "nxqSalasClinicasActividades", {}},
      {&unidades, "idUnidadesDemostrativas", "nxqEspaciosFisicosUD", {}},
      {&unidades, "idUnidadesDemostrativas", "nxqUnidadesDemostrativasCarreras", conCarrera},
      {&unidades, "idUnidadesDemostrativas", "nxqResponsablesUD", {}},
      {&unidades, "idUnidadesDemostrativas", "nxqUDemostrativasEquipamiento", {}},
      {&unidades, "idUnidadesDemostrativas", "nxqUsoUDPrimerSemestre", conCarrera},
      {&unidades, "idUnidadesDemostrativas", "nxqUsoUDSegundoSemestre", conCarrera},
      {&usoUD1, "idUsoLaboratorios", "nxqUsoUDCarrerasPrimerSemestre", conCarrera},
      {&usoUD2, "idUsoLaboratorios", "nxqUsoUDCarrerasSegundoSemestre", conCarrera},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.detalle);
    TnxMemQuery& detalle = ds(c.detalle);
    abrir(detalle);
    TnxMemQuery& maestro = *c.maestro;
    // The detail's master source must point at exactly the given master, not just any open set.
    EXPECT_EQ(detalle.MasterSource() ? detalle.MasterSource()->DataSet() : nullptr, &maestro);
    abrir(maestro);
    // Two masters, each with one detail row of its own.
    while (maestro.RecordCount() < 2) {
      maestro.Append();
      maestro.Post();
    }
    for (maestro.First(); !maestro.Eof(); maestro.Next()) {
      // A detail row is added only where the current master shows none yet, so each master ends
      // with exactly one, including masters revisited by later cases.
      if (!detalle.IsEmpty()) continue;
      agregar(detalle, c.valores);
    }
    for (maestro.First(); !maestro.Eof(); maestro.Next()) {
      const QVariant clave = leer(maestro, c.clave);
      // On the second walk each master must show only its own detail row, keyed to it.
      ASSERT_EQ(detalle.RecordCount(), 1) << clave.toInt();
      EXPECT_EQ(leer(detalle, c.clave), clave);
    }
  }
}

// The read-only lists and the computed texts of the lists.
TEST_F(Infraestructura, ListasYTextosCalculados) {
  const QVariant medicina = agregarCarrera("Medicina");
  const QVariant odontologia = agregarCarrera("Odontología");
  const QVariant titulo = agregarCarrera("Técnico");
  // After its kind is set to 5, "Técnico" is expected to drop out of the building's programme
  // names even though a link row is added for it.
  sql(QStringLiteral("UPDATE Carreras SET idTiposCarrera = 5 WHERE idCarreras = %1")
          .arg(titulo.toInt()));
  TnxMemQuery& sede = ds("nxqInmueblesUA");
  const QVariant inmueble = agregar(
      sede,
      {{"Inmueble", "Central"}, {"Calle", "Mitre"}, {"Numero", "5"}, {"Localidad", "Rosario"}});
  for (const QVariant& c : {medicina, titulo})
    agregar(ds("nxqInmueblesCarreras"), {{"idCarreras", c}});
  ds("nxqInmueblesCarreras").Reabrir();
  EXPECT_EQ(columna(ds("nxqInmueblesCarreras"), "Carrera"), QStringList{"Medicina"});

  TnxMemQuery& espacios = ds("nxqEspaciosFisicos");
  // Kind 1000 shows its own text. Kind 8, added next, shows the code table's text.
  agregar(espacios, {{"idTiposEspacioFisico", 1000},
                     {"OtroTipoEspacioFisico", "Sala de juegos"},
                     {"idInmueblesUA", inmueble}});
  for (const QVariant& c : {odontologia, medicina})
    agregar(ds("nxqEspaciosFisicosCarrera"), {{"idCarreras", c}});
  agregar(espacios, {{"idTiposEspacioFisico", 8}});
  espacios.Reabrir();
  EXPECT_EQ(columna(espacios, "TipoEspacioFisicoCalc"),
            (QStringList{"Sala de juegos", texto(QStringLiteral("SELECT TipoEspacioFisico FROM "
                                                                "sis_32.TiposEspacioFisico WHERE "
                                                                "idTiposEspacioFisico = 8"))}));
  // Programme names are joined with ", " in name order, so Odontología, added first, still comes
  // second. A space with no programmes or no building shows an empty text.
  EXPECT_EQ(columna(espacios, "Carreras"), (QStringList{"Medicina, Odontología", ""}));
  EXPECT_EQ(columna(espacios, "Inmueble"), (QStringList{"Central", ""}));

  TnxMemQuery& laboratorios = ds("nxqLaboratorios");
  agregar(laboratorios, {{"Laboratorio", "Química"},
                         {"idInmueblesUA", inmueble},
                         {"idTiposEspacioFisico", 1000},
                         {"OtroTipoEspacioFisico", "Bioterio"},
                         {"idTiposSituacion", 1000},
                         {"OtraSituacion", "Prestado"}});
  EXPECT_EQ(campo(laboratorios, "TipoEspacioFisico"), QStringLiteral("Bioterio"));
  EXPECT_EQ(campo(laboratorios, "TipoSituacion"), QStringLiteral("Prestado"));
  EXPECT_EQ(campo(laboratorios, "Inmueble"), QStringLiteral("Central"));
  // A laboratory with no building and default kinds. The list orders by name, so Anatomía comes
  // first.
  const QVariant laboratorio = agregar(laboratorios, {{"Laboratorio", "Anatomía"}});
  laboratorios.Reabrir();
  EXPECT_EQ(columna(laboratorios, "Laboratorio"), (QStringList{"Anatomía", "Química"}));
  // A laboratory added with the default kind reads as a laboratory.
  EXPECT_EQ(columna(laboratorios, "TipoEspacioFisico"), (QStringList{"Laboratorio", "Bioterio"}));
  TnxMemQuery& nomina = ds("nxqNominaLaboratorios");
  // The roster follows the same order. Anatomía has no building, so its address and town are
  // empty.
  EXPECT_EQ(columna(nomina, "Direccion"), (QStringList{"", "Mitre 5"}));
  EXPECT_EQ(columna(nomina, "Localidad"), (QStringList{"", "Rosario"}));

  // A programme's laboratories are those linked to it; its buildings those that it uses.
  sql(QStringLiteral("INSERT INTO CarrerasLaboratorio (idCarreras, idLaboratorios) VALUES (%1, "
                     "%2)")
          .arg(medicina.toInt())
          .arg(laboratorio.toInt()));
  // Moving the programme list to Medicina sets which programme the per-programme lists show.
  ASSERT_TRUE(
      eg->DataSet(QStringLiteral("nxqCarreras")).Locate(QStringLiteral("idCarreras"), medicina));
  EXPECT_EQ(columna(ds("nxqLaboratoriosPorCarrera"), "Laboratorio"), QStringList{"Anatomía"});
  TnxMemQuery& calc = ds("nxqInmueblesCarrerasCalc");
  // Central counts because a link for Medicina was added to nxqInmueblesCarreras above.
  EXPECT_EQ(columna(calc, "Inmueble"), QStringList{"Central"});
  EXPECT_EQ(columna(calc, "Direccion"), QStringList{"Mitre 5"});

  // The use of a laboratory lists its programmes in name order.
  TnxMemQuery& principal = laboratoriosPrincipales();
  abrir(principal);
  // Anatomía is made current in the main list so the use rows attach to it.
  ASSERT_TRUE(principal.Locate(QStringLiteral("idLaboratorios"), laboratorio));
  TnxMemQuery& uso = ds("nxqUsoLaboratoriosPrimerSemestre");
  agregar(uso, {{"idCarreras", medicina}});
  for (const QVariant& c : {odontologia, medicina})
    agregar(ds("nxqUsoLaboratoriosCarrerasPrimerSem"), {{"idCarreras", c}});
  uso.Reabrir();
  // Carreras lists the use's linked programmes in name order. Carrera is the use row's own
  // programme.
  EXPECT_EQ(campo(uso, "Carreras"), QStringLiteral("Medicina, Odontología"));
  EXPECT_EQ(campo(uso, "Carrera"), QStringLiteral("Medicina"));

  // Equipment states, by code.
  TnxMemQuery& estados = ds("nxqTiposEstadoEquipamiento");
  EXPECT_EQ(columna(estados, "idTiposEstadoEquipamiento"), (QStringList{"1", "2", "3"}));
  TnxMemQuery& equipos = ds("nxqEquipamientoLaboratorios");
  agregar(equipos, {{"Equipamiento", "Microscopio"}, {"idTiposEstadoEquipamiento", 2}});
  // The equipment's state text must equal the code table's text for state 2.
  ASSERT_TRUE(estados.Locate(QStringLiteral("idTiposEstadoEquipamiento"), 2));
  EXPECT_EQ(campo(equipos, "TipoEstadoEquipamiento"), campo(estados, "TipoEstadoEquipamiento"));
  EXPECT_EQ(columna(ds("nxqTiposSituacionInmueble"), "TipoSituacionInmueble").first(),
            situacionTabla(1));
}

}  // namespace
