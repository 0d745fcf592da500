// The program's start-up with its real windows in child processes against the real server: the
// first-use and release-notes marks, and the ends requested by "&Finalizar" and by the
// reconnection's Cancel, before the message loop and inside it.
#include <gtest/gtest.h>

#include <QProcess>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "tests/core/Arranque.h"
#include "tests/support/ServidorPrueba.h"

namespace {

namespace aj = qv::ajustes;

// The static lambda creates the group and the user on the shared server once per process; later
// calls return the same name.
const std::string& usuario() {
  static const std::string u = [] {
    auto& s = prueba::servidorCompartido();
    s.grupo("ArClientes", "IniciarClientes");
    return s.usuario("arranque", "clave", "ArClientes");
  }();
  return u;
}

// codigo stays -1 and termino false until the child has been waited for.
struct Resultado {
  QStringList lineas;
  int codigo = -1;
  bool termino = false;
};

// The child runs with the offscreen platform, so its real windows need no display; it receives the
// work folder, system path, scenario, user and server port.
Resultado correr(const prueba::Arranque& arranque, const char* escenario) {
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(entorno);
  p.start(ARRANQUE_PRUEBA, {arranque.trabajo.ruta(), arranque.sistema.path(),
                            QString::fromLatin1(escenario), QString::fromStdString(usuario()),
                            QString::number(prueba::servidorCompartido().puerto())});
  Resultado r;
  // After 60 s the child is killed and waited for again, so the exit code and output below are
  // read from a finished process.
  r.termino = p.waitForFinished(60000);
  if (!r.termino) {
    p.kill();
    p.waitForFinished();
  }
  r.codigo = p.exitCode();
  // Empty lines are dropped, so last() is the final line printed.
  r.lineas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // The child wrote the store: read it afresh.
  qv::qvUsarConfiguracion(arranque.trabajo.ruta() + "config.ini");
  return r;
}

bool contiene(const Resultado& r, const QString& inicio) {
  return std::any_of(r.lineas.begin(), r.lineas.end(),
                     [&](const QString& l) { return l.startsWith(inicio); });
}

// A run cancelled at login leaves both first-use marks set; a run reaching the main window clears
// them, stores Novedades1 as "0" and asks no exit confirmation.
TEST(Arranque, PrimerUsoYNovedadesHastaLlegarALaVentanaPrincipal) {
  usuario();
  prueba::Arranque arranque;
  const Resultado cancelado = correr(arranque, "cancelar-login");
  ASSERT_TRUE(cancelado.termino) << cancelado.lineas.join('\n').toStdString();
  EXPECT_EQ(cancelado.lineas.last(), "FIN 0");
  EXPECT_FALSE(contiene(cancelado, "PRINCIPAL"));
  EXPECT_TRUE(qv::qvConfiguracion().Leer(aj::PrimerUso));
  EXPECT_TRUE(qv::qvConfiguracion().Leer(aj::PrimerUsoRevision()));

  const Resultado completo = correr(arranque, "principal");
  ASSERT_TRUE(completo.termino) << completo.lineas.join('\n').toStdString();
  EXPECT_TRUE(contiene(completo, "PRINCIPAL")) << completo.lineas.join('\n').toStdString();
  EXPECT_EQ(completo.lineas.last(), "FIN 0");
  EXPECT_FALSE(qv::qvConfiguracion().Leer(aj::PrimerUso));
  EXPECT_FALSE(qv::qvConfiguracion().Leer(aj::PrimerUsoRevision()));
  EXPECT_EQ(qv::qvConfiguracion().LeerTexto("General", "Novedades1", ""), "0");
  EXPECT_FALSE(contiene(completo, "MENSAJE: ¿Está seguro que desea salir"));
}

// Each scenario must end with "FIN 0" after its message. principal says whether the main window
// was reached first, and the temporaries folder must be gone afterwards.
TEST(Arranque, FinalizarYCancelarLaReconexionTerminanAntesYDentroDelBucle) {
  usuario();
  struct Caso {
    const char* escenario;
    const char* mensaje;
    bool principal;
  };
  const char* finalizar = "MENSAJE: Esta acción puede causar la pérdida de información";
  const char* reconexion = "MENSAJE: Se ha finalizado inesperadamente la conexión al servidor";
  const Caso casos[] = {
      {"finalizar-login", finalizar, false},
      {"reconexion-login", reconexion, false},
      {"finalizar-principal", finalizar, true},
      {"reconexion-principal", reconexion, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escenario);
    // A new Arranque per case gives each child its own folders.
    prueba::Arranque arranque;
    const Resultado r = correr(arranque, c.escenario);
    const std::string salida = r.lineas.join('\n').toStdString();
    ASSERT_TRUE(r.termino) << salida;
    EXPECT_EQ(r.lineas.last(), "FIN 0") << salida;
    EXPECT_TRUE(contiene(r, QString::fromUtf8(c.mensaje))) << salida;
    EXPECT_EQ(contiene(r, "PRINCIPAL"), c.principal) << salida;
    EXPECT_FALSE(contiene(r, "MENSAJE: ¿Está seguro que desea salir")) << salida;
    EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaTemporales())) << "the ordinary way out";
  }
}

}  // namespace
