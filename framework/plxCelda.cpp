/*
 * Paints one grid cell itself and, when an editable text or lookup cell is clicked or focused,
 * lays an inner edit or lookup list over it on the cell's parent. SetTipo, SetDataField and
 * SetDataSource all go through Enlazar, which binds the inner control of the current kind and then
 * the cell's own field link. That link's data-change callback repaints only when the shown text
 * changed, no editor is visible and no change is pending. Editar chains the inner control's exit
 * handler once, so that leaving the editor hides it and repaints. The free functions plxTextoCelda
 * and plxRenglonesCelda compute what text and lookup cells draw.
 */
#include "framework/plxCelda.h"

#include "core/qvAplicacion.h"
#include "framework/plxEstilo.h"
#include "framework/plxFunciones.h"
#include "framework/plxTexto.h"
#include "platform/db/DBCtrls.h"
#include "platform/report/rpFormatos.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QAbstractItemView>

namespace plx {

namespace {

constexpr TColor kColorMarco = 12885380;
constexpr TColor kFondoTituloSobre = 0xC8DBE6;
constexpr TColor kFondoNeutro = 0xD8E9EC;
constexpr TColor kFondoBloqueada = 0xE7F3F4;
constexpr TColor kFondoSobre = 0xF0F4FB;
// Horizontal inset, in pixels, of the text in text and lookup cells; lookup cells also use it as
// their top inset.
constexpr int kMargenTexto = 4;

// The inner controls' names: a prefix and a random number below 923744.
QString NombreInterno(const char* prefijo) {
  return QString::fromLatin1(prefijo) +
         QString::number(QRandomGenerator::global()->bounded(923744));
}

// A null item follows the template whenever plxPlantillaActiva is set; an item opts out only
// through its IgnorarPlantilla flag.
bool UsaPlantilla(const TItem& item) {
  return plxPlantillaActiva && !(item && item->Logico(Propiedad::IgnorarPlantilla));
}

}  // namespace

// Only the numeric kinds map a null value to an empty string; every other kind shows DisplayText
// even when null. Currency uses the "#0.####" pattern behind "$ ", floats use "#0.##", and
// integers are printed plainly.
TplxTextoCelda plxTextoCelda(const TField& campo) {
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  const bool nulo = campo.IsNull();
  switch (campo.DataType()) {
    case ftCurrency:
      return {nulo ? QString()
                   : QStringLiteral("$ ") +
                         rp::frxFormatearNumero(campo.AsCurrency(), QStringLiteral("#0.####")),
              derecha};
    case ftFloat:
      return {nulo ? QString() : rp::frxFormatearNumero(campo.AsFloat(), QStringLiteral("#0.##")),
              derecha};
    case ftSmallint:
    case ftInteger:
      return {nulo ? QString() : QString::number(campo.AsInteger()), derecha};
    default:
      return {campo.DisplayText(), Qt::AlignLeft | Qt::AlignVCenter};
  }
}

// One line is laid out per step while a whole line spacing still fits. With an area 40 high and a
// spacing of 15, lines go at y=0 and y=15; y=30 would end at 45, so it is skipped. On the line at
// 15, a further line would end at 45, so if text remains it is elided from that line's start.
QStringList plxRenglonesCelda(const QString& texto, const QFont& fuente, QSize area) {
  const QFontMetrics metricas(fuente);
  const int alto = metricas.lineSpacing();
  QStringList renglones;
  QTextLayout diagramacion(texto, fuente);
  QTextOption opcion;
  // Words break at spaces, but a word wider than the area is cut mid-word instead of overflowing.
  opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  diagramacion.setTextOption(opcion);
  diagramacion.beginLayout();
  for (int y = 0; y + alto <= area.height(); y += alto) {
    QTextLine linea = diagramacion.createLine();
    // createLine yields an invalid line once the whole text is placed, which ends the list early
    // for short text.
    if (!linea.isValid()) break;
    linea.setLineWidth(area.width());
    const bool cabeOtra = y + 2 * alto <= area.height();
    const bool sigueTexto = linea.textStart() + linea.textLength() < texto.size();
    // The last fitting line takes all the remaining text with its whitespace collapsed and elides
    // it to the width; other lines are their own slice, trimmed.
    renglones << (!cabeOtra && sigueTexto
                      ? metricas.elidedText(texto.mid(linea.textStart()).simplified(),
                                            Qt::ElideRight, area.width())
                      : texto.mid(linea.textStart(), linea.textLength()).trimmed());
  }
  diagramacion.endLayout();
  return renglones;
}

// The inner controls are parented on the cell's parent, not on the cell, and stay hidden until
// Editar shows one. The filters catch Tab inside them; the default kind is a title, so the cell
// starts with an arrow cursor and no focus.
TvfCelda::TvfCelda(QWidget* parent)
    : QWidget(parent),
      enlace_(std::make_unique<TFieldDataLink>()),
      cuadro_(new TDBEdit(parent)),
      lista_(new TDBLookupComboBox(parent)) {
  setAutoFillBackground(false);
  cuadro_->setObjectName(NombreInterno("CuadroInterno"));
  lista_->setObjectName(NombreInterno("ListaInterna"));
  cuadro_->hide();
  lista_->hide();
  enlace_->OnDataChange = [this] { DatosCambiados(); };
  cuadro_->installEventFilter(this);
  lista_->installEventFilter(this);
  ActualizarCursor();
}

// The cell does not own the inner controls through Qt parenting, so it deletes them itself; a
// QPointer already cleared by their destruction yields null, and deleting null does nothing.
TvfCelda::~TvfCelda() {
  delete cuadro_.data();
  delete lista_.data();
}

// The kind decides which inner control follows the source, so every change of kind rebinds.
void TvfCelda::SetTipo(int tipo) {
  tipo_ = tipo;
  Enlazar();
  ActualizarCursor();
  Repintar();
}

void TvfCelda::SetSoloLectura(bool soloLectura) {
  soloLectura_ = soloLectura;
  ActualizarCursor();
  Repintar();
}

void TvfCelda::SetBloqueada(bool bloqueada) {
  bloqueada_ = bloqueada;
  ActualizarCursor();
  Repintar();
}

void TvfCelda::SetItem(TItem item) {
  item_ = std::move(item);
  Repintar();
}

QString TvfCelda::DataField() const {
  return enlace_->FieldName();
}

void TvfCelda::SetDataField(const QString& campo) {
  enlace_->SetFieldName(campo);
  Enlazar();
}

TDataSource* TvfCelda::DataSource() const {
  return fuente_;
}

void TvfCelda::SetDataSource(TDataSource* fuente) {
  fuente_ = fuente;
  Enlazar();
}

TField* TvfCelda::Field() const {
  return enlace_->Field();
}

void TvfCelda::IniciarCambios() {
  ++cambios_;
}

void TvfCelda::TerminarCambios() {
  // An end without a start does nothing; the last end repaints whether or not anything asked for
  // it.
  if (cambios_ > 0 && --cambios_ == 0) update();
}

bool TvfCelda::Editable() const {
  // Title cells are never editable, whatever their flags.
  return (tipo_ == tcTexto || tipo_ == tcLista) && !soloLectura_ && !bloqueada_;
}

// Only the inner control of the cell's kind is bound; the other one follows nothing. The cell's
// own link joins the source after the inner control, so that a change reaches the lookup list
// before the cell compares its text.
void TvfCelda::Enlazar() {
  const bool texto = tipo_ == tcTexto;
  const bool lista = tipo_ == tcLista;
  enlace_->SetDataSource(nullptr);
  if (cuadro_) {
    cuadro_->SetDataSource(texto ? fuente_.data() : nullptr);
    cuadro_->SetDataField(texto ? DataField() : QString());
  }
  if (lista_) {
    lista_->SetDataSource(lista ? fuente_.data() : nullptr);
    lista_->SetDataField(lista ? DataField() : QString());
  }
  enlace_->SetDataSource(fuente_);
}

// An editable cell also takes the focus, by Tab and by a click, in its order among the controls.
void TvfCelda::ActualizarCursor() {
  setCursor(Editable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setFocusPolicy(Editable() ? Qt::StrongFocus : Qt::NoFocus);
}

void TvfCelda::Repintar() {
  // A repaint skipped here is made up for by the update in TerminarCambios.
  if (cambios_ == 0) update();
}

QString TvfCelda::TextoCampo() const {
  // A lookup cell compares the list's shown text, not the field's own value.
  if (tipo_ == tcLista) return lista_ ? lista_->currentText() : QString();
  const TField* campo = Field();
  return campo ? campo->DisplayText() : QString();
}

void TvfCelda::DatosCambiados() {
  if (tipo_ == tcTitulo || cambios_ > 0) return;
  QWidget* interno = tipo_ == tcTexto ? static_cast<QWidget*>(cuadro_.data()) : lista_.data();
  const QString texto = TextoCampo();
  // Equal text means no repaint, even if the underlying value changed. While the editor covers the
  // cell, nothing is stored, so the text is compared again after the editor's exit repaints.
  if (texto == ultimoTexto_ || (interno && interno->isVisible())) return;
  ultimoTexto_ = texto;
  update();
}

void TvfCelda::enterEvent(QEnterEvent* evento) {
  QWidget::enterEvent(evento);
  sobre_ = true;
  Repintar();
}

void TvfCelda::leaveEvent(QEvent* evento) {
  QWidget::leaveEvent(evento);
  sobre_ = false;
  Repintar();
}

void TvfCelda::mouseReleaseEvent(QMouseEvent* evento) {
  QWidget::mouseReleaseEvent(evento);
  // Only a left-button release inside the cell opens the editor; a press dragged off the cell and
  // released outside opens nothing.
  if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint())) return;
  qv::qvProteger([this] { Editar(); });
}

// The focus that the user brings to the cell goes on to its inner control, unless the cell is
// passing it on; the focus a window gives back as it becomes active opens no editor. The cell
// draws no focus, so the focus repaints nothing (a repaint waits for the changes).
void TvfCelda::focusInEvent(QFocusEvent* evento) {
  const Qt::FocusReason razon = evento->reason();
  // PopupFocusReason covers focus returning after a popup closes, for example the lookup's
  // drop-down, which must not reopen the editor.
  if (saltando_ || razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return;
  qv::qvProteger([this] { Editar(); });
}

void TvfCelda::focusOutEvent(QFocusEvent*) {}

// Tab and Shift+Tab in the inner control leave it as any exit does (its value is posted), then
// the focus moves on from the cell, to the next or previous control of the form.
bool TvfCelda::eventFilter(QObject* objeto, QEvent* evento) {
  // Only key presses are handled, and only plain or shifted Tab and Backtab on a visible inner
  // control; Ctrl and Alt combinations reach the control untouched.
  if (evento->type() != QEvent::KeyPress) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  const bool tab = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
  if (!tab || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
      !static_cast<QWidget*>(objeto)->isVisible())
    return false;
  // Shift+Tab may arrive as Key_Tab with Shift or as Key_Backtab; both count as backwards.
  const bool adelante = tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ShiftModifier);
  // Taking the focus back makes the inner control run its exit and hide; saltando_ keeps
  // focusInEvent from reopening the editor meanwhile.
  saltando_ = true;
  setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  saltando_ = false;
  // The focus moves on only if the cell really holds it; returning true keeps the key from the
  // inner control.
  if (hasFocus()) focusNextPrevChild(adelante);
  return true;
}

// The inner controls live beside the cell, on its parent.
void TvfCelda::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  if (evento->type() != QEvent::ParentChange) return;
  for (QWidget* interno :
       {static_cast<QWidget*>(cuadro_.data()), static_cast<QWidget*>(lista_.data())})
    if (interno) {
      // Hiding on reparenting keeps an editor from staying open over the old parent.
      interno->setParent(parentWidget());
      interno->hide();
    }
}

// Leaving the inner control runs its own exit handler first, then hides the inner controls.
void TvfCelda::Editar() {
  // No editor opens while plxVerificandoRequeridos is set.
  if (plxVerificandoRequeridos || !Editable()) return;
  const bool texto = tipo_ == tcTexto;
  QWidget* interno = texto ? static_cast<QWidget*>(cuadro_.data()) : lista_.data();
  TDBControl* control = texto ? static_cast<TDBControl*>(cuadro_.data()) : lista_.data();
  if (!interno) return;
  // The flag makes the wrap happen once per control, so repeated edits never wrap the exit handler
  // again; the earlier handler always runs first.
  bool& enganchado = texto ? cuadroEnganchado_ : listaEnganchada_;
  if (!enganchado) {
    enganchado = true;
    control->OnExit = [this, anterior = control->OnExit](TDBControl* c) {
      if (anterior) anterior(c);
      OcultarInternos();
      update();
    };
  }
  // The cell's geometry is in its parent's coordinates, which are also the inner control's, so the
  // editor covers the cell exactly.
  interno->setGeometry(geometry());
  interno->raise();
  interno->show();
  // Entered by a click or by Tab alike, the editor's text is selected, so typing replaces it.
  interno->setFocus(Qt::TabFocusReason);
}

void TvfCelda::OcultarInternos() {
  if (cuadro_) cuadro_->hide();
  if (lista_) lista_->hide();
}

void TvfCelda::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  TColor fondo = clWhite;
  // For titles, hover beats the template colour, which beats neutral. Otherwise read-only beats
  // locked, then hover, then white; for example, a read-only cell under the mouse stays neutral.
  if (tipo_ == tcTitulo)
    fondo = sobre_ ? kFondoTituloSobre : UsaPlantilla(item_) ? plxColorFondo : kFondoNeutro;
  else if (soloLectura_)
    fondo = kFondoNeutro;
  else if (bloqueada_)
    fondo = kFondoBloqueada;
  else if (sobre_)
    fondo = kFondoSobre;

  QFont fuente = font();
  TColor colorTexto = clWindowText;
  // Template font and colour replace the item's font entirely. The item's font name and size apply
  // only without a template, each only when set. A disabled cell is grey either way.
  if (UsaPlantilla(item_)) {
    fuente.setFamily(plxFuenteNombre);
    fuente.setPointSize(plxFuenteSize);
    colorTexto = plxFuenteColor;
  } else if (item_) {
    if (const QString nombre = item_->Texto(Propiedad::Fuente); !nombre.isEmpty())
      fuente.setFamily(nombre);
    if (const int tamanio = item_->Entero(Propiedad::FuenteSize); tamanio > 0)
      fuente.setPointSize(tamanio);
  }
  if (!isEnabled()) colorTexto = clGrayText;
  pintor.setFont(fuente);

  pintor.setPen(plxColor(kColorMarco));
  pintor.setBrush(plxColor(fondo));
  // Shrinking by one pixel keeps the one-pixel frame inside the widget.
  pintor.drawRect(rect().adjusted(0, 0, -1, -1));
  pintor.setPen(plxColor(colorTexto));

  if (tipo_ == tcTitulo) {
    // Title text fills the whole cell without margins, wrapped from the top left, and is passed
    // through plxExpandirAnio first.
    if (item_)
      pintor.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      plxExpandirAnio(item_->Texto(Propiedad::Titulo)));
    return;
  }
  const QRect interior = rect().adjusted(kMargenTexto, 0, -kMargenTexto, 0);
  if (tipo_ == tcTexto) {
    if (const TField* campo = Field()) {
      const TplxTextoCelda texto = plxTextoCelda(*campo);
      pintor.drawText(interior, int(texto.Alineacion) | Qt::TextSingleLine, texto.Texto);
      // The stored text is DisplayText, the same text TextoCampo returns, so DatosCambiados
      // compares like with like.
      ultimoTexto_ = campo->DisplayText();
    }
  } else if (tipo_ == tcLista && lista_ && lista_->ListSource() && !lista_->view()->isVisible()) {
    ultimoTexto_ = lista_->currentText();
    const QRect area = rect().adjusted(kMargenTexto, kMargenTexto, -kMargenTexto, 0);
    const QFontMetrics metricas(fuente);
    // The first baseline sits one ascent below the top, and each further line one spacing lower,
    // matching how plxRenglonesCelda counts lines.
    int y = area.top() + metricas.ascent();
    for (const QString& renglon : plxRenglonesCelda(ultimoTexto_, fuente, area.size())) {
      pintor.drawText(QPoint(area.left(), y), renglon);
      y += metricas.lineSpacing();
    }
  }
}

}  // namespace plx
