/*
 * Checks how point conditions are read from text and applied to visibility. plxLeerCondiciones
 * turns each CRLF-separated line into a "source.field=value" entry, or into an empty entry when
 * the line does not read. EvaluarCondicion folds one point's lines into a visibility flag that it
 * receives and updates, joining them with AND or OR. It asks a lookup callback for field values,
 * here one built by Valores from a map. EvaluarCondiciones walks a parsed TArchivoPLX. For each
 * point it sets Visible and reports the point, and the subpoints of visible points, to a callback
 * that may override the outcome.
 */
#include "framework/plxCondiciones.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace plx;

namespace {

// Field values by "Source.Field"; a missing key is a source or field that does not exist.
struct Valores {
  QMap<QString, QString> campos;
  // The returned lookup captures this, so the Valores must outlive it, and later edits to campos
  // are seen by the same lookup, which the file test relies on when it changes a value between
  // runs.
  TValorCampo Consulta() const {
    return [this](const QString& fuente, const QString& campo) -> std::optional<QString> {
      // Keys join source and field with a dot, so "ndsA" and "Tipo" look up "ndsA.Tipo".
      const auto it = campos.find(fuente + '.' + campo);
      // An empty optional tells the evaluator the source or field does not exist, and the cases
      // below expect such a line to be skipped rather than counted as false.
      if (it == campos.end()) return std::nullopt;
      return *it;
    };
  }
};

}  // namespace

TEST(Condiciones, SeLeenLineaPorLinea) {
  // Blanks around source, field and value are trimmed, and only the first '=' splits, so
  // "ndsB.X=a=b" keeps "a=b" as its value.
  const auto condiciones =
      plxLeerCondiciones(" ndsA . Campo = Valor con blancos \r\nsin punto=1\r\nndsB.X=a=b");
  ASSERT_EQ(condiciones.size(), 3);
  EXPECT_EQ(condiciones[0]->fuente, "ndsA");
  EXPECT_EQ(condiciones[0]->campo, "Campo");
  EXPECT_EQ(condiciones[0]->valor, "Valor con blancos");
  // A line without a dot still takes its slot as an empty entry, which is why the third line is at
  // index 2.
  EXPECT_FALSE(condiciones[1]);
  EXPECT_EQ(condiciones[2]->valor, "a=b");
}

TEST(Condiciones, YyOConElValorDeInicio) {
  Valores valores;
  valores.campos = {{"ndsA.Tipo", "Grado"}, {"ndsA.Activo", "1"}, {"ndsB.Nivel", "3"}};
  struct Caso {
    const char* condicion;
    bool operadorOR;
    bool inicio;
    bool esperado;
  };
  // Each case names the condition text, whether its lines are joined with OR, the visibility
  // before evaluation and the visibility expected after; an empty condition leaves the starting
  // value untouched.
  const Caso casos[] = {
      {"", false, true, true},
      {"sin igual", false, false, false},
      {"ndsA.Tipo=grado", false, true, true},  // ignoring case
      {"ndsA.Tipo=Posgrado", false, true, false},
      {"ndsA.Tipo=Grado\r\nndsA.Activo=1", false, true, true},
      {"ndsA.Tipo=Grado\r\nndsA.Activo=0", false, true, false},
      {"ndsA.Tipo=Posgrado\r\nndsA.Activo=1", true, true, true},
      {"ndsA.Tipo=Posgrado\r\nndsA.Activo=0", true, true, false},
      {"ndsA.Tipo=Grado", false, false, false},                // AND never turns a hidden point on
      {"ndsA.Tipo=Grado\r\nndsB.Nivel=3", true, false, true},  // a later OR line can
      {"ndsX.Tipo=Grado\r\nndsA.Activo=0", false, true, false},  // unknown source skipped
      {"ndsA.Falta=1", false, true, true},                       // unknown field skipped
      {"ndsX.Tipo=1\r\nndsA.Activo=1", true, false, true},       // a skipped line keeps its number
  };
  for (const auto& c : casos) {
    TPunto punto(nullptr);
    punto.Condicion = c.condicion;
    punto.OperadorOR = c.operadorOR;
    // mostrar is both the starting value and the result, since EvaluarCondicion writes into it.
    bool mostrar = c.inicio;
    EvaluarCondicion(punto, mostrar, valores.Consulta());
    EXPECT_EQ(mostrar, c.esperado)
        << c.condicion << " OR=" << c.operadorOR << " inicio=" << c.inicio;
  }
}

// Point 1 is visible in the file and conditioned on Tipo, its subpoint 1.1 on Activo, and point 2
// is hidden with no condition.
TEST(Condiciones, CadaEvaluacionParteDelVisibleDelArchivo) {
  TArchivoPLX archivo;
  archivo.Lineas() = {QString::fromUtf16(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                      R"(<Ficha Nombre="F">)",
                      R"(<Punto Nombre="1" Visible="1" Condicion="ndsA.Tipo=Grado">)",
                      R"(<Punto Nombre="1.1" Visible="1" Condicion="ndsA.Activo=1">)",
                      "</Punto>",
                      "</Punto>",
                      R"(<Punto Nombre="2" Visible="0">)",
                      "</Punto>",
                      "</Ficha>"};
  archivo.Analizar();
  Valores valores;
  valores.campos = {{"ndsA.Tipo", "Posgrado"}, {"ndsA.Activo", "1"}};
  std::vector<std::tuple<int, int, bool>> avisos;
  const TAlMostrarPunto alMostrar = [&](int punto, int subPunto, bool& mostrar) {
    avisos.emplace_back(punto, subPunto, mostrar);
  };
  // With Tipo "Posgrado" point 1 fails, so its subpoint is never reported; a subpoint index of -1
  // marks a report about the point itself.
  EvaluarCondiciones(archivo, valores.Consulta(), alMostrar);
  EXPECT_FALSE(archivo.GetPunto(0)->Visible);
  EXPECT_EQ(avisos, (std::vector<std::tuple<int, int, bool>>{{0, -1, false}, {1, -1, false}}));

  valores.campos["ndsA.Tipo"] = "Grado";
  avisos.clear();
  // The first run left point 0 hidden, yet it now turns visible, so each evaluation starts again
  // from the Visible the file declares, not from the last result.
  EvaluarCondiciones(archivo, valores.Consulta(), alMostrar);
  EXPECT_TRUE(archivo.GetPunto(0)->Visible);
  EXPECT_TRUE(archivo.GetPunto(0)->GetSubPunto(0)->Visible);
  EXPECT_EQ(avisos,
            (std::vector<std::tuple<int, int, bool>>{{0, -1, true}, {0, 0, true}, {1, -1, false}}));

  // The callback may overwrite mostrar, and what it leaves is what the point keeps: point 2,
  // hidden in the file, ends visible.
  EvaluarCondiciones(archivo, valores.Consulta(), [](int punto, int, bool& mostrar) {
    if (punto == 1) mostrar = true;
  });
  EXPECT_TRUE(archivo.GetPunto(1)->Visible);
}
