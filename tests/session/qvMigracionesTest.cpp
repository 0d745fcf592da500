// Transfer files against the real server, each run through the progress window: an academic
// unit exported on one server and imported on another, programme and teacher-record files with
// their keys mapped, older unit files converted, and bad files refused leaving nothing behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <zip.h>

#include "core/FFuncionesCliente.h"
#include "core/qvArchivos.h"
#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "core/qvLog.h"
#include "platform/nx/nxErrores.h"
#include "platform/zip/Empaque.h"
#include "session/qvMigraciones.h"
#include "session/qvMigracionesFD.h"
#include "shell/FfrmProgreso.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/ProgresoInmediato.h"
#include "tests/support/DiscoLleno.h"

namespace {

using prueba::q;
using Ops = TOperacionesTransferencia;
using Paso = std::pair<QString, int>;

// Builds the std::string form that server queries and gtest messages take.
std::string s(const QString& texto) {
  return texto.toStdString();
}

// What a server holds of a database: each table's rows as text, in order.
std::map<std::string, std::string> contenido(const prueba::ServidorPrueba& servidor,
                                             const QString& alias) {
  // The alias is matched in any case to find its server schema. Each table of that schema, in name
  // order, then maps to its rows as text, sorted and joined by newlines, so two servers that store
  // rows in different orders still compare equal. An empty table gives "" through coalesce.
  const auto esquema = servidor
                           .consultar(
                               "SELECT EsquemaServidor FROM sis_mirtel.Esquemas WHERE "
                               "lower(Esquema) = lower('" +
                               s(alias) + "')")
                           .at(0)
                           .at(0)
                           .value();
  std::map<std::string, std::string> tablas;
  for (const auto& fila : servidor.consultar(
           "SELECT tablename FROM pg_tables WHERE schemaname = '" + esquema + "' ORDER BY 1")) {
    const std::string tabla = *fila.at(0);
    tablas[tabla] = servidor
                        .consultar(
                            "SELECT coalesce(string_agg(t::text, E'\\n' ORDER BY t::text), "
                            "'') FROM \"" +
                            esquema + "\".\"" + tabla + "\" t")
                        .at(0)
                        .at(0)
                        .value_or("");
  }
  return tablas;
}

// The aliases of the server whose names begin with the prefix.
QStringList aliasCon(const prueba::ServidorPrueba& servidor, const std::string& prefijo) {
  // The prefix goes into an ILIKE pattern ending in '%', so case is ignored and each '_' in it
  // matches any single character; names come back sorted.
  QStringList nombres;
  for (const auto& fila :
       servidor.consultar("SELECT Esquema FROM sis_mirtel.Esquemas WHERE Esquema ILIKE '" +
                          prefijo + "%' ORDER BY 1"))
    nombres << QString::fromStdString(*fila.at(0));
  return nombres;
}

class Transferencias : public prueba::Presentacion {
 protected:
  // Every test in this fixture works on the presentation of this alias.
  Transferencias() : prueba::Presentacion("USR_32_TR") {}

  void SetUp() override {
    prueba::Presentacion::SetUp();
    qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_SISTEMA));
    // The previous handler is kept so TearDown can put it back.
    anterior_ = instalarManejador();
    // The six operations are saved before being wrapped, so TearDown restores the unwrapped ones.
    // Each wrapper records every progress step in pasos before the window sees it.
    originales_ = {Ops::ImportarFicha, Ops::ImportarCarrera, Ops::ImportarUnidadAcademica,
                   Ops::ExportarUnidadAcademica};
    originalesClave_ = {Ops::ExportarCarrera, Ops::ExportarFicha};
    registrar(Ops::ImportarFicha, originales_[0]);
    registrar(Ops::ImportarCarrera, originales_[1]);
    registrar(Ops::ImportarUnidadAcademica, originales_[2]);
    registrar(Ops::ExportarUnidadAcademica, originales_[3]);
    registrarClave(Ops::ExportarCarrera, originalesClave_[0]);
    registrarClave(Ops::ExportarFicha, originalesClave_[1]);
  }
  void TearDown() override {
    // Undoes SetUp: the operations, the handler, the system folder, then the aliases a test
    // created.
    Ops::ImportarFicha = originales_[0];
    Ops::ImportarCarrera = originales_[1];
    Ops::ImportarUnidadAcademica = originales_[2];
    Ops::ExportarUnidadAcademica = originales_[3];
    Ops::ExportarCarrera = originalesClave_[0];
    Ops::ExportarFicha = originalesClave_[1];
    qv::qvFijarManejadorExcepciones(anterior_);
    qv::qvFijarCarpetaSistema({});
    for (const QString& a : creados) {
      // A failed delete is ignored, so an alias that a failing test never made does not stop the
      // others from being deleted.
      try {
        cliente.nxsSesion.DeleteAlias(a);
      } catch (...) {
      }
    }
    prueba::Presentacion::TearDown();
  }

  // The program's handler of unhandled exceptions records what it is given.
  qv::ManejadorExcepciones instalarManejador() {
    // Records the message, the code and the progress window's status text at the moment of the
    // failure, so a test can check what the window showed.
    return qv::qvFijarManejadorExcepciones([this](std::exception_ptr e) {
      errores << qv::qvMensajeExcepcion(e);
      codigos << codigoDe(e);
      estadoAlFallar = ventanaEstado();
    });
  }
  // Rethrows to find the exception's type: a server-layer exception gives its own code, a file
  // error gives 21, and anything else gives 0. Tests expect 21 for a missing file or a full disk,
  // and 0 for a file of the wrong kind.
  static int codigoDe(std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const EnxBaseException& x) {
      return x.ErrorCode();
    } catch (const qv::EInOutError&) {
      return 21;
    } catch (...) {
      return 0;
    }
  }
  // The status text of the first visible progress window, or empty when none is shown.
  static QString ventanaEstado() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = dynamic_cast<TfrmProgreso*>(w); v && v->isVisible())
        return v->lblEstado->text();
    return {};
  }
  // Each operation records what it reports on its way to the window.
  void registrar(Ops::Archivo& op, Ops::Archivo original) {
    // Replaces the operation with one that calls the saved original with its own progress
    // callback; that callback records the step and then passes it on to the window.
    op = [this, original](const QString& b, const QString& a, const TProgresoTransferencia& p) {
      original(b, a, [this, p](const QString& t, int n) {
        pasos.push_back({t, n});
        p(t, n);
      });
    };
  }
  void registrarClave(Ops::Clave& op, Ops::Clave original) {
    op = [this, original](const QString& b, int k, const QString& a,
                          const TProgresoTransferencia& p) {
      // An export by key also calls alAvanzar before the window, so a test can change the database
      // while the export is still running.
      original(b, k, a, [this, p](const QString& t, int n) {
        pasos.push_back({t, n});
        if (alAvanzar) alAvanzar(t, n);
        p(t, n);
      });
    };
  }

  // Every file a test writes lives in this temporary folder, which is removed with the fixture.
  QString archivo(const QString& nombre) const { return carpeta.filePath(nombre); }

  // Every table of the presentation gets a row of its defaults where the table allows it (a grade
  // activity under the post, which an unpack requires), and the annexes carry every byte value,
  // an empty text and a NULL one.
  void llenarTodo() {
    // Each table gets a row of its defaults; a table whose constraints refuse one throws
    // EnxDatabaseError and is skipped.
    for (const QString& tabla : base().GetTableNames()) {
      try {
        base().Ejecutar(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla));
      } catch (const EnxDatabaseError&) {
      }
    }
    // The defaulted grade activity is pointed at the lowest post key, so it has the post that an
    // unpack requires.
    base().Ejecutar(
        QStringLiteral("UPDATE CargosActividadesGrado SET idCargosDocentes = (SELECT "
                       "min(idCargosDocentes) FROM CargosDocentes)"));
    QByteArray bytes;
    // Every byte value from 0 to 255, repeated 40 times, gives 10240 bytes, so the annex must
    // carry any byte through. The empty Extension and the NULL OtroTipoAnexo check that empty and
    // null stay distinct.
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    bytes = bytes.repeated(40);
    base().Ejecutar(
        QStringLiteral("INSERT INTO Anexos (idTiposAnexos, idEntidad, OtroTipoAnexo, Extension, "
                       "Anexo, Observaciones) VALUES (1, 1, NULL, '', :Anexo, 'x')"),
        {{QStringLiteral("Anexo"), bytes}});
  }

  // Nothing a transfer made is left: no temporary database, no transfer row of the user, no
  // work file.
  void revisarQueNadaQueda(const prueba::ServidorPrueba& servidor, const QString& usuario) {
    EXPECT_EQ(aliasCon(servidor, "TMP_"), QStringList{});
    EXPECT_EQ(servidor
                  .consultar("SELECT count(*) FROM sis_mirtel.Transferencias WHERE lower(Usuario) "
                             "= lower('" +
                             s(usuario) + "')")
                  .at(0)
                  .at(0)
                  .value(),
              "0");
    EXPECT_EQ(QDir(qv::qvCarpetaTemporales()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{});
    // The transfer must also leave no global module list behind.
    EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  }

  QTemporaryDir carpeta;
  // Every (text, value) an operation reported, in order; tests clear it before the run they check.
  std::vector<Paso> pasos;
  std::function<void(const QString&, int)> alAvanzar;  // told each step of an export by key
  // errores holds each message the handler received; creados holds the aliases TearDown deletes.
  QStringList errores, creados;
  // The code of each exception, as codigoDe maps it.
  QList<int> codigos;
  // The progress window's status text at the last failure, empty when no window was visible.
  QString estadoAlFallar;

 private:
  prueba::ProgresoInmediato progresoInmediato_;
  qv::ManejadorExcepciones anterior_;
  std::vector<Ops::Archivo> originales_;
  std::vector<Ops::Clave> originalesClave_;
};

// Every step of a unit export exactly as reported, starting with an empty text at 0.
const std::vector<Paso> kExportarUA = {
    {"", 0},
    {"Convirtiendo el esquema al archivo...", 0},
    {"Convirtiendo el esquema al archivo...", 50},
    {"Copiando archivo al destino...", 50},
    {"Operación finalizada exitosamente.", 50},
    {"Operación finalizada exitosamente.", 100},
};
// Every step of a unit import exactly as reported.
const std::vector<Paso> kImportarUA = {
    {"", 0},
    {"Convirtiendo el archivo en esquema...", 0},
    {"Convirtiendo el archivo en esquema...", 100},
    {"Operación finalizada exitosamente.", 100},
};

TEST_F(Transferencias, UnidadAcademicaExportadaEnUnServidorEsIgualImportadaEnOtro) {
  // Rows in every table that allows them, so the comparison across servers covers each table.
  llenarTodo();
  const QString fgu = archivo(QStringLiteral("Facultad.Norte.fgu32"));
  TfrmProgreso::ExportarUA(alias, fgu);
  EXPECT_EQ(errores, QStringList{});
  EXPECT_EQ(pasos, kExportarUA);
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
  // The shared server's content before the file leaves, to compare with the other server's content
  // after the import.
  const auto original = contenido(prueba::servidorCompartido(), alias);

  // The other server: a database of its own on the cluster, with its own user.
  pasos.clear();
  {
    // The other server's database is the one the client reaches until it goes.
    const std::shared_ptr<void> volver(nullptr, [](void*) {
      // A shared_ptr holding null with a deleter still runs the deleter when the block ends, even
      // on an early return, and sets VELD_BASE back to the shared server's database. It is
      // declared before otro, so it runs after otro is destroyed.
      setenv("VELD_BASE", prueba::servidorCompartido().base().c_str(), 1);
    });
    prueba::ServidorPrueba otro;
    // The other server gets its own administrators' group and user, so the import runs as that
    // user.
    otro.grupo("Administradores", "IniciarClientes,AdministrarClientes");
    const QString usuario = q(otro.usuario("admin", "clave", "Administradores", "0"));
    {
      TdmCliente remoto;
      remoto.Conectar(usuario, QStringLiteral("clave"), otro.puerto(), prueba::destinoServidor());
      // Installed again after connecting. The previous handler it returns is dropped, since
      // TearDown restores the one saved in SetUp.
      instalarManejador();
      // Points the program's client at the other server for the import, and back to the fixture's
      // client before remoto goes out of scope.
      dmCliente = &remoto;
      TfrmProgreso::ImportarUA(fgu);
      EXPECT_EQ(errores, QStringList{});
      EXPECT_EQ(pasos, kImportarUA);
      // The alias comes from the file name's part before its first dot: "Facultad.Norte.fgu32"
      // gives USR_32_Facultad.
      EXPECT_EQ(aliasCon(otro, "USR_"), QStringList{QStringLiteral("USR_32_Facultad")});
      const auto importado = contenido(otro, QStringLiteral("USR_32_Facultad"));
      EXPECT_EQ(importado, original);
      // The annexes holding every byte value arrived.
      EXPECT_FALSE(importado.at("anexos").empty());
      revisarQueNadaQueda(otro, usuario);
      dmCliente = &cliente;
    }
  }
}

// ---- Files changed on their way

QByteArray leerArchivo(const QString& ruta) {
  QFile f(ruta);
  // A failed open leaves readAll returning an empty array.
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void escribirArchivo(const QString& ruta, const QByteArray& datos) {
  QFile f(ruta);
  // Truncate, so a shorter content leaves no tail of the old one.
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(datos);
}

// The archive after a change to its unpacked files, packed again.
QByteArray cambiar(const QByteArray& archivo, const std::function<void(const QString&)>& fn) {
  // Unpacks into c, lets fn change the files, and packs them again into a new archive; the
  // temporary folder goes when dir does.
  QTemporaryDir dir;
  escribirArchivo(dir.filePath("a.zip"), archivo);
  empaque::Descomprimir(dir.filePath("a.zip"), dir.filePath("c"));
  fn(dir.filePath("c"));
  empaque::Comprimir(dir.filePath("c"), dir.filePath("b.zip"));
  return leerArchivo(dir.filePath("b.zip"));
}

void reemplazarEn(const QString& ruta, const QByteArray& de, const QByteArray& a) {
  // Replaces every occurrence, not only the first.
  escribirArchivo(ruta, leerArchivo(ruta).replace(de, a));
}

// The archive with one more entry named as given: a folder when the name ends in "/", a link
// when asked.
QByteArray conEntrada(const QByteArray& archivo, const QByteArray& nombre, bool enlace = false) {
  QTemporaryDir dir;
  const QByteArray ruta = dir.filePath("a.zip").toUtf8();
  escribirArchivo(ruta, archivo);
  int error = 0;
  // The archive is opened in place with libzip; an added file entry's content is a fixed short
  // text.
  zip_t* z = zip_open(ruta.constData(), 0, &error);
  static const char kDatos[] = "/etc/passwd";
  // A name ending in '/' becomes a folder entry and any other name a file entry, both stored with
  // UTF-8 names.
  const zip_int64_t i =
      nombre.endsWith('/')
          ? zip_dir_add(z, nombre.constData(), ZIP_FL_ENC_UTF_8)
          : zip_file_add(z, nombre.constData(),
                         zip_source_buffer(z, kDatos, sizeof kDatos - 1, 0), ZIP_FL_ENC_UTF_8);
  if (enlace)
    zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
  // Writes the changes to the file before it is read back.
  zip_close(z);
  return leerArchivo(ruta);
}

// An older unit file: the pack of a database that had no annex table.
QByteArray antiguo(const QByteArray& actual) {
  // Takes the annex table out of both the files and the manifest's "tablas" list, so the manifest
  // still matches the files left.
  return cambiar(actual, [](const QString& c) {
    QFile::remove(c + "/anexos.csv");
    QJsonDocument m = QJsonDocument::fromJson(leerArchivo(c + "/manifiesto.json"));
    QJsonObject o = m.object();
    QJsonArray tablas;
    for (const auto& t : o.value("tablas").toArray())
      if (t.toObject().value("nombre").toString() != QLatin1String("anexos")) tablas << t;
    o.insert("tablas", tablas);
    escribirArchivo(c + "/manifiesto.json", QJsonDocument(o).toJson());
  });
}

class ArchivosMalos : public Transferencias {
 protected:
  // The unit's file as exported.
  QByteArray exportada() {
    // Exports the fixture's presentation and clears the steps, so only the steps of a later import
    // remain.
    const QString fgu = archivo(QStringLiteral("Bueno.fgu32"));
    TfrmProgreso::ExportarUA(alias, fgu);
    pasos.clear();
    return leerArchivo(fgu);
  }
  // Imports the file through the window; what the handler was given.
  void importar(const QString& ruta) {
    // Clears what the handler recorded, so each case checks only its own import.
    errores.clear();
    codigos.clear();
    estadoAlFallar.clear();
    TfrmProgreso::ImportarUA(ruta);
  }
};

struct Malo {
  const char* nombre;
  // Turns the good file's bytes into the bad ones.
  std::function<QByteArray(const QByteArray&)> aplicar;
  // The code codigoDe must give; 0 marks a file of another kind.
  int codigo;
  // The start of the error's text: after the lead that names the file (15520), else with the
  // file's path for %1.
  const char* texto;
};

// The lead of a refusal of the file the user chose; the reason follows.
QString noValido(const QString& ruta) {
  // The path is shown with the platform's separators, as it appears in the error.
  return QStringLiteral("El archivo comprimido \"%1\" no es válido: ").arg(QDir::toNativeSeparators(ruta));
}

// The file with the key of the first row of a table (by default, of the first point) replaced.
std::function<QByteArray(const QByteArray&)> primeraClave(const QByteArray& clave,
                                                          const QString& tabla = "puntos") {
  return [clave, tabla](const QByteArray& f) {
    return cambiar(f, [&](const QString& c) {
      const QString ruta = c + '/' + tabla + ".csv";
      QList<QByteArray> lineas = leerArchivo(ruta).split('\n');
      lineas[1] = clave + lineas[1].mid(lineas[1].indexOf(','));
      escribirArchivo(ruta, lineas.join('\n'));
    });
  };
}

// The file with one more row in a table's file: the named columns with those bytes, the rest NULL.
std::function<QByteArray(const QByteArray&)> conFila(const QString& tabla,
                                                     const QMap<QByteArray, QByteArray>& valores) {
  // Builds the row from the header's own column names, in the header's order. A column missing
  // from valores gets an empty field, and the row is appended with its own line break.
  return [tabla, valores](const QByteArray& f) {
    return cambiar(f, [&](const QString& c) {
      const QString ruta = c + '/' + tabla + ".csv";
      const QByteArray actual = leerArchivo(ruta);
      QList<QByteArray> campos;
      for (const QByteArray& columna : actual.left(actual.indexOf('\n')).split(','))
        campos << valores.value(columna);
      escribirArchivo(ruta, actual + campos.join(',') + '\n');
    });
  };
}

const char kOtraClase[] =
    "El archivo seleccionado \"%1\" no es un archivo de Unidades Académicas válido.";

TEST_F(ArchivosMalos, CadaArchivoMaloSeRechazaConSuTextoYNoDejaNada) {
  // One export serves as the base for every bad case.
  const QByteArray bueno = exportada();
  const QByteArray carrera = [&] {
    // A presentation database without its academic unit, as a programme file holds.
    const QString otra = alias + QStringLiteral("Vacia");
    // Registered in creados so TearDown deletes it.
    cliente.nxsSesion.AddAlias(otra, QStringLiteral("a"));
    creados << otra;
    const QString ruta = archivo(QStringLiteral("Vacia.fgu32"));
    TfrmProgreso::ExportarUA(otra, ruta);
    return leerArchivo(ruta);
  }();
  // Builds a case that edits manifiesto.json by plain text replacement.
  const auto manifiesto = [](const QByteArray& de, const QByteArray& a) {
    return [de, a](const QByteArray& f) {
      return cambiar(f, [&](const QString& c) { reemplazarEn(c + "/manifiesto.json", de, a); });
    };
  };
  // Cases with an empty text check only the lead that names the file. A code of 0 marks refusals
  // of a file of another kind, whose text is kOtraClase.
  const Malo malos[] = {
      {"vacío", [](const QByteArray&) { return QByteArray(); }, nxCodigo::ErrorCliente, ""},
      {"no es ZIP", [](const QByteArray&) { return QByteArray("hola"); }, nxCodigo::ErrorCliente,
       ""},
      {"truncado", [](const QByteArray& f) { return f.left(f.size() / 2); }, nxCodigo::ErrorCliente,
       ""},
      {"sin manifiesto",
       [](const QByteArray& f) {
         return cambiar(f, [](const QString& c) { QFile::remove(c + "/manifiesto.json"); });
       },
       nxCodigo::ErrorCliente, ""},
      {"manifiesto dañado", manifiesto("{", "["), nxCodigo::ErrorCliente, ""},
      {"otra versión", manifiesto("\"formato\": 1", "\"formato\": 9"), nxCodigo::ErrorCliente,
       ""},
      {"otro modelo", manifiesto("\"modelo\": 32", "\"modelo\": 0"), nxCodigo::ErrorCliente,
       "pertenece al modelo 0 y el esquema de destino al modelo 32."},
      {"modelo escrito como texto", manifiesto("\"modelo\": 32", "\"modelo\": \"32\""),
       nxCodigo::ErrorCliente, "el manifiesto está dañado."},
      {"modelo con decimales", manifiesto("\"modelo\": 32", "\"modelo\": 32.5"),
       nxCodigo::ErrorCliente, "el manifiesto está dañado."},
      {"otra tabla", manifiesto("\"observaciones\"", "\"notas\""), nxCodigo::ErrorCliente,
       ""},
      {"../x", [](const QByteArray& f) { return conEntrada(f, "../x"); }, nxCodigo::ErrorCliente,
       ""},
      {"/x", [](const QByteArray& f) { return conEntrada(f, "/x"); }, nxCodigo::ErrorCliente,
       ""},
      {"enlace", [](const QByteArray& f) { return conEntrada(f, "x", true); },
       nxCodigo::ErrorCliente, ""},
      {"CSV que no carga",
       [](const QByteArray& f) {
         return cambiar(f, [](const QString& c) {
           escribirArchivo(c + "/anexos.csv", leerArchivo(c + "/anexos.csv") + "no,es,un,anexo\n");
         });
       },
       nxCodigo::ErrorCliente,
       "el archivo anexos.csv tiene un número o un valor mal "
       "escrito para su columna."},
      {"encabezado cambiado",
       [](const QByteArray& f) {
         return cambiar(f, [](const QString& c) {
           reemplazarEn(c + "/anexos.csv", "observaciones", "notas");
         });
       },
       nxCodigo::ErrorCliente,
       "el encabezado o las columnas del archivo anexos.csv no "
       "corresponden a su tabla."},
      {"byte NUL", conFila("anexos", {{"idanexos", "7"}, {"observaciones", QByteArray("a\0b", 3)}}),
       nxCodigo::ErrorCliente,
       "el archivo anexos.csv tiene un carácter nulo (NUL), que un texto no admite."},
      {"Latin-1", conFila("anexos", {{"idanexos", "7"}, {"observaciones", "Observaci\xf3n"}}),
       nxCodigo::ErrorCliente,
       "el archivo anexos.csv tiene caracteres que no están en "
       "la codificación UTF-8."},
      {"número fuera de rango",
       conFila("anexos", {{"idanexos", "7"}, {"identidad", "99999999999"}}), nxCodigo::ErrorCliente,
       "el archivo anexos.csv tiene un número fuera de rango."},
      {"número con letras", conFila("anexos", {{"idanexos", "7"}, {"identidad", "uno"}}),
       nxCodigo::ErrorCliente,
       "el archivo anexos.csv tiene un número o un valor mal "
       "escrito para su columna."},
      {"fecha mal escrita",
       conFila("cargosdocentes", {{"idcargosdocentes", "7"}, {"fechainicio", "ayer"}}),
       nxCodigo::ErrorCliente,
       "el archivo cargosdocentes.csv tiene una fecha mal "
       "escrita."},
      {"fecha fuera de rango",
       conFila("cargosdocentes", {{"idcargosdocentes", "7"}, {"fechainicio", "2020-13-45"}}),
       nxCodigo::ErrorCliente,
       "el archivo cargosdocentes.csv tiene una fecha fuera de "
       "rango."},
      {"texto largo",
       conFila("anexos", {{"idanexos", "7"}, {"observaciones", QByteArray(1001, 'x')}}),
       nxCodigo::ErrorCliente,
       "el archivo anexos.csv tiene un texto más largo que su "
       "columna."},
      {"binario mal escrito", conFila("anexos", {{"idanexos", "7"}, {"anexo", "\\xZZ00"}}),
       nxCodigo::ErrorCliente, "el archivo anexos.csv tiene un valor que su columna no admite."},
      {"clave repetida", conFila("unidadesacademicas", {{"idunidadesacademicas", "1"}}),
       nxCodigo::ErrorCliente, "el archivo unidadesacademicas.csv repite la clave de una fila."},
      {"fila que su tabla no admite", conFila("camposua", {{"idcamposua", "5"}}),
       nxCodigo::ErrorCliente, "el archivo camposua.csv tiene una fila que su tabla no admite."},
      {"clave nula", primeraClave(""), nxCodigo::ErrorCliente,
       "la tabla puntos tiene una fila sin clave."},
      {"clave máxima", primeraClave("2147483647"), nxCodigo::ErrorCliente,
       "la tabla puntos llega a la clave máxima"},
      {"otra clase", [&](const QByteArray&) { return carrera; }, 0, kOtraClase},
      {"dos unidades",
       conFila("unidadesacademicas",
               {{"idunidadesacademicas", "2"}, {"unidadacademica", "Facultad fantasma"}}),
       0, kOtraClase},
      {"la unidad con otra clave", primeraClave("2", "unidadesacademicas"), 0, kOtraClase},
  };
  for (const Malo& m : malos) {
    SCOPED_TRACE(m.nombre);
    // Every case writes to the same path, so an accepted file would import as USR_32_Malo.
    const QString ruta = archivo(QStringLiteral("Malo.fgu32"));
    escribirArchivo(ruta, m.aplicar(bueno));
    importar(ruta);
    // The loop runs inside the test body, so this ASSERT ends the whole test, not just this case.
    ASSERT_EQ(errores.size(), 1);
    // For ErrorCliente the expected text is the lead, e.g. 'El archivo comprimido "<path>" no es
    // válido: ', followed by the reason; otherwise it is kOtraClase with the path for %1.
    const QString esperado = m.codigo == nxCodigo::ErrorCliente
                                 ? noValido(ruta) + QString::fromUtf8(m.texto)
                                 : QString::fromUtf8(m.texto).arg(QDir::toNativeSeparators(ruta));
    EXPECT_TRUE(errores[0].startsWith(esperado)) << s(errores[0]);
    EXPECT_EQ(codigos, QList<int>{m.codigo});
    // The window showed the failure at the moment the handler ran.
    EXPECT_EQ(estadoAlFallar, QStringLiteral("Error en la operación."));
    EXPECT_EQ(aliasCon(prueba::servidorCompartido(), "USR_32_Malo"), QStringList{});
    // Checked after each case, so one case's leftovers are not blamed on the next.
    revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
  }
}

// A unit file whose grade activities name a post the file lacks is unpacked without them, and the
// log says so.
TEST_F(ArchivosMalos, LasActividadesSinSuCargoSeDescartanConUnaLineaDelRegistro) {
  const QString ruta = archivo(QStringLiteral("Huerfanas.fgu32"));
  // Post 77 is not in the file, so the added activity row has no post.
  escribirArchivo(
      ruta, conFila("cargosactividadesgrado", {{"idcargosactividadesgrado", "5"},
                                               {"idcargosdocentes", "77"},
                                               {"actividadcurricular", "Anatomía"}})(exportada()));
  importar(ruta);
  EXPECT_EQ(errores, QStringList{});
  // Registered for TearDown before it is checked, so it is deleted even when a check fails.
  creados << QStringLiteral("USR_32_Huerfanas");
  EXPECT_EQ(contenido(prueba::servidorCompartido(), QStringLiteral("USR_32_Huerfanas"))
                .at("cargosactividadesgrado"),
            "");
  QStringList descartes;
  // section("] ", 1) keeps what follows the first "] ", dropping the log line's prefix.
  for (const QString& linea : qv::qvLineasLog())
    if (linea.contains("Desempaque de")) descartes << linea.section("] ", 1);
  EXPECT_EQ(descartes, QStringList{"Desempaque de USR_32_Huerfanas: se descartaron las filas de "
                                   "CargosActividadesGrado sin su cargo docente (1)."});
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

// A file whose name makes an alias longer than the server takes is refused by its name before
// it is read, and so before a byte of it travels: a folder of such a name, which cannot be read,
// gets the same refusal.
TEST_F(ArchivosMalos, UnNombreDemasiadoLargoSeRechazaAntesDeLeerElArchivo) {
  // The alias would be "USR_32_" followed by 249 characters, 256 in all.
  const QString largo = archivo(QString(249, QLatin1Char('x')) + QStringLiteral(".fgu32"));
  escribirArchivo(largo, exportada());
  const QString carpeta = archivo(QString(249, QLatin1Char('y')) + QStringLiteral(".fgu32"));
  // A folder cannot be read as a file, so getting the same code from it shows the name is checked
  // first.
  ASSERT_TRUE(QDir().mkdir(carpeta));
  for (const QString& ruta : {largo, carpeta}) {
    importar(ruta);
    EXPECT_EQ(codigos, QList<int>{nxCodigo::NombreInvalido});
  }
  EXPECT_EQ(aliasCon(prueba::servidorCompartido(), "USR_32_x"), QStringList{});
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

TEST_F(ArchivosMalos, ArchivoIlegibleGrandeOConNombreExistente) {
  const QByteArray bueno = exportada();
  // Above what a transfer row holds: refused before a byte is read (the file is sparse).
  const QString grande = archivo(QStringLiteral("Grande.fgu32"));
  {
    QFile f(grande);
    f.open(QIODevice::WriteOnly);
    f.resize(qv::kTamanioMaximoArchivo + 1);
  }
  importar(grande);
  EXPECT_EQ(codigos, QList<int>{nxCodigo::ErrorCliente});
  // The reason names a limit of 1 GB.
  EXPECT_EQ(errores.value(0), noValido(grande) + QStringLiteral("supera el tamaño máximo de 1 GB."));
  // A file that does not exist fails as a file error, code 21.
  importar(archivo(QStringLiteral("NoExiste.fgu32")));
  EXPECT_EQ(codigos, QList<int>{21});
  escribirArchivo(archivo(QStringLiteral("Repetida.fgu32")), bueno);
  importar(archivo(QStringLiteral("Repetida.fgu32")));
  EXPECT_EQ(errores, QStringList{});
  creados << QStringLiteral("USR_32_Repetida");
  // A second import under the same name finds the alias from the first import, fails with
  // NombreExistente and leaves only that alias.
  importar(archivo(QStringLiteral("Repetida.fgu32")));
  EXPECT_EQ(codigos, QList<int>{nxCodigo::NombreExistente});
  EXPECT_EQ(aliasCon(prueba::servidorCompartido(), "USR_32_Repetida"),
            QStringList{QStringLiteral("USR_32_Repetida")});
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

TEST_F(ArchivosMalos, ArchivosAntiguosSeConviertenEnCualquierCaja) {
  llenarTodo();
  // The filled presentation's export with the annex table taken out.
  const QByteArray viejo = antiguo(exportada());
  auto esperado = contenido(prueba::servidorCompartido(), alias);
  // The converted file has no annex table, so the imported annexes are empty while every other
  // table matches.
  esperado["anexos"] = "";
  // The old extension is recognised in any mix of case.
  for (const char* nombre : {"Viejo.fgu39gal", "Mayus.FGU39GAL", "Mezcla.Fgu39Gal"}) {
    SCOPED_TRACE(nombre);
    escribirArchivo(archivo(QLatin1String(nombre)), viejo);
    importar(archivo(QLatin1String(nombre)));
    EXPECT_EQ(errores, QStringList{});
    // The alias takes the file name up to its first dot: "Mayus.FGU39GAL" gives USR_32_Mayus.
    const QString nuevo =
        QStringLiteral("USR_32_") + QString::fromLatin1(nombre).section('.', 0, 0);
    creados << nuevo;
    EXPECT_EQ(contenido(prueba::servidorCompartido(), nuevo), esperado);
    revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
  }
  // The same content under the current extension is not converted, and so refused.
  escribirArchivo(archivo(QStringLiteral("Viejo2.fgu32")), viejo);
  importar(archivo(QStringLiteral("Viejo2.fgu32")));
  EXPECT_EQ(codigos, QList<int>{nxCodigo::ErrorCliente});
  // A hostile old file is refused by the entry that makes it unfit, told of the user's file and
  // of no work file.
  const QString hostil = archivo(QStringLiteral("Hostil.fgu39gal"));
  // 300 bytes, above the 255-byte limit that the reason names.
  const QByteArray largo(300, 'n');
  struct Hostil {
    QByteArray contenido;
    QString motivo;
  };
  // The third archive gets a folder entry "doble/" first and then a file entry "doble".
  const Hostil hostiles[] = {
      {conEntrada(viejo, "../x"),
       "contiene la entrada \"../x\", cuya ruta sale de la carpeta de destino."},
      {conEntrada(viejo, largo), "contiene la entrada \"" + largo +
                                     "\", con un nombre de más de 255 bytes, que ningún archivo "
                                     "admite."},
      {conEntrada(conEntrada(viejo, "doble/"), "doble"),
       "contiene \"doble\" como carpeta y como archivo."},
  };
  for (const Hostil& h : hostiles) {
    SCOPED_TRACE(s(h.motivo));
    escribirArchivo(hostil, h.contenido);
    importar(hostil);
    EXPECT_EQ(codigos, QList<int>{nxCodigo::ErrorCliente});
    // The reason repeats the path of the user's file after the lead, never a path in the work
    // folder.
    EXPECT_EQ(errores.value(0), noValido(hostil) + "El archivo comprimido " +
                                    QDir::toNativeSeparators(hostil) + ' ' + h.motivo);
  }
  EXPECT_EQ(aliasCon(prueba::servidorCompartido(), "USR_32_Viejo2"), QStringList{});
  EXPECT_EQ(aliasCon(prueba::servidorCompartido(), "USR_32_Hostil"), QStringList{});
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

// The conversion template's manifest is the one a new presentation packs with.
TEST_F(ArchivosMalos, LaPlantillaDeConversionTieneElManifiestoActual) {
  const QString nueva = alias + QStringLiteral("Nueva");
  cliente.nxsSesion.AddAlias(nueva, QStringLiteral("a"));
  creados << nueva;
  TfrmProgreso::ExportarUA(nueva, archivo(QStringLiteral("Nueva.fgu32")));
  QTemporaryDir a, b;
  empaque::Descomprimir(archivo(QStringLiteral("Nueva.fgu32")), a.path());
  // FORMALIA_CARPETA_SISTEMA is a string literal macro, so "39.mig.base" is joined to it at
  // compile time.
  empaque::Descomprimir(QStringLiteral(FORMALIA_CARPETA_SISTEMA "39.mig.base"), b.path());
  const QByteArray actual = leerArchivo(a.filePath("manifiesto.json"));
  // Compared as JSON documents, so only the content counts, not its layout.
  EXPECT_EQ(QJsonDocument::fromJson(leerArchivo(b.filePath("manifiesto.json"))),
            QJsonDocument::fromJson(actual))
      << actual.toStdString();
  EXPECT_EQ(leerArchivo(b.filePath("anexos.csv")), leerArchivo(a.filePath("anexos.csv")));
  // The template holds these two files and no others.
  EXPECT_EQ(QDir(b.path()).entryList(QDir::Files),
            (QStringList{QStringLiteral("anexos.csv"), QStringLiteral("manifiesto.json")}));
}

// A pack's work file holds an alias with "/", which the server accepts from any client.
TEST_F(ArchivosMalos, UnAliasConBarraSeExporta) {
  // The alias contains a slash; the export must still succeed and write a non-empty file.
  cliente.nxsSesion.AddAlias(QStringLiteral("A/B"), QStringLiteral("a"));
  creados << QStringLiteral("A/B");
  TfrmProgreso::ExportarUA(QStringLiteral("A/B"), archivo(QStringLiteral("AB.fgu32")));
  EXPECT_EQ(errores, QStringList{});
  EXPECT_GT(leerArchivo(archivo(QStringLiteral("AB.fgu32"))).size(), 0);
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

// ---- Programmes and teacher records

// The texts and the values reported, each run of equal ones once.
QStringList estados(const std::vector<Paso>& pasos) {
  // Drops empty texts and keeps one of each run of the same text: ("",0), ("A",0), ("A",50),
  // ("B",50) gives A, B.
  QStringList r;
  for (const auto& [t, n] : pasos)
    if (!t.isEmpty() && (r.isEmpty() || r.last() != t)) r << t;
  return r;
}
QList<int> valores(const std::vector<Paso>& pasos) {
  // Keeps one of each run of equal values, whatever the text: the same steps give 0, 50.
  QList<int> r;
  for (const auto& [t, n] : pasos)
    if (r.isEmpty() || r.last() != n) r << n;
  return r;
}

class Copias : public Transferencias {
 protected:
  // A second academic-unit presentation that receives files.
  QString nuevaPresentacion(const QString& nombre) {
    // The new presentation's alias is the fixture's alias with the name appended, and it gets one
    // academic unit with key 1.
    const QString otra = alias + nombre;
    cliente.nxsSesion.AddAlias(otra, QStringLiteral("a"));
    creados << otra;
    enBase(otra, QStringLiteral("INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, "
                                "UnidadAcademica) VALUES (1, 'Destino')"));
    return otra;
  }
  QVariant enBase(const QString& otra, const QString& sql, const TnxValores& v = {}) {
    // A connection of its own on the fixture's session, opened for the given alias and separate
    // from the fixture's database.
    TnxDatabase b;
    b.Session = &cliente.nxsSesion;
    b.AliasName = otra;
    b.Open();
    return nxValor(b.Ejecutar(sql, v));
  }
  QVariant sql(const QString& texto, const TnxValores& v = {}) {
    return nxValor(base().Ejecutar(texto, v));
  }

  // A programme with two plans, each with its cycle and intermediate activities, a correlative
  // with its detail and its three student rows.
  int llenarCarrera() {
    // Returns the new programme's key. Each plan i, for i of 0 and 1, gets approval year 2001+i
    // and n = 10+i: activity n, intermediate activity n+100, a correlative on n with detail n+200,
    // and student rows of value n. Plan 1 thus has 11, 111 and 211.
    const int c = sql(QStringLiteral("INSERT INTO Carreras (idTiposCarrera, idUnidadesAcademicas, "
                                     "Carrera, AnioInicio) VALUES (4, 1, 'Medicina', '1990') "
                                     "RETURNING idCarreras"))
                      .toInt();
    const TnxValores k{{QStringLiteral("c"), c}};
    sql(QStringLiteral("INSERT INTO CarrerasDatosGenerales (idCarreras, TituloOtorgado) VALUES "
                       "(:c, 'Médico')"),
        k);
    sql(QStringLiteral("INSERT INTO CuerposAcademicos (idCarreras, AyudantesNoGraduadosD9) VALUES "
                       "(:c, 3)"),
        k);
    for (int i = 0; i < 2; ++i) {
      const int p =
          sql(QStringLiteral("INSERT INTO PlanesEstudioVigentes (idCarreras, "
                             "DuracionCarrera, AnioAprobacion) VALUES (:c, 5, :a) "
                             "RETURNING idPlanesEstudioVigentes"),
              {{QStringLiteral("c"), c}, {QStringLiteral("a"), QString::number(2001 + i)}})
              .toInt();
      const TnxValores v{{QStringLiteral("p"), p}, {QStringLiteral("n"), 10 + i}};
      for (const char* texto :
           {"INSERT INTO ActividadesCurricularesCiclo (idActividadesCurriculares, "
            "idPlanesEstudioVigentes, TituloIntermedio) VALUES (:n, :p, false)",
            "INSERT INTO ActividadesCurricularesCiclo (idActividadesCurriculares, "
            "idPlanesEstudioVigentes, TituloIntermedio) VALUES (:n + 100, :p, true)",
            "WITH K AS (INSERT INTO ActCurricularesConCorrelativas (idPlanesEstudioVigentes, "
            "idActividadesCurriculares) VALUES (:p, :n) RETURNING "
            "idActCurricularesConCorrelativas) INSERT INTO ActCurricularesCorrelativas "
            "(idActCurricularesConCorrelativas, idActividadesCurriculares) SELECT "
            "idActCurricularesConCorrelativas, :n + 200 FROM K",
            "INSERT INTO AlumnosIngresantes (idPlanesEstudioVigentes, AlumnosA) VALUES (:p, :n)",
            "INSERT INTO CursantesCohorte (idPlanesEstudioVigentes, AlumnosCursantesCohorte2A) "
            "VALUES (:p, :n)",
            "INSERT INTO GraduadosCohorte (idPlanesEstudioVigentes, GraduadosCohorte1A) VALUES "
            "(:p, :n)"})
        sql(QString::fromUtf8(texto), v);
    }
    return c;
  }

  // A programme's data without keys or links, plan by plan.
  static QString resumenCarrera() {
    // One text per plan joined by '/', with the plans joined by " | " in order of approval year.
    // The activity keys are set by llenarCarrera rather than generated, so they compare across
    // presentations.
    return QStringLiteral(
        "SELECT string_agg(concat_ws('/', C.Carrera, D.TituloOtorgado, CA.AyudantesNoGraduadosD9, "
        "P.AnioAprobacion, "
        "(SELECT string_agg(concat_ws(':', A.idActividadesCurriculares, A.TituloIntermedio), ',' "
        "ORDER BY 1) FROM ActividadesCurricularesCiclo A WHERE A.idPlanesEstudioVigentes = "
        "P.idPlanesEstudioVigentes), "
        "(SELECT string_agg(concat_ws(':', K.idActividadesCurriculares, "
        "R.idActividadesCurriculares),"
        " ',') FROM ActCurricularesConCorrelativas K JOIN ActCurricularesCorrelativas R USING "
        "(idActCurricularesConCorrelativas) WHERE K.idPlanesEstudioVigentes = "
        "P.idPlanesEstudioVigentes), "
        "(SELECT string_agg(AlumnosA::text, ',') FROM AlumnosIngresantes I WHERE "
        "I.idPlanesEstudioVigentes = P.idPlanesEstudioVigentes), "
        "(SELECT string_agg(AlumnosCursantesCohorte2A::text, ',') FROM CursantesCohorte U WHERE "
        "U.idPlanesEstudioVigentes = P.idPlanesEstudioVigentes), "
        "(SELECT string_agg(GraduadosCohorte1A::text, ',') FROM GraduadosCohorte G WHERE "
        "G.idPlanesEstudioVigentes = P.idPlanesEstudioVigentes)), ' | ' ORDER BY "
        "P.AnioAprobacion) "
        "FROM Carreras C LEFT JOIN CarrerasDatosGenerales D USING (idCarreras) "
        "LEFT JOIN CuerposAcademicos CA USING (idCarreras) "
        "JOIN PlanesEstudioVigentes P USING (idCarreras) WHERE C.idCarreras = :c");
  }
};

TEST_F(Copias, UnaCarreraConDosPlanesPasaAOtraPresentacionUnaVezPorImportacion) {
  const int c = llenarCarrera();
  const QString esperado = sql(resumenCarrera(), {{QStringLiteral("c"), c}}).toString();
  const QString fgc = archivo(QStringLiteral("Medicina.fgc32"));
  TfrmProgreso::ExportarCarrera(alias, c, fgc);
  // Stops on an export error, since the imports would then have no file to read.
  ASSERT_EQ(errores, QStringList{});
  EXPECT_EQ(
      estados(pasos),
      (QStringList{"Creando archivos temporales...", "Conectando al identificador " + alias + "...",
                   "Exportando información de la carrera...", "Convirtiendo el archivo...",
                   "Copiando archivo al destino...", "Liberando acceso a datos...",
                   "Operación finalizada exitosamente."}));
  // Progress values as reported, with each run of the same value counted once.
  EXPECT_EQ(valores(pasos),
            (QList<int>{0, 15, 20, 30, 35, 40, 60, 65, 70, 75, 80, 83, 85, 92, 96, 100}));
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));

  const QString destino = nuevaPresentacion(QStringLiteral("Destino"));
  // Two imports of one file must add two programmes rather than replace one.
  for (int vez = 1; vez <= 2; ++vez) {
    pasos.clear();
    TfrmProgreso::ImportarCarrera(destino, fgc);
    ASSERT_EQ(errores, QStringList{});
    EXPECT_EQ(estados(pasos),
              (QStringList{"Creando archivos temporales...",
                           "Conectando al identificador " + destino + "...",
                           "Importando información de la carrera... ",
                           "Liberando acceso a datos...", "Importación finalizada exitosamente."}));
    EXPECT_EQ(valores(pasos), (QList<int>{0, 15, 20, 25, 30, 35, 45, 50, 55, 60, 70, 85, 100}));
    revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
  }
  QStringList copias;
  for (int i = 0; i < 2; ++i) {
    const QVariant nueva =
        enBase(destino, QStringLiteral("SELECT idCarreras FROM Carreras ORDER BY "
                                       "idCarreras OFFSET %1 LIMIT 1")
                            .arg(i));
    copias << enBase(destino, resumenCarrera(), {{QStringLiteral("c"), nueva}}).toString();
  }
  EXPECT_EQ(copias, (QStringList{esperado, esperado}));
}

// A programme file whose plan names a programme the file lacks is refused by the file's name,
// with a reason of its own, and the presentation keeps what it had.
TEST_F(Copias, UnPlanSinSuCarreraRechazaElArchivoDeCarrera) {
  const QString fgc = archivo(QStringLiteral("Medicina.fgc32"));
  TfrmProgreso::ExportarCarrera(alias, llenarCarrera(), fgc);
  ASSERT_EQ(errores, QStringList{});
  // A plan row whose programme 999 is not in the file.
  escribirArchivo(fgc, conFila("planesestudiovigentes", {{"idplanesestudiovigentes", "99"},
                                                         {"idcarreras", "999"}})(leerArchivo(fgc)));
  const QString destino = nuevaPresentacion(QStringLiteral("Destino"));
  TfrmProgreso::ImportarCarrera(destino, fgc);
  EXPECT_EQ(codigos, QList<int>{nxCodigo::ErrorCliente});
  EXPECT_EQ(errores, QStringList{noValido(fgc) + "el archivo planesestudiovigentes.csv tiene "
                                                 "filas que remiten a otras que el archivo no "
                                                 "tiene."});
  // The refused file added no programme.
  EXPECT_EQ(enBase(destino, QStringLiteral("SELECT count(*) FROM Carreras")).toInt(), 0);
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

// The grade activities of a presentation, each with whether its post is there.
const QString kActividadesGrado = QStringLiteral(
    "SELECT string_agg(concat_ws(':', A.ActividadCurricular, C.idCargosDocentes IS NOT NULL), ',' "
    "ORDER BY A.idCargosActividadesGrado) FROM CargosActividadesGrado A LEFT JOIN CargosDocentes C "
    "USING (idCargosDocentes)");

struct Cuit {
  QVariant valor;
  bool reemplaza;
};

class Fichas : public Copias {
 protected:
  // A teacher with a degree, a current position linked to a postgraduate programme, and the
  // programme link of the record itself.
  int llenarDocente(const QVariant& cuit, const QString& titulo) {
    // Returns the teacher's key. The post's key links the postgraduate programme to a post of the
    // same teacher.
    const int d = sql(QStringLiteral("INSERT INTO Docentes (Apellido, Nombre, Cuit) VALUES "
                                     "('Pérez', 'Juan', :cuit) RETURNING idDocentes"),
                      {{QStringLiteral("cuit"), cuit}})
                      .toInt();
    const TnxValores v{{QStringLiteral("d"), d}, {QStringLiteral("t"), titulo}};
    sql(QStringLiteral(
            "INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo) VALUES (:d, 1, :t)"),
        v);
    const int cargo = sql(QStringLiteral("INSERT INTO CargosDocentes (idDocentes, idTiposCargo, "
                                         "Actual, AnioInicio) VALUES (:d, 1, true, 2000) "
                                         "RETURNING idCargosDocentes"),
                          v)
                          .toInt();
    sql(QStringLiteral("INSERT INTO VinculacionCarrerasPosgrado (idDocentes, idCargosDocentes, "
                       "Carrera) VALUES (:d, :k, 'Maestría')"),
        {{QStringLiteral("d"), d}, {QStringLiteral("k"), cargo}});
    return d;
  }
  // The teachers of a presentation (or the one of the key) with their degrees and links, without
  // keys; each link tells whether it names its own teacher and a position of that teacher.
  QString resumen(const QString& esquema, int docente = 0) {
    // docente 0 takes every teacher, any other value only that teacher. A ":t" after a link's
    // programme means its post belongs to the same teacher.
    return enBase(esquema,
                  QStringLiteral(
                      "SELECT string_agg(concat_ws('/', D.Apellido, D.Nombre, D.Cuit, "
                      "(SELECT string_agg(Titulo, ',' ORDER BY Titulo) FROM Titulos T WHERE "
                      "T.idDocentes = D.idDocentes), "
                      "(SELECT string_agg(concat_ws(':', V.Carrera, CD.idDocentes = D.idDocentes), "
                      "',') "
                      "FROM VinculacionCarrerasPosgrado V LEFT JOIN CargosDocentes CD USING "
                      "(idCargosDocentes) WHERE V.idDocentes = D.idDocentes)), ' | ' ORDER BY "
                      "D.idDocentes) FROM Docentes D WHERE :d IN (0, D.idDocentes)"),
                  {{QStringLiteral("d"), docente}})
        .toString();
  }
};

TEST_F(Fichas, UnaFichaPasaConSusVinculosYSeReemplazaSegunElCuit) {
  const int d = llenarDocente(QStringLiteral("20-12345678-3"), QStringLiteral("Médico"));
  const QString fd = archivo(QStringLiteral("Perez.fd06"));
  TfrmProgreso::ExportarFicha(alias, d, fd);
  ASSERT_EQ(errores, QStringList{});
  EXPECT_EQ(
      estados(pasos),
      (QStringList{"Creando archivos temporales...", "Conectando al identificador " + alias + "...",
                   "Exportando información del docente...",
                   "Exportando información del docente PéREZ Juan...", "Guardando cambios...",
                   "Generando el archivo...", "Copiando archivo al destino...",
                   "Eliminando esquema temporal...", "Operación finalizada exitosamente."}));
  EXPECT_EQ(valores(pasos), (QList<int>{0, 20, 25, 30, 40, 45, 50, 60, 65, 70, 73, 76, 79, 82, 85,
                                        88, 92, 95, 100}));
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));

  const QString destino = nuevaPresentacion(QStringLiteral("Fichas"));
  // The trailing ":t" shows that the link's post belongs to the imported teacher, so the keys were
  // mapped together.
  const QString fila = QStringLiteral("Pérez/Juan/20-12345678-3/Médico/Maestría:t");
  for (int vez = 1; vez <= 2; ++vez) {
    pasos.clear();
    TfrmProgreso::ImportarFicha(destino, fd);
    ASSERT_EQ(errores, QStringList{});
    EXPECT_EQ(resumen(destino), fila) << "replaced, not doubled";
    revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
  }
  // Only the second import's steps remain, and its "Actualizando..." step shows it took the
  // replacing path.
  EXPECT_EQ(estados(pasos),
            (QStringList{"Creando archivos temporales...",
                         "Conectando al identificador " + destino + "...",
                         "Importando información del docente PéREZ Juan...",
                         "Actualizando información del docente PéREZ Juan...",
                         "Liberando acceso a datos...", "Importación finalizada exitosamente."}));
  EXPECT_EQ(valores(pasos),
            (QList<int>{0, 20, 25, 30, 37, 45, 55, 60, 65, 67, 69, 73, 78, 85, 88, 91, 95, 100}));
}

// The replaced teacher's posts go with their grade activities, also a past post that holds some
// (as an older version could leave it); the file's current post brings its own.
TEST_F(Fichas, UnDocenteReemplazadoNoDejaActividadesDeSusCargos) {
  const int d = llenarDocente(QStringLiteral("20-12345678-3"), QStringLiteral("Médico"));
  sql(
      QStringLiteral("INSERT INTO CargosActividadesGrado (idCargosDocentes, ActividadCurricular) "
                     "SELECT idCargosDocentes, 'Anatomía' FROM CargosDocentes"));
  const QString fd = archivo(QStringLiteral("Perez.fd06"));
  TfrmProgreso::ExportarFicha(alias, d, fd);
  const QString destino = nuevaPresentacion(QStringLiteral("Reemplazo"));
  TfrmProgreso::ImportarFicha(destino, fd);
  // Gives the imported teacher a past post with the activity Histología.
  enBase(destino, QStringLiteral("WITH C AS (INSERT INTO CargosDocentes (idDocentes, idTiposCargo, "
                                 "Actual) SELECT idDocentes, 1, false FROM Docentes RETURNING "
                                 "idCargosDocentes) INSERT INTO CargosActividadesGrado "
                                 "(idCargosDocentes, ActividadCurricular) SELECT idCargosDocentes, "
                                 "'Histología' FROM C"));
  TfrmProgreso::ImportarFicha(destino, fd);
  ASSERT_EQ(errores, QStringList{});
  // After the replacement only the file's post with its Anatomía remains; Histología went with the
  // past post.
  EXPECT_EQ(enBase(destino, kActividadesGrado).toString(), QStringLiteral("Anatomía:t"));
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

// Rows of kinds that no copied list holds are left out, as before, and the log tells each table's
// count; the import ends as usual.
TEST_F(Fichas, LoQueLaImportacionNoCopiaQuedaEnElRegistro) {
  const int d = llenarDocente(QStringLiteral("20-12345678-3"), QStringLiteral("Médico"));
  const QString fd = archivo(QStringLiteral("Perez.fd06"));
  TfrmProgreso::ExportarFicha(alias, d, fd);
  QByteArray datos = leerArchivo(fd);
  // The file's teacher: the first field of the first row.
  QByteArray docente;
  // The repacked bytes are dropped; cambiar serves here only to unpack and read the teacher's key.
  // An ASSERT inside the lambda returns only from the lambda.
  cambiar(datos, [&](const QString& c) {
    const QList<QByteArray> lineas = leerArchivo(c + "/docentes.csv").split('\n');
    ASSERT_TRUE(lineas[0].startsWith("iddocentes,"));
    docente = lineas[1].left(lineas[1].indexOf(','));
  });
  // Two extra posts of the file's teacher, with one publication added below.
  const QMap<QByteArray, QByteArray> cargos[] = {
      {{"idcargosdocentes", "900"}, {"iddocentes", docente}, {"idtiposcargo", "9"}},
      {{"idcargosdocentes", "901"}, {"iddocentes", docente}, {"idtiposcargo", "4"}},
  };
  for (const auto& cargo : cargos) datos = conFila("cargosdocentes", cargo)(datos);
  datos = conFila(
      "publicaciones",
      {{"idpublicaciones", "900"}, {"iddocentes", docente}, {"idtipospublicacion", "9"}})(datos);
  escribirArchivo(fd, datos);
  const QString destino = nuevaPresentacion(QStringLiteral("Omitidas"));
  pasos.clear();
  TfrmProgreso::ImportarFicha(destino, fd);
  ASSERT_EQ(errores, QStringList{});
  EXPECT_EQ(estados(pasos).last(), QStringLiteral("Importación finalizada exitosamente."));
  QStringList omitidas;
  for (const QString& linea : qv::qvLineasLog())
    if (linea.contains("Se omitieron")) omitidas << linea.section("] ", 1);
  const QString inicio = QStringLiteral(
      "qvMigracionesFD.qvImportarFichaDocente: Se omitieron filas de la tabla %1 del archivo que "
      "la importación no copia: %2.");
  // Both extra posts and the publication were left out, as the counts 2 and 1 show, with one log
  // line per table.
  EXPECT_EQ(omitidas,
            (QStringList{inicio.arg("CargosDocentes").arg(2), inicio.arg("Publicaciones").arg(1)}));
  // Only the teacher's original post was copied.
  EXPECT_EQ(enBase(destino, QStringLiteral("SELECT count(*) FROM CargosDocentes")).toInt(), 1);
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

TEST_F(Fichas, SinCuitQueIdentifiqueSeAgregaSiempre) {
  // A null, an empty text, "-" and all zeros identify nobody, so every import adds a teacher.
  const Cuit casos[] = {{QVariant(), false},
                        {QString(""), false},
                        {QStringLiteral("-"), false},
                        {QStringLiteral("00-00000000-0"), false}};
  const QString destino = nuevaPresentacion(QStringLiteral("SinCuit"));
  int esperados = 0;
  for (const Cuit& c : casos) {
    SCOPED_TRACE(s(c.valor.toString()));
    const int d = llenarDocente(c.valor, QStringLiteral("Título"));
    const QString fd = archivo(QStringLiteral("F.fd06"));
    TfrmProgreso::ExportarFicha(alias, d, fd);
    TfrmProgreso::ImportarFicha(destino, fd);
    // Two imports per value, so the count grows by two each time.
    TfrmProgreso::ImportarFicha(destino, fd);
    ASSERT_EQ(errores, QStringList{});
    esperados += 2;
    EXPECT_EQ(enBase(destino, QStringLiteral("SELECT count(*) FROM Docentes")).toInt(), esperados);
  }
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

TEST_F(Fichas, UnDocenteConCargosPresentadosNoSeReemplazaYLoAnteriorQueda) {
  const int d = llenarDocente(QStringLiteral("20-12345678-3"), QStringLiteral("Médico"));
  const QString fd = archivo(QStringLiteral("Perez.fd06"));
  TfrmProgreso::ExportarFicha(alias, d, fd);
  const QString destino = nuevaPresentacion(QStringLiteral("Presentados"));
  TfrmProgreso::ImportarFicha(destino, fd);
  ASSERT_EQ(errores, QStringList{});
  // Links every post of the destination to a post in a presented programme, which blocks the
  // replacement.
  enBase(destino, QStringLiteral("INSERT INTO CargosCarrerasPresentadas (idDocentes, "
                                 "idCargosDocentes) SELECT idDocentes, idCargosDocentes FROM "
                                 "CargosDocentes"));
  const QString antes = resumen(destino);
  // A second import of the same file tries to replace that teacher.
  TfrmProgreso::ImportarFicha(destino, fd);
  EXPECT_EQ(errores,
            QStringList{QStringLiteral(
                "No se puede actualizar la ficha del docente PéREZ Juan porque sus cargos "
                "actuales están vinculados a cargos en las carreras presentadas. Debe primero "
                "modificar o eliminar esos cargos en el punto de vinculación para continuar.")});
  EXPECT_EQ(estadoAlFallar, QStringLiteral("Error en la operación."));
  // The refused import left the teacher as it was.
  EXPECT_EQ(resumen(destino), antes);
  revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
}

// Each kind of export onto a full disk: the copy to the chosen file fails with the file error and
// leaves no file there, whole or in part.
TEST_F(Fichas, UnaExportacionQueNoCabeEnElDiscoNoDejaArchivo) {
  prueba::DiscoLleno disco("4k");  // a teacher's file is a few KB
  DISCO_LLENO_O_SALTAR(disco);
  const int c = llenarCarrera();
  const int d = llenarDocente(QStringLiteral("20-12345678-3"), QStringLiteral("Médico"));
  // Each kind of export is given the same target path on the full disk.
  const std::pair<const char*, std::function<void(const QString&)>> casos[] = {
      {"unidad académica", [&](const QString& f) { TfrmProgreso::ExportarUA(alias, f); }},
      {"carrera", [&](const QString& f) { TfrmProgreso::ExportarCarrera(alias, c, f); }},
      {"ficha docente", [&](const QString& f) { TfrmProgreso::ExportarFicha(alias, d, f); }}};
  for (const auto& [que, exportar] : casos) {
    errores.clear();
    codigos.clear();
    exportar(disco.Ruta(QStringLiteral("exportado")));
    // A file error, code 21; the messages appear in the failure output.
    EXPECT_EQ(codigos, QList<int>{21}) << que << ": " << s(errores.join('\n'));
    EXPECT_EQ(disco.Contenido(), QStringList()) << que;
  }
}

// Another connection changes rows while an export runs: before the export reads anything in its
// transaction, and after it read the first rows. The file holds the rows of one instant: after
// the first rows, the rows as they were when the export began.
TEST_F(Fichas, LasExportacionesLeenLaPresentacionEnUnSoloInstante) {
  // What a kind of file needs: its rows, their summary by key, the other connection's changes,
  // the progress window's operations and the key of the row an import made.
  struct Clase {
    std::function<int()> llenar;
    std::function<QString(const QString& esquema, int clave)> resumir;
    std::vector<const char*> cambios;
    void (*exportar)(const QString& base, int clave, const QString& archivo);
    void (*importar)(const QString& base, const QString& archivo);
    const char* tabla;
    const char* clave;
  };
  const Clase carrera{
      [this] { return llenarCarrera(); },
      [this](const QString& esquema, int c) {
        return enBase(esquema, resumenCarrera(), {{QStringLiteral("c"), c}}).toString();
      },
      {"UPDATE Carreras SET Carrera = Carrera || ' cambiada'",
       "UPDATE PlanesEstudioVigentes SET AnioAprobacion = '1999'",
       "UPDATE GraduadosCohorte SET GraduadosCohorte1A = 99"},
      &TfrmProgreso::ExportarCarrera,
      &TfrmProgreso::ImportarCarrera,
      "Carreras",
      "idCarreras"};
  const Clase ficha{
      [this] { return llenarDocente(QStringLiteral("20-12345678-3"), QStringLiteral("Médico")); },
      [this](const QString& esquema, int d) { return resumen(esquema, d); },
      {"UPDATE Docentes SET Nombre = Nombre || ' cambiado'",
       "UPDATE Titulos SET Titulo = Titulo || ' cambiado'",
       "UPDATE VinculacionCarrerasPosgrado SET Carrera = Carrera || ' cambiada'"},
      &TfrmProgreso::ExportarFicha,
      &TfrmProgreso::ImportarFicha,
      "Docentes",
      "idDocentes"};
  struct Caso {
    const char* nombre;
    const Clase& clase;
    Paso momento;  // when the rows change: at the status text, or with none at the value
    bool antes;    // whether the file must hold the rows from before the change
  };
  // -1 is never compared, since a non-empty text is matched instead; 15 and 20 are values reported
  // after the first rows were read.
  const Caso casos[] = {
      {"CarreraAlEmpezar", carrera, {"Exportando información de la carrera...", -1}, false},
      {"CarreraLeida", carrera, {"", 15}, true},
      {"FichaAlEmpezar", ficha, {"Exportando información del docente...", -1}, false},
      {"FichaLeida", ficha, {"", 20}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Clase& clase = c.clase;
    const int clave = clase.llenar();
    const QString antes = clase.resumir(alias, clave);
    const QString f = archivo(QString::fromLatin1(c.nombre));
    bool cambiado = false;
    // Runs the changes once, at the first step that matches: on the text when momento has one,
    // otherwise on the value. cambiado keeps later steps from running them again.
    alAvanzar = [&](const QString& texto, int valor) {
      if (cambiado ||
          (c.momento.first.isEmpty() ? valor != c.momento.second : texto != c.momento.first))
        return;
      cambiado = true;
      // Each change goes through a connection of its own, outside the export's transaction.
      for (const char* cambio : clase.cambios) enBase(alias, QString::fromLatin1(cambio));
    };
    clase.exportar(alias, clave, f);
    // Cleared so that later exports in this test do not call a lambda whose captures belong to
    // this iteration.
    alAvanzar = nullptr;
    ASSERT_EQ(errores, QStringList{});
    const QString despues = clase.resumir(alias, clave);
    // Makes sure the changes really landed, so comparing the imported rows with antes and despues
    // can tell which state the file holds.
    ASSERT_NE(despues, antes) << "the rows changed during the export";
    const QString destino = nuevaPresentacion(QLatin1String(c.nombre));
    clase.importar(destino, f);
    ASSERT_EQ(errores, QStringList{});
    // The destination is new for each case, so the largest key belongs to the row the import made.
    const int importada =
        enBase(destino, QStringLiteral("SELECT max(%1) FROM %2")
                            .arg(QLatin1String(clase.clave), QLatin1String(clase.tabla)))
            .toInt();
    EXPECT_EQ(clase.resumir(destino, importada), c.antes ? antes : despues);
    revisarQueNadaQueda(prueba::servidorCompartido(), q(u->administrador));
  }
}

}  // namespace
