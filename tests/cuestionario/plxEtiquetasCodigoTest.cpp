// The labels of the questionnaire's coded rows, columns and options are the texts of the reference
// rows with those codes on the server (a new server database's); a label that differs, a code the
// server lacks and a coded list a sheet lacks are each named with the file, the line and the list.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "framework/plxClasses.h"
#include "tests/cuestionario/plxCopiaRota.h"
#include "tests/cuestionario/plxRevision.h"
#include "tests/support/ServidorPrueba.h"

using namespace plx;
using P = Propiedad;

namespace {

// A reference list on the server: its table (the key is "id" and the table's name) and its text.
struct TReferencia {
  // Table named with its schema; the part after the dot also names the code column.
  const char* tabla;
  // Column holding each code's text.
  const char* texto;
};
constexpr TReferencia kCargos{"sis_32.TiposCargoDocente", "CargoDocente"};
constexpr TReferencia kDedicaciones{"sis_32.TiposDedicacionesDocentes", "TipoDedicacionDocente"};
constexpr TReferencia kDesignaciones{"sis_32.TiposDesignacionesDocentes", "TipoDesignacionDocente"};
constexpr TReferencia kTitulos{"sis_mirtel.TiposTitulo", "TipoTitulo"};
constexpr TReferencia kConicet{"sis_mirtel.CategoriasCONICET", "CategoriaCONICET"};
constexpr TReferencia kIncentivos{"sis_mirtel.CategoriasIncentivos", "CategoriaIncentivos"};
constexpr TReferencia kCompetencias{"sis_32.Competencias", "Competencia"};
constexpr TReferencia kExperiencias{"sis_32.TiposExperienciaDocente", "TipoExperienciaDocente"};
constexpr TReferencia kCaracteres{"sis_32.TiposCaracterActividades", "TipoCaracter"};

// A coded list of a sheet: the item (its point, its source or source and field, and which of the
// point's items bound so), the list (a grid's rows or columns: the codes desde to hasta give its
// first entries, after the title row; an option list: its values are the codes) and the reference.
struct TListaCodificada {
  const char* archivo;
  int punto;
  // The item's Tabla, or 'Tabla.Campo' for an option list; the part after the dot must equal the
  // item's Campo.
  const char* enlace;
  // Matching items to skip before the one checked: Punto3 point 7 has two grids on one source, so
  // orden 1 picks the second.
  int orden;
  // Filas or ColumnasLista requires a composite grid; Items requires a non-grid item whose codes
  // are its Valores.
  P lista;
  TReferencia referencia;
  // Inclusive code range, used only for grids; Actividades points 3 to 6 split one reference list
  // into 1-33, 34-39, 40-55 and 56-62.
  int desde = 0, hasta = 0;
};

// Entries sharing a file are checked in one pass over that file; each entry reports its own
// faults.
const TListaCodificada kListas[] = {
    {"Punto3.plx", 1, "ndsCuerposAcademicos", 0, P::Filas, kCargos, 1, 7},
    {"Punto3.plx", 1, "ndsCuerposAcademicos", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"Punto3.plx", 2, "ndsTotalCargosDedicacion", 0, P::Filas, kCargos, 1, 7},
    {"Punto3.plx", 2, "ndsTotalCargosDedicacion", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"Punto3.plx", 3, "ndsTotalDocentesDedicacion", 0, P::Filas, kCargos, 1, 5},
    {"Punto3.plx", 3, "ndsTotalDocentesDedicacion", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"Punto3.plx", 4, "ndsTotalDocentesDesignacion", 0, P::Filas, kCargos, 1, 7},
    {"Punto3.plx", 4, "ndsTotalDocentesDesignacion", 0, P::ColumnasLista, kDesignaciones, 1, 5},
    {"Punto3.plx", 5, "ndsCargosGradoMaximo", 0, P::Filas, kCargos, 1, 6},
    {"Punto3.plx", 5, "ndsCargosGradoMaximo", 0, P::ColumnasLista, kTitulos, 1, 4},
    {"Punto3.plx", 6, "ndsTotalTitulosDedicacion", 0, P::Filas, kTitulos, 1, 4},
    {"Punto3.plx", 6, "ndsTotalTitulosDedicacion", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"Punto3.plx", 7, "ndsDocentesCategInvestigacion", 0, P::ColumnasLista, kConicet, 1, 5},
    {"Punto3.plx", 7, "ndsDocentesCategInvestigacion", 1, P::ColumnasLista, kIncentivos, 1, 5},
    {"UAPunto4.plx", 1, "ndsEquivalenciasCargoDocente", 0, P::Filas, kCargos, 1, 6},
    {"UAPunto4.plx", 2, "ndsDedicacionesSemanalesDocente", 0, P::Filas, kDedicaciones, 1, 5},
    {"UAPunto4.plx", 3, "ndsCuerposAcademicosUA", 0, P::Filas, kCargos, 1, 6},
    {"UAPunto4.plx", 3, "ndsCuerposAcademicosUA", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"UAPunto4.plx", 4, "ndsCuerposAcademicosUA", 0, P::Filas, kCargos, 1, 7},
    {"UAPunto4.plx", 4, "ndsCuerposAcademicosUA", 0, P::ColumnasLista, kDesignaciones, 1, 5},
    {"UAPunto4.plx", 5, "ndsCuerposAcademicosUA", 0, P::Filas, kTitulos, 1, 4},
    {"UAPunto4.plx", 5, "ndsCuerposAcademicosUA", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"UAPunto4.plx", 6, "ndsCuerposAcademicosUA", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"UAPunto5.plx", 3, "ndsCategoriasDocentesUA", 0, P::ColumnasLista, kConicet, 1, 5},
    {"UAPunto5.plx", 3, "ndsCategoriasDocentesUA", 1, P::ColumnasLista, kIncentivos, 1, 5},
    {"Actividades.plx", 3, "ndsActividadesCurriculares", 0, P::Filas, kCompetencias, 1, 33},
    {"Actividades.plx", 4, "ndsActividadesCurriculares", 0, P::Filas, kCompetencias, 34, 39},
    {"Actividades.plx", 5, "ndsActividadesCurriculares", 0, P::Filas, kCompetencias, 40, 55},
    {"Actividades.plx", 6, "ndsActividadesCurriculares", 0, P::Filas, kCompetencias, 56, 62},
    {"Actividades.plx", 14, "ndsCatedrasActCurriculares", 0, P::Filas, kCargos, 6, 7},
    {"Actividades.plx", 14, "ndsCatedrasActCurriculares", 0, P::ColumnasLista, kDedicaciones, 1, 5},
    {"Actividades.plx", 15, "ndsCatedrasActCurriculares", 0, P::Filas, kCargos, 6, 7},
    {"Actividades.plx", 15, "ndsCatedrasActCurriculares", 0, P::ColumnasLista, kDesignaciones, 1,
     5},
    {"FichaDocente.plx", 25, "ndsExperienciasEvaluacionDocente", 0, P::Filas, kExperiencias, 1, 8},
    {"FichaDocente.plx", 29, "ndsTitulosPosgrado.idTiposTitulo", 0, P::Items, kTitulos},
    {"Investigacion.plx", 19, "ndsInvestigadoresNoParticipantes.idTiposTitulo", 0, P::Items,
     kTitulos},
    {"Actividades.plx", 25, "ndsActividadesPlanesEstudio.idTiposCaracterActividades", 0, P::Items,
     kCaracteres},
    {"Actividades.plx", 28, "ndsActividadesPlanesEstudio.idTiposCaracterActividades", 0, P::Items,
     kCaracteres},
};

// The texts of a reference list by code.
using TTextos = std::map<int, QString>;

class EtiquetasCodigo : public testing::Test {
 protected:
  static const TTextos& Textos(const TReferencia& referencia) {
    // Function-local cache keyed by table, so each reference list is queried once for the whole
    // test program; map nodes do not move, so returned references stay valid.
    static std::map<QString, TTextos> leidas;
    const QString tabla = QString::fromLatin1(referencia.tabla);
    auto it = leidas.find(tabla);
    if (it != leidas.end()) return it->second;
    // For sis_32.TiposCargoDocente this builds SELECT idTiposCargoDocente, CargoDocente FROM
    // sis_32.TiposCargoDocente.
    const std::string sql = "SELECT id" + tabla.section('.', 1).toStdString() + ", " +
                            referencia.texto + " FROM " + referencia.tabla;
    TTextos textos;
    for (const auto& fila : prueba::servidorCompartido().consultar(sql))
      textos[std::stoi(*fila.at(0))] = QString::fromStdString(fila.at(1).value_or(""));
    return leidas.emplace(tabla, std::move(textos)).first->second;
  }

  // The faults of the file at the path against the coded lists of its name.
  static QStringList Revisar(const QString& ruta) {
    const QString nombre = QFileInfo(ruta).fileName();
    TArchivoPLX archivo;
    archivo.SetNombreArchivo(ruta);
    archivo.Abrir();
    archivo.Analizar();
    const std::vector<TItemLeido> items = plxLeerItems(archivo);
    QStringList faltas;
    for (const TListaCodificada& lista : kListas) {
      // Lists are matched by file name only, so a copy in a temporary folder is checked against
      // the lists of the file it copies.
      if (nombre != QLatin1String(lista.archivo)) continue;
      // A point past the file's count gets line -1; the line is used only when the list is not
      // found.
      const int linea =
          lista.punto < archivo.CantidadPuntos() ? archivo.GetPunto(lista.punto)->LineaInicial : -1;
      faltas << Revisar(nombre, linea, items, lista);
    }
    return faltas;
  }

 private:
  // The faults of one coded list; lineaPunto is the 0-based line of its point.
  static QStringList Revisar(const QString& nombre, int lineaPunto,
                             const std::vector<TItemLeido>& items, const TListaCodificada& lista) {
    const QString enlace = QString::fromLatin1(lista.enlace);
    // The property's name as the file writes it, e.g. Columnas for ColumnasLista, starts each
    // fault's text.
    const QString atributo = QString::fromUtf16(plxDefinicion(lista.lista).nombre);
    int orden = lista.orden;
    for (const TItemLeido& leido : items) {
      const TItem& item = leido.item;
      const bool grilla = item->Tipo() == tiGrillaComp;
      // Short-circuiting means orden counts down only on items that pass every other test: with
      // orden 1 the first qualifying item is skipped and the second is checked.
      if (leido.punto != lista.punto || grilla != (lista.lista != P::Items) ||
          item->Texto(P::Tabla) != enlace.section('.', 0, 0) ||
          (enlace.contains('.') && item->Texto(P::Campo) != enlace.section('.', 1)) || orden-- > 0)
        continue;
      const QStringList etiquetas = item->Lista(lista.lista);
      std::vector<int> codigos;
      // A grid's codes are the range desde to hasta; an option list's codes are its Valores as
      // integers, with non-numbers becoming 0.
      if (grilla)
        for (int codigo = lista.desde; codigo <= lista.hasta; ++codigo) codigos.push_back(codigo);
      else
        for (const QString& valor : item->Lista(P::Valores)) codigos.push_back(valor.toInt());
      // Row labels start at the item's TituloFilas value, columns and options at 0; codes map to
      // positions by index, so for Actividades point 14 codes 6 and 7 meet labels primera and
      // primera + 1.
      const int primera = lista.lista == P::Filas ? item->Entero(P::TituloFilas) : 0;
      const TTextos& textos = Textos(lista.referencia);
      QStringList faltas;
      for (size_t i = 0; i < codigos.size(); ++i) {
        const QString codigo =
            QStringLiteral("%1 %2").arg(QLatin1String(lista.referencia.tabla)).arg(codigos[i]);
        const auto texto = textos.find(codigos[i]);
        const qsizetype posicion = primera + qsizetype(i);
        QString motivo;
        // One reason per code, in this order: the server lacks the code, there is no label at that
        // position, or the label differs from the server text.
        if (texto == textos.end())
          motivo = QStringLiteral("%1 no tiene el código %2")
                       .arg(QLatin1String(lista.referencia.tabla))
                       .arg(codigos[i]);
        else if (posicion >= etiquetas.size())
          motivo = QStringLiteral("falta la etiqueta de ") + codigo;
        else if (etiquetas.at(posicion) != texto->second)
          motivo = QStringLiteral("«%1» no es «%2», el texto de %3")
                       .arg(etiquetas.at(posicion), texto->second, codigo);
        // plxFalta renders 'file, línea n, attribute: reason', as the tests below expect, located
        // here by the item's GetID.
        if (!motivo.isEmpty()) faltas << plxFalta(nombre, item->GetID(), atributo, motivo);
      }
      // Only the first qualifying item is checked.
      return faltas;
    }
    // No item qualified: one fault at the point's line, given 0-based here and shown 1-based, as
    // the missing-list test expects LineaInicial + 1.
    return {plxFalta(
        nombre, lineaPunto, atributo,
        QStringLiteral("el punto %1 no tiene la lista de %2").arg(lista.punto).arg(enlace))};
  }
};

TEST_F(EtiquetasCodigo, LasEtiquetasCodificadasSonLasDeLasFilasDeReferencia) {
  QStringList archivos;
  for (const TListaCodificada& lista : kListas) archivos << QString::fromLatin1(lista.archivo);
  // Each file is opened once even when it has several lists.
  archivos.removeDuplicates();
  for (const QString& archivo : archivos) {
    SCOPED_TRACE(archivo.toStdString());
    // Joining the faults into one string compared with empty prints every fault on failure.
    EXPECT_EQ(Revisar(QDir(FORMALIA_PLX).filePath(archivo)).join(QLatin1Char('\n')).toStdString(),
              "");
  }
}

TEST_F(EtiquetasCodigo, UnaEtiquetaQueDifiereSeNombraConSuArchivoLineaYLista) {
  struct Caso {
    const char* archivo;
    QString donde, buscar, poner;
    QString falta;  // after the file and the line
  };
  // Each case edits one line of a copy; e.g. changing Valores="2 to Valores="9 turns a code into
  // one the server lacks, and the last case deletes the final row label with its encoded
  // separator, leaving code 7 unlabelled.
  const Caso casos[] = {
      {"Punto3.plx", "Tabla=\"ndsCuerposAcademicos\"", "Profesor titular", "Profesores titulares",
       "Filas: «Profesores titulares» no es «Profesor titular», el texto de "
       "sis_32.TiposCargoDocente 1"},
      {"UAPunto5.plx", "Columnas=\"Investigador Superior", "Investigador Superior", "Superior",
       "Columnas: «Superior» no es «Investigador Superior»"},
      {"FichaDocente.plx", "Campo=\"idTiposTitulo\" .*Items=\"Especialista", "Magíster", "Magister",
       "Items: «Magister» no es «Magíster», el texto de sis_mirtel.TiposTitulo 3"},
      {"FichaDocente.plx", "Campo=\"idTiposTitulo\" .*Items=\"Especialista", "Valores=\"2",
       "Valores=\"9", "Items: sis_mirtel.TiposTitulo no tiene el código 9"},
      {"Actividades.plx", "Tabla=\"ndsCatedrasActCurriculares\" .*Filas=", "&#13;&#10;Otros cargos",
       "", "Filas: falta la etiqueta de sis_32.TiposCargoDocente 7"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.poner.toStdString());
    const TCopiaRota copia(c.archivo, c.donde, c.buscar, c.poner);
    // A positive line shows the pattern matched; otherwise the copy equals the original and the
    // case proves nothing.
    ASSERT_GT(copia.linea, 0);
    const QString esperada =
        QStringLiteral("%1, línea %2, %3").arg(c.archivo).arg(copia.linea).arg(c.falta);
    const QStringList faltas = Revisar(copia.ruta);
    // startsWith lets the fault's text run on past the expected part, as the Columnas case leaves
    // out the table and code.
    EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(),
                            [&](const QString& f) { return f.startsWith(esperada); }))
        << esperada.toStdString() << "\n"
        << faltas.join('\n').toStdString();
  }
}

// A sheet without the coded list is named with the line of the point that should hold it.
TEST_F(EtiquetasCodigo, UnaListaCodificadaQueFaltaSeNombraConSuPunto) {
  // Renaming the source leaves no grid in point 1 that qualifies.
  const TCopiaRota copia("UAPunto4.plx", "Tabla=\"ndsEquivalenciasCargoDocente\"",
                         "ndsEquivalenciasCargoDocente", "ndsOtra");
  TArchivoPLX archivo;
  archivo.SetNombreArchivo(copia.ruta);
  archivo.Abrir();
  archivo.Analizar();
  const QString esperada = QStringLiteral(
                               "UAPunto4.plx, línea %1, Filas: el punto 1 no tiene la lista de "
                               "ndsEquivalenciasCargoDocente")
                               .arg(archivo.GetPunto(1)->LineaInicial + 1);
  EXPECT_TRUE(Revisar(copia.ruta).contains(esperada))
      << Revisar(copia.ruta).join('\n').toStdString();
}

}  // namespace
