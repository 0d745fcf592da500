#include "framework/plxCelda.h"

#include "core/qvAplicacion.h"
#include "framework/plxEstilo.h"
#include "framework/plxFunciones.h"
#include "framework/plxTexto.h"
#include "platform/db/DBCtrls.h"
#include "platform/report/rpFormatos.h"

#include <QEvent>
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
constexpr int kMargenTexto = 4;

// The inner controls' names: a prefix and a random number below 923744.
QString NombreInterno(const char* prefijo) {
  return QString::fromLatin1(prefijo) +
         QString::number(QRandomGenerator::global()->bounded(923744));
}

bool UsaPlantilla(const TItem& item) {
  return plxPlantillaActiva && !(item && item->Logico(Propiedad::IgnorarPlantilla));
}

// The text laid out in word-wrapped lines within the rectangle; the last line that fits ends in
// an ellipsis when text remains.
void DibujarConElipsis(QPainter& pintor, const QRect& rect, const QString& texto) {
  const QFontMetrics metricas(pintor.font());
  QTextLayout diagramacion(texto, pintor.font());
  QTextOption opcion;
  opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  diagramacion.setTextOption(opcion);
  diagramacion.beginLayout();
  int y = rect.top();
  for (QTextLine linea = diagramacion.createLine(); linea.isValid();
       linea = diagramacion.createLine()) {
    linea.setLineWidth(rect.width());
    const int alto = metricas.lineSpacing();
    const bool ultima = y + 2 * alto > rect.bottom() + 1;
    const QString resto = texto.mid(linea.textStart());
    if (ultima && linea.textStart() + linea.textLength() < texto.size()) {
      pintor.drawText(QPoint(rect.left(), y + metricas.ascent()),
                      metricas.elidedText(resto.simplified(), Qt::ElideRight, rect.width()));
      break;
    }
    pintor.drawText(QPoint(rect.left(), y + metricas.ascent()),
                    texto.mid(linea.textStart(), linea.textLength()).trimmed());
    y += alto;
    if (y > rect.bottom()) break;
  }
  diagramacion.endLayout();
}

}  // namespace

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
  ActualizarCursor();
}

TvfCelda::~TvfCelda() {
  delete cuadro_.data();
  delete lista_.data();
}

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
  return enlace_->DataSource();
}

void TvfCelda::SetDataSource(TDataSource* fuente) {
  enlace_->SetDataSource(fuente);
  Enlazar();
}

TField* TvfCelda::Field() const {
  return enlace_->Field();
}

void TvfCelda::IniciarCambios() {
  ++cambios_;
}

void TvfCelda::TerminarCambios() {
  if (cambios_ > 0 && --cambios_ == 0) update();
}

bool TvfCelda::Editable() const {
  return (tipo_ == tcTexto || tipo_ == tcLista) && !soloLectura_ && !bloqueada_;
}

// Only the inner control of the cell's kind is bound; the other one follows nothing.
void TvfCelda::Enlazar() {
  const bool texto = tipo_ == tcTexto;
  const bool lista = tipo_ == tcLista;
  if (cuadro_) {
    cuadro_->SetDataSource(texto ? DataSource() : nullptr);
    cuadro_->SetDataField(texto ? DataField() : QString());
  }
  if (lista_) {
    lista_->SetDataSource(lista ? DataSource() : nullptr);
    lista_->SetDataField(lista ? DataField() : QString());
  }
}

void TvfCelda::ActualizarCursor() {
  setCursor(Editable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TvfCelda::Repintar() {
  if (cambios_ == 0) update();
}

QString TvfCelda::TextoCampo() const {
  if (tipo_ == tcLista) return lista_ ? lista_->currentText() : QString();
  const TField* campo = Field();
  return campo ? campo->DisplayText() : QString();
}

void TvfCelda::DatosCambiados() {
  if (tipo_ == tcTitulo || cambios_ > 0) return;
  QWidget* interno = tipo_ == tcTexto ? static_cast<QWidget*>(cuadro_.data()) : lista_.data();
  const QString texto = TextoCampo();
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
  if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint())) return;
  qv::qvProteger([this] { Editar(); });
}

// The inner controls live beside the cell, on its parent.
void TvfCelda::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  if (evento->type() != QEvent::ParentChange) return;
  for (QWidget* interno :
       {static_cast<QWidget*>(cuadro_.data()), static_cast<QWidget*>(lista_.data())})
    if (interno) interno->setParent(parentWidget()), interno->hide();
}

void TvfCelda::Editar() {
  if (plxVerificandoRequeridos || !Editable()) return;
  TDBControl* control = nullptr;
  QWidget* interno = nullptr;
  if (tipo_ == tcTexto && cuadro_) {
    if (!cuadroEnganchado_) {
      cuadroEnganchado_ = true;
      cuadro_->OnExit = [this, anterior = cuadro_->OnExit](TDBControl* c) {
        if (anterior) anterior(c);
        OcultarInternos();
      };
    }
    control = cuadro_;
    interno = cuadro_;
  } else if (tipo_ == tcLista && lista_) {
    if (!listaEnganchada_) {
      listaEnganchada_ = true;
      lista_->OnExit = [this, anterior = lista_->OnExit](TDBControl* c) {
        if (anterior) anterior(c);
        OcultarInternos();
        update();
      };
    }
    control = lista_;
    interno = lista_;
  }
  if (!control) return;
  interno->setGeometry(geometry());
  interno->raise();
  interno->show();
  interno->setFocus(Qt::MouseFocusReason);
}

void TvfCelda::OcultarInternos() {
  if (cuadro_) cuadro_->hide();
  if (lista_) lista_->hide();
}

void TvfCelda::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  TColor fondo = clWhite;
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
  pintor.drawRect(rect().adjusted(0, 0, -1, -1));
  pintor.setPen(plxColor(colorTexto));

  if (tipo_ == tcTitulo) {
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
      ultimoTexto_ = campo->DisplayText();
    }
  } else if (tipo_ == tcLista && lista_ && lista_->ListSource() && !lista_->view()->isVisible()) {
    ultimoTexto_ = lista_->currentText();
    DibujarConElipsis(pintor, rect().adjusted(kMargenTexto, kMargenTexto, -kMargenTexto, 0),
                      ultimoTexto_);
  }
}

}  // namespace plx
