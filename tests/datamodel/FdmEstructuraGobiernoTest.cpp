// The academic-unit module on a new presentation opened through the module list: the unit with
// its address, programmes of each kind with their defaults, student rows and audit lines, general
// data, the institutional lists, and the operations that reach later modules (stand-ins here).
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "core/FFuncionesCliente.h"
#include "core/qvCarpetas.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/nx/nxQuery.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "platform/nx/nxConexion.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// Fixture that connects a client to the shared test server and opens every module of a
// presentation under an alias of its own. Tests act on the unit module and check the server's
// tables and the user audit file.
class EstructuraGobierno : public ::testing::Test {
 protected:
  // The audit log is started and its file removed first, so `auditoria` reads only this test's
  // lines.
  void SetUp() override {
    qv::qvIniciarRegistroUsuario();
    QFile::remove(qv::qvCarpetaRegistro() + QStringLiteral("UsuarioLog.txt"));
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"),
                     prueba::servidorCompartido().puerto(), prueba::destinoServidor());
    // Publishes the connected client through the global that the modules read.
    dmCliente = &cliente;
    // The alias carries the test's name, so each test works on a presentation of its own.
    alias = QStringLiteral("USR_32_EG") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    lista.CrearModulosPresentacion(alias);
    eg = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
    ASSERT_NE(eg, nullptr);
  }
  // Modules are freed before their alias is deleted, and the global client is cleared last.
  void TearDown() override {
    lista.LiberarModulos();
    cliente.nxsSesion.DeleteAlias(alias);
    dmCliente = nullptr;
  }
  TnxMemQuery& ds(const char* nombre) { return eg->DataSet(QLatin1String(nombre)); }
  // Runs a query on the connection of the solicitudes module and takes its value through
  // `nxValor`.
  QVariant valor(const QString& sql) {
    return nxValor(lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(sql));
  }
  int contar(const QString& sql) { return valor(sql).toInt(); }
  QString texto(TDataSet& d, const char* campo) {
    return d.FieldByName(QLatin1String(campo))->AsString();
  }
  // An unopenable log file reads as empty, so counts over it give zero.
  static QString auditoria() {
    QFile f(qv::qvCarpetaRegistro() + QStringLiteral("UsuarioLog.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // A unit with its institutional information, as the new-unit wizard leaves it.
  void crearUnidad() {
    // The unit and its address are set in one record and saved through the module, in the way the
    // new-unit wizard leaves them.
    eg->AgregarUnidadAcademica();
    ds("nxqUnidadesAcademicas")
        .FieldByName(QStringLiteral("UnidadAcademica"))
        ->SetAsString(QStringLiteral("Facultad de Ciencias Veterinarias"));
    ds("nxqUnidadesAcademicas")
        .FieldByName(QStringLiteral("Calle"))
        ->SetAsString(QStringLiteral("Av. Siempreviva"));
    eg->GuardarUnidadAcademica();
  }
  void agregarCarrera(const char* conjunto, const char* nombre, bool ciclo) {
    TnxMemQuery& c = ds(conjunto);
    // Opens the list only if needed, so repeated calls keep the current rows.
    if (!c.Active()) c.Open();
    c.Append();
    c.FieldByName(QStringLiteral("Carrera"))->SetAsString(QString::fromUtf8(nombre));
    // Programme lists without that field skip it, since FindField gives null there.
    if (TField* f = c.FindField(QStringLiteral("CicloInicialComun"))) f->SetAsBoolean(ciclo);
    c.Post();
  }

  // The comma operator prepares the client before the users are taken. Being declared first, this
  // member is set up before `cliente` is constructed.
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  QString alias;
  TqvListaModulos lista;
  TdmEstructuraGobierno* eg = nullptr;
};

TEST_F(EstructuraGobierno, ModulosEnSuOrdenYRaicesAbiertas) {
  QStringList nombres;
  for (QObject* m : lista.Modulos()) nombres << m->objectName();
  // The modules in their fixed creation order.
  EXPECT_EQ(nombres,
            (QStringList{"dmSolicitudes", "dmConvocatoria", "dmEstructuraGobierno",
                         "dmActividadesInvestigacionTransferencia", "dmAlumnosGraduados",
                         "dmFichaDocente", "dmCuerpoAcademico", "dmFinanciamiento",
                         "dmInfraestructuraEquipamiento", "dmPlanesEstudio", "dmIndicadores"}));
  EXPECT_TRUE(ds("nxqUnidadesAcademicas").Active());
  EXPECT_TRUE(ds("nxqCarreras").Active());
  EXPECT_TRUE(lista.ModuloSolicitudes()->nxtPuntos->Active());
  // The programmes and the cycle query share the solicitudes module's connection.
  EXPECT_EQ(ds("nxqCarreras").Database, &lista.ModuloSolicitudes()->ndbFormalia);
  EXPECT_EQ(eg->sqlCICCompartidos->Database, &lista.ModuloSolicitudes()->ndbFormalia);
  TnxMemQuery& ingresos = lista.ModuloSolicitudes()->DataSetDe(
      QStringLiteral("dmFinanciamiento"), QStringLiteral("nxqIngresosCarrera"));
  // The income list of the financing module follows this module's programme source as its master.
  EXPECT_EQ(ingresos.MasterSource(), &eg->Fuente(QStringLiteral("ndsCarreras")));
}

TEST_F(EstructuraGobierno, UnidadConDomicilioEInformacionInstitucional) {
  crearUnidad();
  TnxMemQuery& ua = ds("nxqUnidadesAcademicas");
  EXPECT_EQ(ua.FieldByName(QStringLiteral("idUnidadesAcademicas"))->AsInteger(), 1);
  // The unit's province defaults to province 1 of the shared catalogue.
  EXPECT_EQ(
      texto(ua, "Provincia"),
      valor(QStringLiteral("SELECT Provincia FROM sis_mirtel.Provincias WHERE idProvincias = 1"))
          .toString());
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM UnidadesAcademicas U JOIN Domicilios D "
                                  "USING (idDomicilios) WHERE D.Calle = 'Av. Siempreviva' AND "
                                  "U.idUnidadesAcademicas = 1")),
            1);
  TnxMemQuery& ii = ds("nxqInformacionInstitucional");
  EXPECT_EQ(texto(ii, "ResponsableAnioInicioFunciones"),
            QString::number(cliente.ObtenerAnioActual()));
  // No grado programme yet: every one shares the cycle, and the unit lists the cycle's row.
  EXPECT_EQ(contar(QStringLiteral("SELECT CICCompartidos FROM InformacionInstitucional")), 1);
  // Row 0 of the student table stands for the common cycle.
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM AlumnosCarrerasUA WHERE idCarreras = 0")),
            1);

  // One post changes both the unit's name and its address row, and both tables reflect it.
  ua.Edit();
  ua.FieldByName(QStringLiteral("UnidadAcademica"))->SetAsString(QStringLiteral("Facultad"));
  ua.FieldByName(QStringLiteral("Calle"))->SetAsString(QStringLiteral("Calle 7"));
  ua.Post();
  EXPECT_EQ(
      valor(QStringLiteral("SELECT D.Calle || '/' || U.UnidadAcademica FROM UnidadesAcademicas "
                           "U JOIN Domicilios D USING (idDomicilios)"))
          .toString(),
      QStringLiteral("Calle 7/Facultad"));

  // Creates one row in each of nine unit tables, and leaves the institutional information closed.
  eg->CrearRegistrosUnidadAcademica();
  for (const char* tabla :
       {"PoliticasInstitucionales", "EquivalenciasCargoDocente", "DedicacionesSemanalesDocente",
        "CuerposAcademicosUA", "CategoriasDocentesUA", "AlumnosGraduadosUA",
        "InfraestructuraEquipamiento", "FinanciamientoIngresos", "FinanciamientoEgresos"})
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE idUnidadesAcademicas = 1")
                         .arg(QLatin1String(tabla))),
              1)
        << tabla;
  EXPECT_FALSE(ii.Active());

  // Deleting the unit also removes its address.
  ua.Delete();
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM UnidadesAcademicas")), 0);
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Domicilios")), 0);
}

TEST_F(EstructuraGobierno, CarrerasDeCadaTipoConDefectosAlumnosYAuditoria) {
  crearUnidad();
  agregarCarrera("nxqCarreras", "Medicina", true);
  TnxMemQuery& carreras = ds("nxqCarreras");
  EXPECT_EQ(texto(carreras, "AnioInicio"), QString::number(cliente.ObtenerAnioActual()));
  // Expects the default value 19 for a new programme.
  EXPECT_EQ(carreras.FieldByName(QStringLiteral("idTitulosTroncales"))->AsInteger(), 19);
  EXPECT_EQ(texto(carreras, "CicloInicialPortada"), QStringLiteral("Sí"));
  // With a cycle programme the shared value is 1; adding a programme without the cycle turns it
  // into 3.
  EXPECT_EQ(contar(QStringLiteral("SELECT CICCompartidos FROM InformacionInstitucional")), 1);
  agregarCarrera("nxqCarreras", "Derecho", false);
  EXPECT_EQ(contar(QStringLiteral("SELECT CICCompartidos FROM InformacionInstitucional")), 3);
  agregarCarrera("nxqCarrerasGrado", "Veterinaria", false);
  agregarCarrera("nxqCarrerasPosgrado", "Maestría", false);
  agregarCarrera("nxqCarrerasIntermedias", "Técnico", false);
  // Lists for each kind of programme stamp their type id (4, 1 or 5) and unit 1 on the new row.
  EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(Carrera || ':' || idTiposCarrera || ':' || "
                                 "idUnidadesAcademicas, ' ' ORDER BY idCarreras) FROM Carreras"))
                .toString(),
            QStringLiteral("Medicina:4:1 Derecho:4:1 Veterinaria:4:1 Maestría:1:1 Técnico:5:1"));
  EXPECT_EQ(texto(ds("nxqCarrerasPosgrado"), "TipoCarrera"),
            valor(QStringLiteral("SELECT TipoCarrera FROM sis_mirtel.TiposCarrera WHERE "
                                 "idTiposCarrera = 1"))
                .toString());
  // One student row per programme posted through the programme list, and the cycle's row.
  EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(idCarreras::text, ' ' ORDER BY idCarreras) "
                                 "FROM AlumnosCarrerasUA"))
                .toString(),
            QStringLiteral("0 1 2"));
  const QString log = auditoria();
  // One creation line per programme added through the programme list.
  for (const char* linea : {"El usuario ha creado la carrera \"Medicina\"",
                            "El usuario ha creado la carrera \"Derecho\""})
    EXPECT_EQ(log.count(QString::fromUtf8(linea)), 1) << linea;

  // An edit keeps the counts and writes no audit line; a programme that stops being active keeps
  // its one row.
  lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(
      QStringLiteral("UPDATE AlumnosCarrerasUA SET CantidadAlumnosA = 50 WHERE idCarreras = 1"));
  ASSERT_TRUE(carreras.Locate(QStringLiteral("Carrera"), QStringLiteral("Medicina")));
  // The edit runs twice, so a second identical post is also checked.
  for (int vez = 0; vez < 2; ++vez) {
    carreras.Edit();
    carreras.FieldByName(QStringLiteral("idEstadosCarrera"))->SetAsInteger(2);
    carreras.FieldByName(QStringLiteral("Orientacion"))->SetAsString(QStringLiteral("Clínica"));
    carreras.Post();
  }
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM AlumnosCarrerasUA WHERE idCarreras = 1")),
            1);
  EXPECT_EQ(
      contar(QStringLiteral("SELECT CantidadAlumnosA FROM AlumnosCarrerasUA WHERE idCarreras = 1")),
      50);
  EXPECT_EQ(auditoria().count(QStringLiteral("El usuario ha creado la carrera")), 2);

  ASSERT_TRUE(carreras.Locate(QStringLiteral("Carrera"), QStringLiteral("Derecho")));
  carreras.Delete();
  // A deletion is written in the future tense before the row goes.
  EXPECT_EQ(auditoria().count(QStringLiteral("El usuario eliminará la carrera \"Derecho\"")), 1);
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Carreras WHERE Carrera = 'Derecho'")), 0);
}

// What a module list holds: each module's data sets with their texts and fields, one line each.
QStringList contenido(const TqvListaModulos& l) {
  QStringList lineas;
  for (const QObject* m : l.Modulos())
    for (const QObject* hijo : m->children()) {
      QString linea = m->objectName() + QLatin1Char('.') + hijo->objectName();
      // Only memory queries add their four SQL texts, their master and A or C for open or closed.
      // Other children give just module and name, and each field adds name:type:size:kind.
      if (const auto* q = dynamic_cast<const TnxMemQuery*>(hijo)) {
        linea += QLatin1Char(' ') + q->SQL.join(QLatin1Char(' ')) + QLatin1Char('|') +
                 q->SQLInsert.join(QLatin1Char(' ')) + QLatin1Char('|') +
                 q->SQLUpdate.join(QLatin1Char(' ')) + QLatin1Char('|') +
                 q->SQLDelete.join(QLatin1Char(' ')) + QLatin1Char('|') + q->Maestro +
                 QLatin1Char(q->Active() ? 'A' : 'C');
        for (int i = 0; i < q->FieldCount(); ++i)
          linea += QStringLiteral(" %1:%2:%3:%4")
                       .arg(q->Fields(i)->FieldName())
                       .arg(int(q->Fields(i)->DataType()))
                       .arg(q->Fields(i)->Size())
                       .arg(int(q->Fields(i)->FieldKind()));
      }
      lineas << linea;
    }
  return lineas;
}

// A presentation opened again holds the same data sets, texts and fields, and costs one
// connection and a round trip for the alias with its search path, one for each of the four
// tables of the per-presentation module and one each for the unit and its programmes.
TEST_F(EstructuraGobierno, AbrirlaOtraVezDaLoMismoEnUnaConexionYSieteViajes) {
  // Both counters cover the whole program, so only the difference made by the second opening
  // counts.
  const qint64 viajes = TnxConexion::ViajesDelPrograma(),
               conexiones = TnxConexion::ConexionesDelPrograma();
  TqvListaModulos otra;
  otra.CrearModulosPresentacion(alias);
  EXPECT_EQ(TnxConexion::ConexionesDelPrograma() - conexiones, 1);
  EXPECT_EQ(TnxConexion::ViajesDelPrograma() - viajes, 7);
  const QStringList primera = contenido(lista), segunda = contenido(otra);
  // A floor on the size, so that two near-empty listings cannot match trivially.
  EXPECT_GT(primera.size(), 500);
  // `value` yields an empty string past the end, so listings of different lengths fail at the
  // first extra line.
  for (qsizetype i = 0; i < std::max(primera.size(), segunda.size()); ++i)
    ASSERT_EQ(primera.value(i), segunda.value(i)) << i;
  otra.LiberarModulos();
}

// A programme's edit updates the shared counts and the cycle's row once: posting the
// institutional information from that rule does not run the rule a second time. With no
// programme on the cycle, the cycle's row of a unit that keeps it stays with its counts.
TEST_F(EstructuraGobierno, UnaEdicionDeCarreraActualizaLosCompartidosUnaVez) {
  crearUnidad();
  agregarCarrera("nxqCarreras", "Medicina", false);
  agregarCarrera("nxqCarreras", "Derecho", false);
  // A count set on the cycle's row, which must survive the edit below.
  lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(
      QStringLiteral("UPDATE AlumnosCarrerasUA SET CantidadAlumnosA = 30 WHERE idCarreras = 0"));
  TnxMemQuery& carreras = ds("nxqCarreras");
  const TnxConexion& conexion = lista.ModuloSolicitudes()->ndbFormalia.Conexion();
  const qint64 antes = conexion.Viajes();
  carreras.Edit();
  carreras.FieldByName(QStringLiteral("Orientacion"))->SetAsString(QStringLiteral("Clínica"));
  carreras.Post();
  // The post with its re-read; the rule's lock, the programme's row, the cycle's view (read once
  // for both rules), the count, the information, and the lock's release.
  EXPECT_EQ(conexion.Viajes() - antes, 7);
  // Still one row per programme plus the cycle's, with its count of 30 kept.
  EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(idCarreras::text, ' ' ORDER BY idCarreras) "
                                 "FROM AlumnosCarrerasUA"))
                .toString(),
            QStringLiteral("0 1 2"));
  EXPECT_EQ(
      contar(QStringLiteral("SELECT CantidadAlumnosA FROM AlumnosCarrerasUA WHERE idCarreras = 0")),
      30);
}

// Two sessions on one presentation without the common cycle's row, each with its view of the
// student rows read before the other posts a programme on the cycle: the cycle's row is added
// once, and the later session's programme is posted without an error.
TEST_F(EstructuraGobierno, DosSesionesAgreganUnaSolaFilaDelCicloComun) {
  crearUnidad();
  // Starting without any student rows, so neither session sees the cycle's row.
  lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(QStringLiteral("DELETE FROM AlumnosCarrerasUA"));
  TqvListaModulos otra;
  otra.CrearModulosPresentacion(alias);
  auto* egOtra = dynamic_cast<TdmEstructuraGobierno*>(otra.ModuloEstructuraGobierno());
  ASSERT_NE(egOtra, nullptr);
  TnxMemQuery& vistaOtra = egOtra->DataSetDe(QStringLiteral("dmAlumnosGraduados"),
                                             QStringLiteral("nxqAlumnosCarrerasUACiC"));
  // The other session reads its empty view before this session posts a cycle programme.
  vistaOtra.Open();
  ASSERT_TRUE(vistaOtra.IsEmpty());

  agregarCarrera("nxqCarreras", "Medicina", true);
  TnxMemQuery& carrerasOtra = egOtra->DataSet(QStringLiteral("nxqCarreras"));
  carrerasOtra.Open();
  carrerasOtra.Append();
  carrerasOtra.FieldByName(QStringLiteral("Carrera"))->SetAsString(QStringLiteral("Odontología"));
  carrerasOtra.FieldByName(QStringLiteral("CicloInicialComun"))->SetAsBoolean(true);
  // Posting from a stale view must not try to add the cycle's row a second time.
  EXPECT_NO_THROW(carrerasOtra.Post());
  EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(idCarreras::text, ' ' ORDER BY idCarreras) "
                                 "FROM AlumnosCarrerasUA"))
                .toString(),
            QStringLiteral("0 1 2"));
  otra.LiberarModulos();
}

TEST_F(EstructuraGobierno, DatosGeneralesConYSinDomicilio) {
  crearUnidad();
  agregarCarrera("nxqCarreras", "Medicina", false);
  // The second call must not duplicate the general data but does add another row to each other
  // list, so each comes out as 2.
  eg->CrearRegistrosCarrera();
  eg->CrearRegistrosCarrera();  // the general data once; the other lists every time
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CarrerasDatosGenerales")), 1);
  for (const char* tabla : {"FinanciaIngresosCarrera", "FinanciaEgresosCarrera", "PlanesEstudio",
                            "CuerposAcademicos", "AlumnosGraduados"})
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE idCarreras = 1")
                         .arg(QLatin1String(tabla))),
              2)
        << tabla;
  TnxMemQuery& generales = ds("nxqCarrerasDatosGenerales");
  generales.Open();
  ASSERT_EQ(generales.RecordCount(), 1);
  EXPECT_EQ(texto(generales, "AnioCreacionCarrera"), QString::number(cliente.ObtenerAnioActual()));
  // The responsible's start date defaults to today.
  EXPECT_EQ(generales.FieldByName(QStringLiteral("ResponsableFechaInicio"))->AsDateTime().date(),
            QDate::currentDate());
  EXPECT_EQ(texto(generales, "Carrera"), QStringLiteral("Medicina"));
  lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(QStringLiteral(
      "INSERT INTO Docentes (Apellido, Nombre, idTiposTitulo) VALUES ('Pérez', 'Ana', 1)"));
  generales.Edit();
  generales.FieldByName(QStringLiteral("Calle"))->SetAsString(QStringLiteral("Belgrano"));
  generales.FieldByName(QStringLiteral("idDocentes"))->SetAsInteger(1);
  generales.Post();
  // The responsible's name is computed as upper-cased surname then first name, and a second text
  // is filled alongside it.
  EXPECT_EQ(texto(generales, "ResponsableCarrera"), QStringLiteral("PÉREZ Ana"));
  EXPECT_FALSE(texto(generales, "ResponsableGAM").isEmpty());
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Domicilios WHERE Calle = 'Belgrano'")), 1);

  // A row without an address (written by an older program) still shows.
  agregarCarrera("nxqCarreras", "Derecho", false);
  lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(QStringLiteral(
      "INSERT INTO CarrerasDatosGenerales (idCarreras, TituloOtorgado) VALUES (2, 'Abogado')"));
  ASSERT_TRUE(ds("nxqCarreras").Locate(QStringLiteral("Carrera"), QStringLiteral("Medicina")));
  // Moving to Derecho makes the general data follow its programme.
  ASSERT_TRUE(ds("nxqCarreras").Locate(QStringLiteral("Carrera"), QStringLiteral("Derecho")));
  ASSERT_EQ(generales.RecordCount(), 1);
  EXPECT_EQ(texto(generales, "TituloOtorgado"), QStringLiteral("Abogado"));
}

TEST_F(EstructuraGobierno, ListasInstitucionalesEscritasReleidasYBorradas) {
  crearUnidad();
  agregarCarrera("nxqCarreras", "Medicina", false);
  lista.ModuloSolicitudes()->ndbFormalia.Ejecutar(QStringLiteral(
      "INSERT INTO Docentes (Apellido, Nombre, idTiposTitulo) VALUES ('Gómez', 'Luis', 1)"));
  struct Caso {
    const char* conjunto;
    const char* tabla;
    const char* campo;
    const char* nombre;  // the teacher's name computed in the SELECT, when the list shows one
  };
  const Caso casos[] = {
      {"nxqAutoridadesUnidadAcademica", "AutoridadesUnidadAcademica", "Funcion", "AutoridadUA"},
      {"nxqComisionesUnidadAcademica", "ComisionesUnidadAcademica", "Denominacion",
       "ResponsableComisiones"},
      {"nxqPersonalAdministrativoUA", "PersonalAdministrativoUA", "Apellido", nullptr},
      {"nxqSistemasInformacionUA", "SistemasInformacionUA", "DenominacionSistema", nullptr},
      {"nxqPoliticasInstitucionales", "PoliticasInstitucionales", "OtraInformacion", nullptr},
      {"nxqActividadesPerfeccionamiento", "ActividadesPerfeccionamiento", "Actividad", nullptr},
      {"nxqComisionesCarreras", "ComisionesCarreras", "Comision", "DocenteResponsable"},
  };
  ds("nxqInformacionInstitucional").Open();
  // Each list writes a row, rereads it with the teacher's name joined in when it has one, then
  // deletes it and checks the table empty again.
  for (const Caso& c : casos) {
    TnxMemQuery& q = ds(c.conjunto);
    q.Open();
    q.Append();
    q.FieldByName(QLatin1String(c.campo))->SetAsString(QStringLiteral("Uno"));
    if (c.nombre) q.FieldByName(QStringLiteral("idDocentes"))->SetAsInteger(1);
    q.Post();
    const QString filas = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Uno'")
                              .arg(QLatin1String(c.tabla), QLatin1String(c.campo));
    EXPECT_EQ(contar(filas), 1) << c.conjunto;
    q.Reabrir();
    ASSERT_EQ(q.RecordCount(), 1) << c.conjunto;
    if (c.nombre) {
      EXPECT_EQ(texto(q, c.nombre), QStringLiteral("GÓMEZ Luis")) << c.conjunto;
    }
    q.Delete();
    EXPECT_EQ(contar(filas), 0) << c.conjunto;
  }
  // A programme committee set only by its teacher still reads back the qualified teacher id after
  // posting.
  TnxMemQuery& comisiones = ds("nxqComisionesCarreras");
  comisiones.Append();
  comisiones.FieldByName(QStringLiteral("idDocentes"))->SetAsInteger(1);
  comisiones.Post();
  EXPECT_EQ(comisiones.FieldByName(QStringLiteral("Docentes.idDocentes"))->AsInteger(), 1);

  TnxMemQuery& ii = ds("nxqInformacionInstitucional");
  ii.Edit();
  ii.FieldByName(QStringLiteral("OtraInformacionOfertaAcademica"))
      ->SetAsString(QStringLiteral("Oferta"));
  // Identifying the cycle per programme also turns the student-cover text to "Sí".
  ii.FieldByName(QStringLiteral("IdentificacionCICCarrera"))->SetAsBoolean(true);
  ii.Post();
  EXPECT_EQ(
      valor(QStringLiteral("SELECT OtraInformacionOfertaAcademica FROM InformacionInstitucional"))
          .toString(),
      QStringLiteral("Oferta"));
  EXPECT_EQ(texto(ii, "IdentificacionAlumnosPortada"), QStringLiteral("Sí"));
  // The cycle identified per programme: the unit's common-cycle row goes.
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM AlumnosCarrerasUA WHERE idCarreras = 0")),
            0);
}

TEST(EstructuraGobiernoSinModulos, UnConjuntoFaltanteSeNombraYNadaSeEscribe) {
  prueba::aplicacion();
  TqvListaModulos lista;
  // A unit module alone in a list, so the financing module's data sets do not exist.
  auto* eg = new TdmEstructuraGobierno;
  lista.Agregar(eg);
  try {
    // Reaching this line means no error was raised.
    eg->CrearRegistrosCarrera();
    ADD_FAILURE();
  } catch (const EqvDeclaracion& e) {
    EXPECT_EQ(
        e.Message(),
        QStringLiteral("No se encontró el conjunto de datos dmFinanciamiento.nxqIngresosCarrera."));
  }
  // The general data was never opened, so the missing set stopped the operation before any
  // writing.
  EXPECT_FALSE(eg->DataSet(QStringLiteral("nxqCarrerasDatosGenerales")).Active());
  lista.LiberarModulos();
}

}  // namespace
