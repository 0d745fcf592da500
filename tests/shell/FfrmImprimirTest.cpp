// The print dialog over a real builder, its print step replaced by a recorder, and the report
// status window with the hooks that the start-up installs.
#include "shell/FfrmImprimir.h"

#include "../platform/report/TablaPrueba.h"
#include "core/qvAplicacion.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxEdificador.h"
#include "shell/FfrmGenerarReporte.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace plx;

namespace {

// A builder whose sheet is "Carreras", of many records when multiple; its prints are recorded.
class Impresion : public ::testing::Test {
 protected:
  // Swaps the builder's print step for a recorder and clears the dialog executor. The destructor
  // restores the previous services and executor.
  Impresion() {
    anteriores = plxServiciosEdificador();
    TplxServiciosEdificador servicios = anteriores;
    servicios.Imprimir = [this](TComponentePresentadorMVP&, bool incluir, const QString& fuente,
                                TDataSet* datos, int tamanio) {
      // incluir is printed as 1 or 0 and a missing dataset as "ninguno", e.g. "1 Arial nxqFichas
      // 10".
      impresiones << QStringLiteral("%1 %2 %3 %4")
                         .arg(incluir)
                         .arg(fuente, datos ? datos->Name() : QStringLiteral("ninguno"))
                         .arg(tamanio);
    };
    plxFijarServiciosEdificador(servicios);
    // The recorded dataset name is nxqFichas, while the builder's source is named by ndsFichas.
    fichas.SetName("nxqFichas");
    fichas.Fuente.SetName("ndsFichas");
    ejecutor = qv::qvFijarEjecutorDialogos({});
  }
  ~Impresion() override {
    plxFijarServiciosEdificador(anteriores);
    qv::qvFijarEjecutorDialogos(ejecutor);
  }

  // Adds a builder whose sheet is "Carreras" and whose tables include the test table's source.
  // Only with variasFichas is the builder's source set to ndsFichas.
  TplxEdificador& Edificador(bool variasFichas) {
    TplxEdificador& e = administrador.Edificadores().Agregar();
    e.GetPresentador().GetFicha().Nombre = "Carreras";
    e.GetPresentador().GetTablas() << &fichas.Fuente;
    if (variasFichas) e.SetFuente("ndsFichas");
    return e;
  }

  // Runs the dialog, letting the answer act on it; returns Ejecutar's result.
  bool Ejecutar(TplxEdificador* edificador, const std::function<void(TfrmImprimir&)>& respuesta) {
    // The executor lets the answer act on the dialog and hands back the dialog's result as
    // Ejecutar's outcome.
    qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
      auto& forma = dynamic_cast<TfrmImprimir&>(dialogo);
      respuesta(forma);
      return forma.result();
    });
    return TfrmImprimir::Ejecutar(edificador);
  }

  TplxServiciosEdificador anteriores;
  qv::EjecutorDialogos ejecutor;
  QObject modulo;
  TplxAdministrador administrador{&modulo};
  TablaPrueba fichas{{"Nombre"}, {{"Medicina"}, {"Derecho"}}};
  QStringList impresiones;
};

TEST_F(Impresion, LasFichasSeEligenSoloConDatosYFuenteDeVariasFichas) {
  struct Estado {
    // Enabled state of the current-record and all-records choices.
    bool fichaActual, todasFichas;
  };
  const struct {
    const char* caso;
    bool variasFichas;
    Estado inicial, enBlanco, conDatos;
  } casos[] = {
      {"Varias fichas", true, {true, true}, {false, false}, {true, true}},
      {"Una ficha", false, {false, false}, {false, false}, {false, false}},
  };
  // With a source, choosing a blank form disables both record choices and choosing data again
  // restores them. Without a source neither is ever enabled.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TfrmImprimir forma(&Edificador(c.variasFichas));
    const auto estado = [&](const Estado& e) {
      EXPECT_EQ(forma.rbFichaActual->isEnabled(), e.fichaActual);
      EXPECT_EQ(forma.rbTodasFichas->isEnabled(), e.todasFichas);
    };
    EXPECT_EQ(forma.lblReporte->text(), "Carreras");
    EXPECT_TRUE(forma.rbIncluirDatos->isChecked());
    EXPECT_TRUE(forma.rbFichaActual->isChecked());
    // The chosen data option is shown in bold, and the bold moves with the choice.
    EXPECT_TRUE(forma.rbIncluirDatos->font().bold());
    EXPECT_EQ(forma.edtFuente->currentText(), "Times New Roman");
    EXPECT_EQ(forma.edtTamanio->value(), 12);
    estado(c.inicial);
    forma.rbExcluirDatos->click();
    EXPECT_TRUE(forma.rbExcluirDatos->font().bold());
    EXPECT_FALSE(forma.rbIncluirDatos->font().bold());
    estado(c.enBlanco);
    forma.rbIncluirDatos->click();
    EXPECT_TRUE(forma.rbIncluirDatos->font().bold());
    EXPECT_FALSE(forma.rbExcluirDatos->font().bold());
    estado(c.conDatos);
  }
}

TEST_F(Impresion, GenerarPasaLasOpcionesTalCualYCancelarNoLlamaANada) {
  TplxEdificador& edificador = Edificador(true);
  // Only "todas las fichas" with data passes a dataset. The defaults give "1 Times New Roman
  // ninguno 12".
  const struct {
    const char* caso;
    std::function<void(TfrmImprimir&)> respuesta;
    bool aceptado;
    QStringList esperadas;
  } casos[] = {
      {"Arial 10, todas las fichas",
       [](TfrmImprimir& f) {
         // Choosing all records with data passes nxqFichas.
         f.edtFuente->setCurrentText("Arial");
         f.edtTamanio->setValue(10);
         f.rbTodasFichas->click();
         f.btnAceptar->click();
       },
       true,
       {"1 Arial nxqFichas 10"}},
      {"Un nombre escrito, en blanco",
       [](TfrmImprimir& f) {
         // A typed font name is passed exactly as written. A size of 80 comes through as 72, and a
         // blank form passes no dataset.
         f.edtFuente->lineEdit()->setText("Fuente Escrita");
         f.edtTamanio->setValue(80);
         f.rbExcluirDatos->click();
         f.btnAceptar->click();
       },
       true,
       {"0 Fuente Escrita ninguno 72"}},
      {"Valores por omisión",
       [](TfrmImprimir& f) { f.btnAceptar->click(); },
       true,
       {"1 Times New Roman ninguno 12"}},
      {"Cancelar",
       [](TfrmImprimir& f) {
         // Cancelling prints nothing even after the font was changed, and Ejecutar returns false.
         f.edtFuente->setCurrentText("Arial");
         f.btnCancelar->click();
       },
       false,
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    impresiones.clear();
    EXPECT_EQ(Ejecutar(&edificador, c.respuesta), c.aceptado);
    EXPECT_EQ(impresiones, c.esperadas);
  }
}

// With no builder the dialog shows "-" as the report and keeps the all-records choice disabled.
// Accepting still returns true but prints nothing.
TEST_F(Impresion, SinListaDeModulosNoHayReporteNiImpresion) {
  QString reporte;
  qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
    auto& forma = dynamic_cast<TfrmImprimir&>(dialogo);
    reporte = forma.lblReporte->text();
    EXPECT_FALSE(forma.rbTodasFichas->isEnabled());
    forma.btnAceptar->click();
    return forma.result();
  });
  EXPECT_TRUE(TfrmImprimir::Ejecutar());
  EXPECT_EQ(reporte, "-");
  EXPECT_TRUE(impresiones.isEmpty());
}

TEST(EstadoReporte, SeMuestraSinBloquearConElTituloYLaLectura) {
  // Mostrar returns a window the caller owns, so it is deleted at the end of the test.
  std::unique_ptr<QWidget> ventana(TfrmGenerarReporte::Mostrar("Datos generales"));
  auto& estado = dynamic_cast<TfrmGenerarReporte&>(*ventana);
  EXPECT_TRUE(estado.isVisible());
  EXPECT_FALSE(estado.isModal());
  EXPECT_EQ(estado.size(), QSize(366, 58));
  EXPECT_TRUE(estado.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(estado.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(estado.lblTitulo->text(), "Datos generales");
  EXPECT_EQ(estado.lblEstado->text(), "Leyendo información de la ficha...");
}

TEST(EstadoReporte, ElArranqueInstalaLaImpresionYLaVentanaDeEstado) {
  // Clears both hooks first, so the checks show that qvConectarImpresion itself installs them.
  // Both are restored at the end.
  const TplxServiciosEdificador anteriores = plxFijarServiciosEdificador({});
  const auto gancho = TdmConvocatoriaGanchos::MostrarEstadoReporte;
  TdmConvocatoriaGanchos::MostrarEstadoReporte = {};
  qvConectarImpresion();
  EXPECT_TRUE(plxServiciosEdificador().Imprimir);
  ASSERT_TRUE(TdmConvocatoriaGanchos::MostrarEstadoReporte);
  // The installed hook builds a TfrmGenerarReporte window.
  std::unique_ptr<QWidget> ventana(TdmConvocatoriaGanchos::MostrarEstadoReporte("Ficha"));
  EXPECT_NE(dynamic_cast<TfrmGenerarReporte*>(ventana.get()), nullptr);
  TdmConvocatoriaGanchos::MostrarEstadoReporte = gancho;
  plxFijarServiciosEdificador(anteriores);
}

}  // namespace
