// Step 4 of the walk: values typed on sheets of the unit and of its programme, as a user types
// them (edits, a lookup, a Yes/No list, an item grid's dialog, cells of a grid of components, a
// new teacher record and the entrants), each read back on the server by another connection.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBox>

#include "framework/plxBarraLateral.h"
#include "framework/plxCelda.h"
#include "framework/plxEdificador.h"
#include "framework/plxPresentador.h"
#include "platform/db/DB.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "shell/FfrmPresentacion.h"
#include "tests/e2e/Recorrido.h"

namespace recorrido {

using prueba::FallaConductor;

namespace {

// Name of the unit's dataset on the cover sheet; EnTabla finds a control by this dataset, a field
// and the item's title.
const QString kUnidadesAcademicas = QStringLiteral("ndsUnidadesAcademicas");
const QString kCuerpos = QStringLiteral("ndsCuerposAcademicosUA");
// Title of the item on "Punto 4" that holds the positions by dedication and their calculated
// totals.
const QString kCargosPorDedicacion = QStringLiteral("Cargos docentes por dedicación");
// Minimum main-window width for the sheets; VistaDe widens a narrower window to this width and a
// height of 1024.
constexpr int kAnchoPantalla = 1280;

// What a cell of a grid of components holds now.
QString enCelda(QWidget& celda) {
  // Only a grid cell bound to a field has a value to read; anything else fails the driver rather
  // than returning an empty text.
  auto* c = dynamic_cast<plx::TvfCelda*>(&celda);
  if (!c || !c->Field()) throw FallaConductor(QStringLiteral("no es una celda con su campo"));
  return c->Field()->AsString();
}

}  // namespace

TfrmPresentacion& Recorrido::VistaDe(const QString& entrada) {
  // The sheets are laid out for a screen wider than the test's: on a narrow one their
  // right-anchored lists shrink below their options, as they would for a user.
  if (frmPrincipal->width() < kAnchoPantalla) frmPrincipal->resize(kAnchoPantalla, 1024);
  // Works on whichever presentation window is active, so a step must leave one active before
  // calling this.
  auto* ventana = dynamic_cast<TfrmPresentacion*>(ventanaActiva());
  if (!ventana) throw FallaConductor(QStringLiteral("no hay una presentación activa"));
  // Changing the combo only when the title differs avoids a needless switch; the wait covers the
  // window retitling itself after the choice.
  if (ventana->windowTitle() != entrada) {
    c.Elegir(Conductor::Control<QComboBox>(*ventana, QStringLiteral("Presentación")), entrada);
    c.Esperar([&] { return ventana->windowTitle() == entrada; },
              QStringLiteral("la vista de «%1»").arg(entrada));
  }
  return *ventana;
}

void Recorrido::AbrirHoja(TfrmPresentacion& ventana, const QString& hoja) {
  Conductor::AbrirHoja(ventana, hoja);
  // Opening is not immediate: the wait holds until the active builder's sheet has this exact name,
  // so callers pass sheet names, not "Title - Detail" texts.
  c.Esperar(
      [&] {
        plx::TplxEdificador* abierto = ventana.Administrador()->EdificadorActivo();
        return abierto && abierto->GetPresentador().GetFicha().Nombre == hoja;
      },
      QStringLiteral("la hoja «%1» abierta").arg(hoja));
}

void Recorrido::PasoPortada() {
  TfrmPresentacion& v = VistaDe(kUnidad);
  AbrirHoja(v, QStringLiteral("Portada"));
  const QString punto = QStringLiteral("Unidad académica");
  const std::pair<const char*, QString> campos[] = {{"Calle", kCalleUA},
                                                    {"Numero", kNumeroUA},
                                                    {"Localidad", kLocalidadUA},
                                                    {"CodigoPostal", kCodigoPostalUA}};
  // Each field is typed into the line edit of the address item before the province, so the server
  // row is complete when the province list is left.
  for (const auto& [campo, valor] : campos)
    c.Llenar(Conductor::EnTabla<QLineEdit>(v, kUnidadesAcademicas, QString::fromUtf8(campo), punto),
             valor);
  auto& provincia =
      Conductor::EnTabla<QComboBox>(v, kUnidadesAcademicas, QStringLiteral("idProvincias"), punto);
  c.Elegir(provincia, kProvinciaUA);
  // Leaving the list is what posts the choice; the displayed text is then checked before the
  // server is queried.
  c.Dejar(provincia);
  EXPECT_EQ(provincia.currentText(), kProvinciaUA);
  // The server joins the unit's address and its province, and all five values joined by '|' must
  // match what was typed.
  EXPECT_EQ(
      enPresentacion(kAlias,
                     "SELECT D.Calle || '|' || D.Numero || '|' || D.Localidad || '|' || "
                     "D.CodigoPostal || '|' || P.Provincia FROM UnidadesAcademicas UA "
                     "JOIN Domicilios D ON D.idDomicilios = UA.idDomicilios "
                     "JOIN sis_mirtel.Provincias P ON P.idProvincias = D.idProvincias"),
      texto(
          QStringList{kCalleUA, kNumeroUA, kLocalidadUA, kCodigoPostalUA, kProvinciaUA}.join('|')));
}

void Recorrido::PasoGobierno() {
  TfrmPresentacion& v = VistaDe(kUnidad);
  AbrirHoja(v, QStringLiteral("Punto 1"));
  const QString punto = QStringLiteral("Instancias de planificación y comisiones");
  const QString comisiones = QStringLiteral("ndsComisionesUnidadAcademica");
  auto& siNo = Conductor::EnTabla<QGroupBox>(v, QStringLiteral("ndsInformacionInstitucional"),
                                             QStringLiteral("ComisionesPlanificacion"), punto);
  // The Yes answer comes first, before adding to the grid of committees.
  c.Marcar(siNo, QStringLiteral("Sí"));
  auto& grilla = Conductor::EnTabla<TDBGrid>(v, comisiones, {}, punto);
  c.ConDialogo(
      [&] {
        // The grid's "Agregar" button is found in its container and scrolled into view before the
        // press, since a hidden button cannot be clicked.
        auto& agregar = Conductor::Boton(Conductor::Contenedor(grilla), QStringLiteral("Agregar"));
        c.Mostrar(agregar);
        c.Pulsar(agregar);
      },
      QStringLiteral("el alta de la comisión"), titulado(QStringLiteral("Agregar Comisión")),
      [&](QDialog& d) {
        c.Llenar(Conductor::EnTabla<QLineEdit>(d, comisiones, QStringLiteral("Denominacion")),
                 kComision);
        c.Llenar(Conductor::EnTabla<QPlainTextEdit>(d, comisiones, QStringLiteral("Funciones")),
                 kComisionFunciones);
        c.Llenar(Conductor::EnTabla<QPlainTextEdit>(d, comisiones,
                                                    QStringLiteral("ConformacionComision")),
                 kComisionConformacion);
        c.Pulsar(d, QStringLiteral("Aceptar"));
      });
  const QAbstractItemModel& filas = *grilla.View()->model();
  // Exactly one row is expected, so this step relies on the table holding no committee beforehand.
  ASSERT_EQ(filas.rowCount(), 1);
  EXPECT_EQ(filas.index(0, 0).data().toString(), kComision);
  // PostgreSQL shows a true boolean as "t".
  EXPECT_EQ(enPresentacion(kAlias, "SELECT ComisionesPlanificacion FROM InformacionInstitucional"),
            "t");
  // string_agg joins every row with commas; with the single row the expected text has no comma.
  EXPECT_EQ(enPresentacion(kAlias,
                           "SELECT string_agg(Denominacion || '|' || Funciones || '|' || "
                           "ConformacionComision, ',') FROM ComisionesUnidadAcademica"),
            texto(QStringList{kComision, kComisionFunciones, kComisionConformacion}.join('|')));
}

void Recorrido::PasoCuerpoAcademico() {
  TfrmPresentacion& v = VistaDe(kUnidad);
  AbrirHoja(v, QStringLiteral("Punto 4"));
  QStringList esperado;
  // Each pair names a field and the number typed into it, and the typed numbers are collected in
  // order for the server check.
  for (const auto& [campo, valor] : kCargosDedicacion) {
    c.Llenar(
        Conductor::EnTabla<QWidget>(v, kCuerpos, QString::fromUtf8(campo), kCargosPorDedicacion),
        QString::number(valor));
    esperado << QString::number(valor);
  }
  // The query reads three columns, so this check holds only while kCargosDedicacion lists
  // ProfesorTitularD9, ProfesorTitularD40 and ProfesorAsociadoD9 in that order.
  EXPECT_EQ(enPresentacion(kAlias,
                           "SELECT ProfesorTitularD9 || '|' || ProfesorTitularD40 || '|' || "
                           "ProfesorAsociadoD9 FROM CuerposAcademicosUA"),
            texto(esperado.join('|')));
  // The totals are the query's own: they show once the sheet reads its row again.
  AbrirHoja(v, QStringLiteral("Punto 2"));
  // Opening another sheet and then returning makes the sheet read its row again, which is when the
  // calculated fields are recomputed.
  AbrirHoja(v, QStringLiteral("Punto 4"));
  const auto total = [&](const char* campo) {
    return enCelda(
        Conductor::EnTabla<QWidget>(v, kCuerpos, QString::fromUtf8(campo), kCargosPorDedicacion));
  };
  // The expected totals depend on the numbers in kCargosDedicacion; changing those values requires
  // changing these totals too.
  EXPECT_EQ(total("calc$ProfesorTitularDedTotal"), "5");
  EXPECT_EQ(total("calc$CargosDocentesDedTotal9"), "7");
  EXPECT_EQ(total("calc$CargosDocentesDedTotal"), "9");
}

void Recorrido::PasoFichaDocente() {
  TfrmPresentacion& v = VistaDe(kUnidad);
  AbrirHoja(v, QStringLiteral("Fichas docentes"));
  // The "Nueva" button opens a dialog that only takes the surname and given names; the rest of the
  // record is typed on the sheet afterwards.
  c.ConDialogo(
      [&] { c.Pulsar(v, QStringLiteral("Nueva")); }, QStringLiteral("la nueva ficha docente"),
      titulado(QStringLiteral("Nueva ficha")),
      [&](QDialog& d) {
        c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Apellido")), kDocenteApellido);
        c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Nombre(s)")), kDocenteNombre);
        c.Pulsar(d, QStringLiteral("Aceptar"));
      });
  // The locality goes into the address item of the new record, which the navigator leaves as the
  // current record.
  c.Llenar(
      Conductor::EnTabla<QLineEdit>(v, QStringLiteral("ndsDocentes"), QStringLiteral("Localidad"),
                                    QStringLiteral("Domicilio y datos de contacto")),
      kDocenteLocalidad);
  EXPECT_EQ(
      Conductor::EnTabla<QLineEdit>(v, QStringLiteral("ndsDocentes"), QStringLiteral("Apellido"))
          .text(),
      kDocenteApellido);
  // string_agg covers every teacher, so the expectation holds only when this is the sole record;
  // PasoDiscos adds its own teacher only when the table is empty.
  EXPECT_EQ(enPresentacion(kAlias,
                           "SELECT string_agg(DOC.Apellido || '|' || DOC.Nombre || '|' || "
                           "D.Localidad, ',') FROM Docentes DOC "
                           "LEFT JOIN Domicilios D ON D.idDomicilios = DOC.idDomicilios"),
            texto(QStringList{kDocenteApellido, kDocenteNombre, kDocenteLocalidad}.join('|')));
}

void Recorrido::PasoIngresantes() {
  // The entrants are on the programme's view, not the unit's.
  TfrmPresentacion& v = VistaDe(kCarrera);
  AbrirHoja(v, QStringLiteral("Punto 4"));
  const QString alumnos = QStringLiteral("ndsAlumnosGraduados");
  const QString admision = QStringLiteral("Admisión e ingreso");
  c.Llenar(Conductor::EnTabla<QLineEdit>(v, QStringLiteral("ndsAlumnosIngresantes"),
                                         QStringLiteral("AlumnosA"),
                                         QStringLiteral("Ingresantes por plan de estudios")),
           kIngresantes);
  // Vacancies and applicants belong to the admission item of another dataset on the same sheet.
  c.Llenar(Conductor::EnTabla<QWidget>(v, alumnos, QStringLiteral("NumeroVacantesA"), admision),
           kVacantes);
  c.Llenar(Conductor::EnTabla<QWidget>(v, alumnos, QStringLiteral("PostulantesA"), admision),
           kPostulantes);
  // AlumnosA is cast to text so string_agg can join it and the result can be compared with the
  // typed text.
  EXPECT_EQ(
      enPresentacion(kAlias, "SELECT string_agg(AlumnosA::text, ',') FROM AlumnosIngresantes"),
      texto(kIngresantes));
  EXPECT_EQ(enPresentacion(kAlias,
                           "SELECT string_agg(NumeroVacantesA || '|' || PostulantesA, ',') "
                           "FROM AlumnosGraduados"),
            texto(kVacantes + '|' + kPostulantes));
  // The entrants of the grid come from the plan's entrants once the row is read again.
  AbrirHoja(v, QStringLiteral("Punto 1"));
  // Going to "Punto 1" and back rereads the row, so the calculated entrants cell picks up the
  // value just typed in the plan's entrants.
  AbrirHoja(v, QStringLiteral("Punto 4"));
  EXPECT_EQ(enCelda(Conductor::EnTabla<QWidget>(
                v, alumnos, QStringLiteral("calc$AlumnosIngresantesA"), admision)),
            kIngresantes);
}

}  // namespace recorrido
