/*
 * Keeps one checker-log window per process behind a function-local static pointer. Mostrar builds
 * it, fills it from qvLineasLog and hands qvSuscribirLog a callback that refills the whole text
 * from the log. Closing the window passes an empty callback in place of the refresh, but the
 * pointer stays set, so later Mostrar calls do nothing. Liberar passes the empty callback and then
 * deletes the window.
 */
#include "core/FfrmDebug.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "core/qvLog.h"

namespace qv {

namespace {

// Null until the first Mostrar; only Liberar sets it back to null.
TfrmDebug*& instancia() {
  static TfrmDebug* ventana = nullptr;
  return ventana;
}

}  // namespace

TfrmDebug::TfrmDebug()
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      memo_(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("Comprobador de errores"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  resize(265, 193);
  memo_->setReadOnly(true);
  memo_->setFont(QFont(QStringLiteral("Courier New"), 8));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette paleta = memo_->palette();
  // The read-only text takes the button colour as its background.
  paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
  memo_->setPalette(paleta);
  auto* diseno = new QVBoxLayout(this);
  diseno->setContentsMargins(0, 0, 0, 0);
  diseno->addWidget(memo_);
}

void TfrmDebug::Mostrar() {
  if (instancia()) return;
  auto* ventana = new TfrmDebug;
  instancia() = ventana;
  ventana->actualizar();
  // The callback holds the raw window pointer, so Liberar must replace it before the delete.
  qvSuscribirLog([ventana] { ventana->actualizar(); });
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    const QRect r = pantalla->geometry();
    // The window sits 50 px from the right edge and 80 px from the bottom: on a 1920x1080 screen
    // at the origin, x = 1919+1-50-265 = 1605 and y = 1079+1-80-193 = 807.
    ventana->move(r.right() + 1 - 50 - ventana->width(), r.bottom() + 1 - 80 - ventana->height());
  }
  ventana->show();
}

TfrmDebug* TfrmDebug::Instancia() {
  return instancia();
}

void TfrmDebug::Liberar() {
  if (!instancia()) return;
  qvSuscribirLog({});
  // The pointer is cleared first, then the old window is deleted.
  delete std::exchange(instancia(), nullptr);
}

QString TfrmDebug::Texto() const {
  return memo_->toPlainText();
}

void TfrmDebug::closeEvent(QCloseEvent* evento) {
  qvSuscribirLog({});
  evento->accept();  // hides the window and lets the application quit
}

void TfrmDebug::actualizar() {
  // Each log change rewrites the whole text, one log line per text line.
  memo_->setPlainText(qvLineasLog().join(QLatin1Char('\n')));
}

}  // namespace qv
