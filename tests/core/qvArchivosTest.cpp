/*
 * Tests the core's file functions against real folders, each fixture test getting a private work
 * folder and a separate scratch directory. It covers where the work, temporary and log folders
 * live and their owner-only permissions, the lookup of system files, the free-space query and its
 * injectable replacement, and recursive deletion that never follows links. It also covers copying
 * with progress and its failures, writing onto a full disk, and packing and unpacking through the
 * temporary folder with rollback on failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/FFuncionesCliente.h"
#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvLog.h"
#include "tests/core/Prueba.h"
#include "tests/platform/zip/ArchivosPrueba.h"
#include "tests/support/DiscoLleno.h"

namespace {

using prueba::escribir;
using prueba::leer;

// trabajo redirects the program's work folder to a temporary one for each test; dir is a second,
// unrelated scratch folder, so the test's own files never mix with the program's folders.
class Archivos : public ::testing::Test {
 protected:
  prueba::CarpetaTrabajo trabajo;
  QTemporaryDir dir;
  QString ruta(const QString& nombre) const { return dir.filePath(nombre); }
};

// ---- work folders

TEST_F(Archivos, CarpetasDeTrabajoCuelganDeLaCarpetaDelUsuario) {
  // Each work subfolder is the work folder plus a fixed name ending in a slash, so callers can
  // append file names directly.
  EXPECT_EQ(qv::qvCarpetaTemporales(), trabajo.ruta() + "Temporales/");
  EXPECT_EQ(qv::qvCarpetaRegistro(), trabajo.ruta() + "Registro/");
  EXPECT_EQ(qv::qvCarpetaPLX(), trabajo.ruta() + "PLX/");
  EXPECT_EQ(qv::qvArchivoErroresBD(), trabajo.ruta() + "ErroresBD.txt");
  qv::qvCrearTemporal();
  EXPECT_TRUE(QFileInfo(qv::qvCarpetaTemporales()).isDir());
  qv::qvEliminarTemporales();
  EXPECT_FALSE(QFileInfo::exists(qv::qvCarpetaTemporales()));
}

// Every work folder the program makes, and the folders above it that it makes, is the user's own.
TEST_F(Archivos, CarpetasDeTrabajoSoloParaSuDuenio) {
  // The new work folder sits below a folder that does not exist yet, so the program must create
  // "usuario" too, which the loop below also checks.
  qv::qvFijarCarpetaTrabajo(ruta("usuario/Formalia"));
  qv::qvCrearTemporal();
  qv::qvIniciarRegistroUsuario();
  for (const QString& carpeta : {ruta("usuario"), qv::qvCarpetaTrabajo(),
                                 qv::qvCarpetaTemporales(), qv::qvCarpetaRegistro()})
    EXPECT_EQ(prueba::permisos(carpeta), prueba::kCarpetaPrivada) << carpeta.toStdString();
  // Creating a private folder that already exists still reports success.
  EXPECT_TRUE(qv::qvCrearCarpetaPrivada(qv::qvCarpetaTemporales())) << "an existing folder";
}

TEST_F(Archivos, CarpetaDelUsuarioPorDefecto) {
  qv::qvFijarCarpetaTrabajo({});
  EXPECT_TRUE(qv::qvCarpetaTrabajo().endsWith("/Brantek/Formalia/"));
  // Without an override the work folder lies in the user's area, not beside the program.
  EXPECT_FALSE(qv::qvCarpetaTrabajo().startsWith(qv::qvCarpetaSistema()));
}

TEST_F(Archivos, ArchivoDeSistemaJuntoAlProgramaOEnLaCarpetaInstalada) {
  // The process id in the name keeps parallel runs from seeing each other's file.
  const QString nombre = QString("prueba-%1.base").arg(QCoreApplication::applicationPid());
  const QString junto = qv::qvCarpetaSistema() + nombre;
  const QString instalada = QDir::cleanPath(qv::qvCarpetaSistema() + "../share/formalia");
  // Lookup order: beside the program first, then ../share/formalia; when neither holds the file,
  // the path beside the program is returned anyway.
  EXPECT_EQ(qv::qvArchivoSistema(nombre), junto)
      << "missing everywhere: the path beside the program";
  escribir(instalada + "/" + nombre, "i");
  EXPECT_EQ(qv::qvArchivoSistema(nombre), instalada + "/" + nombre);
  escribir(junto, "j");
  EXPECT_EQ(qv::qvArchivoSistema(nombre), junto);
  QFile::remove(junto);
  QDir(QDir::cleanPath(instalada + "/..")).removeRecursively();
}

TEST_F(Archivos, EspacioLibreMideLaCarpetaDeTrabajoOLaConsultaInyectada) {
  EXPECT_GT(qv::qvEspacioLibre(), 0);
  // An injected query replaces the disk measure; the empty function passed at the end restores the
  // real one.
  qv::qvFijarConsultaEspacioLibre([] { return qint64(100) * 1024 * 1024; });
  EXPECT_EQ(qv::qvEspacioLibre(), qint64(100) * 1024 * 1024);
  // The text is in megabytes with two decimals in the current locale: 104857600 bytes give 100.00
  // MB.
  EXPECT_EQ(qv::qvEspacioLibreTexto(), QLocale().toString(100.0, 'f', 2) + " MB");
  qv::qvFijarConsultaEspacioLibre({});
}

// ---- deletion

TEST_F(Archivos, EliminarBorraTodoYNuncaSigueEnlaces) {
  const QString carpeta = ruta("borrar");
  const QString ajena = ruta("ajena");
  escribir(carpeta + "/a.txt", "a");
  escribir(carpeta + "/.oculto", "o");
  escribir(carpeta + "/sub/b.txt", "b");
  escribir(carpeta + "/sub/sub2/c.txt", "c");
  escribir(ajena + "/conservar.txt", "no tocar");
  // Three kinds of link inside the folder: to an outside folder, to an outside file, and a
  // dangling one. Deletion must remove the links without entering or touching their targets.
  ASSERT_TRUE(QFile::link(ajena, carpeta + "/enlace-carpeta"));
  ASSERT_TRUE(QFile::link(ajena + "/conservar.txt", carpeta + "/sub/enlace-archivo"));
  ASSERT_TRUE(QFile::link(ruta("no-existe"), carpeta + "/enlace-roto"));

  // The second argument says whether the folder itself goes too; false only empties it, hidden
  // entries included.
  qv::qvEliminar(carpeta, false);
  EXPECT_TRUE(QFileInfo(carpeta).isDir()) << "the folder itself stays unless asked";
  EXPECT_TRUE(
      QDir(carpeta).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  EXPECT_EQ(leer(ajena + "/conservar.txt"), "no tocar");

  qv::qvEliminar(carpeta, true);
  EXPECT_FALSE(QFileInfo::exists(carpeta));
}

TEST_F(Archivos, EliminarUnEnlaceACarpetaNoBorraSuDestino) {
  escribir(ruta("ajena/x.txt"), "x");
  ASSERT_TRUE(QFile::link(ruta("ajena"), ruta("enlace")));
  // With a trailing slash the path resolves through the link; even so the target's content
  // survives, and with true only the link is removed.
  qv::qvEliminar(ruta("enlace") + "/", false);
  EXPECT_EQ(leer(ruta("ajena/x.txt")), "x");
  qv::qvEliminar(ruta("enlace") + "/", true);
  EXPECT_EQ(leer(ruta("ajena/x.txt")), "x");
  EXPECT_FALSE(QFileInfo(ruta("enlace")).isSymLink()) << "the link itself goes";
}

// ---- copy

TEST_F(Archivos, CopiarInformaElAvanceHastaCien) {
  const QByteArray datos(1234, 'z');
  escribir(ruta("origen.bin"), datos);
  QList<int> avance;
  qv::qvCopiar(ruta("origen.bin"), ruta("destino.bin"), [&](const QString& texto, int pct) {
    EXPECT_EQ(texto, "Copiando...");
    avance.append(pct);
  });
  EXPECT_EQ(leer(ruta("destino.bin")), datos);
  // The values match steps of 500 bytes with truncation: 500 of 1234 bytes is 40.5%, giving 40;
  // 1000 is 81.0%, giving 81; the last step gives 100.
  EXPECT_EQ(avance, QList<int>({40, 81, 100}));
}

TEST_F(Archivos, CopiarUnArchivoVacioNoInformaAvance) {
  escribir(ruta("vacio"), "");
  bool llamado = false;
  qv::qvCopiar(ruta("vacio"), ruta("copia"), [&](const QString&, int) { llamado = true; });
  EXPECT_TRUE(QFileInfo(ruta("copia")).isFile());
  EXPECT_EQ(QFileInfo(ruta("copia")).size(), 0);
  // A zero-byte source still produces an empty destination, and the progress callback is never
  // called.
  EXPECT_FALSE(llamado);
}

TEST_F(Archivos, CopiarReemplazaElDestino) {
  escribir(ruta("origen"), "nuevo");
  escribir(ruta("destino"), "viejo contenido");
  qv::qvCopiar(ruta("origen"), ruta("destino"));
  EXPECT_EQ(leer(ruta("destino")), "nuevo");
}

TEST_F(Archivos, CopiarSobreSiMismoSeRechazaSinTocarElArchivo) {
  escribir(ruta("datos/original"), "valioso");
  ASSERT_TRUE(QFile::link(ruta("datos/original"), ruta("enlace")));
  // ::link makes a hard link, a second name for the same file whose path differs from the
  // original's.
  ASSERT_EQ(::link(QFile::encodeName(ruta("datos/original")).constData(),
                   QFile::encodeName(ruta("duro")).constData()),
            0);
  // Four spellings of one file: the identical path, a path through "..", a symbolic link and a
  // hard link. Each must be refused with the content left intact.
  const QString destinos[] = {ruta("datos/original"), ruta("datos/../datos/original"),
                              ruta("enlace"), ruta("duro")};
  for (const auto& destino : destinos) {
    EXPECT_THROW(qv::qvCopiar(ruta("datos/original"), destino), qv::EInOutError)
        << destino.toStdString();
    EXPECT_EQ(leer(ruta("datos/original")), "valioso");
  }
}

TEST_F(Archivos, CopiaFallidaLevantaErrorYNoDejaArchivoParcial) {
  escribir(ruta("origen"), "datos");
  escribir(ruta("destino-previo"), "previo");
  QDir().mkpath(ruta("una-carpeta"));
  struct Caso {
    QString origen;
    QString destino;
  };
  // Failures from both ends: a missing or folder source, a missing parent folder, a folder as
  // destination, and a destination that cannot be written.
  const Caso casos[] = {
      {ruta("no-existe"), ruta("destino-nuevo")},
      {ruta("no-existe"), ruta("destino-previo")},
      {ruta("una-carpeta"), ruta("destino-nuevo")},
      {ruta("origen"), ruta("carpeta-inexistente/destino")},
      {ruta("origen"), ruta("una-carpeta")},
      {ruta("origen"), "/proc/version"},
  };
  for (const auto& c : casos) {
    try {
      qv::qvCopiar(c.origen, c.destino);
      ADD_FAILURE() << "copied " << c.origen.toStdString() << " to " << c.destino.toStdString();
    } catch (const qv::EInOutError& e) {
      EXPECT_TRUE(e.Message().startsWith("No se pudo copiar el archivo " + c.origen));
    }
    // Every failure also writes the same log line, whichever case it was.
    EXPECT_TRUE(qv::qvUltimaLineaLog().contains(
        "qvFunciones.qvCopiar: Error general al copiar el archivo"));
  }
  EXPECT_FALSE(QFileInfo::exists(ruta("destino-nuevo")));
  EXPECT_EQ(leer(ruta("destino-previo")), "previo");
  EXPECT_TRUE(QDir(ruta("una-carpeta")).isEmpty());
  // Only "origen" and "destino-previo" may remain: a failed copy leaves no partial or temporary
  // file, hidden ones included.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
      << "no temporary left";
}

// A file written where the user chose it, onto a full disk, whether the writer looks at what each
// write returns or not: the file error, and nothing left there, whole or in part; a file that was
// there keeps its content.
TEST(GuardarArchivo, UnDiscoLlenoDaElErrorDeArchivoYNoDejaNada) {
  prueba::DiscoLleno disco;
  DISCO_LLENO_O_SALTAR(disco);
  const QByteArray previo("previo");
  {
    QFile f(disco.Ruta("previo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(previo);
  }
  // Less than a write buffer and more than the disk holds; and more than a buffer.
  for (const qsizetype tamanio : {12 * 1024, 64 * 1024}) {
  const QByteArray datos(tamanio, 'x');
  const std::pair<const char*, std::function<void(QIODevice&)>> escritores[] = {
      {"de una vez", [&](QIODevice& d) { d.write(datos); }},
      {"en bloques", [&](QIODevice& d) {
         for (qsizetype i = 0; i < datos.size(); i += 500) d.write(datos.mid(i, 500));
       }}};
  // Each writer is tried on a new name and on the existing file. After each failure the disk must
  // hold only "previo", so nothing partial or temporary is left and the existing file is not
  // replaced.
  for (const auto& [como, escribir] : escritores)
    for (const QString& nombre : {QStringLiteral("nuevo"), QStringLiteral("previo")}) {
      EXPECT_THROW(qv::qvGuardarArchivo(disco.Ruta(nombre), escribir), qv::EInOutError)
          << como << " " << nombre.toStdString();
      EXPECT_EQ(disco.Contenido(), QStringList{"previo"}) << como << " " << nombre.toStdString();
    }
  }
  EXPECT_EQ(leer(disco.Ruta("previo")), previo);
  qv::qvCopiar(disco.Ruta("previo"), disco.Ruta("copia"));
  EXPECT_EQ(leer(disco.Ruta("copia")), previo) << "what fits is written";
}

// ---- packing through the core

TEST_F(Archivos, ComprimirYDescomprimirUnaCarpetaConMascara) {
  escribir(ruta("plx/Punto1.plx"), "uno\r\n");
  escribir(ruta("plx/sub/Punto2.plx"), "dos\r\n");
  // The source is given as folder\*.*; the mask takes every file, subfolders included, as the two
  // unpacked entries show.
  qv::qvComprimir(ruta("plx") + "\\*.*", ruta("definiciones.base"));
  // qvDescomprimir returns the number of files unpacked.
  EXPECT_EQ(qv::qvDescomprimir(ruta("definiciones.base"), ruta("salida")), 2);
  EXPECT_EQ(leer(ruta("salida/Punto1.plx")), "uno\r\n");
  EXPECT_EQ(leer(ruta("salida/sub/Punto2.plx")), "dos\r\n");
  EXPECT_TRUE(QFileInfo(qv::qvCarpetaTemporales()).isDir());
}

// Unpacking works inside "Temporales", which every start empties: nothing of it lands beside the
// destination, and nothing stays behind.
TEST_F(Archivos, DescomprimirPreparaDentroDeTemporales) {
  escribir(ruta("plx/Punto1.plx"), "uno\r\n");
  escribir(ruta("plx/Punto2.plx"), "dos\r\n");
  qv::qvComprimir(ruta("plx"), ruta("definiciones.base"));
  QDir(ruta("destino")).mkpath(".");
  const auto contenido = [](const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  QStringList juntoAlDestino, enTemporales;
  // The progress callback runs while unpacking is under way, so the snapshots taken inside it show
  // the intermediate state.
  qv::qvDescomprimir(ruta("definiciones.base"), ruta("destino/salida"), [&](int) {
    juntoAlDestino = contenido(ruta("destino"));
    enTemporales = contenido(qv::qvCarpetaTemporales());
  });
  EXPECT_EQ(juntoAlDestino, QStringList()) << "the destination's folder holds nothing meanwhile";
  ASSERT_EQ(enTemporales.size(), 1);
  // The staging folder inside Temporales starts with "Descompresion-" and is gone once unpacking
  // ends.
  EXPECT_TRUE(enTemporales[0].startsWith("Descompresion-"));
  EXPECT_EQ(contenido(qv::qvCarpetaTemporales()), QStringList());
  EXPECT_EQ(contenido(ruta("destino/salida")), (QStringList{"Punto1.plx", "Punto2.plx"}));
}

// A file that cannot take its place leaves the destination as it was: files replaced before it
// come back, new files and folders go.
TEST_F(Archivos, DescompresionFallidaDejaElDestinoComoEstaba) {
  escribir(ruta("zip/a.txt"), "nuevo");
  escribir(ruta("zip/b/nuevo.txt"), "nuevo");
  // "c" is a file in the archive but a folder in the destination, which makes the unpack fail. The
  // checks below show a.txt restored, the new folder b removed, and c's content and d.txt
  // untouched.
  escribir(ruta("zip/c"), "un archivo donde el destino tiene una carpeta");
  escribir(ruta("zip/d.txt"), "nuevo");
  qv::qvComprimir(ruta("zip"), ruta("a.zip"));
  escribir(ruta("destino/a.txt"), "anterior");
  escribir(ruta("destino/c/queda.txt"), "anterior");
  escribir(ruta("destino/d.txt"), "anterior");
  try {
    qv::qvDescomprimir(ruta("a.zip"), ruta("destino"));
    ADD_FAILURE();
  } catch (const qv::Exception& e) {
    // The error names the path that could not be replaced.
    EXPECT_TRUE(e.Message().contains(ruta("destino/c"))) << e.Message().toStdString();
  }
  EXPECT_EQ(leer(ruta("destino/a.txt")), "anterior");
  EXPECT_FALSE(QFileInfo::exists(ruta("destino/b")));
  EXPECT_EQ(leer(ruta("destino/c/queda.txt")), "anterior");
  EXPECT_EQ(leer(ruta("destino/d.txt")), "anterior");
  EXPECT_EQ(QDir(qv::qvCarpetaTemporales()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
}

TEST_F(Archivos, FallasDeEmpaqueLlevanElTextoDelSistemaYElMotivo) {
  escribir(ruta("roto.base"), "esto no es un zip");
  try {
    qv::qvDescomprimir(ruta("roto.base"), ruta("salida"));
    ADD_FAILURE();
  } catch (const qv::Exception& e) {
    // The message opens with a fixed sentence and a blank line, followed by the details.
    EXPECT_TRUE(
        e.Message().startsWith("La operación de descompresión no pudo ser completada. Por "
                               "favor vuelva a intentarla.\r\n\r\n"));
  }
  // A failed unpack does not create the destination, and a failed pack leaves no archive behind.
  EXPECT_FALSE(QFileInfo::exists(ruta("salida")));
  try {
    qv::qvComprimir(ruta("no-existe"), ruta("x.zip"));
    ADD_FAILURE();
  } catch (const qv::Exception& e) {
    EXPECT_TRUE(e.Message().startsWith("La operación de compresión no pudo ser completada."));
  }
  EXPECT_FALSE(QFileInfo::exists(ruta("x.zip")));
}

}  // namespace
