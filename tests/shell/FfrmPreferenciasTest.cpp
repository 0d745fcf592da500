// The preferences dialog over a scratch store: defaults, cancelling, accepting without changes,
// the restart notice, system and custom colours, a font that is not installed, the preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "core/qvConfiguracion.h"
#include "framework/plxEstilo.h"
#include "shell/FfrmPreferencias.h"
#include "tests/shell/Dialogos.h"

namespace {

namespace aj = qv::ajustes;

// An installed family other than Tahoma.
QString otraFuente() {
  // Returns the first family that is not Tahoma, or an empty string when Tahoma is the only one
  // installed.
  for (const QString& f : QFontDatabase::families())
    if (f != QStringLiteral("Tahoma")) return f;
  return {};
}

// Packs blue into the high byte and red into the low one, the layout the store and ColorRGB use.
// For example, QColor(255, 0, 0) gives 0x0000FF, which is why 0x0000FF is listed as "Rojo".
int rgb(const QColor& c) {
  return (c.blue() << 16) | (c.green() << 8) | c.red();
}

// Each test gets its own temporary folder, so its store starts empty and nothing leaks between
// tests.
class Preferencias : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Declared after dir, so the folder exists before the store's path is built from it; members
  // initialise in declaration order.
  qv::TqvConfiguracion store{dir.filePath(QStringLiteral("preferencias.conf"))};
  // Records each message shown, with its text and title, in vistos, so a test can check whether
  // the restart notice appeared.
  prueba::Mensajes mensajes;

  // Runs the dialog: the action works it, then it closes with the button.
  bool ejecutar(const std::function<void(TfrmPreferencias&)>& accion, bool aceptar) {
    // The hook works the dialog while it is shown and then closes it; Ejecutar's result tells
    // whether it ended through Aceptar.
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& p = dynamic_cast<TfrmPreferencias&>(d);
      accion(p);
      (aceptar ? p.btnAceptar : p.btnCancelar)->click();
    });
    return TfrmPreferencias::Ejecutar(store);
  }
  QStringList secciones() {
    QStringList claves;
    // Gathers the key names of all five sections, so an empty result means the dialog wrote
    // nothing at all.
    for (const char* s : {"General", "VentanaPrincipal", "Formulario", "Red", "BaseDatos"})
      for (const QString& n : store.Nombres(QLatin1String(s))) claves << n;
    return claves;
  }
};

// The stored values, read back as the main window reads them.
struct Guardados {
  // Holds one field per setting, 15 in all; the defaulted == lets a single comparison check every
  // stored value at once.
  bool posicion, menu, alpha;
  int estilo, fondo1, fondo2;
  QString fuente;
  int size, color, cuadro, fondo, compresion, conexion, consulta, lineas;
  bool operator==(const Guardados&) const = default;
};

// What an empty store holds once accepted: the window-text colour as its RGB value.
Guardados porDefecto(const qv::TqvConfiguracion& s);

// Brace initialisation fills fields by position, so the order of these reads must match the field
// order of Guardados.
Guardados leer(const qv::TqvConfiguracion& s) {
  return {s.Leer(aj::VP_RecordarPosicion),
          s.Leer(aj::VP_RecordarMenu),
          s.Leer(aj::Transparencias),
          s.Leer(aj::E_EstiloVisual),
          s.Leer(aj::E_Fondo1),
          s.Leer(aj::E_Fondo2),
          s.Leer(aj::Fuente),
          s.Leer(aj::FuenteSize),
          s.Leer(aj::FuenteColor),
          s.Leer(aj::AlturaCuadro),
          s.Leer(aj::Fondo),
          s.Leer(aj::Compresion),
          s.Leer(aj::TimeoutConexion),
          s.Leer(aj::TimeoutQuery),
          s.Leer(aj::LineasLog)};
}

// Every other field is whatever Leer returns on the store as it stands; only the colour is
// replaced.
Guardados porDefecto(const qv::TqvConfiguracion& s) {
  Guardados g = leer(s);
  g.color = rgb(plx::plxColor(qv::clWindowText));
  return g;
}

TEST_F(Preferencias, LosControlesMuestranLosValoresPorDefectoConSusListasYRangos) {
  TfrmPreferencias d(store);
  // Cargar fills the controls from the store; an empty store shows the defaults.
  d.Cargar();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferencias"));
  EXPECT_FALSE(d.chkPosicionVentana->isChecked());
  EXPECT_FALSE(d.chkConfiguracionMenu->isChecked());
  EXPECT_FALSE(d.chkAlpha->isChecked());
  EXPECT_EQ(d.cmbEstilo->currentText(), QStringLiteral("Microsoft Office 2003"));
  EXPECT_EQ(d.cmbFondo1->ColorRGB(), 14215660);
  EXPECT_EQ(d.cmbFondo2->ColorRGB(), 6582129);
  EXPECT_EQ(d.cmbFuente->currentText(), QStringLiteral("Tahoma"));
  EXPECT_EQ(d.edtSize->value(), 8);
  EXPECT_EQ(d.cmbFuenteColor->ColorRGB(), rgb(plx::plxColor(qv::clWindowText)));
  EXPECT_EQ(d.edtCuadro->value(), 46);
  EXPECT_EQ(d.cmbFormularioColor->ColorRGB(), 14215660);
  EXPECT_EQ(d.cmbCompresion->currentText(),
            QStringLiteral("Compresión intermedia (Predeterminado)"));
  EXPECT_EQ(d.edtTimeOutConexion->value(), 10);
  EXPECT_EQ(d.edtTimeOutQuery->value(), 60);
  EXPECT_EQ(d.edtLineasRegistro->value(), 100);

  QStringList estilos, compresiones;
  for (int i = 0; i < d.cmbEstilo->count(); ++i) estilos << d.cmbEstilo->itemText(i);
  for (int i = 0; i < d.cmbCompresion->count(); ++i) compresiones << d.cmbCompresion->itemText(i);
  EXPECT_EQ(estilos, (QStringList{"Bordes planos", "Bordes ultra-planos", "Windows XP nativo",
                                  "Estándar de Windows", "Microsoft Office 2003"}));
  EXPECT_EQ(compresiones,
            (QStringList{"Ninguna (No recomendado)", "Compresión mínima",
                         "Compresión intermedia (Predeterminado)", "Compresión máxima"}));
  // These limits are what clamp the out-of-range values in CadaControlGuardaSuAjuste: 99 becomes
  // 64, 10 becomes 30 and 40000 becomes 32000.
  const std::tuple<QSpinBox*, int, int> rangos[] = {{d.edtSize, 4, 64},
                                                    {d.edtCuadro, 30, 150},
                                                    {d.edtTimeOutConexion, 1, 32000},
                                                    {d.edtTimeOutQuery, 1, 32000},
                                                    {d.edtLineasRegistro, 10, 32000}};
  for (const auto& [s, desde, hasta] : rangos) {
    EXPECT_EQ(s->minimum(), desde);
    EXPECT_EQ(s->maximum(), hasta);
  }
  const QStringList pestanias{"Entorno", "Formulario", "Base de datos"};
  for (int i = 0; i < pestanias.size(); ++i) EXPECT_EQ(d.pgcPreferencias->tabText(i), pestanias[i]);
}

TEST_F(Preferencias, LasListasDeColoresNombranLosEstandarYLosDelSistema) {
  // A colour list on its own, outside the dialog, to check its entries and its mapping.
  TcmbColor lista;
  QStringList nombres;
  for (int i = 0; i < lista.count(); ++i) nombres << lista.itemText(i);
  for (const char* n :
       {"Negro",         "Marrón",   "Verde",      "Oliva",  "Azul marino", "Púrpura",
        "Verde azulado", "Gris",     "Plateado",   "Rojo",   "Lima",        "Amarillo",
        "Azul",          "Fucsia",   "Aguamarina", "Blanco", "Ventana",     "Texto de ventana",
        "Cara de botón", "Resaltado"})
    EXPECT_TRUE(nombres.contains(QString::fromUtf8(n))) << n;
  EXPECT_EQ(nombres.first(), QStringLiteral("Negro"));
  EXPECT_EQ(nombres.last(), QStringLiteral("Personalizado"));

  // A value that matches a named colour selects that name; any other value selects
  // "Personalizado". Either way ColorRGB returns the value that was set.
  const std::pair<int, const char*> casos[] = {
      {0x0000FF, "Rojo"}, {0xFFFFFF, "Blanco"}, {0x123456, "Personalizado"}};
  for (const auto& [color, nombre] : casos) {
    lista.SetColor(color);
    EXPECT_EQ(lista.currentText(), QString::fromUtf8(nombre));
    EXPECT_EQ(lista.ColorRGB(), color);
  }
}

// Several controls change, yet Cancelar must leave every section empty and show no notice.
TEST_F(Preferencias, CancelarNoEscribeNadaAunqueHayaCambios) {
  EXPECT_FALSE(ejecutar(
      [](TfrmPreferencias& p) {
        p.chkAlpha->setChecked(true);
        p.cmbCompresion->setCurrentIndex(0);
        p.edtSize->setValue(20);
        p.cmbFondo1->SetColor(0x0000FF);
      },
      false));
  EXPECT_TRUE(secciones().isEmpty()) << secciones().join(',').toStdString();
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

// Accepting an untouched dialog rewrites all 15 settings with the same values and no restart
// notice.
TEST_F(Preferencias, AceptarSinCambiosReescribeLosMismosValoresSinAviso) {
  const Guardados antes = porDefecto(store);
  EXPECT_TRUE(ejecutar([](TfrmPreferencias&) {}, true));
  EXPECT_EQ(leer(store), antes);
  EXPECT_EQ(secciones().size(), 15) << "every setting written";
  EXPECT_TRUE(mensajes.vistos.isEmpty());

  // Values written outside the dialog must survive an accept, including a non-default compression,
  // because the dialog did not change it.
  store.Escribir(aj::Compresion, 3);
  store.Escribir(aj::FuenteSize, 12);
  store.Escribir(aj::E_Fondo2, 0x00FF00);
  const Guardados escritos = leer(store);
  EXPECT_TRUE(ejecutar([](TfrmPreferencias&) {}, true));
  EXPECT_EQ(leer(store), escritos);
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

// Moving compression from the default entry to index 0 is what triggers the single restart notice.
TEST_F(Preferencias, CambiarLaCompresionAvisaUnaVezYGuardaElNuevoIndice) {
  Guardados esperado = porDefecto(store);
  esperado.compresion = 0;
  EXPECT_TRUE(ejecutar([](TfrmPreferencias& p) { p.cmbCompresion->setCurrentIndex(0); }, true));
  ASSERT_EQ(mensajes.vistos.size(), 1);
  EXPECT_EQ(
      mensajes.vistos[0].texto,
      QStringLiteral("Deberá reiniciar esta aplicación para que algunos cambios sean aplicados."));
  EXPECT_EQ(mensajes.vistos[0].titulo, QStringLiteral("Información"));
  EXPECT_EQ(leer(store), esperado);
}

// Every control is set, several beyond their spin-box limits, to check each one lands in its own
// key.
TEST_F(Preferencias, CadaControlGuardaSuAjuste) {
  EXPECT_TRUE(ejecutar(
      [](TfrmPreferencias& p) {
        p.chkPosicionVentana->setChecked(true);
        p.chkConfiguracionMenu->setChecked(true);
        p.chkAlpha->setChecked(true);
        p.cmbEstilo->setCurrentIndex(1);
        p.cmbFondo1->SetColor(0x0000FF);
        p.cmbFondo2->SetColor(0x123456);
        p.cmbFuente->setCurrentText(otraFuente());
        p.edtSize->setValue(99);
        p.cmbFuenteColor->SetColor(0x00FF00);
        p.edtCuadro->setValue(10);
        p.cmbFormularioColor->SetColor(0xFFFFFF);
        p.edtTimeOutConexion->setValue(5);
        p.edtTimeOutQuery->setValue(40000);
        p.edtLineasRegistro->setValue(500);
      },
      true));
  // The clamped values appear here: 64, 30 and 32000. Compression is 2, the default entry, since
  // this test does not touch it.
  const Guardados esperado{true,     true, true,     1, 0x0000FF, 0x123456, otraFuente(), 64,
                           0x00FF00, 30,   0xFFFFFF, 2, 5,        32000,    500};
  EXPECT_EQ(leer(store), esperado);
}

// A system colour chosen by name is stored as that colour's current RGB, not as a reference to the
// system colour.
TEST_F(Preferencias, UnColorDelSistemaSeGuardaComoSuValorRGB) {
  EXPECT_TRUE(ejecutar(
      [](TfrmPreferencias& p) {
        p.cmbFondo1->setCurrentText(QStringLiteral("Ventana"));
        p.cmbFuenteColor->setCurrentText(QStringLiteral("Texto de botón"));
      },
      true));
  EXPECT_EQ(store.Leer(aj::E_Fondo1), rgb(plx::plxColor(plx::clWindow)));
  EXPECT_EQ(store.Leer(aj::FuenteColor), rgb(plx::plxColor(plx::clBtnText)));
  // The stored value is not negative, so it is a plain RGB and not a special code.
  EXPECT_GE(store.Leer(aj::E_Fondo1), 0);
}

// ElegirColor stands in for the colour dialog, and nullopt plays a cancelled dialog.
TEST_F(Preferencias, ElColorPersonalizadoSeEligeEnElDialogoDeColores) {
  struct Caso {
    std::optional<QColor> elegido;
    int guardado;
    const char* mostrado;
  };
  // A chosen colour is stored through the rgb layout, (0x12, 0x34, 0x56) giving 0x563412. Red
  // matches a named entry and shows "Rojo". A cancel keeps the previous 0x00FF00, shown as "Lima".
  const Caso casos[] = {{QColor(0x12, 0x34, 0x56), 0x563412, "Personalizado"},
                        {QColor(Qt::red), 0x0000FF, "Rojo"},
                        {std::nullopt, 0x00FF00, "Lima"}};
  for (const Caso& c : casos) {
    TcmbColor::ElegirColor = [&c](const QColor&) { return c.elegido; };
    TfrmPreferencias d(store);
    // Written before Cargar so the combo starts on Lima, the value a cancelled choice must fall
    // back to.
    store.Escribir(aj::E_Fondo1, 0x00FF00);
    d.Cargar();
    d.show();
    const int personalizado = d.cmbFondo1->count() - 1;
    d.cmbFondo1->setCurrentIndex(personalizado);
    // activated is emitted by hand: setCurrentIndex alone does not emit it in Qt, and that signal
    // is what opens the colour choice.
    emit d.cmbFondo1->activated(personalizado);
    EXPECT_EQ(d.cmbFondo1->currentText(), QString::fromUtf8(c.mostrado));
    EXPECT_EQ(d.cmbFondo1->ColorRGB(), c.guardado);
  }
  // The hook is static, so it is cleared before any later test builds a combo.
  TcmbColor::ElegirColor = {};
}

// A stored font that is not installed still shows as the combo's text and is written back
// unchanged; only choosing another font replaces it.
TEST_F(Preferencias, UnaFuenteNoInstaladaSeConservaSalvoQueSeCambie) {
  store.Escribir(aj::Fuente, QStringLiteral("Fuente Que No Existe"));
  EXPECT_TRUE(ejecutar(
      [](TfrmPreferencias& p) {
        EXPECT_EQ(p.cmbFuente->currentText(), QStringLiteral("Fuente Que No Existe"));
      },
      true));
  EXPECT_EQ(store.Leer(aj::Fuente), QStringLiteral("Fuente Que No Existe"));
  EXPECT_TRUE(ejecutar(
      [](TfrmPreferencias& p) { p.cmbFuente->setCurrentText(QStringLiteral("Tahoma")); }, true));
  EXPECT_EQ(store.Leer(aj::Fuente), QStringLiteral("Tahoma"));
}

// Stored indices beyond the lists' entries are kept as they are through an accept, with no notice.
TEST_F(Preferencias, UnIndiceGuardadoFueraDeLaListaSeConserva) {
  store.Escribir(aj::E_EstiloVisual, 9);
  store.Escribir(aj::Compresion, 7);
  EXPECT_TRUE(ejecutar([](TfrmPreferencias&) {}, true));
  EXPECT_EQ(store.Leer(aj::E_EstiloVisual), 9);
  EXPECT_EQ(store.Leer(aj::Compresion), 7);
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

// The preview updates as the controls change, with no second Cargar and no accept.
TEST_F(Preferencias, LaVistaPreviaSigueFuenteTamanioYColor) {
  TfrmPreferencias d(store);
  d.Cargar();
  EXPECT_EQ(d.lblVistaPrevia->text(), QStringLiteral("Brantek"));
  d.cmbFuente->setCurrentText(otraFuente());
  d.edtSize->setValue(14);
  d.cmbFuenteColor->SetColor(0x0000FF);
  EXPECT_EQ(d.lblVistaPrevia->font().family(), otraFuente());
  EXPECT_EQ(d.lblVistaPrevia->font().pointSize(), 14);
  // 0x0000FF in the store's layout is pure red.
  EXPECT_EQ(d.lblVistaPrevia->palette().color(QPalette::WindowText), QColor(Qt::red));
}

}  // namespace
