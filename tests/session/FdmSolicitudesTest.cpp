// The per-presentation module against the real server: permission letters by column, the record
// table kept in step with the sheets, the point lock between two sessions, the presentation's year
// and its annexes.
#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>

#include "core/qvFunciones.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// Each test gets a database named after the test itself. dmCliente points at this module for the
// test and is cleared afterwards. TearDown deletes the per-presentation module before its alias
// and removes every schema permission the test added.
class Solicitudes : public ::testing::Test {
 protected:
  void SetUp() override {
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"), servidor().puerto(),
                     prueba::destinoServidor());
    dmCliente = &cliente;
    alias = QStringLiteral("USR_32_Sol") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    cliente.nxqEsquemas->Refresh();
    // Schemas are refreshed first so the client knows the new alias before the per-presentation
    // module connects to it.
    dm = TdmSolicitudes::CrearConectado(&cliente.nxsSesion, alias);
  }
  void TearDown() override {
    delete dm;
    cliente.nxsSesion.DeleteAlias(alias);
    servidor().consultar("DELETE FROM sis_32.PermisosEsquemas");
    dmCliente = nullptr;
  }
  static prueba::ServidorPrueba& servidor() { return prueba::servidorCompartido(); }
  std::string idUsuario() const {
    return "(SELECT idUsuarios FROM sis_mirtel.Usuarios WHERE Usuario = '" + u->administrador +
           "')";
  }
  // Runs SQL in the presentation's schema as the server's owner.
  void enEsquema(const std::string& sql) {
    comoPropietario(cliente.nxsSesion.EsquemaServidor(alias), sql);
  }
  // Counts through the module's own database, so uncommitted rows of its open transaction are
  // included.
  int fichas() {
    return dm->ndbFormalia.Ejecutar(QStringLiteral("SELECT count(*) FROM Fichas"))
        .Filas[0][0]
        .toInt();
  }

  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  QString alias;
  TdmSolicitudes* dm = nullptr;
};

TEST_F(Solicitudes, LetrasDePermisoPorColumna) {
  // The user's unit row gives L in Punto8 and D in Punto9. Programme 7's row gives L in Punto0 and
  // D in Punto3.
  enEsquema(
      "INSERT INTO Carreras (idCarreras, Carrera, idTiposCarrera) VALUES (7, 'Medicina', 4);"
      "INSERT INTO PermisosUA (idUsuarios, Punto8, Punto9) SELECT " +
      idUsuario() +
      ", 'L', 'D'; INSERT INTO PermisosCarreras (idUsuarios, idCarreras, Punto0, Punto3) "
      "SELECT " +
      idUsuario() + ", 7, 'L', 'D'");
  enum Tipo { UA, Carrera };
  struct Caso {
    const char* base;  // the user's letter on the database
    Tipo tipo;
    int carrera;
    int columna;
    const char* letra;
  };
  // Unit column 1 reads Punto8 and column 2 reads Punto9, so unit column n maps to Punto(n+7).
  // Programme columns map directly, so column 3 reads Punto3. Any column without a letter, a
  // missing programme, or an out-of-range column gives E. A database letter L turns every column
  // into L, even a D.
  const Caso casos[] = {
      {"E", UA, 0, 1, "L"},      {"E", UA, 0, 2, "D"},       {"E", UA, 0, 3, "E"},
      {"E", UA, 0, 0, "E"},      {"E", UA, 0, -1, "E"},      {"E", UA, 0, 99, "E"},
      {"E", Carrera, 7, 0, "L"}, {"E", Carrera, 7, 3, "D"},  {"E", Carrera, 7, 1, "E"},
      {"E", Carrera, 7, 7, "E"}, {"E", Carrera, 7, -1, "E"}, {"E", Carrera, 8, 0, "E"},
      {"L", UA, 0, 2, "L"},      {"L", UA, 0, -1, "L"},      {"L", UA, 0, 0, "L"},
      {"L", Carrera, 7, 3, "L"}, {"L", Carrera, 7, -2, "L"},
  };
  // The second pass adds letter L on the whole database. The tables are closed and reopened so the
  // module reads the new permissions.
  for (const char* base : {"E", "L"}) {
    if (QLatin1String(base) == QLatin1String("L"))
      servidor().consultar(
          "INSERT INTO sis_32.PermisosEsquemas (idUsuarios, idEsquemas, Permiso) "
          "SELECT " +
          idUsuario() +
          ", idEsquemas, 'L' FROM sis_mirtel.Esquemas "
          "WHERE Esquema = '" +
          alias.toStdString() + "'");
    cliente.nxqPermisosEsquemas->Refresh();
    dm->CerrarTablasSolicitudes();
    dm->AbrirTablasSolicitudes();
    for (const Caso& c : casos) {
      if (QLatin1String(c.base) != QLatin1String(base)) continue;
      const QString letra = c.tipo == UA ? dm->PermisoPuntoUA(c.columna)
                                         : dm->PermisoPuntoCarrera(c.carrera, c.columna);
      EXPECT_EQ(letra, QLatin1String(c.letra))
          << c.base << " " << c.tipo << " " << c.carrera << " " << c.columna;
    }
  }
}

TEST_F(Solicitudes, SinFilaDePermisosTodoEsEscritura) {
  // With no permission row at all, each of the 17 unit columns, and any programme column, is
  // writable.
  for (int columna = 1; columna <= 17; ++columna) EXPECT_EQ(dm->PermisoPuntoUA(columna), "E");
  EXPECT_EQ(dm->PermisoPuntoCarrera(1, 0), "E");
}

TEST_F(Solicitudes, FichasRegistradasUnaVezYEliminadas) {
  // Registering the same record twice leaves one row.
  dm->RegistrarFicha(5, 19);
  dm->RegistrarFicha(5, 19);
  EXPECT_EQ(fichas(), 1);
  // Another session registers the same record between the look-up and the post.
  auto otra = std::make_unique<TnxDatabase>();
  otra->Session = &cliente.nxsSesion;
  otra->AliasName = alias;
  otra->Open();
  // The hook makes another connection insert the same record just before the module posts.
  // RegistrarFicha must absorb the duplicate, end in browse, and still find the record.
  dm->nxtFichas->BeforePost = [&](TDataSet*) {
    otra->Ejecutar(QStringLiteral("INSERT INTO Fichas (idFichas, idTiposFicha) VALUES (6, 20)"));
  };
  EXPECT_NO_THROW(dm->RegistrarFicha(6, 20));
  dm->nxtFichas->BeforePost = nullptr;
  EXPECT_EQ(fichas(), 2);
  EXPECT_EQ(dm->nxtFichas->State(), dsBrowse);
  EXPECT_TRUE(dm->nxtFichas->Locate(QStringLiteral("idFichas;idTiposFicha"), QVariantList{6, 20}));
  // Deleting twice leaves one row and does not throw on the missing one.
  dm->EliminarFicha(5, 19);
  dm->EliminarFicha(5, 19);
  EXPECT_EQ(fichas(), 1);
}

TEST_F(Solicitudes, PuntoBloqueadoPorOtraSesionHastaQueLoSuelta) {
  ClientePrueba otra(u->administrador, "clave");
  TdmSolicitudes* segunda = TdmSolicitudes::CrearConectado(&otra.sesion, alias);
  // Cancels a pending edit, so the helper can be called again, then locates point 3 and edits it.
  const auto editar = [](TdmSolicitudes* s) {
    if (s->nxtPuntos->State() == dsEdit) s->nxtPuntos->Cancel();
    ASSERT_TRUE(s->nxtPuntos->Locate(QStringLiteral("idPuntos"), 3));
    s->nxtPuntos->Edit();
  };
  // The second session's edit is refused with the lock-wait code after at least 450 ms, and the
  // row stays in browse.
  const auto rechazada = [&](const char* cuando) {
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(codigoDe([&] { editar(segunda); }), nxCodigo::EsperaBloqueo) << cuando;
    EXPECT_GE(reloj.elapsed(), 450) << cuando;
    EXPECT_EQ(segunda->nxtPuntos->State(), dsBrowse) << cuando;
  };
  editar(dm);
  rechazada("editando la primera");
  dm->nxtPuntos->Cancel();
  EXPECT_EQ(codigoDe([&] { editar(segunda); }), 0);
  segunda->nxtPuntos->Cancel();

  editar(dm);
  rechazada("otra vez");
  // Killing the first session's backend on the server frees the lock without the module
  // cancelling.
  servidor().consultar("SELECT pg_terminate_backend(" +
                       std::to_string(PQbackendPID(dm->ndbFormalia.Conexion().pg())) + ")");
  EXPECT_EQ(codigoDe([&] { editar(segunda); }), 0) << "la conexión de la primera terminó";
  segunda->nxtPuntos->Cancel();
  delete segunda;
}

TEST_F(Solicitudes, AnioDeLaPresentacionOElActual) {
  TqvListaModulos& global = qvCrearListaModulosGlobal();
  // The global list is how qvAnioPresentacion finds this module. Without a year row it falls back
  // to the current year.
  global.Agregar(dm);
  EXPECT_EQ(dm->AnioPresentacion(), std::nullopt);
  EXPECT_EQ(qv::qvAnioPresentacion(), QDate::currentDate().year());
  TnxMemQuery& anio = *dm->nxqInformacionPresentacion;
  anio.Append();
  anio.FieldByName(QStringLiteral("AnioPresentacion"))->SetAsInteger(2019);
  anio.Post();
  // The row is reopened so the global look-up reads the stored 2019.
  anio.Reabrir();
  EXPECT_EQ(qv::qvAnioPresentacion(), 2019);
  global.Quitar(dm);
  qvLiberarListaModulosGlobal();
}

TEST_F(Solicitudes, AnexosConSuTipoOElTextoLibre) {
  EXPECT_TRUE(dm->ExisteTablaAnexos());
  TnxMemQuery& anexos = *dm->nxqAnexosUA;
  anexos.Open();
  const std::tuple<int, const char*, const char*> casos[] = {
      {1, "", "Estatuto de la institución"}, {1000, "Acta de fundación", "Acta de fundación"}};
  for (const auto& [tipo, otro, texto] : casos) {
    anexos.Append();
    anexos.FieldByName(QStringLiteral("idTiposAnexos"))->SetAsInteger(tipo);
    anexos.FieldByName(QStringLiteral("OtroTipoAnexo"))->SetAsString(QString::fromUtf8(otro));
    // The six bytes include an embedded zero, so the round trip checks that binary data is not cut
    // at it.
    anexos.FieldByName(QStringLiteral("Anexo"))->SetAsVariant(QByteArray("%PDF\0x", 6));
    anexos.Post();
    EXPECT_FALSE(anexos.FieldByName(QStringLiteral("idAnexos"))->IsNull());
    EXPECT_EQ(anexos.FieldByName(QStringLiteral("TipoAnexo"))->AsString(),
              QString::fromUtf8(texto));
  }
  anexos.Reabrir();
  EXPECT_EQ(anexos.RecordCount(), 2);
  EXPECT_EQ(anexos.FieldByName(QStringLiteral("Anexo"))->AsVariant().toByteArray(),
            QByteArray("%PDF\0x", 6));
  // Once the table is dropped, the check must report it missing.
  enEsquema("DROP TABLE Anexos");
  EXPECT_FALSE(dm->ExisteTablaAnexos());
}

TEST_F(Solicitudes, BaseInexistenteFallaConElErrorDelServidor) {
  // A database that does not exist fails while the module is being created, with the server's
  // error code for an unknown alias.
  EXPECT_EQ(codigoDe([&] {
              TdmSolicitudes::CrearConectado(&cliente.nxsSesion, QStringLiteral("USR_32_NoExiste"));
            }),
            nxCodigo::AliasInexistente);
}

TEST_F(Solicitudes, TransaccionDeLaPresentacion) {
  // Cancelling discards the insert, so the count stays 0. Accepting then keeps the second insert.
  dm->IniciarTransaccion();
  dm->ndbFormalia.Ejecutar(QStringLiteral("INSERT INTO Fichas VALUES (1, 1)"));
  dm->CancelarTransaccion();
  EXPECT_EQ(fichas(), 0);
  dm->IniciarTransaccion();
  dm->ndbFormalia.Ejecutar(QStringLiteral("INSERT INTO Fichas VALUES (1, 1)"));
  dm->AceptarTransaccion();
  dm->AceptarTransaccion();  // none open: nothing
  EXPECT_EQ(fichas(), 1);
}

}  // namespace
