/*
 * Tests the empaque packer and unpacker, and its streaming writer and reader. Folders and single
 * files go through Comprimir and come back through Descomprimir. Archives are refused when entries
 * leave the destination, are links or special files, clash as folder and file, exceed Limites or
 * are damaged, and the messages must be Spanish. Archives with names and modes the packer would
 * never write are built by crearZip straight through libzip. Each test works inside the fixture's
 * own QTemporaryDir, and esperarRechazo compares that whole tree before and after, so a refusal
 * must leave nothing behind anywhere in it.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>
#include <sys/stat.h>

#include "platform/zip/Empaque.h"
#include "tests/platform/zip/ArchivosPrueba.h"

namespace {

using empaque::EZipError;
using prueba::arbol;
using prueba::escribir;
using prueba::leer;

// One entry of a hand-made archive.
struct Entrada {
  // Bytes kept exactly as given, so names can carry backslashes, "..", drive letters or bytes of
  // any encoding.
  QByteArray nombre;
  QByteArray datos;
  // Shifted into the high 16 bits of the external attributes with UNIX as host, where zip keeps
  // Unix mode bits; e.g. S_IFLNK | 0777 marks the entry as a symbolic link.
  quint32 modoUnix = 0;  // 0: libzip's default attributes
};

// Writes an archive with exactly these entries, stored without compression.
void crearZip(const QString& archivo, const QList<Entrada>& entradas) {
  int error = 0;
  // ZIP_TRUNCATE lets a loop reuse one path such as "malo.zip", each case replacing the previous
  // archive instead of adding to it.
  zip_t* z = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const auto& e : entradas) {
    // The last argument 0 means libzip does not take ownership, and it reads the buffer only at
    // zip_close, so each datos must outlive that call; the caller's list does.
    zip_source_t* s = zip_source_buffer(z, e.datos.constData(), zip_uint64_t(e.datos.size()), 0);
    // ZIP_FL_ENC_RAW stores the name bytes untouched, with no encoding guess or conversion.
    const zip_int64_t i = zip_file_add(z, e.nombre.constData(), s, ZIP_FL_ENC_RAW);
    ASSERT_GE(i, 0) << e.nombre.constData();
    // Stored so the payload appears verbatim in the file; the damaged-data tests find the text
    // with indexOf and change one byte of it.
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    if (e.modoUnix)
      zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.modoUnix << 16);
  }
  // zip_close is where libzip actually writes the archive, so a nonzero result means no usable
  // file.
  ASSERT_EQ(zip_close(z), 0);
}

class Empaque : public ::testing::Test {
 protected:
  // A fresh folder per test, removed with the fixture, so paths from ruta never collide between
  // tests.
  QTemporaryDir dir;
  QString ruta(const QString& nombre) const { return dir.filePath(nombre); }

  // Unpacking must fail with a message containing `motivo` and leave nothing behind.
  void esperarRechazo(const QString& archivo, const char* motivo,
                      const empaque::Limites& limites = {}) {
    // The whole temporary folder, not only destino, is listed, so a file escaping beside it (e.g.
    // via "../") would also differ.
    const QStringList antes = arbol(dir.path());
    try {
      // {} is the default progress callback; limites defaults to an empty Limites unless a test
      // passes its own.
      empaque::Descomprimir(archivo, ruta("destino"), {}, limites);
      ADD_FAILURE() << "unpacked " << archivo.toStdString();
    } catch (const EZipError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(motivo))) << e.what();
    }
    // Checked whether or not it threw, so a partial unpack also fails the test.
    EXPECT_EQ(arbol(dir.path()), antes);
  }
};

// Binary bytes with "\r\n" catch any newline translation; the hidden file and the empty folder
// must survive the round trip too.
TEST_F(Empaque, CarpetaIdaYVuelta) {
  const QByteArray binario("\x00\x01\xff\r\n", 5);
  escribir(ruta("origen/Punto1.plx"), "<?xml?>\r\n");
  escribir(ruta("origen/sub/datos.bin"), binario);
  escribir(ruta("origen/sub/.oculto"), "o");
  QDir().mkpath(ruta("origen/vacia"));
  QList<int> avance;
  empaque::Comprimir(ruta("origen"), ruta("a.zip"), [&](int p) { avance.append(p); });
  EXPECT_FALSE(avance.isEmpty());
  // Three, the files only: the empty folder "vacia" comes back in the tree but is not counted.
  EXPECT_EQ(empaque::Descomprimir(ruta("a.zip"), ruta("destino")), 3);
  EXPECT_EQ(arbol(ruta("destino")), arbol(ruta("origen")));
  EXPECT_EQ(leer(ruta("destino/sub/datos.bin")), binario);
}

// A single file is stored under its own name, without the "carpeta/" it came from.
TEST_F(Empaque, ArchivoSueltoConservaSoloSuNombre) {
  escribir(ruta("carpeta/solo.txt"), "uno");
  empaque::Comprimir(ruta("carpeta/solo.txt"), ruta("s.zip"));
  EXPECT_EQ(empaque::Descomprimir(ruta("s.zip"), ruta("destino")), 1);
  EXPECT_EQ(arbol(ruta("destino")), QStringList({"solo.txt"}));
}

// An empty folder gives an archive of zero entries that still opens, and unpacking it still
// creates the destination.
TEST_F(Empaque, CarpetaVaciaDaUnArchivoVacioValido) {
  QDir().mkpath(ruta("vacia"));
  empaque::Comprimir(ruta("vacia"), ruta("v.zip"));
  EXPECT_EQ(empaque::Descomprimir(ruta("v.zip"), ruta("destino")), 0);
  EXPECT_TRUE(QFileInfo(ruta("destino")).isDir());
}

// The link points at a folder outside the source; the destination must not gain "enlace" or
// anything reached through it.
TEST_F(Empaque, EnlacesNoSeEmpaquetan) {
  escribir(ruta("ajena/secreto"), "s");
  escribir(ruta("origen/a.txt"), "a");
  // ASSERT so a platform where the link cannot be made stops here instead of passing trivially.
  ASSERT_TRUE(QFile::link(ruta("ajena"), ruta("origen/enlace")));
  empaque::Comprimir(ruta("origen"), ruta("e.zip"));
  empaque::Descomprimir(ruta("e.zip"), ruta("destino"));
  EXPECT_EQ(arbol(ruta("destino")), QStringList({"a.txt"}));
}

// Unpacking merges into an existing destination: same-named files are overwritten, others stay.
TEST_F(Empaque, ReemplazaArchivosYConservaLosDemas) {
  escribir(ruta("destino/viejo.txt"), "queda");
  escribir(ruta("destino/Punto1.plx"), "version vieja");
  crearZip(ruta("n.zip"), {{"Punto1.plx", "version nueva"}, {"sub\\Punto2.plx", "dos"}});
  EXPECT_EQ(empaque::Descomprimir(ruta("n.zip"), ruta("destino")), 2);
  EXPECT_EQ(leer(ruta("destino/Punto1.plx")), "version nueva");
  EXPECT_EQ(leer(ruta("destino/viejo.txt")), "queda");
  EXPECT_EQ(leer(ruta("destino/sub/Punto2.plx")), "dos") << "\\ is a separator";
}

TEST_F(Empaque, FallaAlEmpaquetarNoDejaArchivo) {
  // A missing source is refused.
  EXPECT_THROW(empaque::Comprimir(ruta("no-existe"), ruta("x.zip")), EZipError);
  escribir(ruta("origen/a.txt"), "a");
  // So is an output folder that does not exist, even with a valid source.
  EXPECT_THROW(empaque::Comprimir(ruta("origen"), ruta("no-existe/x.zip")), EZipError);
  // Neither failed call left an archive at the top level.
  EXPECT_FALSE(QFileInfo::exists(ruta("x.zip")));
}

TEST_F(Empaque, RutasQueSalenDeLaCarpetaSeRechazan) {
  const char* nombres[] = {"../fuera.txt",  "a/../../fuera.txt",  "/tmp/absoluto.txt",
                           "..\\fuera.txt", "C:\\Windows\\x.txt", "a/b/../../../fuera.txt"};
  for (const char* nombre : nombres) {
    // "bueno.txt" comes first, so the bad name must be caught before any entry is written, or the
    // snapshot would show destino/bueno.txt.
    crearZip(ruta("malo.zip"), {{"bueno.txt", "b"}, {nombre, "x"}});
    SCOPED_TRACE(nombre);
    esperarRechazo(ruta("malo.zip"), "sale de la carpeta de destino");
  }
  // Checks the parent of the temporary folder, where "../fuera.txt" would have landed.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("../fuera.txt")));
}

TEST_F(Empaque, DestinoExistenteQuedaComoEstabaTrasUnRechazo) {
  escribir(ruta("destino/Punto1.plx"), "original");
  // The valid first entry would overwrite Punto1.plx; after the refusal the old content must still
  // be there.
  crearZip(ruta("malo.zip"), {{"Punto1.plx", "pisado"}, {"../fuera.txt", "x"}});
  esperarRechazo(ruta("malo.zip"), "sale de la carpeta");
  EXPECT_EQ(leer(ruta("destino/Punto1.plx")), "original");
}

TEST_F(Empaque, EnlacesYArchivosEspecialesSeRechazan) {
  // A symbolic link, a FIFO and a character device; each is refused by its type bits.
  const quint32 modos[] = {S_IFLNK | 0777, S_IFIFO | 0644, S_IFCHR | 0644};
  for (const quint32 modo : modos) {
    // For the link case "/etc/passwd" is the stored target text.
    crearZip(ruta("enlace.zip"), {{"a.txt", "a"}, {"enlace", "/etc/passwd", modo}});
    SCOPED_TRACE(modo);
    esperarRechazo(ruta("enlace.zip"), "es un enlace o un archivo especial");
  }
}

// Entries that no folder of the system could hold are refused, each by its name, before anything
// is written: a name longer than a file name may be, and one path both a folder and a file.
TEST_F(Empaque, EntradasQueNoCabenEnUnaCarpetaSeRechazan) {
  // 256 bytes, one past the 255-byte limit the messages name.
  const QByteArray largo(256, 'n');
  // A folder entry: trailing slash and S_IFDIR mode.
  const Entrada carpeta{"doble/", "", S_IFDIR | 0755};
  struct Caso {
    QList<Entrada> entradas;
    QString motivo;
  };
  // Cases: a long top-level name, a long middle component, 128 two-byte sequences (256 bytes, so
  // the limit counts bytes, not characters), and "doble" as both folder and file in either order,
  // implied by a child path, or nested under "a/".
  const Caso casos[] = {
      {{{"a.txt", "a"}, {largo, "x"}},
       "contiene la entrada \"" + largo + "\", con un nombre de más de 255 bytes"},
      {{{"sub/" + largo + "/b.txt", "x"}}, "contiene la entrada \"sub/" + largo + "/b.txt\""},
      {{{QByteArray("\xc3\xb1").repeated(128), "x"}}, "con un nombre de más de 255 bytes"},
      {{carpeta, {"doble", "x"}}, "contiene \"doble\" como carpeta y como archivo."},
      {{{"doble", "x"}, carpeta}, "contiene \"doble\" como carpeta y como archivo."},
      {{{"doble", "x"}, {"doble/b.txt", "y"}}, "contiene \"doble\" como carpeta y como archivo."},
      {{{"a/doble/b.txt", "y"}, {"a/doble", "x"}},
       "contiene \"a/doble\" como carpeta y como archivo."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motivo.toStdString());
    crearZip(ruta("malo.zip"), c.entradas);
    // Each motivo must appear whole in the message, entry name included.
    esperarRechazo(ruta("malo.zip"), c.motivo.toUtf8().constData());
  }
  // A name of 255 bytes and a file beside a folder of a longer name are unpacked.
  crearZip(ruta("bueno.zip"), {{QByteArray(255, 'n'), "x"}, {"doble/b.txt", "y"}, {"dob", "z"}});
  // 255 bytes is accepted, and "dob" is only a prefix of "doble", not a clash; three files, with
  // "doble" created as their folder.
  EXPECT_EQ(empaque::Descomprimir(ruta("bueno.zip"), ruta("destino")), 3);
}

TEST_F(Empaque, ArchivosMasGrandesQueLosLimitesSeRechazan) {
  crearZip(ruta("grande.zip"),
           {{"a.txt", QByteArray(600, 'a')}, {"b.txt", QByteArray(600, 'b')}, {"c.txt", "c"}});
  struct Caso {
    empaque::Limites limites;
    const char* motivo;
  };
  // Each limit is one below what the archive needs: archivo 100 against the file's size, entrada
  // 599 against 600, total 1000 against 1201, entradas 2 against 3.
  const Caso casos[] = {
      {{.archivo = 100}, "más que el máximo admitido de 100 bytes"},
      {{.entrada = 599}, "ocupa 600 bytes descomprimida"},
      {{.total = 1000}, "ocupa más que el máximo admitido de 1000 bytes"},
      {{.entradas = 2}, "tiene 3 entradas"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.motivo);
    esperarRechazo(ruta("grande.zip"), c.motivo, c.limites);
  }
  // The limits set exactly to the sizes (600 per entry, 600 + 600 + 1 = 1201 in total, 3 entries)
  // pass, so each bound admits its own value.
  EXPECT_EQ(empaque::Descomprimir(ruta("grande.zip"), ruta("destino"), {},
                                  {.entrada = 600, .total = 1201, .entradas = 3}),
            3);
}

TEST_F(Empaque, DatosDaniadosSeRechazanSinDejarNada) {
  crearZip(ruta("d.zip"), {{"a.txt", "contenido original bastante largo"}});
  QByteArray bytes = leer(ruta("d.zip"));
  // Findable only because crearZip stores without compression.
  const auto pos = bytes.indexOf("contenido original");
  ASSERT_GE(pos, 0);
  // The content no longer matches its stored CRC, so reading it must fail.
  bytes[pos] = 'X';
  escribir(ruta("d.zip"), bytes);
  esperarRechazo(ruta("d.zip"), "dañada");
}

TEST_F(Empaque, LasFallasSeExplicanEnCastellano) {
  // 64 bytes with no zip structure at all.
  escribir(ruta("roto.zip"), QByteArray(64, 'x'));
  crearZip(ruta("crc.zip"), {{"a.txt", "contenido original bastante largo"}});
  QByteArray bytes = leer(ruta("crc.zip"));
  // Changes one character of the stored payload, giving the CRC case below.
  bytes[bytes.indexOf("original")] = 'O';
  escribir(ruta("crc.zip"), bytes);
  struct Caso {
    const char* nombre;
    std::function<void()> provocar;
    const char* texto;
    const char* original;  // libzip's own text, which must not show
  };
  const Caso casos[] = {
      {"not an archive", [&] { empaque::Descomprimir(ruta("roto.zip"), ruta("destino")); },
       "No es un archivo ZIP", "Not a zip archive"},
      {"CRC", [&] { empaque::Descomprimir(ruta("crc.zip"), ruta("destino")); },
       "Los datos no coinciden con su código de verificación (CRC)", "CRC error"},
      {"existing entry",
       [&] {
         // A QBuffer with no array of its own writes into an internal one.
         QBuffer salida;
         salida.open(QIODevice::WriteOnly);
         empaque::Escritor zip(salida, empaque::NivelPredeterminado);
         zip.Abrir("a.csv");
         // The second entry with the same name must raise the duplicate error.
         zip.Abrir("a.csv");
       },
       "El archivo ya existe: a.csv", "File already exists"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    try {
      c.provocar();
      ADD_FAILURE() << "no failure";
    } catch (const EZipError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.texto))) << e.what();
      EXPECT_FALSE(e.Message().contains(QString::fromUtf8(c.original))) << e.what();
    }
  }
}

// Pieces of any size, an empty entry and folders come back as they were written.
TEST_F(Empaque, EscritorYLectorEnMemoria) {
  QByteArray grande;
  for (int i = 0; i < 700000; ++i) grande.append(char(i * 7 % 251));
  QByteArray archivo;
  QBuffer salida(&archivo);
  salida.open(QIODevice::WriteOnly);
  empaque::Escritor zip(salida, empaque::NivelPredeterminado);
  zip.Abrir("grande.bin");
  // Pieces of 1 to 5000 bytes, the step and length both 1 + i % 5000, so pieces of many sizes
  // cover the data exactly once.
  for (qsizetype i = 0; i < grande.size(); i += 1 + i % 5000)
    zip.Escribir(grande.constData() + i, qMin<qsizetype>(1 + i % 5000, grande.size() - i));
  // Written with a trailing slash; the reader gives the name back without it and carpeta set.
  zip.Carpeta(QString::fromUtf8("carpeta ñ/"));
  zip.Abrir("vacio.txt");
  zip.Terminar();
  const empaque::Lector lector(archivo, "en memoria");
  ASSERT_EQ(lector.Entradas().size(), 3u);
  EXPECT_EQ(lector.LeerTodo(0), grande);
  EXPECT_EQ(lector.Entradas()[1].nombre, QString::fromUtf8("carpeta ñ"));
  EXPECT_TRUE(lector.Entradas()[1].carpeta);
  // An entry opened and never written reads back as an empty array.
  EXPECT_EQ(lector.LeerTodo(2), QByteArray());
  EXPECT_LT(archivo.size(), grande.size() / 10);
}

// Entries of several megabytes are deflated in pieces side by side, as one stream: each reads
// back whole, whatever the size against a piece's, and data that repeats across the pieces' ends
// packs as well as in one piece.
TEST_F(Empaque, EntradasGrandesSeComprimenPorPartesComoUnaSola) {
  // A fixed seed makes the data, and so the size check, the same on every run.
  std::mt19937 azar(7);
  QByteArray bloque;
  // 20000 random bytes do not compress, but repeated they fit within deflate's 32 KB window, so
  // each repeat can refer back to the previous one.
  for (int i = 0; i < 20000; ++i) bloque.append(char(azar()));
  QByteArray repetido;
  while (repetido.size() < 4500000) repetido += bloque;
  // One MiB; the sizes below are exactly one piece, one byte over, one byte under three pieces,
  // and all 4,500,000 bytes.
  const qsizetype trozo = 1024 * 1024;
  const QByteArray tamanios[] = {repetido.left(trozo), repetido.left(trozo + 1),
                                 repetido.left(3 * trozo - 1), repetido};
  QByteArray archivo;
  QBuffer salida(&archivo);
  salida.open(QIODevice::WriteOnly);
  empaque::Escritor zip(salida, empaque::NivelPredeterminado);
  for (const QByteArray& datos : tamanios) {
    // Each entry is named by its size, which also tells the traces apart.
    zip.Abrir(QString::number(datos.size()));
    // 70001-byte writes never line up with the 1 MiB pieces, so piece boundaries fall inside
    // writes.
    for (qsizetype i = 0; i < datos.size(); i += 70001)
      zip.Escribir(datos.constData() + i, qMin<qsizetype>(70001, datos.size() - i));
  }
  zip.Terminar();
  const empaque::Lector lector(archivo, "en memoria");
  ASSERT_EQ(lector.Entradas().size(), std::size(tamanios));
  for (std::size_t i = 0; i < std::size(tamanios); ++i) {
    SCOPED_TRACE(tamanios[i].size());
    EXPECT_EQ(lector.LeerTodo(i), tamanios[i]);
  }
  // 153 KB as one stream; 275 KB were each piece to start afresh.
  EXPECT_LT(archivo.size(), 200000) << "each entry refers back across its pieces";
}

TEST_F(Empaque, ElEscritorRechazaLoQueNoPuedeEscribir) {
  struct Caso {
    const char* nombre;
    std::function<void(empaque::Escritor&)> escribir;
    QIODevice::OpenMode modo;
    const char* texto;
  };
  const Caso casos[] = {
      {"a device that takes nothing", [](empaque::Escritor& z) { z.Abrir("a.txt"); },
       QIODevice::ReadOnly, "No se pudo escribir el archivo"},
      {"data outside an entry", [](empaque::Escritor& z) { z.Escribir("x", 1); },
       QIODevice::WriteOnly, "Argumento no válido"},
      {"more entries than the format holds",
       [](empaque::Escritor& z) {
         // Indices 0 to 65535 make 65536 folders; the format holds 65535 entries, so the one named
         // "65535/" must be refused.
         for (int i = 0; i <= 0xFFFF; ++i) z.Carpeta(QString::number(i) + '/');
       },
       QIODevice::WriteOnly, "Argumento no válido: 65535/"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QBuffer salida;
    // A read-only buffer makes the first write of an entry fail.
    salida.open(c.modo);
    empaque::Escritor zip(salida, empaque::NivelPredeterminado);
    try {
      c.escribir(zip);
      ADD_FAILURE() << "no failure";
    } catch (const EZipError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.texto))) << e.what();
    }
  }
}

// The pieces are deflated later on other threads, so a level zlib does not take is refused when
// the writer is made, before anything is written.
TEST_F(Empaque, UnNivelDeCompresionInvalidoSeRechazaAlCrearElEscritor) {
  // Each of these levels must be refused by the constructor.
  for (const int nivel : {0, 10, -2}) {
    SCOPED_TRACE(nivel);
    QByteArray archivo;
    QBuffer salida(&archivo);
    salida.open(QIODevice::WriteOnly);
    try {
      empaque::Escritor zip(salida, nivel);
      ADD_FAILURE() << "no failure";
    } catch (const EZipError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("Argumento no válido"))) << e.what();
    }
    // Nothing was written before the refusal.
    EXPECT_TRUE(archivo.isEmpty());
  }
}

TEST_F(Empaque, ArchivoQueNoEsZipSeRechaza) {
  escribir(ruta("texto.zip"), "no es un zip");
  // Text that is not a zip and a file that does not exist give the same message.
  esperarRechazo(ruta("texto.zip"), "No se pudo abrir el archivo comprimido");
  esperarRechazo(ruta("no-existe.zip"), "No se pudo abrir el archivo comprimido");
}

}  // namespace
