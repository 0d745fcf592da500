/*
 * Builds the preferences dialog over the user's settings store and the colour list it uses for its
 * colour choices. Ejecutar builds the dialog, has Cargar copy every stored setting into its
 * control, centres it over the active window and runs it modally. Closing with Aceptar runs
 * Guardar, which writes every control back to the same store. A failed save keeps the dialog open.
 * TcmbColor keeps colours as integer codes in its item data and converts them to RGB only when a
 * value is read out. Font, size and colour changes refresh a preview label as they happen.
 */
#include "shell/FfrmPreferencias.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <span>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "core/qvMensaje.h"
#include "framework/plxEstilo.h"
#include "shell/qvVentanas.h"

namespace {

namespace aj = qv::ajustes;

// One entry of the colour list: the shown name and the code stored as the item's data.
struct ColorNombrado {
  const char* nombre;
  int color;
};

// Order sets the order of the list entries, and the "Personalizado" entry is appended after the
// last one. The int casts of the system codes give negative values, so they can never equal a
// plain 0x00BBGGRR colour.
const ColorNombrado kColores[] = {
    {"Negro", 0x000000},
    {"Marrón", 0x000080},
    {"Verde", 0x008000},
    {"Oliva", 0x008080},
    {"Azul marino", 0x800000},
    {"Púrpura", 0x800080},
    {"Verde azulado", 0x808000},
    {"Gris", 0x808080},
    {"Plateado", 0xC0C0C0},
    {"Rojo", 0x0000FF},
    {"Lima", 0x00FF00},
    {"Amarillo", 0x00FFFF},
    {"Azul", 0xFF0000},
    {"Fucsia", 0xFF00FF},
    {"Aguamarina", 0xFFFF00},
    {"Blanco", 0xFFFFFF},
    // The system colours, by their codes.
    {"Barra de desplazamiento", int(0xFF000000u)},
    {"Escritorio", int(0xFF000001u)},
    {"Título activo", int(0xFF000002u)},
    {"Título inactivo", int(0xFF000003u)},
    {"Menú", int(0xFF000004u)},
    {"Ventana", int(0xFF000005u)},
    {"Marco de ventana", int(0xFF000006u)},
    {"Texto de menú", int(0xFF000007u)},
    {"Texto de ventana", int(0xFF000008u)},
    {"Texto de título activo", int(0xFF000009u)},
    {"Borde activo", int(0xFF00000Au)},
    {"Borde inactivo", int(0xFF00000Bu)},
    {"Espacio de trabajo", int(0xFF00000Cu)},
    {"Resaltado", int(0xFF00000Du)},
    {"Texto resaltado", int(0xFF00000Eu)},
    {"Cara de botón", int(0xFF00000Fu)},
    {"Sombra de botón", int(0xFF000010u)},
    {"Texto atenuado", int(0xFF000011u)},
    {"Texto de botón", int(0xFF000012u)},
    {"Texto de título inactivo", int(0xFF000013u)},
    {"Resalte de botón", int(0xFF000014u)},
    {"Sombra oscura 3D", int(0xFF000015u)},
    {"Luz 3D", int(0xFF000016u)},
    {"Texto de información", int(0xFF000017u)},
    {"Fondo de información", int(0xFF000018u)},
};

// Stored as a plain index (aj::E_EstiloVisual), so the position of each name is its stored value
// and the order must not change.
const char* const kEstilos[] = {"Bordes planos", "Bordes ultra-planos", "Windows XP nativo",
                                "Estándar de Windows", "Microsoft Office 2003"};
// Stored by index in aj::Compresion; changing it is what triggers the restart notice in Guardar.
const char* const kCompresiones[] = {"Ninguna (No recomendado)", "Compresión mínima",
                                     "Compresión intermedia (Predeterminado)", "Compresión máxima"};

// A colour's current RGB value, in 0x00BBGGRR.
int valorRGB(const QColor& c) {
  // Packs the channels red lowest, so r=0x12, g=0x34, b=0x56 gives 0x563412.
  return (c.blue() << 16) | (c.green() << 8) | c.red();
}

// A code goes through plxColor first, so a system colour code comes back as that colour's current
// RGB and a plain colour as itself.
int valorRGB(int color) {
  return valorRGB(plx::plxColor(color));
}

// 16×12 swatch used as the entry's icon.
QPixmap muestra(const QColor& color) {
  QPixmap p(16, 12);
  p.fill(color);
  return p;
}

// QSpinBox clamps setValue to this range, so a stored value outside it is loaded, and later saved,
// clamped.
QSpinBox* numero(int desde, int hasta, QWidget* padre) {
  auto* s = new QSpinBox(padre);
  s->setRange(desde, hasta);
  return s;
}

// Items are added in span order, so item i is stored value i.
QComboBox* lista(std::span<const char* const> elementos, QWidget* padre) {
  auto* c = new QComboBox(padre);
  for (const char* e : elementos) c->addItem(QString::fromUtf8(e));
  return c;
}

// The index chosen in a list; the stored value when none is (a stored index outside the list
// is kept as it was).
int indice(const QComboBox& lista, int guardado) {
  // QComboBox reports -1 when nothing is selected, which is what setCurrentIndex leaves after an
  // out-of-range index in Cargar.
  return lista.currentIndex() >= 0 ? lista.currentIndex() : guardado;
}

// Lays the widgets out left to right with no margins, and the trailing stretch keeps them at their
// natural width.
QWidget* fila(std::initializer_list<QWidget*> partes, QWidget* padre) {
  auto* w = new QWidget(padre);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* p : partes) h->addWidget(p);
  h->addStretch(1);
  return w;
}

}  // namespace

// Each named colour gets its swatch and its code as item data. "Personalizado" starts with data 0
// and no swatch until SetColor puts a colour on it.
TcmbColor::TcmbColor(QWidget* padre) : QComboBox(padre) {
  for (const ColorNombrado& c : kColores)
    addItem(muestra(plx::plxColor(c.color)), QString::fromUtf8(c.nombre), c.color);
  // Every entry before this index is a fixed colour. SetColor searches only those, so the custom
  // entry never matches itself.
  indicePersonalizado_ = count();
  addItem(QStringLiteral("Personalizado"), 0);
  // activated fires only on user choice, not on setCurrentIndex, so SetColor's own selections do
  // not reach this handler.
  connect(this, &QComboBox::activated, this, [this](int i) {
    // A fixed colour is remembered as the entry to go back to if a later custom pick is cancelled.
    if (i != indicePersonalizado_) {
      anterior_ = i;
      return;
    }
    // ElegirColor replaces the colour dialog when it is set. An invalid result from QColorDialog
    // (cancelled) becomes nullopt.
    const auto elegir = ElegirColor ? ElegirColor : [](const QColor& inicial) {
      const QColor c = QColorDialog::getColor(inicial);
      return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    // Captured before SetColor, which overwrites anterior_. The dialog starts from the colour of
    // the entry that was selected before "Personalizado".
    const int previo = anterior_;
    // An accepted colour goes through SetColor, so a pick equal to a standard entry selects that
    // entry rather than "Personalizado". A cancel puts the previous entry back.
    if (const auto c = elegir(plx::plxColor(itemData(previo).toInt())))
      SetColor(valorRGB(*c));
    else
      setCurrentIndex(previo);
  });
}

// A system colour entry yields its RGB at the time of the call. Since Guardar stores this value,
// the system code itself is never written back.
int TcmbColor::ColorRGB() const {
  return valorRGB(currentData().toInt());
}

// Compares codes exactly, and the first fixed entry with equal data wins. Any other value,
// including 0 when no standard entry matches, lands on the custom entry.
void TcmbColor::SetColor(int color) {
  for (int i = 0; i < indicePersonalizado_; ++i) {
    if (itemData(i).toInt() == color) {
      setCurrentIndex(i);
      anterior_ = i;
      return;
    }
  }
  // The custom entry keeps only the last colour put on it, and its swatch is redrawn to match.
  setItemData(indicePersonalizado_, color);
  setItemIcon(indicePersonalizado_, muestra(plx::plxColor(color)));
  setCurrentIndex(indicePersonalizado_);
  // Kept so that a later cancelled custom pick returns here.
  anterior_ = indicePersonalizado_;
}

// The dialog has no parent; Ejecutar positions it itself.
TfrmPreferencias::TfrmPreferencias(qv::TqvConfiguracion& store)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), store_(store) {
  setWindowTitle(QStringLiteral("Preferencias"));
  qvFondoBlanco(*this);

  // Pages are added in the order Entorno, Formulario, Base de datos. Every control is a public
  // member so Cargar and Guardar can reach it directly.
  pgcPreferencias = new QTabWidget(this);
  pgcPreferencias->setTabShape(QTabWidget::Rounded);

  // "Entorno"
  auto* entorno = new QWidget;
  auto* general = new QGroupBox(QStringLiteral("General"), entorno);
  chkPosicionVentana = new QCheckBox(
      QStringLiteral("Recordar la posición en la pantalla al iniciar la aplicación"), general);
  chkPosicionVentana->setToolTip(
      QStringLiteral("La ventana principal se abrirá en el lugar y con el tamaño que tenía al "
                     "cerrar la aplicación."));
  chkConfiguracionMenu = new QCheckBox(
      QStringLiteral("Recordar la configuración de las barras de menú y herramientas"), general);
  chkConfiguracionMenu->setToolTip(
      QStringLiteral("Las barras de menú y herramientas conservarán la disposición que tenían al "
                     "cerrar la aplicación."));
  chkAlpha = new QCheckBox(
      QStringLiteral("Utilizar efectos de transparencias para las ventanas de transición"),
      general);
  chkAlpha->setToolTip(
      QStringLiteral("Las ventanas de transición aparecerán y desaparecerán gradualmente. "
                     "Desactívelo si el equipo es lento."));
  auto* g1 = new QVBoxLayout(general);
  for (QWidget* w : {chkPosicionVentana, chkConfiguracionMenu, chkAlpha}) g1->addWidget(w);
  auto* colores = new QGroupBox(QStringLiteral("&Colores y estilos"), entorno);
  // Item order follows kEstilos, which is the stored index.
  cmbEstilo = lista(kEstilos, colores);
  cmbFondo1 = new TcmbColor(colores);
  cmbFondo2 = new TcmbColor(colores);
  auto* g2 = new QFormLayout(colores);
  g2->addRow(QStringLiteral("Estilo visual de la aplicación:"), cmbEstilo);
  g2->addRow(QStringLiteral("Color de fondo 1:"), cmbFondo1);
  g2->addRow(QStringLiteral("Color de fondo 2:"), cmbFondo2);
  auto* p1 = new QVBoxLayout(entorno);
  p1->addWidget(general);
  p1->addWidget(colores);
  p1->addStretch(1);
  pgcPreferencias->addTab(entorno, QStringLiteral("Entorno"));

  // "Formulario"
  auto* formulario = new QWidget;
  auto* fuente = new QGroupBox(QStringLiteral("Fuente"), formulario);
  cmbFuente = new QComboBox(fuente);
  // Lists the installed families. Cargar adds a stored family that is missing from this list.
  cmbFuente->addItems(QFontDatabase::families());
  edtSize = numero(4, 64, fuente);
  cmbFuenteColor = new TcmbColor(fuente);
  // Sample text whose font and colour follow the chosen font settings.
  lblVistaPrevia = new QLabel(QStringLiteral("Brantek"), fuente);
  lblVistaPrevia->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* g3 = new QFormLayout(fuente);
  g3->addRow(QStringLiteral("Fuente:"), cmbFuente);
  g3->addRow(QStringLiteral("Tamaño:"), edtSize);
  g3->addRow(QStringLiteral("Color:"), cmbFuenteColor);
  g3->addRow(QStringLiteral("Vista previa:"), lblVistaPrevia);
  auto* general2 = new QGroupBox(QStringLiteral("General"), formulario);
  // Each spin box range bounds what Cargar can show and Guardar can store.
  edtCuadro = numero(30, 150, general2);
  auto* g4 = new QFormLayout(general2);
  g4->addRow(QStringLiteral("Altura de los cuadros de texto (píxeles):"), edtCuadro);
  auto* colores2 = new QGroupBox(QStringLiteral("&Colores"), formulario);
  cmbFormularioColor = new TcmbColor(colores2);
  auto* g5 = new QFormLayout(colores2);
  g5->addRow(QStringLiteral("Color de fondo:"), cmbFormularioColor);
  auto* p2 = new QVBoxLayout(formulario);
  p2->addWidget(fuente);
  p2->addWidget(general2);
  p2->addWidget(colores2);
  p2->addStretch(1);
  pgcPreferencias->addTab(formulario, QStringLiteral("Formulario"));

  // "Base de datos"
  auto* datos = new QWidget;
  auto* rendimiento = new QGroupBox(QStringLiteral("Rendimiento"), datos);
  cmbCompresion = lista(kCompresiones, rendimiento);
  edtTimeOutConexion = numero(1, 32000, rendimiento);
  edtTimeOutQuery = numero(1, 32000, rendimiento);
  auto* g6 = new QFormLayout(rendimiento);
  g6->addRow(QStringLiteral("&Tipo de compresión:"), cmbCompresion);
  g6->addRow(QStringLiteral("Tiempo máximo de espera (conexión):"),
             fila({edtTimeOutConexion, new QLabel(QStringLiteral("segundos"))}, rendimiento));
  g6->addRow(QStringLiteral("Tiempo máximo de espera (consultas):"),
             fila({edtTimeOutQuery, new QLabel(QStringLiteral("segundos"))}, rendimiento));
  auto* registro = new QGroupBox(QStringLiteral("Registro de operaciones"), datos);
  edtLineasRegistro = numero(10, 32000, registro);
  auto* g7 = new QFormLayout(registro);
  g7->addRow(QStringLiteral("Líneas que se almacenarán (máximo):"), edtLineasRegistro);
  auto* p3 = new QVBoxLayout(datos);
  p3->addWidget(rendimiento);
  p3->addWidget(registro);
  p3->addStretch(1);
  pgcPreferencias->addTab(datos, QStringLiteral("Base de datos"));

  // Aceptar is the default button, so Enter accepts. Cancelar is kept from becoming default when
  // it takes focus.
  btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  btnAceptar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setAutoDefault(false);
  // Both paths end in done(), which is where the save happens.
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(pgcPreferencias, 1);
  todo->addLayout(botones);
  // The size is fixed as well as set, matching the fixed-size window hint given in the
  // constructor.
  qvTamanioFijo(*this, {412, 408});

  // Connected after every control exists. Cargar's setters fire these signals, and Cargar still
  // refreshes the preview itself at the end.
  const auto vista = [this] { ActualizarVistaPrevia(); };
  connect(cmbFuente, &QComboBox::currentTextChanged, this, vista);
  connect(cmbFuenteColor, &QComboBox::currentIndexChanged, this, vista);
  connect(edtSize, &QSpinBox::valueChanged, this, vista);
}

bool TfrmPreferencias::Ejecutar(qv::TqvConfiguracion& store) {
  // A stack object. The modal run returns before it goes out of scope.
  TfrmPreferencias dialogo(store);
  dialogo.Cargar();
  // Centres the dialog on the active window when there is one, and otherwise leaves Qt's
  // placement.
  if (const QWidget* sobre = QApplication::activeWindow())
    dialogo.move(sobre->geometry().center() - dialogo.rect().center());
  return qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
}

// Must run before the dialog is shown; the constructor leaves every control at its default.
void TfrmPreferencias::Cargar() {
  const auto& s = store_;
  chkPosicionVentana->setChecked(s.Leer(aj::VP_RecordarPosicion));
  chkConfiguracionMenu->setChecked(s.Leer(aj::VP_RecordarMenu));
  chkAlpha->setChecked(s.Leer(aj::Transparencias));
  cmbEstilo->setCurrentIndex(s.Leer(aj::E_EstiloVisual));
  // Colours are read with LeerEntero and a default converted through valorRGB, so a missing
  // setting shows its default's RGB value.
  const auto color = [&s](TcmbColor* lista, const qv::Ajuste<int>& a) {
    lista->SetColor(s.LeerEntero(a.seccion, a.nombre, valorRGB(a.defecto)));
  };
  color(cmbFondo1, aj::E_Fondo1);
  color(cmbFondo2, aj::E_Fondo2);
  const QString nombre = s.Leer(aj::Fuente);
  // Inserting the stored family at the top lets setCurrentText select it even when it is not
  // installed, so Guardar writes it back unchanged.
  if (cmbFuente->findText(nombre) < 0) cmbFuente->insertItem(0, nombre);
  cmbFuente->setCurrentText(nombre);
  edtSize->setValue(s.Leer(aj::FuenteSize));
  color(cmbFuenteColor, aj::FuenteColor);
  edtCuadro->setValue(s.Leer(aj::AlturaCuadro));
  color(cmbFormularioColor, aj::Fondo);
  cmbCompresion->setCurrentIndex(s.Leer(aj::Compresion));
  edtTimeOutConexion->setValue(s.Leer(aj::TimeoutConexion));
  edtTimeOutQuery->setValue(s.Leer(aj::TimeoutQuery));
  edtLineasRegistro->setValue(s.Leer(aj::LineasLog));
  // Run explicitly so the preview matches even if no watched value changed while loading.
  ActualizarVistaPrevia();
}

void TfrmPreferencias::ActualizarVistaPrevia() {
  // The point size comes from the spin box, so it is always within 4–64.
  QFont fuente(cmbFuente->currentText(), edtSize->value());
  lblVistaPrevia->setFont(fuente);
  QPalette paleta = lblVistaPrevia->palette();
  paleta.setColor(QPalette::WindowText, plx::plxColor(cmbFuenteColor->ColorRGB()));
  lblVistaPrevia->setPalette(paleta);
  // Twice the line height leaves room for a larger font without the label clipping it.
  lblVistaPrevia->setFixedHeight(QFontMetrics(fuente).height() * 2);
}

// Reject closes without writing. An accept whose protected save fails returns early, so the dialog
// stays open with the user's values.
void TfrmPreferencias::done(int resultado) {
  if (resultado == QDialog::Accepted && !qv::qvProteger([this] { Guardar(); })) return;
  QDialog::done(resultado);
}

void TfrmPreferencias::Guardar() {
  auto& s = store_;
  // Computed from the stored value before anything is written, so the comparison below sees the
  // old compression.
  const int compresion = indice(*cmbCompresion, s.Leer(aj::Compresion));
  // The notice is shown before any setting is written, and only when the compression index
  // actually changes.
  if (s.Leer(aj::Compresion) != compresion)
    qv::qvCuadroMensaje(
        QStringLiteral("Deberá reiniciar esta aplicación para que algunos cambios sean aplicados."),
        QStringLiteral("Información"), qv::MB_OK | qv::MB_ICONINFORMATION);
  s.Escribir(aj::VP_RecordarPosicion, chkPosicionVentana->isChecked());
  s.Escribir(aj::VP_RecordarMenu, chkConfiguracionMenu->isChecked());
  s.Escribir(aj::Transparencias, chkAlpha->isChecked());
  // An unselected style list keeps the stored index instead of writing -1.
  s.Escribir(aj::E_EstiloVisual, indice(*cmbEstilo, s.Leer(aj::E_EstiloVisual)));
  s.Escribir(aj::E_Fondo1, cmbFondo1->ColorRGB());
  s.Escribir(aj::E_Fondo2, cmbFondo2->ColorRGB());
  s.Escribir(aj::Fuente, cmbFuente->currentText());
  s.Escribir(aj::FuenteSize, edtSize->value());
  s.Escribir(aj::FuenteColor, cmbFuenteColor->ColorRGB());
  s.Escribir(aj::AlturaCuadro, edtCuadro->value());
  s.Escribir(aj::Fondo, cmbFormularioColor->ColorRGB());
  // Written last among the selections, after the comparison that used the old value.
  s.Escribir(aj::Compresion, compresion);
  s.Escribir(aj::TimeoutConexion, edtTimeOutConexion->value());
  s.Escribir(aj::TimeoutQuery, edtTimeOutQuery->value());
  s.Escribir(aj::LineasLog, edtLineasRegistro->value());
}
