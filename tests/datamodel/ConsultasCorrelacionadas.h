// ConsultasCorrelacionadas.h — the study plan's row and the competency coverage lists of the main
// topic module as first written: each sum of the plan a correlated subselect of its own, each list
// a union of one grouped branch per competency. The module sends grouped texts instead; a test
// checks that these give the same rows, and the first-visit benchmark times the two side by side.
#pragma once
#include <QString>
#include <QStringList>

#include "datamodel/FdmConvocatoriaPlanes.h"
#include "datamodel/qvFamilias.h"

namespace prueba {

// The sum of an expression over the plan's links of a character, as a correlated subselect.
inline QString sumaCorrelacionada(const QString& expresion, const QString& caracter) {
  return QStringLiteral(
             "(SELECT SUM(%1) FROM ActividadesPlanesEstudio APE\n"
             "INNER JOIN ActividadesCurriculares AC ON "
             "(APE.idActividadesCurriculares=AC.idActividadesCurriculares) WHERE "
             "(APE.idTiposCaracterActividades %2)\n"
             "AND (APE.idPlanesEstudioVigentes = PEV.idPlanesEstudioVigentes))")
      .arg(expresion, caracter);
}

// The text of nxqPlanesEstudioVigentes with one correlated subselect per sum.
inline QString sqlPlanCorrelacionado() {
  const QStringList propias = {"idPlanesEstudioVigentes",
                               "idCarreras",
                               "AnioAprobacion",
                               "AnioInicio",
                               "DuracionCarrera",
                               "ModificacionesPlanesEstudio",
                               "EstructuraPlanEstudio",
                               "CargaHorariaMinima",
                               "ActividadesCicloComun",
                               "CarreraTituloIntermedio",
                               "DenominacionTituloIntermedio",
                               "DuracionTituloIntermedio",
                               "CaracteristicasTitIntermedio",
                               "InstanciasPracticaProfesional",
                               "OtraInformacionActividades",
                               "DuracionCarreraMeses",
                               "OrganizacionContenidos",
                               "DuracionTituloIntermedioMeses"};
  QStringList columnas{qv::qvColumnas("PEV", propias),
                       QStringLiteral("CAST(zObtenerDuracionCarrera(PEV.idPlanesEstudioVigentes) "
                                      "AS varchar(100)) AS cDuracionCarrera")};
  const auto suma = [&](const QString& campo, const QString& expresion, const char* caracter) {
    columnas << QStringLiteral("CAST(%1 AS integer) AS %2")
                    .arg(sumaCorrelacionada(expresion, QLatin1String(caracter)), campo);
  };
  for (const auto& [carga, hasta] : {std::pair{"CargaTeorica", 16}, std::pair{"CargaPractica", 7}})
    for (const QString& n : qv::qvNumeros(1, hasta)) {
      const QString columna = QLatin1String(carga) + n;
      const QString expresion = QStringLiteral("zConvertirNull(APE.%1)").arg(columna);
      suma(columna + QStringLiteral("Obl"), expresion, "= 1");
      suma(columna + QStringLiteral("Opt"), expresion, "IN (2,3,4)");
    }
  for (const char* campo : {"CargaPracticaOtrosContenidos", "CargaTeoricaOtrosContenidos"})
    suma(QLatin1String(campo), QStringLiteral("zConvertirNull(APE.%1)").arg(campo), "= 1");
  const QString practica34 = sumaCorrelacionada(
      QStringLiteral("zConvertirNull(APE.CargaPractica3)+zConvertirNull(APE.CargaPractica4)"),
      QStringLiteral("= 1"));
  columnas
      << QStringLiteral(
             "CAST(CASE WHEN %1 IS NULL THEN 0 ELSE %1 END AS integer) AS SubtotalObligatoriaP")
             .arg(practica34);
  suma(QStringLiteral("cCargaHorariaMinima"), QStringLiteral("APE.CargaHorariaTotal"), "= 3");
  return QStringLiteral(
             "SELECT %1\n"
             "FROM PlanesEstudioVigentes PEV\n"
             "WHERE\n"
             "(PEV.idCarreras = :idCarreras)")
      .arg(columnas.join(QStringLiteral(",\n")));
}

// A coverage list as a union of one branch per competency of its range.
inline QString sqlCoberturaCorrelacionada(const TqvCobertura& c) {
  const QString caracter = c.obligatoria
                               ? QStringLiteral(
                                     "(APE.idTiposCaracterActividades IN (1,2) OR "
                                     "APE.idTiposCaracterActividades IS NULL)")
                               : QStringLiteral("APE.idTiposCaracterActividades IN (3,4)");
  const QString rama =
      QStringLiteral(
          "(SELECT CAST(string_agg(AC.ActividadCurricular, ', ' ORDER BY AC.ActividadCurricular) "
          "AS varchar(4096)) as ActividadCurricular, C.Competencia, C.idCompetencias  FROM  "
          "SIS_MODELO.Competencias C LEFT OUTER JOIN ActividadesPlanesEstudio APE ON "
          "(APE.idPlanesEstudioVigentes = :idPlanesEstudioVigentes) LEFT OUTER JOIN  (SELECT "
          "AC1.idActividadesCurriculares, AC1.ActividadCurricular FROM ActividadesCurriculares "
          "AC1  WHERE AC1.idTiposGradoProfundidad%1 <> 1000) AC ON "
          "(AC.idActividadesCurriculares=APE.idActividadesCurriculares) WHERE  C.idCompetencias "
          "= %1 AND  ") +
      caracter + QStringLiteral(" GROUP BY C.Competencia, C.idCompetencias)");
  return QStringLiteral("SELECT *\nFROM (\n%1\n) AS CO\nORDER BY idCompetencias")
      .arg(qv::qvSerie(rama, qv::qvNumeros(c.desde, c.hasta), QStringLiteral("\nUNION\n")));
}

}  // namespace prueba
