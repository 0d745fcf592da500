// Every statement of every registered data module, prepared without running on a new
// presentation database; and broken declarations, each caught.
#include <gtest/gtest.h>

#include "datamodel/qvFamilias.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvRevisionSQL.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace {

// One client and one opened database serve every test of the suite. They are made once in
// SetUpTestSuite and stay in these static members until TearDownTestSuite.
class Revision : public ::testing::Test {
 protected:
  // The order matters: the session opens before the alias is added, and the alias exists before
  // abrir opens it. release() hands the database to the raw pointer, so it lives until
  // TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    prueba::prepararCliente();
    const prueba::Usuarios& u = prueba::usuarios();
    cliente = new ClientePrueba(u.administrador, "clave");
    cliente->sesion.Open();
    cliente->sesion.AddAlias(QStringLiteral("USR_32_Revision"), QStringLiteral("a"));
    base = cliente->abrir(QStringLiteral("USR_32_Revision")).release();
  }
  // Runs in the reverse order of setup: the database is closed before its alias is deleted, and
  // the client goes last.
  static void TearDownTestSuite() {
    delete base;
    cliente->sesion.DeleteAlias(QStringLiteral("USR_32_Revision"));
    delete cliente;
  }
  // Both are null until SetUpTestSuite runs, and both tests of the suite share them.
  static inline ClientePrueba* cliente = nullptr;
  static inline TnxDatabase* base = nullptr;
};

// One failure per line. An empty list gives an empty string, so comparing with QString() passes
// only when nothing failed, and a failure prints every line at once.
QString lineas(const QStringList& fallas) {
  return fallas.join(QLatin1Char('\n'));
}

TEST_F(Revision, TodosLosModulosRegistradosPreparanSusSentencias) {
  // The requests module is checked on its own, before the loop over the registered names.
  TdmSolicitudes solicitudes;
  EXPECT_EQ(lineas(qvRevisarModulo(*base, solicitudes)), QString());
  int revisados = 0;
  for (const QString& nombre : qvOrdenModulos()) {
    std::unique_ptr<QObject> modulo(qvCrearModulo(nombre, nullptr));
    // A name for which qvCrearModulo gives nothing is skipped and is not counted as checked.
    if (!modulo) continue;
    ++revisados;
    EXPECT_EQ(lineas(qvRevisarModulo(*base, *modulo)), QString()) << nombre.toStdString();
  }
  // Keeps the test from passing when no module at all could be made.
  EXPECT_GT(revisados, 0);
  // dmEstructuraGobierno must still be creatable by name.
  std::unique_ptr<QObject> estructura(
      qvCrearModulo(QStringLiteral("dmEstructuraGobierno"), nullptr));
  ASSERT_NE(estructura, nullptr);
}

// Each case declares one faulty data set and expects the check to report it. Some line must
// contain falla, and that same line must contain detalle, ignoring case. For nxqColumna, the line
// beginning "nxqColumna (SELECT): " must hold "carerra" from the server's message. An empty
// detalle is contained in any line.
TEST_F(Revision, DeclaracionesRotasSeDetectan) {
  struct Caso {
    TqvDataSetDef def;
    const char* falla;    // the line's beginning
    const char* detalle;  // a word of the server's own text, in whatever language it speaks
  };
  const Caso casos[] = {
      {{.nombre = "nxqColumna",
        .sql = "SELECT C.idCarreras, C.Carerra\nFROM Carreras C",
        .campos = "idCarreras I"},
       "nxqColumna (SELECT): ",
       "carerra"},
      {{.nombre = "nxqFalta",
        .sql = "SELECT C.idCarreras\nFROM Carreras C",
        .campos = "idCarreras I; Carrera S170"},
       "nxqFalta (SELECT): falta el campo Carrera en el resultado",
       ""},
      {{.nombre = "nxqTipo",
        .sql = "SELECT C.idCarreras, C.Carrera\nFROM Carreras C",
        .campos = "idCarreras S10; Carrera S170"},
       "nxqTipo (SELECT): el campo idCarreras llega como entero",
       ""},
      {{.nombre = "nxqTamanio",
        .sql = "SELECT C.idCarreras, C.Carrera\nFROM Carreras C",
        .campos = "idCarreras I; Carrera S100"},
       "nxqTamanio (SELECT): el campo Carrera llega como texto de 170",
       ""},
      {{.nombre = "nxqCalculo",
        .sql = "SELECT C.idCarreras, UPPER(C.Carrera) AS Nombre\nFROM Carreras C",
        .campos = "idCarreras I; Nombre S170"},
       "nxqCalculo (SELECT): el campo Nombre llega como texto sin límite",
       ""},
      {{.nombre = "nxqParametro",
        .sql = "SELECT C.idCarreras\nFROM Carreras C",
        .campos = "idCarreras I",
        .modificar = "UPDATE Carreras SET Carrera = :Carrera WHERE idCarreras = :OLD_idCarreras"},
       "nxqParametro (SQLUpdate): el parámetro :Carrera no nombra un campo declarado",
       ""},
      {{.nombre = "nxqMaestro",
        .sql = "SELECT C.idCarreras\nFROM Carreras C\nWHERE\n  (C.idCarrera = :idCarreras)",
        .campos = "idCarreras I"},
       "nxqMaestro (SELECT): ",
       "idcarrera"},
      {{.nombre = "nxqRelectura",
        .sql = "SELECT C.idCarreras, D.idCarreras AS Otra\nFROM Carreras C\n"
               "JOIN CarrerasDatosGenerales D ON D.idCarreras = C.idCarreras",
        .campos = "idCarreras I; Otra I",
        .identity = "idCarreras"},
       "nxqRelectura (relectura): ",
       "idcarreras"},
  };
  // Each case gets a fresh module holding only its one data set, so a report cannot come from
  // another case.
  for (const Caso& c : casos) {
    QObject modulo;
    qvCrearDataSets(modulo, std::span(&c.def, 1));
    const QString fallas = lineas(qvRevisarModulo(*base, modulo));
    // indexOf gives -1 when no line holds falla, which fails the EXPECT_GE below.
    const qsizetype linea = fallas.indexOf(QString::fromUtf8(c.falla));
    EXPECT_GE(linea, 0) << c.def.nombre << ": " << fallas.toStdString();
    // Cutting at the first newline after the match keeps only the reported line, so detalle found
    // on another line does not count.
    EXPECT_TRUE(fallas.mid(linea)
                    .section(QLatin1Char('\n'), 0, 0)
                    .contains(QString::fromUtf8(c.detalle), Qt::CaseInsensitive))
        << c.def.nombre << ": " << fallas.toStdString();
  }
}

}  // namespace

// Modules are made for every open presentation: the texts their declarations keep must not pile
// up with each one.
TEST(Familias, UnTextoGuardadoDeNuevoSeGuardaUnaSolaVez) {
  // Equal text, even when built from pieces, must give back the same stored pointer, while
  // different text gets its own pointer.
  const char* primero = qv::qvGuardar(QStringLiteral("SELECT 1 AS Uno"));
  EXPECT_EQ(qv::qvGuardar(QStringLiteral("SELECT 1 AS ") + QStringLiteral("Uno")), primero);
  EXPECT_STREQ(primero, "SELECT 1 AS Uno");
  EXPECT_NE(qv::qvGuardar(QStringLiteral("SELECT 2 AS Dos")), primero);
}
