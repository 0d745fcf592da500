// The session module's database operations against the real server: temporary databases,
// rename and delete of the current presentation database, optimising, packing and unpacking
// through the transfer table, and the management transactions, as a user who manages
// presentations (AdministrarClientes) makes them.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/FFuncionesCliente.h"
#include "core/qvCarpetas.h"
#include "core/qvLog.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// Signs in as the administrator user. Every alias added through crear, or appended to creados_, is
// deleted in TearDown.
class Esquemas : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user log is started before signing in; the delete test later reads its file back.
    qv::qvIniciarRegistroUsuario();
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"), servidor().puerto(),
                     prueba::destinoServidor());
  }
  void TearDown() override {
    // Clears the hook, which may capture a test's local database by reference.
    TdmClienteGanchos::EsquemaActual = nullptr;
    for (const auto& alias : creados_) {
      // Each deletion is tried on its own and any error is ignored, so an alias already gone or
      // renamed does not stop the others.
      try {
        cliente.nxsSesion.DeleteAlias(alias);
      } catch (...) {
      }
    }
  }
  static prueba::ServidorPrueba& servidor() { return prueba::servidorCompartido(); }
  void crear(const QString& alias) {
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    creados_ << alias;
  }
  std::unique_ptr<TnxDatabase> abrir(const QString& alias) {
    auto base = std::make_unique<TnxDatabase>();
    base->Session = &cliente.nxsSesion;
    base->AliasName = alias;
    base->Open();
    return base;
  }
  // Returns false only for AliasInexistente. Any other server error counts as existing, and it is
  // not rethrown.
  bool existe(const QString& alias) {
    try {
      cliente.nxsSesion.GetAliasPath(alias);
      return true;
    } catch (const EnxDatabaseError& e) {
      return e.ErrorCode() != nxCodigo::AliasInexistente;
    }
  }
  // count(*) always returns one row. The first cell of that row is parsed with stoi.
  int transferenciasDelUsuario() {
    return std::stoi(*servidor()
                          .consultar("SELECT count(*) FROM sis_mirtel.Transferencias WHERE "
                                     "lower(Usuario) = lower('" +
                                     u->administrador + "')")
                          .at(0)
                          .at(0));
  }

  // u is declared before cliente, so prepararCliente runs before the TdmCliente constructor.
  const prueba::Usuarios* u = (prueba::prepararCliente(), &prueba::usuarios());
  TdmCliente cliente;
  QStringList creados_;
};

TEST_F(Esquemas, TemporalesConNombreDelModeloYOchoDigitos) {
  // Viajes counts requests on the connection. Creating the temporary alias must add exactly one.
  const qint64 viajes = cliente.nxsSesion.Conexion().Viajes();
  const QString temporal = cliente.CrearEsquemaTemporal();
  EXPECT_EQ(cliente.nxsSesion.Conexion().Viajes() - viajes, 1)
      << "the alias added and its path read back in one request";
  const QString ficha = cliente.CrearEsquemaTemporalFD();
  creados_ << temporal << ficha;
  // Names are a fixed prefix followed by eight uppercase hexadecimal digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^TMP_32_[0-9A-F]{8}$")).match(temporal).hasMatch())
      << temporal.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^TMP_0_[0-9A-F]{8}$")).match(ficha).hasMatch())
      << ficha.toStdString();
  EXPECT_EQ(cliente.nxsSesion.GetAliasPath(temporal), QStringLiteral("a"));
  EXPECT_TRUE(existe(ficha));
}

TEST_F(Esquemas, RenombrarYEliminarLaPresentacionActual) {
  crear(QStringLiteral("USR_32_Viejo"));
  auto actual = abrir(QStringLiteral("USR_32_Viejo"));
  // The hook offers the open database as the current presentation.
  TdmClienteGanchos::EsquemaActual = [&] { return actual.get(); };

  cliente.RenombrarEsquema(QStringLiteral("USR_32_Nuevo"));
  creados_ << QStringLiteral("USR_32_Nuevo");
  EXPECT_EQ(actual->AliasName, QStringLiteral("USR_32_Nuevo"));
  EXPECT_TRUE(actual->Active());
  EXPECT_FALSE(existe(QStringLiteral("USR_32_Viejo")));
  EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith(QStringLiteral(
      "TdmCliente.RenombrarEsquema: Se ha cambiado el nombre del esquema actual a USR_32_Nuevo")));

  // The database is closed before the delete.
  actual->Close();
  cliente.EliminarEsquema();
  EXPECT_FALSE(existe(QStringLiteral("USR_32_Nuevo")));
  QFile auditoria(qv::qvCarpetaRegistro() + QStringLiteral("UsuarioLog.txt"));
  ASSERT_TRUE(auditoria.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(auditoria.readAll())
                  .contains(QStringLiteral("El usuario ha eliminado el esquema \"USR_32_Nuevo\"")));
}

// A name already taken is refused; the presentation stays open under its old name.
TEST_F(Esquemas, RenombrarRechazadoDejaLaPresentacionAbierta) {
  crear(QStringLiteral("USR_32_Actual"));
  crear(QStringLiteral("USR_32_Ocupado"));
  auto actual = abrir(QStringLiteral("USR_32_Actual"));
  TdmClienteGanchos::EsquemaActual = [&] { return actual.get(); };

  EXPECT_THROW(cliente.RenombrarEsquema(QStringLiteral("USR_32_Ocupado")), EnxDatabaseError);
  EXPECT_EQ(actual->AliasName, QStringLiteral("USR_32_Actual"));
  ASSERT_TRUE(actual->Active());
  // A successful insert shows the connection is still usable, not just that the Active flag is
  // set.
  actual->Ejecutar(
      QStringLiteral("INSERT INTO UnidadesAcademicas (UnidadAcademica) VALUES ('Sede')"));
  EXPECT_TRUE(existe(QStringLiteral("USR_32_Actual")));
}

TEST_F(Esquemas, OptimizarCuentaLaTablaDeControlPeroNoLaEmpaqueta) {
  crear(QStringLiteral("PRUEBA_Optimizar"));
  const std::string esquema =
      cliente.nxsSesion.EsquemaServidor(QStringLiteral("PRUEBA_Optimizar")).toStdString();
  // As the owner role, three tables are created in the alias's server schema and rights are
  // granted to the presentation role.
  servidor().consultar("SET ROLE " + servidor().base() + "_propietario; SET search_path = \"" +
                       esquema +
                       "\"; CREATE TABLE _Sistema (a integer); CREATE TABLE Carreras (a "
                       "integer); CREATE TABLE Checksums (a integer); SELECT "
                       "veld.otorgar_derechos('" +
                       esquema + "', 'presentacion')");
  std::vector<std::pair<QString, int>> avisos;
  cliente.OptimizarEsquema(QStringLiteral("PRUEBA_Optimizar"),
                           [&](const QString& t, int p) { avisos.emplace_back(t, p); });
  // Three tables, but only two segments. Progress is the segment's index out of the total: (1-1)/2
  // gives 0 and (2-1)/2 gives 50.
  const std::vector<std::pair<QString, int>> esperados{
      {QStringLiteral("Optimizando información..."), 0},
      {QStringLiteral("Optimizando información... (Segmento 1 de 2)"), 0},
      {QStringLiteral("Optimizando información... (Segmento 2 de 2)"), 50},
      {QStringLiteral("Operación finalizada."), 100},
  };
  EXPECT_EQ(avisos, esperados);
}

TEST_F(Esquemas, EmpaquetarTomaElArchivoDeEstePedidoYNoDejaTransferencias) {
  crear(QStringLiteral("USR_32_Origen"));
  abrir(QStringLiteral("USR_32_Origen"))
      ->Ejecutar(
          QStringLiteral("INSERT INTO UnidadesAcademicas (UnidadAcademica) VALUES ('Sede')"));
  // Surrounding spaces are trimmed: " USR_32_Origen " maps to the temporary folder plus
  // "USR_32_Origen.EsquemaVeld".
  const QString archivo = TdmCliente::ArchivoEsquema(QStringLiteral(" USR_32_Origen "));
  EXPECT_EQ(archivo, qv::qvCarpetaTemporales() + QStringLiteral("USR_32_Origen.EsquemaVeld"));
  // Twice, a stale file is written first. Each pack must overwrite it with a ZIP (its first two
  // bytes are "PK") and leave no transfer rows.
  for (int vez = 0; vez < 2; ++vez) {
    QFile viejo(archivo);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("archivo viejo");
    viejo.close();
    EXPECT_TRUE(cliente.CompactarEsquema(QStringLiteral(" USR_32_Origen ")));
    QFile nuevo(archivo);
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nuevo.read(2) == "PK") << "a ZIP archive, not the old file";
    EXPECT_EQ(transferenciasDelUsuario(), 0);
  }

  // Unpacking into a new alias has to reproduce the single row inserted into the origin.
  EXPECT_TRUE(cliente.DescompactarEsquema(archivo, QStringLiteral("USR_32_Copia")));
  creados_ << QStringLiteral("USR_32_Copia");
  EXPECT_EQ(transferenciasDelUsuario(), 0);
  const TnxResultado filas = abrir(QStringLiteral("USR_32_Copia"))
                                 ->Ejecutar(QStringLiteral("SELECT UnidadAcademica FROM "
                                                           "UnidadesAcademicas"));
  ASSERT_EQ(filas.Filas.size(), 1);
  EXPECT_EQ(filas.Filas[0][0].toString(), QStringLiteral("Sede"));
}

TEST_F(Esquemas, EmpaquetadoFallidoNoDejaUnArchivoViejoComoResultado) {
  const QString archivo = TdmCliente::ArchivoEsquema(QStringLiteral("USR_32_Inexistente"));
  QFile viejo(archivo);
  ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
  viejo.write("archivo viejo");
  viejo.close();
  // A pack that fails must remove the stale file, so no old file is left looking like a result.
  EXPECT_THROW(cliente.CompactarEsquema(QStringLiteral("USR_32_Inexistente")), EnxDatabaseError);
  EXPECT_FALSE(QFile::exists(archivo));
}

TEST_F(Esquemas, DescomprimirRechazadoNoDejaElArchivoEnElServidor) {
  crear(QStringLiteral("USR_32_Ocupado"));
  const QString archivo = qv::qvCarpetaTemporales() + QStringLiteral("Rechazado.EsquemaVeld");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK archivo");
  f.close();
  struct Caso {
    const char* destino;
    int codigo;
  };
  // A name already taken is refused with NombreExistente, and an unusable name with
  // NombreInvalido.
  const Caso casos[] = {
      {"USR_32_Ocupado", nxCodigo::NombreExistente},
      {"msjDescompactarEsquema", nxCodigo::NombreInvalido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.destino);
    try {
      cliente.DescompactarEsquema(archivo, QString::fromUtf8(c.destino));
      ADD_FAILURE() << "the unpack was not refused";
    } catch (const EnxDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), c.codigo);
    }
    // Whatever the refusal, no transfer row remains, and the session's own TransferenciaPropia
    // copy is cleared as well.
    EXPECT_EQ(transferenciasDelUsuario(), 0);
    EXPECT_FALSE(cliente.nxsSesion.TransferenciaPropia) << "nor its copy in the session";
  }
}

TEST_F(Esquemas, TransaccionesDeGestionSoloCuandoCorresponde) {
  struct Paso {
    void (TdmCliente::*operacion)();
    int nivel;
    const char* registro;
  };
  // Each step gives the operation and the transaction level expected after it. A null registro
  // means the log is not checked for that step.
  const Paso pasos[] = {
      {&TdmCliente::AceptarTransaccion, 0,
       "TdmCliente.AceptarTransaccion: Se ha finalizado una transacción de gestión. Operación: "
       "Commit"},
      {&TdmCliente::IniciarTransaccion, 1,
       "TdmCliente.IniciarTransaccion: Se ha iniciado una transacción de gestión. Operación: "
       "StartTransaction"},
      {&TdmCliente::IniciarTransaccion, 1, nullptr},
      {&TdmCliente::CancelarTransaccion, 0,
       "TdmCliente.CancelarTransaccion: Se ha finalizado una transacción de gestión. Operación: "
       "Rollback"},
      {&TdmCliente::CancelarTransaccion, 0, nullptr},
      {&TdmCliente::IniciarTransaccion, 1, nullptr},
      {&TdmCliente::AceptarTransaccion, 0, nullptr},
  };
  for (const auto& p : pasos) {
    const QString antes = qv::qvUltimaLineaLog();
    (cliente.*p.operacion)();
    EXPECT_EQ(cliente.ndbGestion.TransactionLevel(), p.nivel);
    if (p.registro) {
      EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith(QString::fromUtf8(p.registro)));
    }
  }
}

}  // namespace
