// RejillasPorCelda.h — the faculty module's count grids of a programme as first written: each cell
// a call of its server routine, which works out the programme's teachers or posts anew. The
// module sends one pass over the programme's set per grid instead; a test checks that both give
// the same row, and a benchmark times the two side by side.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "datamodel/qvFamilias.h"

namespace prueba {

// The programme's row with one routine call per cell: "%1" the row and "%2" the column of the
// call and the cell's name; the extra columns come from the extra FROM items.
inline QString sqlRejillaPorCelda(const QString& llamada, const QString& celda, int filas,
                                  int columnas, const QString& extra = {},
                                  const QString& desde = {}) {
  QStringList celdas;
  for (int f = 1; f <= filas; ++f)
    for (int c = 1; c <= columnas; ++c) {
      const auto poner = [&](QString texto) {
        return texto.replace(QStringLiteral("%1"), QString::number(f))
            .replace(QStringLiteral("%2"), QString::number(c));
      };
      celdas << poner(llamada) + QStringLiteral(" AS ") + poner(celda);
    }
  return QStringLiteral(
             "SELECT C.idCarreras,\n  %1%2\nFROM Carreras C%3\nWHERE\n"
             "  (C.idCarreras = :idCarreras)")
      .arg(celdas.join(QStringLiteral(",\n  ")), extra, desde);
}

// The research-category grid with one routine call per cell.
inline QString sqlCategInvestigacionPorCelda() {
  QStringList celdas;
  for (const auto& [sistema, rutina] : {std::pair{"CONICET", "zDocentesCategCONICET"},
                                        std::pair{"Incentivos", "zDocentesCategIncentivos"}})
    for (const auto& [grupo, argumentos] :
         {std::pair{"Prof", "False, 4"}, std::pair{"Aux", "True, 3"}})
      for (int n = 1; n <= 5; ++n)
        celdas << QStringLiteral("CAST(%1(%2, %3, :idCarreras) AS double precision) AS ")
                          .arg(QLatin1String(rutina), QLatin1String(argumentos))
                          .arg(n) +
                      QStringLiteral("Cargo") + QLatin1String(grupo) + QLatin1String(sistema) +
                      QString::number(n);
  return QStringLiteral(
             "SELECT C.idCarreras,\n  %1\nFROM Carreras C\nWHERE\n"
             "  (C.idCarreras = :idCarreras)")
      .arg(celdas.join(QStringLiteral(",\n  ")));
}

// Each grid data set of the faculty module with its text of one call per cell.
inline std::vector<std::pair<const char*, QString>> rejillasPorCelda() {
  const auto seis7 = [](const char* alias, const char* columnas, const char* rutina) {
    return std::pair{QStringLiteral(",\n  ") +
                         qv::qvColumnas(alias, qv::qvExpandir(QString::fromUtf8(columnas))),
                     QStringLiteral(", %1(:idCarreras) AS %2")
                         .arg(QLatin1String(rutina), QLatin1String(alias))};
  };
  const auto [cargosExtra, cargosDesde] =
      seis7("AuxOtros", "TipoCargo{6–7}Ded{1–5}", "zTotalCargosDedicacion_AuxOtros");
  const auto [designacionExtra, designacionDesde] =
      seis7("Ayudantes", "TipoCargo{6–7}Des{1–5}", "zTotalDocentesDesignacion_Ayudantes");
  return {
      {"nxqTotalCargosDedicacion",
       sqlRejillaPorCelda(QStringLiteral("zTotalCargosDedicacion(%1, %2, :idCarreras)"),
                          QStringLiteral("TipoCargo%1Ded%2"), 5, 5, cargosExtra, cargosDesde)},
      {"nxqTotalDocentesDedicacion",
       sqlRejillaPorCelda(QStringLiteral("zTotalDocentesDedicacion(%1, %2, :idCarreras)"),
                          QStringLiteral("TipoCargo%1Ded%2"), 5, 5)},
      {"nxqDocentesCategInvestigacion", sqlCategInvestigacionPorCelda()},
      {"nxqCargosGradoMaximo",
       sqlRejillaPorCelda(QStringLiteral("zCargosGradoMaximo(%1, %2, :idCarreras)"),
                          QStringLiteral("Cargo%1Titulo%2"), 6, 4)},
      {"nxqTotalDocentesDesignacion",
       sqlRejillaPorCelda(QStringLiteral("zTotalDocentesDesignacion(%1, %2, :idCarreras)"),
                          QStringLiteral("TipoCargo%1Des%2"), 5, 5, designacionExtra,
                          designacionDesde)},
      {"nxqTotalTitulosDedicacion",
       sqlRejillaPorCelda(QStringLiteral("zTotalTitulosDedicacion(%1, %2, :idCarreras)"),
                          QStringLiteral("Titulo%1Ded%2"), 4, 5)},
  };
}

}  // namespace prueba
