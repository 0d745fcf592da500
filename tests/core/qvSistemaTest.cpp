/*
 * Exercises the start-up checks: the single-instance lock, the small-screen notice, the
 * system-file and free-space check, and the unpacking of the definitions archive. Each test builds
 * a prueba::Arranque, removes files or sets the free space through it, calls one check, then
 * compares its return value with the messages captured and the log lines written. Expected texts
 * are compared whole and in order, so both wording and sequence are pinned. Two limits appear:
 * qvVerificarArchivosSistema needs 100 MB and qvVerificarEntornoOperativo needs 50 MB.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLockFile>

#include "core/qvLog.h"
#include "core/qvSistema.h"
#include "tests/core/Arranque.h"

namespace {

using prueba::kMB;

// Whole-string expectations: any change of wording in the checks must be mirrored here.
const QString kFaltaDefiniciones =
    "No se pudo encontrar el archivo del sistema 32.plx.base. El programa finalizará su "
    "ejecución. Contáctese con el administrador para solucionar este error.";
const QString kFaltaAyuda =
    "No se pudo encontrar el archivo del sistema 32.html. El programa iniciará de todas formas, "
    "pero es posible que funcione con errores. Contáctese con el administrador para solucionar "
    "este error.";
const QString kPoco100 =
    "El espacio libre en disco es menor al necesario para iniciar el sistema. Se necesitan al "
    "menos 100 MB libres para que el sistema funcione correctamente. El programa finalizará su "
    "ejecución.";
// Unlike the other three, this text carries CR LF pairs between its paragraphs.
const QString kPoco50 =
    "El disco local no tiene suficiente espacio libre. Formalia necesita al menos 50 MB de espacio "
    "libre en el disco para ejecutarse y funcionar correctamente.\r\n\r\nEl programa finalizará "
    "su ejecución. Ante cualquier duda consulte con el administrador.";

// Flattens captured messages to 'title: text', so one EXPECT_EQ checks a whole sequence with its
// order, e.g. 'Advertencia: ' + kFaltaAyuda for a missing help file.
QStringList textos(const prueba::Mensajes& m) {
  QStringList t;
  for (const auto& v : m.vistos) t.append(v.titulo + ": " + v.texto);
  return t;
}

// The lock is refused by a running instance, or cannot be made; each case says which.
TEST(Sistema, CerrojoTomadoOImposibleConSuCausa) {
  prueba::Arranque arranque;
  const QDir dir(arranque.runtime.path());
  prueba::escribir(dir.filePath("archivo"), "x");
  dir.mkpath("carpeta/FmlGradoGal");
  QLockFile otra(dir.filePath("tomado"));
  // A held QLockFile on 'tomado' plays the running instance; tryLock(0) returns at once instead of
  // waiting.
  ASSERT_TRUE(otra.tryLock(0));
  struct Caso {
    const char* archivo;
    bool fallida;
    QString causa;
  };
  // Only 'tomado' is an ordinary refusal; the others fail because a directory sits where the lock
  // file goes, its parent is a file, or its parent is missing.
  const Caso casos[] = {
      {"tomado", false, "ya está ejecutándose"},
      {"carpeta/FmlGradoGal", true,
       "en su lugar hay una carpeta u otro objeto que no es un archivo."},
      {"archivo/FmlGradoGal", true, "la ruta " + dir.filePath("archivo") + " no es una carpeta."},
      {"falta/FmlGradoGal", true, "la carpeta " + dir.filePath("falta") + " no existe."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    prueba::Mensajes mensajes;
    qv::TqvInstanciaUnica instancia(dir.filePath(c.archivo));
    EXPECT_FALSE(instancia.Unica());
    EXPECT_EQ(instancia.Fallida(), c.fallida);
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_TRUE(mensajes.vistos[0].texto.contains(c.causa))
        << mensajes.vistos[0].texto.toStdString();
    // The running-instance wording must appear exactly when the failure flag is false.
    EXPECT_EQ(mensajes.vistos[0].texto.contains("ya está ejecutándose"), !c.fallida);
  }
}

TEST(Sistema, PantallaAngosta) {
  struct Caso {
    QSize pantalla;
    bool aviso;
  };
  // The width boundary is 800: 799x600 warns and 800x600 does not.
  const Caso casos[] = {
      {{799, 600}, true}, {{800, 600}, false}, {{640, 480}, true}, {{1920, 1080}, false}};
  for (const auto& c : casos) {
    prueba::Mensajes mensajes;
    // Emptied first so qvUltimaLineaLog returns this case's line.
    qv::qvVaciarLog();
    EXPECT_EQ(qv::qvAvisarResolucion(c.pantalla), c.aviso);
    EXPECT_EQ(qv::qvRegistrarResolucion(c.pantalla), c.aviso);
    // Between them the two calls raise one dialog for a small screen and none otherwise.
    ASSERT_EQ(mensajes.vistos.size(), c.aviso ? 1 : 0);
    if (!c.aviso) continue;
    const QString medida = QString("%1x%2").arg(c.pantalla.width()).arg(c.pantalla.height());
    EXPECT_EQ(mensajes.vistos[0].titulo, "Información");
    EXPECT_EQ(mensajes.vistos[0].texto,
              "Para que esta aplicación se ejecute correctamente se recomienda una resolución de "
              "pantalla mínima de 800x600 píxeles.La resolución de pantalla actual es de " +
                  medida +
                  " píxeles.\r\nEl programa se iniciará de todas formas, pero es posible que no "
                  "funcione correctamente. Ante cualquier duda, consulte con el administrador para "
                  "evitar este mensaje.");
    // Log lines carry a bracketed prefix, so only the text after '] ' is matched; it is worded
    // differently from the dialog.
    EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith(
        "] Para utilizar esta aplicación es recomendada una resolución mínima de 800x600 píxeles. "
        "La resolución actual es de " +
        medida + " píxeles. Ante cualquier duda consulte con el administrador."));
  }
}

TEST(Sistema, ArchivosDelSistemaYPrimerLimiteDeEspacio) {
  struct Caso {
    const char* nombre;
    bool definiciones;
    bool ayuda;
    qint64 libres;
    bool seguir;
    QStringList mensajes;
  };
  // Exactly 100 MB passes and one byte less fails. Missing definitions is an error that stops
  // start-up, missing help only a warning; checks go on after a failure, so 'nada' collects three
  // messages in the order definitions, help, space.
  const Caso casos[] = {
      {"todo en orden", true, true, 500 * kMB, true, {}},
      {"exactamente 100 MB", true, true, 100 * kMB, true, {}},
      {"un byte menos de 100 MB", true, true, 100 * kMB - 1, false, {"Error: " + kPoco100}},
      {"sin ayuda", true, false, 500 * kMB, true, {"Advertencia: " + kFaltaAyuda}},
      {"sin definiciones", false, true, 500 * kMB, false, {"Error: " + kFaltaDefiniciones}},
      {"sin definiciones ni espacio",
       false,
       true,
       20 * kMB,
       false,
       {"Error: " + kFaltaDefiniciones, "Error: " + kPoco100}},
      {"nada",
       false,
       false,
       0,
       false,
       {"Error: " + kFaltaDefiniciones, "Advertencia: " + kFaltaAyuda, "Error: " + kPoco100}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A fresh environment per case, so files removed by one case do not affect the next.
    prueba::Arranque arranque;
    if (!c.definiciones) QFile::remove(arranque.definiciones());
    if (!c.ayuda) QFile::remove(arranque.ayuda());
    arranque.libres(c.libres);
    EXPECT_EQ(qv::qvVerificarArchivosSistema(), c.seguir);
    EXPECT_EQ(textos(arranque.mensajes), c.mensajes);
  }
}

TEST(Sistema, ArchivosDelSistemaTambienEnLaCarpetaInstalada) {
  prueba::Arranque arranque;
  const QString instalada = arranque.sistema.filePath("share/formalia/");
  QDir().mkpath(instalada);
  QDir().mkpath(arranque.sistema.filePath("bin"));
  QFile::rename(arranque.definiciones(), instalada + "32.plx.base");
  QFile::rename(arranque.ayuda(), instalada + "32.html");
  // With the system folder set to bin, both files must be found under share beside it, by the file
  // check and by the unpacking.
  qv::qvFijarCarpetaSistema(arranque.sistema.filePath("bin"));
  EXPECT_TRUE(qv::qvVerificarArchivosSistema());
  EXPECT_TRUE(arranque.mensajes.vistos.isEmpty());
  EXPECT_TRUE(qv::qvVerificarEntornoOperativo(true));
  EXPECT_TRUE(QFileInfo::exists(qv::qvCarpetaPLX() + "Punto1.plx"));
}

TEST(Sistema, EntornoConCincuentaMBDescomprimeLasDefiniciones) {
  prueba::Arranque arranque;
  arranque.libres(50 * kMB);
  qv::qvVaciarLog();
  // Exactly 50 MB is enough: the definitions are unpacked into qvCarpetaPLX with private
  // permissions and no dialog is shown.
  EXPECT_TRUE(qv::qvVerificarEntornoOperativo(true));
  EXPECT_TRUE(arranque.mensajes.vistos.isEmpty());
  EXPECT_EQ(prueba::leer(qv::qvCarpetaPLX() + "Punto1.plx"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
  EXPECT_EQ(prueba::permisos(qv::qvCarpetaPLX()), prueba::kCarpetaPrivada);
  const QStringList log = qv::qvLineasLog();
  // The first two lines are the space check and the last is the success; the lines between them
  // are not fixed.
  ASSERT_GE(log.size(), 4);
  EXPECT_TRUE(log[0].endsWith(
      "] qvVerificarEntornoOperativo: Verificando el espacio libre en el disco local"));
  EXPECT_TRUE(log[1].endsWith("] qvVerificarEntornoOperativo: Espacio libre correcto: " +
                              qv::qvEspacioTexto(50 * kMB)));
  EXPECT_TRUE(log.last().endsWith("] qvVerificarEntornoOperativo: Creación de archivos exitosa"));
}

TEST(Sistema, EntornoSinEspacioNoDescomprime) {
  prueba::Arranque arranque;
  arranque.libres(50 * kMB - 1);
  // One byte under 50 MB fails before unpacking, so no PLX folder is made, and the 50 MB text is
  // shown rather than the 100 MB one.
  EXPECT_FALSE(qv::qvVerificarEntornoOperativo(true));
  EXPECT_EQ(textos(arranque.mensajes), QStringList({"Error: " + kPoco50}));
  EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaPLX()));
  EXPECT_TRUE(qv::qvLineasLog().join('\n').contains("Espacio libre incorrecto: "));
}

TEST(Sistema, DefinicionesDaniadasTerminanElInicioConSuMensaje) {
  prueba::Arranque arranque;
  // Content that is not a zip archive makes the unpack fail with one Error dialog and a fatal log
  // line.
  prueba::escribir(arranque.definiciones(), "no es un zip");
  EXPECT_FALSE(qv::qvVerificarEntornoOperativo(true));
  ASSERT_EQ(arranque.mensajes.vistos.size(), 1);
  EXPECT_EQ(arranque.mensajes.vistos[0].titulo, "Error");
  EXPECT_TRUE(arranque.mensajes.vistos[0].texto.startsWith(
      "La operación de descompresión no pudo ser completada. Por favor vuelva a intentarla."));
  EXPECT_TRUE(qv::qvLineasLog().join('\n').contains(
      "qvVerificarEntornoOperativo: Error fatal en la creación de archivos"));
}

}  // namespace
