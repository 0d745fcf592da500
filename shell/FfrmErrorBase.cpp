/*
 * A fixed-size, white error dialog shows a critical icon, a pair of "Más información" toggle
 * buttons sharing one place, a support button, and a panel with the error type and read-only
 * details. The panel sits just below the client area. Derived dialogs place their texts with
 * UbicarTextos, which grows the dialog when the texts need room and lays out the buttons under
 * them. MostrarAvanzadas and OcultarAvanzadas grow and shrink the dialog by the panel's height,
 * shifting it to keep its middle in place. Ejecutar fills the panel and runs the dialog modally.
 */
#include "shell/FfrmErrorBase.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "core/qvAplicacion.h"
#include "framework/plxGlifos.h"

namespace {

QLabel* etiqueta(QWidget* padre, const QString& texto, const QRect& lugar, bool negrita = false) {
  auto* l = new QLabel(texto, padre);
  l->setGeometry(lugar);
  if (negrita) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// Called twice, once with a down arrow and once with an up arrow; the two buttons occupy the same
// spot and only one is shown.
QPushButton* masInformacion(QWidget* padre, QStyle::StandardPixmap flecha) {
  auto* b = new plx::TBotonGlifo(QStringLiteral("Más información"), padre);
  b->setIcon(padre->style()->standardIcon(flecha));
  b->setLayoutDirection(Qt::RightToLeft);  // the picture on the right of the caption
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfrmErrorBase::TfrmErrorBase(const QSize& cliente, int alturaPanel)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), alturaPanel_(alturaPanel) {
  // Closing does not delete the object.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);
  setFixedSize(cliente);

  img3 = new QLabel(this);
  img3->setGeometry(12, 12, 32, 32);
  img3->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

  btnMostrarAvanzadas = masInformacion(this, QStyle::SP_ArrowDown);
  btnOcultarAvanzadas = masInformacion(this, QStyle::SP_ArrowUp);
  btnOcultarAvanzadas->hide();
  btnSoporte = new QPushButton(QStringLiteral("&Soporte técnico"), this);
  btnSoporte->setAutoDefault(false);

  pnlAvanzadas = new QWidget(this);
  // The panel starts at the client height, below the visible area, and appears only when the
  // dialog grows.
  pnlAvanzadas->setGeometry(0, cliente.height(), cliente.width(), alturaPanel);
  pnlAvanzadas->hide();
  etiqueta(pnlAvanzadas, QStringLiteral("Tipo de error:"), {12, 8, 130, 16});
  lblClase = etiqueta(pnlAvanzadas, {}, {144, 8, cliente.width() - 156, 16}, true);
  etiqueta(pnlAvanzadas, QStringLiteral("Información adicional:"), {12, 30, 200, 16});
  edtMensaje = new QTextEdit(pnlAvanzadas);
  // The text fills the panel under the two label rows: 50 px from its top, with 10 px left below.
  // A 160-px panel gives a 100-px text.
  edtMensaje->setGeometry(12, 50, cliente.width() - 24, alturaPanel - 60);
  edtMensaje->setReadOnly(true);
  edtMensaje->setFrameShape(QFrame::NoFrame);
  edtMensaje->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  connect(btnMostrarAvanzadas, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { MostrarAvanzadas(); }); });
  connect(btnOcultarAvanzadas, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { OcultarAvanzadas(); }); });
}

// Labels are stacked at x = 56, right of the 12-px margin and 32-px icon, each wrapped to the
// width minus 68 and spaced 4 px apart. Example: with a width of 400, ancho is 332; labels 30 and
// 16 high move abajo from 12 to 46 to 66, so arriba = max(fila, 70). With fila 60 the dialog grows
// by 10.
int TfrmErrorBase::UbicarTextos(std::initializer_list<QLabel*> textos, int fila) {
  constexpr int kIzquierda = 56, kMargen = 12, kSeparacion = 4;
  const int ancho = width() - kIzquierda - kMargen;
  int abajo = kMargen;
  for (QLabel* texto : textos) {
    texto->setWordWrap(true);
    const int alto = texto->heightForWidth(ancho);
    texto->setGeometry(kIzquierda, abajo, ancho, alto);
    abajo += alto + kSeparacion;
  }
  const int arriba = std::max(fila, abajo + kSeparacion);
  if (arriba > fila) {
    setFixedSize(width(), height() + arriba - fila);
    // Keeps the panel right under the grown client area.
    pnlAvanzadas->move(0, height());
  }
  UbicarBotones(arriba);
  // The button row actually used, which may lie below fila.
  return arriba;
}

void TfrmErrorBase::UbicarBotones(int arriba) {
  // 120 wide, or as wide as the caption and picture need.
  const int ancho = std::max(120, btnMostrarAvanzadas->minimumSizeHint().width());
  btnMostrarAvanzadas->setGeometry(12, arriba, ancho, 25);
  btnOcultarAvanzadas->setGeometry(12, arriba, ancho, 25);
  // The support button sits 8 px right of the toggle.
  btnSoporte->setGeometry(20 + ancho, arriba, 120, 25);
}

void TfrmErrorBase::MostrarAvanzadas() {
  btnMostrarAvanzadas->hide();
  btnOcultarAvanzadas->show();
  // The dialog moves up half the panel before growing, so the growth is split above and below.
  move(x(), y() - alturaPanel_ / 2);
  setFixedSize(width(), height() + alturaPanel_);
  pnlAvanzadas->show();
}

// The panel stays shown: it lies outside the smaller client area.
void TfrmErrorBase::OcultarAvanzadas() {
  btnMostrarAvanzadas->show();
  btnOcultarAvanzadas->hide();
  setFixedSize(width(), height() - alturaPanel_);
  move(x(), y() + alturaPanel_ / 2);
}

void TfrmErrorBase::keyPressEvent(QKeyEvent* evento) {
  // Escape without modifiers accepts instead of rejecting, so Ejecutar returns true; other
  // combinations reach QDialog.
  if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
    accept();
    return;
  }
  QDialog::keyPressEvent(evento);
}

void TfrmErrorBase::ConectarSoporte(const std::function<void()>& gancho) {
  connect(btnSoporte, &QPushButton::clicked, this, [&gancho] {
    qv::qvProteger([&gancho] {
      // An empty hook does nothing.
      if (gancho) gancho();
    });
  });
}

// The type and details are set even while the panel is hidden; the result is true when the dialog
// is accepted, Escape included.
bool TfrmErrorBase::Ejecutar(const QString& tipo, const QString& detalles) {
  lblClase->setText(tipo);
  edtMensaje->setPlainText(detalles);
  return qv::qvEjecutarDialogo(*this) == QDialog::Accepted;
}
