// An import or a new-unit wizard whose session goes half-way (its link cut, its program killed)
// leaves nothing behind: the same file imports again by the main window's command, the next
// wizard removes what an earlier one left, and no database waiting for an unpack nor temporary
// database stays on the server once veld serve has looked.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include <QFileDialog>

#include "core/qvNexusErrorDescripcion.h"
#include "session/qvMigraciones.h"
#include "shell/FfrmAsistenteNuevaPresentacionUA.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmProgreso.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/fiabilidad/SesionHija.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/ProgresoInmediato.h"
#include "tests/support/ErroresRegistrados.h"
#include "tests/support/VentanaPresentacionPrueba.h"

namespace {

using prueba::q;
using prueba::SesionHija;

constexpr int kFilasExtra = 300000;

class ImportacionInterrumpida : public prueba::Presentacion {
 protected:
  ImportacionInterrumpida() : Presentacion("USR_32_II") {}

  void TearDown() override {
    for (const QString& a : creados) {
      try {
        cliente.nxsSesion.DeleteAlias(a);
      } catch (const EnxDatabaseError&) {
      }
    }
    Presentacion::TearDown();
  }

  std::string servidor(const std::string& sql) {
    const auto filas = prueba::servidorCompartido().consultar(sql);
    return filas.empty() || !filas[0][0] ? std::string() : *filas[0][0];
  }
  std::string deUsuario() const {
    return "FROM pg_stat_activity WHERE usename = lower('" + u->administrador + "')";
  }
  // Waits until the server process (any of the user's, when none is named) loads a table's file
  // of an unpack; false when none did within the time.
  bool esperarCarga(const std::string& pid = {}) {
    const std::string sql = "SELECT count(*) " + deUsuario() +
                            " AND state = 'active' AND query LIKE 'COPY %FROM STDIN%'" +
                            (pid.empty() ? "" : " AND pid = " + pid);
    const QDeadlineTimer limite(120000);
    while (!limite.hasExpired()) {
      if (servidor(sql) != "0") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Waits until no server process of the user (or the one named) is left.
  void esperarFin(const std::string& pid = {}) {
    const std::string sql = "SELECT count(*) " + deUsuario() + (pid.empty() ? "" : " AND pid = " + pid);
    const QDeadlineTimer limite(120000);
    while (servidor(sql) != "0" && !limite.hasExpired()) QTest::qWait(50);
    ASSERT_EQ(servidor(sql), "0");
  }
  // Ends every connection of the program's user, as an administrator would.
  void terminarConexiones() {
    servidor("SELECT pg_terminate_backend(pid) " + deUsuario());
    esperarFin();
  }
  void reconectar() {
    cliente.Desconectar();
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"),
                     prueba::servidorCompartido().puerto(), prueba::destinoServidor());
  }

  // Imports the file as the user does, by the main window's command with its file dialog
  // answered with the file; the messages shown and the errors met.
  QStringList importarPorElComando(const QString& archivo) {
    prueba::usarAjustes(ajustes);
    mensajes.clear();
    prueba::ErroresRegistrados errores;
    const prueba::ProgresoInmediato inmediato;
    const prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* elegir = dynamic_cast<QFileDialog*>(&d)) {
        elegir->selectFile(archivo);
        d.accept();
      } else if (dynamic_cast<TfrmProgreso*>(&d)) {
        d.exec();  // it runs its operation and closes itself
      }
    });
    TfrmPrincipal principal;
    principal.Accion(QStringLiteral("actImportarUA"))->trigger();
    principal.CerrarSinPreguntar();
    qv::qvUsarConfiguracion({});
    return mensajes + errores.textos;
  }

  // The unit exported, as a file of that name, with many systems more, so that its upload and
  // its load take a while.
  QString exportarGrande(const QString& nombre) {
    base().Ejecutar(QStringLiteral(
        "INSERT INTO SistemasInformacionUA (idInformacionInstitucional, DenominacionSistema) "
        "SELECT idInformacionInstitucional, 'Sistema ' || g FROM InformacionInstitucional, "
        "generate_series(1, %1) g")
                        .arg(kFilasExtra));
    const QString archivo = carpeta.filePath(nombre + QStringLiteral(".fgu32"));
    qv::qvExportarUnidadAcademica(alias, archivo);
    return archivo;
  }
  int sistemas(const QString& esquema) {
    return std::stoi(servidor("SELECT count(*) FROM " +
                              cliente.nxsSesion.IdentificadorEsquema(esquema).toStdString() +
                              ".SistemasInformacionUA"));
  }

  // The databases waiting for an unpack or temporary, and the presentation schemas that no alias
  // and no spare stands for.
  QStringList pendientes() {
    QStringList nombres;
    for (const auto& f : prueba::servidorCompartido().consultar(
             "SELECT Esquema FROM sis_mirtel.Esquemas WHERE Ruta = 's' OR idTiposEsquemas = 3 "
             "ORDER BY 1"))
      nombres << q(*f[0]);
    for (const auto& f : prueba::servidorCompartido().consultar(
             "SELECT nspname FROM pg_namespace WHERE nspname LIKE 'esq\\_%' AND nspname NOT IN "
             "(SELECT EsquemaServidor FROM sis_mirtel.Esquemas) AND nspname NOT IN "
             "(SELECT esquema FROM veld.reservas)"))
      nombres << QStringLiteral("esquema suelto ") + q(*f[0]);
    return nombres;
  }

  QTemporaryDir carpeta, ajustes;
  QStringList creados;
};

TEST_F(ImportacionInterrumpida, TrasCortarseElEnlaceElMismoArchivoSeImportaDeNuevo) {
  const QString archivo = exportarGrande(QStringLiteral("IICortada"));
  const QString destino = TfrmProgreso::BaseImportada(archivo);
  creados << destino;
  std::atomic<bool> cortada{false};
  std::thread vigia([&] {
    if (!esperarCarga()) return;
    servidor("SELECT pg_terminate_backend(pid) " + deUsuario());
    cortada = true;
  });
  EXPECT_ANY_THROW(qv::qvImportarUnidadAcademica(destino, archivo));
  vigia.join();
  ASSERT_TRUE(cortada) << "the link was cut while the file loaded";
  esperarFin();
  reconectar();

  EXPECT_EQ(importarPorElComando(archivo), QStringList{});
  EXPECT_EQ(sistemas(destino), kFilasExtra);
  EXPECT_EQ(pendientes(), QStringList{});
}

TEST_F(ImportacionInterrumpida, TrasMatarElProgramaElMismoArchivoSeImportaDeNuevo) {
  const QString archivo = exportarGrande(QStringLiteral("IIMuerta"));
  const QString destino = TfrmProgreso::BaseImportada(archivo);
  creados << destino;
  QTemporaryDir trabajo;
  SesionHija hija({QStringLiteral("importar"), trabajo.path(), destino, q(u->administrador),
                   QStringLiteral("clave"),
                   QString::number(prueba::servidorCompartido().puerto()), archivo});
  ASSERT_TRUE(hija.esperar("SESION")) << hija.salida();
  const std::string pid = hija.ultima().section(' ', 1).toStdString();
  ASSERT_TRUE(esperarCarga(pid)) << hija.salida();
  // While the unpack runs, a look for abandoned databases leaves its own alone.
  servidor("SELECT veld.limpiar_pendientes()");
  EXPECT_EQ(pendientes(), QStringList{destino});
  // and so does the command here, which finds the name taken.
  const QStringList rechazo = importarPorElComando(archivo);
  ASSERT_EQ(rechazo.size(), 1) << rechazo.join('\n').toStdString();
  EXPECT_TRUE(rechazo[0].endsWith(qv::qvNexusErrorDescripcion(10009))) << rechazo[0].toStdString();
  EXPECT_EQ(pendientes(), QStringList{destino});
  hija.matar();
  esperarFin(pid);

  EXPECT_EQ(importarPorElComando(archivo), QStringList{});
  EXPECT_EQ(sistemas(destino), kFilasExtra);
  EXPECT_EQ(pendientes(), QStringList{});
}

// The next wizard removes the temporary databases of a wizard in a program killed and of one in
// this program whose link was cut, with no veld serve running; its own stays while it is open.
TEST_F(ImportacionInterrumpida, ElAsistenteSiguienteQuitaLasBasesTemporalesDeLosCortados) {
  QTemporaryDir trabajo;
  SesionHija hija({QStringLiteral("temporal"), trabajo.path(), q(u->administrador),
                   QStringLiteral("clave"),
                   QString::number(prueba::servidorCompartido().puerto())});
  ASSERT_TRUE(hija.esperar("TEMPORAL")) << hija.salida();
  cliente.CrearEsquemaTemporal();
  ASSERT_EQ(pendientes().size(), 2);
  hija.matar();
  terminarConexiones();
  reconectar();

  QString propia;
  QStringList quedan;
  {
    const prueba::Dialogos dialogos([&](QDialog& d) {
      auto& asistente = dynamic_cast<TfrmAsistenteNuevaPresentacionUA&>(d);
      asistente.next();
      propia = asistente.EsquemaTemporal();
      quedan = pendientes();
    });
    TfrmAsistenteNuevaPresentacionUA::Ejecutar();
  }
  TfrmPrincipal::LiberarListaGlobal();
  EXPECT_FALSE(propia.isEmpty());
  EXPECT_EQ(quedan, QStringList{propia});
  EXPECT_EQ(pendientes(), QStringList{});
}

// Three wizards: one in a program killed, one in this program whose link is cut, and one that
// finished (its database renamed) before the cut; after the reconnection a fourth is under way.
// veld serve removes the first two only.
TEST_F(ImportacionInterrumpida, UnAsistenteCortadoOMuertoNoDejaSuBaseTemporal) {
  QTemporaryDir trabajo;
  SesionHija hija({QStringLiteral("temporal"), trabajo.path(), q(u->administrador),
                   QStringLiteral("clave"),
                   QString::number(prueba::servidorCompartido().puerto())});
  ASSERT_TRUE(hija.esperar("TEMPORAL")) << hija.salida();
  const QString muerta = hija.ultima().section(' ', 1);
  const QString cortada = cliente.CrearEsquemaTemporal();
  TqvListaModulos enCurso;
  enCurso.CrearModulosPresentacion(cortada);
  enCurso.ModuloSolicitudes()->IniciarTransaccion();
  const QString terminada = QStringLiteral("USR_32_IITerminada");
  creados << terminada;
  cliente.nxsSesion.ModifyAlias(cliente.CrearEsquemaTemporal(), terminada, QString());
  ASSERT_EQ(pendientes().size(), 2);

  hija.matar();
  terminarConexiones();
  enCurso.LiberarModulos();
  reconectar();
  const QString viva = cliente.CrearEsquemaTemporal();
  creados << viva;

  const prueba::Difusion veldServe;
  const QDeadlineTimer limite(60000);
  while (pendientes() != QStringList{viva} && !limite.hasExpired()) QTest::qWait(200);
  EXPECT_EQ(pendientes(), QStringList{viva}) << muerta.toStdString() << " " << cortada.toStdString();
  EXPECT_EQ(cliente.nxsSesion.GetAliasPath(terminada), QStringLiteral("a"));
}

}  // namespace
