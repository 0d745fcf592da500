// The questionnaire's definition files pass the checks that need no data, and a broken copy of each
// kind is caught with its file and line.
#include "tests/cuestionario/plxRevision.h"
#include "tests/cuestionario/plxCopiaRota.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/plxTexto.h"

using namespace plx;

namespace {

// Points (visible and detail, point 0 counted as visible) and items of each file, as the content
// plan's README gives them; a change updates the plan page and the README together.
constexpr TCuentaArchivo kCuentas[] = {
    {"Portada.plx", 5, 0, 41},          {"Punto1.plx", 8, 1, 44},
    {"Punto2.plx", 6, 0, 22},           {"Punto3.plx", 9, 0, 27},
    {"Punto4.plx", 10, 3, 82},          {"Punto5.plx", 7, 2, 29},
    {"PlanesEstudio.plx", 17, 9, 140},  {"UAPortada.plx", 4, 0, 33},
    {"UAPunto0.plx", 4, 2, 18},         {"UAPunto1.plx", 7, 4, 67},
    {"UAPunto2.plx", 3, 1, 16},         {"UAPunto3.plx", 3, 0, 10},
    {"UAPunto4.plx", 8, 2, 30},         {"UAPunto5.plx", 4, 2, 23},
    {"UAPunto6.plx", 4, 7, 84},         {"UAPunto7.plx", 4, 0, 12},
    {"UAPunto8.plx", 5, 2, 21},         {"UAPunto9.plx", 10, 23, 317},
    {"UAPunto10.plx", 3, 0, 8},         {"FichaDocente.plx", 27, 28, 331},
    {"Actividades.plx", 25, 7, 143},    {"Convenios.plx", 5, 4, 44},
    {"Investigacion.plx", 16, 14, 159}, {"Laboratorios.plx", 11, 7, 99},
    {"CentrosAtencion.plx", 5, 4, 51},
};

// This is a linear search over kCuentas. An unknown name throws out_of_range instead of returning
// a dangling reference.
const TCuentaArchivo& Cuenta(const QString& archivo) {
  for (const TCuentaArchivo& c : kCuentas)
    if (archivo == QLatin1String(c.archivo)) return c;
  throw std::out_of_range(archivo.toStdString());
}

TEST(Revision, LasFichasSonLasDelPlan) {
  QStringList archivos;
  for (const TCuentaArchivo& c : kCuentas) archivos.append(c.archivo);
  // Sorting makes the comparison independent of the order of kCuentas. The directory listing is
  // sorted by name as well.
  archivos.sort();
  EXPECT_EQ(QDir(FORMALIA_PLX).entryList({"*.plx"}, QDir::Files, QDir::Name), archivos);
}

// The parameter points into the static kCuentas array, so every pointer stays valid for the whole
// run.
class RevisionArchivo : public testing::TestWithParam<const TCuentaArchivo*> {};

TEST_P(RevisionArchivo, NoTieneFaltas) {
  const QString ruta = QDir(FORMALIA_PLX).filePath(GetParam()->archivo);
  // Passing the entry makes the check compare the file's points and items with the plan as well.
  EXPECT_EQ(plxRevisarArchivo(ruta, GetParam()), QStringList());
}

std::vector<const TCuentaArchivo*> Todas() {
  std::vector<const TCuentaArchivo*> todas;
  for (const TCuentaArchivo& c : kCuentas) todas.push_back(&c);
  return todas;
}

// The test name is the file name up to its first dot, for example "UAPunto10.plx" becomes
// "UAPunto10".
INSTANTIATE_TEST_SUITE_P(Cuestionario, RevisionArchivo, testing::ValuesIn(Todas()),
                         [](const testing::TestParamInfo<const TCuentaArchivo*>& info) {
                           return QString(info.param->archivo).section('.', 0, 0).toStdString();
                         });

// The 1-based line of the file that first matches.
int Linea(const QString& ruta, const QString& donde) {
  QFile archivo(ruta);
  // A failed open is not checked; it leaves nothing to match, so the function returns -1.
  archivo.open(QIODevice::ReadOnly);
  const QStringList lineas = plxLeerLineas(archivo.readAll());
  for (qsizetype i = 0; i < lineas.size(); ++i)
    if (lineas[i].contains(QRegularExpression(donde))) return int(i) + 1;
  return -1;
}

TEST(Revision, UnaCopiaRotaSeReconoceConSuArchivoYLinea) {
  struct Caso {
    const char* nombre;
    const char* archivo;
    QString donde, buscar, poner;
    const char* atributo;
    // For example, in "missing fixed item" the fault is reported on the line of point 7, not on
    // the line that was changed.
    QString lineaDe = {};  // the line of the fault, when not the changed one
  };
  const Caso casos[] = {
      {"dangling Punto", "Punto1.plx", "Tipo=\"10\".*Punto=\"8\"", "Punto=\"8\"", "Punto=\"3\"",
       "Punto"},
      {"action in a detail point", "Punto4.plx", "Campo=\"OtraUnidadAcademica\"", "Acciones=\"\"",
       "Acciones=\"xx1|60 \"", "Acciones"},
      {"action naming a missing number", "Punto4.plx", "Campo=\"SistemaTutorias\"", "|60 ", "|63 ",
       "Acciones"},
      {"reserved number", "Punto2.plx", "Campo=\"ObjetivosCarrera\"", "EventoID=\"0\"",
       "EventoID=\"33\"", "EventoID"},
      {"missing fixed item", "FichaDocente.plx", "EventoID=\"33\"", "EventoID=\"33\"",
       "EventoID=\"0\"", "EventoID", "^<Punto Nombre=\"7\""},
      {"required without description", "Portada.plx", "Campo=\"TituloOtorgado\"",
       "Descripcion=\"título que otorga\"", "Descripcion=\"\"", "Descripcion"},
      {"list lengths", "Punto1.plx", "Tipo=\"10\"", "&#13;&#10;Título máximo\"", "\"", "Titulos"},
      {"cells against rows and columns", "Punto3.plx", "Tipo=\"12\"",
       "Filas=\"&#13;&#10;Profesor titular&#13;&#10;", "Filas=\"&#13;&#10;", "Campos"},
      {"transaction without a nested grid", "Punto1.plx", "Tipo=\"10\"", "Edicion=\"0\"",
       "Edicion=\"1\"", "Transaccion"},
      {"nested grid without a transaction", "PlanesEstudio.plx",
       "ndsActCurricularesConCorrelativas\" Campo=\"\"", "Transaccion=\"1\"", "Transaccion=\"0\"",
       "Transaccion"},
      {"another sheet's source", "Punto2.plx", "Campo=\"ObjetivosCarrera\"",
       "Tabla=\"ndsPlanesEstudio\"", "Tabla=\"ndsDocentes\"", "Tabla"},
      {"navigator moved off its source", "Convenios.plx", "Tipo=\"18\"", "Tabla=\"ndsConvenios\"",
       "Tabla=\"ndsConveniosCarreras\"", "EventoID", "^<Punto Nombre=\"0\""},
      {"header hidden", "UAPunto3.plx", "^<Punto Nombre=\"3.0\"", "Visible=\"1\"", "Visible=\"0\"",
       "Visible"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TCopiaRota copia(c.archivo, c.donde, c.buscar, c.poner);
    ASSERT_GT(copia.linea, 0);
    const QStringList faltas = plxRevisarArchivo(copia.ruta);
    // The line of the fault is the changed line, unless lineaDe names another line, which is then
    // searched in the copy.
    const int linea = c.lineaDe.isEmpty() ? copia.linea : Linea(copia.ruta, c.lineaDe);
    // The trailing colon stops an attribute such as "Punto" from matching a fault on a longer
    // name. A full prefix looks like "Punto1.plx, línea 12, Punto:".
    const QString esperada =
        QStringLiteral("%1, línea %2, %3:").arg(c.archivo).arg(linea).arg(c.atributo);
    EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(),
                            [&](const QString& f) { return f.startsWith(esperada); }))
        << esperada.toStdString() << "\n"
        << faltas.join('\n').toStdString();
  }
}

TEST(Revision, LasAccionesRotasSeReconocen) {
  struct Caso {
    const char* nombre;
    const char* archivo;
    // All the changes of a case are applied to one copy. For example, one change retargets an
    // action and another gives a grid the target's number.
    std::vector<TCambio> cambios;
    const char* motivo;
  };
  const Caso casos[] = {
      {"action on a grid",
       "Punto4.plx",
       {{"Campo=\"SistemaTutorias\"", "|60 ", "|61 "},
        {"Tabla=\"ndsConveniosVinculacionBienestar\"", "EventoID=\"0\"", "EventoID=\"61\""}},
       "61 es una grilla"},
      {"target folding onto another number",
       "Punto4.plx",
       {{"Campo=\"SistemaTutorias\"", "|60 ", "|60 "},
        {"Tabla=\"ndsConveniosVinculacionBienestar\"", "EventoID=\"0\"", "EventoID=\"315\""}},
       "60 coincide con 315"},
      {"two triggers for one target",
       "PlanesEstudio.plx",
       {{"Campo=\"CarreraTituloIntermedio\"", "133 \"", "133 &#13;&#10;xx0|130 \""}},
       "dos disparadores para 130"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TCopiaRota copia(c.archivo, c.cambios);
    const QString esperada =
        QStringLiteral("%1, línea %2, Acciones: %3").arg(c.archivo).arg(copia.linea).arg(c.motivo);
    const QStringList faltas = plxRevisarArchivo(copia.ruta);
    EXPECT_TRUE(faltas.contains(esperada)) << esperada.toStdString() << "\n"
                                           << faltas.join('\n').toStdString();
  }
}

TEST(Revision, UnaCuentaDistintaDelPlanSeReconoce) {
  // Lowering one "<Item" on that line leaves the plan's 4+0 points with one item fewer: 11 instead
  // of 12.
  const TCopiaRota copia("UAPunto7.plx", "Campo=\"ProgramasOtorgamientoBecas\"", "<Item", "<item");
  const QStringList faltas = plxRevisarArchivo(copia.ruta, &Cuenta("UAPunto7.plx"));
  ASSERT_EQ(faltas.size(), 1) << faltas.join('\n').toStdString();
  EXPECT_TRUE(faltas[0].startsWith("UAPunto7.plx, línea 1, Punto: 4+0 puntos y 11 ítems"));
}

}  // namespace
