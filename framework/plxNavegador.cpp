/*
 * Builds, lays out and drives the record navigator bar of a multi-record sheet. CrearControles
 * makes the controls once and calls Vincular, which hands the source to the list and the count and
 * then to the private Enlace link. Every activation, data-set change or record change the link
 * reports reaches Refrescar, which shows the current key, enables the controls and raises the
 * view's AlNavegar event. Ubicar sizes the list from the field's display width, and Colocar places
 * the controls left to right at the width AnchoLista allows. Buttons and list choices run Mover,
 * Elegir, Eliminar or Nueva under qvProteger, each ending in a refresh.
 */
#include "framework/plxNavegador.h"

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "framework/plxControl.h"
#include "framework/plxEstilo.h"
#include "framework/plxFoco.h"
#include "framework/plxGlifos.h"
#include "framework/plxVistaFormulario.h"
#include "platform/db/DBCtrls.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace plx {

namespace {

constexpr TColor kColorBase = 16245198;
constexpr TColor kGradienteInicio = 15780518;
constexpr TColor kGradienteFin = 15314812;
constexpr int kAltoPanel = 29;
constexpr int kAnchoListaSinFuente = 180;
// The widest list when the ABM buttons are shown, against kAnchoListaMaximo without them;
// kAnchoListaSinFuente applies when no source or no field is found.
constexpr int kAnchoListaConABM = 180;
constexpr int kAnchoListaMaximo = 250;
// The least width the list narrows to when the sheet shows less than the navigator's controls.
constexpr int kAnchoListaMinimo = 80;

const QString kPreguntaEliminar =
    QStringLiteral("¿Está seguro que desea eliminar la ficha actual?");
const QString kFaltanDatos = QStringLiteral(
    "Por favor complete toda la información requerida antes de aceptar los cambios.");
const QString kPreguntaCancelar = QStringLiteral("¿Está seguro que desea cancelar los cambios?");

// Every step button is 24×22, raised only under the mouse, and shows its glyph; Colocar moves it
// but never resizes it.
QToolButton* BotonPaso(QWidget* padre, const char* glifo) {
  auto* boton = new TBotonPaso(padre);
  boton->setIcon(plxGlifo(QString::fromLatin1(glifo)));
  boton->setAutoRaise(true);
  boton->resize(24, 22);
  return boton;
}

// Both Window and Button roles take the colour; autoFillBackground is needed, or a child widget
// would not paint its Window colour.
void Pintar(QWidget* control, const QColor& color) {
  QPalette paleta = control->palette();
  paleta.setColor(QPalette::Window, color);
  paleta.setColor(QPalette::Button, color);
  control->setPalette(paleta);
  control->setAutoFillBackground(true);
}

// The modal dialog that adds one record to the source's data set: one edit per field of the
// item's `CamposABM`, each labelled by its `DescripcionABM`. It closes when the record is posted
// or dropped; a required value missing or a post refused keeps it open with what was typed.
class TfrmNuevaFicha : public QDialog {
 public:
  TfrmNuevaFicha(TDataSource* fuente, const QStringList& campos, const QStringList& descripciones)
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
        fuente_(fuente) {
    setWindowTitle(QStringLiteral("Nueva ficha"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    Pintar(this, plxColor(clWindow));

    // Row i puts its edit at y = 34·i + 10 from x 108, 300 wide. Its label is right-aligned to end
    // at x 100, 4 pixels lower, so it lines up with the edit's text.
    for (int i = 0; i < campos.size(); ++i) {
      auto* cuadro = new TDBEdit(this);
      cuadro->setObjectName(QStringLiteral("Campo%1").arg(i));
      cuadro->SetDataSource(fuente);
      cuadro->SetDataField(campos[i]);
      cuadro->setGeometry(108, 34 * i + 10, 300, 21);
      auto* etiqueta =
          new QLabel(QStringLiteral("&") + descripciones.value(i) + QLatin1Char(':'), this);
      etiqueta->setBuddy(cuadro);
      etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      etiqueta->adjustSize();
      etiqueta->move(100 - etiqueta->width(), 34 * i + 14);
      cuadros_.push_back(cuadro);
    }

    // For 3 fields: alto = 34·3 + 12 = 114, so the dialog is 420×156 with the button panel from y
    // 114.
    const int alto = 34 * int(campos.size()) + 12;
    setFixedSize(420, alto + 42);
    auto* panel = new QFrame(this);
    panel->setGeometry(0, alto, 420, 42);
    Pintar(panel, plxOscurecido(plxColor(clWindow)));
    auto* separador = new QFrame(panel);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    separador->setGeometry(12, 0, panel->width() - 23, 2);
    // Aceptar sits at x 420 − 75 − 96 = 249 and Cancelar at 420 − 75 − 10 = 335, both 75 wide.
    auto* aceptar =
        BotonDialogo(panel, QStringLiteral("&Aceptar"), "RZCOMMON_OK", panel->width() - 75 - 96);
    auto* cancelar = BotonDialogo(panel, QStringLiteral("&Cancelar"), "RZCOMMON_CANCEL",
                                  panel->width() - 75 - 10);
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog is centred on the available area of its own screen; without a screen it keeps its
    // position.
    if (QScreen* pantalla = screen())
      move(pantalla->availableGeometry().center() - rect().center());
    if (!cuadros_.empty()) cuadros_.front()->setFocus();
  }

  // Accept, reject, Escape and the close box all come here. The dialog closes only when Aceptar or
  // Cancelar returns true; an error thrown inside never reaches QDialog::done, so the dialog stays
  // open.
  void done(int resultado) override {
    qv::qvProteger([&] {
      if (resultado == QDialog::Accepted ? Aceptar() : Cancelar()) QDialog::done(resultado);
    });
  }

 private:
  static QPushButton* BotonDialogo(QWidget* panel, const QString& texto, const char* glifo, int x) {
    auto* boton = new QPushButton(plxGlifo(QString::fromLatin1(glifo)), texto, panel);
    boton->setGeometry(x, 10, 75, 24);
    Pintar(boton, plxColor(0xF0F4F4));
    return boton;
  }

  // Posts the record once every field has a value; false keeps the dialog open.
  bool Aceptar() {
    TDataSet* datos = fuente_->DataSet();
    // UpdateRecord comes first so what is typed in the edits reaches the fields before they are
    // checked.
    datos->UpdateRecord();
    for (const TDBEdit* cuadro : cuadros_) {
      const TField* campo = cuadro->Field();
      // A field counts as missing when it is null or its text is empty. An edit without a field is
      // skipped.
      if (campo && (campo->IsNull() || campo->AsString().isEmpty())) {
        qv::qvMensaje(kFaltanDatos, qv::mtInformacion);
        return false;
      }
    }
    try {
      datos->Post();
    } catch (const qv::EAbort&) {
      return false;
    } catch (...) {
      qv::qvManejarExcepcion(std::current_exception());
      return false;
    }
    return true;
  }

  // Drops the record, after asking when it holds changes; false keeps the dialog open.
  bool Cancelar() {
    TDataSet* datos = fuente_->DataSet();
    bool cambios = datos->Modified();
    // Text typed in an edit but not yet written to its field also counts as a change.
    for (TDBEdit* cuadro : cuadros_) cambios = cambios || cuadro->DataLink().Modified();
    // With nothing changed the record is dropped without asking; an answer other than yes keeps
    // the dialog open.
    if (cambios && qv::qvMensaje(kPreguntaCancelar, qv::mtConfirmacion) != qv::IDYES) return false;
    datos->Cancel();
    return true;
  }

  TDataSource* fuente_;
  std::vector<TDBEdit*> cuadros_;
};

}  // namespace

// The navigator follows its source through a link of its own, so the source's handlers stay
// as their owners set them.
class TPanelNavegador::Enlace : public TDataLink {
 public:
  // The panel owns this link through enlace_, so the raw pointer never outlives it. Each
  // notification runs the panel's Refrescar under qvProteger.
  explicit Enlace(TPanelNavegador* panel) : panel_(panel) {}

 protected:
  void ActiveChanged() override { Refrescar(); }
  void DataSetChanged() override { Refrescar(); }
  void RecordChanged(TField*) override { Refrescar(); }

 private:
  void Refrescar() {
    qv::qvProteger([this] { panel_->Refrescar(); });
  }
  TPanelNavegador* panel_;
};

// No controls exist yet, so sizeHint gives {0, kAltoPanel}.
TPanelNavegador::TPanelNavegador(IVistaFormulario* vista, QWidget* parent)
    : QFrame(parent), vista_(vista), enlace_(std::make_unique<Enlace>(this)) {
  Pintar(this, plxColor(kColorBase));
  plxMarcarColocaSusHijos(*this);
  resize(sizeHint());
}

TPanelNavegador::~TPanelNavegador() = default;

TDataSource* TPanelNavegador::DataSource() const {
  return enlace_->DataSource();
}

void TPanelNavegador::SetDataSource(TDataSource* fuente) {
  // Giving the current source again does nothing, so it does not rebind.
  if (fuente != DataSource()) Vincular(fuente);
}

// The list and the count take the source before the navigator's link does, so that the list
// holds the records before the navigator chooses one of them.
void TPanelNavegador::Vincular(TDataSource* fuente) {
  // The link is detached first so that no refresh runs while the list and the count rebind. The
  // final Refrescar brings everything up to date.
  enlace_->SetDataSource(nullptr);
  if (lista_) {
    lista_->SetListSource(fuente);
    lista_->SetListField(item_ ? item_->Texto(Propiedad::Campo) : QString());
    lista_->SetKeyField(fuente && fuente->DataSet() ? fuente->DataSet()->KeyFields() : QString());
    // Before CrearControles only the link takes the source; CrearControles calls Vincular again to
    // bind the list and the count.
    contador_->SetDataSource(fuente);
  }
  enlace_->SetDataSource(fuente);
  Ubicar();
  Refrescar();
}

void TPanelNavegador::SetItem(TItem item) {
  item_ = std::move(item);
}

void TPanelNavegador::CrearControles() {
  if (lista_) return;
  // Without MostrarABM, nueva_ and eliminar_ stay null, and Ubicar, Refrescar and the focus
  // marking all check for that.
  if (item_ && item_->Logico(Propiedad::MostrarABM)) {
    nueva_ = new TBotonGlifo(plxGlifo(QStringLiteral("AGREGAR")), QStringLiteral("&Nueva"), this);
    eliminar_ =
        new TBotonGlifo(plxGlifo(QStringLiteral("ELIMINAR")), QStringLiteral("&Eliminar"), this);
    connect(nueva_, &QPushButton::clicked, this, [this] { qv::qvProteger([this] { Nueva(); }); });
    connect(eliminar_, &QPushButton::clicked, this,
            [this] { qv::qvProteger([this] { Eliminar(); }); });
  }
  etiqueta_ = new QLabel(QStringLiteral("&Ficha:"), this);
  lista_ = new TDBLookupComboBox(this);
  lista_->setMaxVisibleItems(18);
  etiqueta_->setBuddy(lista_);
  connect(lista_, &QComboBox::activated, this, [this] { qv::qvProteger([this] { Elegir(); }); });
  primero_ = BotonPaso(this, "PRIMERO");
  anterior_ = BotonPaso(this, "ANTERIOR");
  contador_ = new TDBRecordCount(this);
  contador_->setAlignment(Qt::AlignCenter);
  siguiente_ = BotonPaso(this, "SIGUIENTE");
  ultimo_ = BotonPaso(this, "ULTIMO");
  // Each step button is paired with the data-set member it runs through Mover.
  const std::pair<QToolButton*, void (TDataSet::*)()> pasos[] = {{primero_, &TDataSet::First},
                                                                 {anterior_, &TDataSet::Prior},
                                                                 {siguiente_, &TDataSet::Next},
                                                                 {ultimo_, &TDataSet::Last}};
  for (const auto& boton : pasos)
    connect(boton.first, &QToolButton::clicked, this,
            [this, paso = boton.second] { qv::qvProteger([this, paso] { Mover(paso); }); });
  // The null ABM buttons are skipped; the label and the count are not marked.
  for (QWidget* control : std::initializer_list<QWidget*>{nueva_, eliminar_, lista_, primero_,
                                                          anterior_, siguiente_, ultimo_})
    if (control) plxMarcarFoco(*control);

  Vincular(DataSource());
}

// Left to right: the ABM buttons, the label, the list, first and previous, the count, next and
// last.
void TPanelNavegador::Ubicar() {
  if (!lista_) return;
  int x = 3;
  if (nueva_) {
    // Nueva spans x 3–72 and Eliminar 75–144, so the label starts at x = 144 + 1 + 8 = 153.
    nueva_->setGeometry(3, 2, 70, 25);
    eliminar_->setGeometry(nueva_->geometry().right() + 1 + 2, 2, 70, 25);
    x = eliminar_->geometry().right() + 1 + 8;
  }
  etiqueta_->adjustSize();
  etiqueta_->move(x, 9);

  int ancho = kAnchoListaSinFuente;
  const TDataSet* datos = DataSource() ? DataSource()->DataSet() : nullptr;
  if (const TField* campo =
          datos && item_ ? datos->FindField(item_->Texto(Propiedad::Campo)) : nullptr)
    ancho = campo->DisplayWidth() * 4 + 50;
  anchoLista_ = std::min(ancho, nueva_ ? kAnchoListaConABM : kAnchoListaMaximo);
  lista_->SetDropDownWidth(anchoLista_);
  // The controls are first placed with the list at full width, so sizeHint measures their own
  // width. They are placed again at the width the navigator actually has.
  Colocar(anchoLista_);
  plxAnchoPropio(*this, sizeHint().width());
  Colocar(AnchoLista());
}

int TPanelNavegador::AnchoLista() const {
  // With anchoLista_ 180, sizeHint 500 and width 450: falta 50 gives max(80, 130) = 130. At width
  // 300, falta 200 gives max(80, −20) = 80. A list already under 80 wide never narrows.
  const int falta = std::max(0, sizeHint().width() - width());
  return std::max(std::min(anchoLista_, kAnchoListaMinimo), anchoLista_ - falta);
}

void TPanelNavegador::Colocar(int anchoLista) {
  if (!lista_) return;
  int x = etiqueta_->geometry().right() + 1 + 2;
  lista_->setGeometry(x, 5, anchoLista, 21);
  x = lista_->geometry().right() + 1 + 6;

  primero_->move(x, 4);
  anterior_->move(primero_->geometry().right() + 1 + 1, 4);
  // The count is wide enough for "0000 de 0000" in its own font and as tall as one line, 12 pixels
  // from each step button beside it.
  const QFontMetrics metricas(contador_->font());
  contador_->setGeometry(anterior_->geometry().right() + 1 + 12, 9,
                         metricas.horizontalAdvance(QStringLiteral("0000 de 0000")),
                         metricas.height());
  siguiente_->move(contador_->geometry().right() + 1 + 12, 4);
  ultimo_->move(siguiente_->geometry().right() + 1 + 1, 4);
}

// Narrower than with the list at its least width, the last buttons would be cut off.
QSize TPanelNavegador::minimumSizeHint() const {
  // With sizeHint 500 and anchoLista_ 180: 500 − 180 + 80 = 400.
  return {sizeHint().width() - anchoLista_ + std::min(anchoLista_, kAnchoListaMinimo), kAltoPanel};
}

QSize TPanelNavegador::sizeHint() const {
  if (!ultimo_) return {0, kAltoPanel};
  // This adds back whatever the list has given up, so the hint stays the full width. With the list
  // at 180 the last button ends at 496, giving 500; narrowed to 130 it ends at 446, giving 446 + 4
  // + 50 = 500.
  return {ultimo_->geometry().right() + 1 + 3 + anchoLista_ - lista_->width(), kAltoPanel};
}

QVariant TPanelNavegador::ClaveActual() const {
  // The caller must make sure a source with a data set exists; only Refrescar calls this, after
  // checking.
  const TDataSet* datos = DataSource()->DataSet();
  const QString claves = datos->KeyFields();
  // Without key fields the record number stands as the key, and Elegir turns it back into a record
  // with SetRecNo. Otherwise the value is null when FindField finds no field by that name.
  if (claves.isEmpty()) return datos->RecNo();
  const TField* campo = datos->FindField(claves);
  return campo ? campo->AsVariant() : QVariant();
}

void TPanelNavegador::Refrescar(bool conservarValor) {
  TDataSet* datos = DataSource() ? DataSource()->DataSet() : nullptr;
  // A closed or missing data set leaves every control as it was.
  if (!lista_ || !datos || !datos->Active()) return;
  const bool hayFichas = !datos->IsEmpty();
  // An empty data set leaves the list's key untouched. Elegir passes conservarValor because the
  // list already shows the chosen record.
  if (!conservarValor && hayFichas) lista_->SetKeyValue(ClaveActual());

  const bool activo = isEnabled();
  const bool soloLectura = item_ && item_->Logico(Propiedad::SoloLectura);
  if (nueva_) nueva_->setEnabled(activo && !soloLectura);
  if (eliminar_) eliminar_->setEnabled(activo && hayFichas && !soloLectura);
  etiqueta_->setEnabled(activo && hayFichas);
  lista_->setEnabled(activo && hayFichas);
  // At the first or last record whichever way it was reached, not only when a step ran past it.
  const bool alPrincipio = datos->Bof() || datos->RecNo() <= 1;
  const bool alFinal = datos->Eof() || datos->RecNo() >= datos->RecordCount();
  EncenderPasos(activo && !alPrincipio, activo && !alFinal);

  // The event is raised on every refresh with Accion 1, and EventoID is 0 when there is no item.
  if (vista_ && vista_->Eventos().AlNavegar) {
    TplxControlEventoInformacion informacion;
    informacion.Tipo = tiNavegadorABM;
    informacion.Accion = 1;
    informacion.EventoID = item_ ? item_->Entero(Propiedad::EventoID) : 0;
    informacion.Objeto = DataSource();
    vista_->Eventos().AlNavegar(this, informacion);
  }
}

// The buttons that go on are turned on first, so that the one that had the focus can hand it
// over before it goes off; otherwise the focus would leave for the next control of the sheet.
void TPanelNavegador::EncenderPasos(bool atras, bool adelante) {
  // Example: next has the focus as the last record is reached. adelante is false, so previous
  // takes the focus, and it is turned on before next goes off. When both directions go off, the
  // list takes the focus instead.
  QWidget* foco = window()->focusWidget();
  QWidget* relevo = nullptr;
  if (!atras && (foco == primero_ || foco == anterior_)) relevo = siguiente_;
  if (!adelante && (foco == siguiente_ || foco == ultimo_)) relevo = anterior_;
  if (relevo && !atras && !adelante) relevo = lista_;
  const std::pair<QToolButton*, bool> pasos[] = {
      {primero_, atras}, {anterior_, atras}, {siguiente_, adelante}, {ultimo_, adelante}};
  for (const auto& [boton, encendido] : pasos)
    if (encendido) boton->setEnabled(true);
  if (relevo) relevo->setFocus(Qt::OtherFocusReason);
  for (const auto& [boton, encendido] : pasos)
    if (!encendido) boton->setEnabled(false);
}

void TPanelNavegador::Elegir() {
  TDataSet* datos = DataSource() ? DataSource()->DataSet() : nullptr;
  const QVariant clave = lista_->KeyValue();
  // A null key means nothing was chosen, so nothing moves.
  if (!datos || !datos->Active() || clave.isNull()) return;
  {
    qv::TqvRelojArena reloj;
    const QString claves = datos->KeyFields();
    // Without key fields the key is a record number, as ClaveActual gave it.
    if (claves.isEmpty())
      datos->SetRecNo(clave.toInt());
    else
      datos->Locate(claves, clave);
  }
  // TqvRelojArena ends before the refresh.
  Refrescar(true);
}

void TPanelNavegador::Mover(void (TDataSet::*paso)()) {
  TDataSet* datos = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!datos || !datos->Active()) return;
  {
    qv::TqvRelojArena reloj;
    (datos->*paso)();
  }
  Refrescar();
}

void TPanelNavegador::Eliminar() {
  TDataSet* datos = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!datos || !datos->Active()) return;
  // Only a yes answer deletes.
  if (qv::qvMensaje(kPreguntaEliminar, qv::mtConfirmacion) != qv::IDYES) return;
  {
    qv::TqvRelojArena reloj;
    datos->Delete();
  }
  Refrescar();
}

void TPanelNavegador::Nueva() {
  TDataSet* datos = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!datos) return;
  // The dialog is built before Append, then Append puts the data set in insert mode for the
  // dialog's edits to fill.
  TfrmNuevaFicha dialogo(DataSource(), item_ ? item_->Lista(Propiedad::CamposABM) : QStringList(),
                         item_ ? item_->Lista(Propiedad::DescripcionABM) : QStringList());
  datos->Append();
  qv::qvEjecutarDialogo(dialogo);
  // A dialog that ended without posting or dropping the record leaves none half made.
  if (datos->State() == dsInsert) datos->Cancel();
  Refrescar();
}

void TPanelNavegador::paintEvent(QPaintEvent* evento) {
  QPainter pintor(this);
  // The gradient runs from top to bottom over the whole panel, and the frame is then drawn over
  // it.
  QLinearGradient gradiente(0, 0, 0, height());
  gradiente.setColorAt(0, plxColor(kGradienteInicio));
  gradiente.setColorAt(1, plxColor(kGradienteFin));
  pintor.fillRect(rect(), gradiente);
  QFrame::paintEvent(evento);
}

void TPanelNavegador::resizeEvent(QResizeEvent* evento) {
  QFrame::resizeEvent(evento);
  // Only the list's width and the controls after it change with the width; anchoLista_ stays as
  // Ubicar measured it.
  Colocar(AnchoLista());
}

void TPanelNavegador::changeEvent(QEvent* evento) {
  QFrame::changeEvent(evento);
  // Refrescar reads isEnabled, so turning the panel on or off re-enables or disables every
  // control.
  if (evento->type() == QEvent::EnabledChange) qv::qvProteger([this] { Refrescar(); });
}

}  // namespace plx
