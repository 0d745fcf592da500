/*
 * Tests the user action log. Each case gets its own work folder and a limit of 100 lines. The
 * cases check the line format, trimming to the limit, the separator line, recovery after the file
 * is deleted, and failures to create or write the file. Those failures must be logged each time
 * but shown to the user only once per run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/FFuncionesCliente.h"
#include "core/qvCarpetas.h"
#include "core/qvLog.h"
#include "tests/core/Prueba.h"
#include "tests/support/DiscoLleno.h"

namespace {

class Auditoria : public ::testing::Test {
 protected:
  prueba::CarpetaTrabajo trabajo;
  // The log lives under the work folder. This member is initialised after trabajo because members
  // initialise in declaration order.
  QString archivo = trabajo.ruta() + "Registro/UsuarioLog.txt";

  void SetUp() override {
    qv::qvIniciarRegistroUsuario();
    qv::FijarLineasLogUsuario(100);
  }

  void escribir(int lineas) {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 1; i <= lineas; ++i) f.write(QString("linea %1\r\n").arg(i).toUtf8());
  }

  QStringList lineas(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // The text is split on '\n' with empty parts skipped, so a trailing newline adds no line.
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QStringList lineas() { return lineas(archivo); }

  // Two writes to a file that cannot be saved: the program goes on, each failure is in the checker
  // log with its reason, and the user is told once, with a warning.
  static void revisarFallas(const QString& ruta) {
    qv::qvVaciarLog();
    prueba::Mensajes mensajes;
    EXPECT_NO_THROW(qv::RegistrarLineaLog("uno", "ana", ruta, false));
    EXPECT_NO_THROW(qv::RegistrarLineaLog("dos", "ana", ruta, true));
    const QStringList registradas = qv::qvLineasLog().filter(
        "FFuncionesCliente.RegistrarLineaLog: No se pudo guardar el registro de acciones");
    // Both writes must be recorded, and the whole log is shown on failure.
    ASSERT_EQ(registradas.size(), 2) << qv::qvLineasLog().join('\n').toStdString();
    EXPECT_TRUE(registradas[0].contains(ruta)) << registradas[0].toStdString();
    // There is one message for two failures, because the warning is given only once.
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].titulo, "Advertencia");
    EXPECT_TRUE(mensajes.vistos[0].texto.startsWith(
        "No se pudo guardar el registro de acciones del usuario. Verifique que haya espacio "
        "disponible en el disco."))
        << mensajes.vistos[0].texto.toStdString();
  }
};

TEST_F(Auditoria, LineaConFechaUsuarioYTexto) {
  qv::RegistrarAccionUsuario("ana", "El usuario ha eliminado el esquema \"USR_32_X\"");
  const QStringList l = lineas();
  ASSERT_EQ(l.size(), 1);
  // The pattern is any date text, then a time, then " - Usuario <name> - ", then the text with a
  // final period added.
  EXPECT_TRUE(
      QRegularExpression(
          R"(^.+ \d{1,2}:\d{2}:\d{2} - Usuario ana - El usuario ha eliminado el esquema "USR_32_X"\.$)")
          .match(l[0])
          .hasMatch())
      << l[0].toStdString();
}

TEST_F(Auditoria, CortaAlTopeAntesDeAgregar) {
  struct Caso {
    int previas;
    int tope;
    bool separador;
    int total;
    const char* primera;
  };
  const Caso casos[] = {{150, 100, false, 101, "linea 51"},
                        {150, 100, true, 102, "linea 51"},
                        {3, 100, true, 5, "linea 1"},
                        {10, 4, false, 5, "linea 7"}};
  for (const auto& c : casos) {
    escribir(c.previas);
    qv::FijarLineasLogUsuario(c.tope);
    qv::RegistrarAccionUsuario("ana", "agregó", c.separador);
    const QStringList l = lineas();
    ASSERT_EQ(l.size(), c.total) << c.previas << "/" << c.tope;
    EXPECT_EQ(l.first(), c.primera);
    // The last line is the 73-dash separator only in the cases that asked for one.
    EXPECT_EQ(l.last() == QString(73, '-'), c.separador);
  }
}

TEST_F(Auditoria, TextoVacioConSeparadorEscribeSoloElSeparador) {
  escribir(2);
  qv::RegistrarAccionUsuario("ana", "", true);
  // An empty text with a separator adds no action line, only the dashes.
  EXPECT_EQ(lineas(), QStringList({"linea 1", "linea 2", QString(73, '-')}));
}

TEST_F(Auditoria, ArchivoBorradoRecuperaLasLineasDeLaEscrituraAnterior) {
  qv::RegistrarAccionUsuario("ana", "uno");
  QFile::remove(archivo);
  qv::RegistrarAccionUsuario("ana", "dos");
  const QStringList l = lineas();
  ASSERT_EQ(l.size(), 2);
  // The second write brings back the first line, so the file holds both.
  EXPECT_TRUE(l[0].endsWith(" - uno."));
}

TEST_F(Auditoria, ArchivoIlegibleNoSeToca) {
  QFile::remove(archivo);
  // The path is a folder, and the write must leave it as it is.
  QDir().mkpath(archivo);  // a folder where the file should be
  qv::RegistrarAccionUsuario("ana", "uno");
  EXPECT_TRUE(QFileInfo(archivo).isDir());
}

// A file where its folder should be: the file cannot be made.
TEST_F(Auditoria, UnArchivoQueNoSePuedeCrearSeRegistraYSeAvisaUnaVez) {
  const QString ruta = trabajo.ruta() + "Ocupada/UsuarioLog.txt";
  {
    // A plain file named Ocupada stops the folder of that name from being made.
    QFile ocupada(trabajo.ruta() + "Ocupada");
    ASSERT_TRUE(ocupada.open(QIODevice::WriteOnly));
  }
  revisarFallas(ruta);
  // A new run tells the user again.
  qv::qvIniciarRegistroUsuario();
  prueba::Mensajes mensajes;
  qv::RegistrarLineaLog("tres", "ana", ruta, false);
  EXPECT_EQ(mensajes.vistos.size(), 1);
}

// A folder removed while the program runs is made again.
TEST_F(Auditoria, UnaCarpetaBorradaSeVuelveACrear) {
  const QString ruta = trabajo.ruta() + "Borrada/UsuarioLog.txt";
  prueba::Mensajes mensajes;
  qv::RegistrarLineaLog("uno", "ana", ruta, false);
  EXPECT_EQ(lineas(ruta).size(), 1);
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

// A full disk: the writes fail, and the file keeps what it held before.
TEST_F(Auditoria, UnDiscoLlenoSeRegistraYSeAvisaUnaVezYElArchivoQuedaComoEstaba) {
  prueba::DiscoLleno disco;
  // The test is skipped where a full disk cannot be set up.
  DISCO_LLENO_O_SALTAR(disco);
  const QString ruta = disco.Ruta("UsuarioLog.txt");
  qv::RegistrarLineaLog("previa", "ana", ruta, false);
  const QStringList previas = lineas(ruta);
  ASSERT_EQ(previas.size(), 1);
  {
    QFile relleno(disco.Ruta("relleno"));
    ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
    // Writes 512-byte blocks until a write or a flush fails, which fills the disk.
    while (relleno.write(QByteArray(512, 'x')) == 512 && relleno.flush()) {
    }
  }
  revisarFallas(ruta);
  // The file must hold exactly the lines written before the disk filled.
  EXPECT_EQ(lineas(ruta), previas);
}

}  // namespace
