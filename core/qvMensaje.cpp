/*
 * Turns message kinds into captions and flags, and flags into Qt buttons and icons. Every box goes
 * through qvCuadroMensaje, which uses the installed presenter when one is set, else a real
 * QMessageBox. The result is always one of the ID* codes.
 */
#include "core/qvMensaje.h"

#include <QApplication>
#include <QMessageBox>

#include "core/qvAplicacion.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"

namespace qv {

namespace {

struct Tipo {
  const char* titulo;  // nullptr: the system title
  int banderas;
};

// Indexed by TipoMensaje, so the entries must keep the enum's order. The last entry's flags are
// never read, since mtPersonalizado passes its own.
constexpr Tipo kTipos[] = {
    {"Información", MB_OK | MB_ICONINFORMATION},
    {"Confirmación", MB_YESNO | MB_ICONQUESTION},
    {"Confirmación", MB_YESNOCANCEL | MB_ICONQUESTION},
    {"Error", MB_OK | MB_ICONERROR},
    {"Advertencia", MB_OK | MB_ICONWARNING},
    {nullptr, 0},
};

struct Boton {
  QMessageBox::StandardButton boton;
  int resultado;
};

QList<Boton> botones(int banderas) {
  // The low nibble picks the buttons; for 0x24 it is MB_YESNO. A value with no case, 0x06 to 0x0F,
  // gives OK alone.
  switch (banderas & 0x0F) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT},
              {QMessageBox::Retry, IDRETRY},
              {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
      return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
      return {{QMessageBox::Ok, IDOK}};
  }
}

QMessageBox::Icon icono(int banderas) {
  // The next nibble picks the icon; 0x24 gives Question, and 0x50 or above gives no icon.
  switch (banderas & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int cuadroReal(const QString& texto, const QString& titulo, int banderas) {
  // The box belongs to the active window, or to none when no window is active.
  QMessageBox caja(icono(banderas), titulo, texto, QMessageBox::NoButton,
                   QApplication::activeWindow());
  const auto lista = botones(banderas);
  for (const auto& b : lista) caja.addButton(b.boton);
  qvPrepararDialogo(caja);
  caja.exec();
  const auto pulsado = caja.standardButton(caja.clickedButton());
  for (const auto& b : lista)
    if (b.boton == pulsado) return b.resultado;
  return IDCANCEL;  // closed with Escape or the window's close button
}

// Empty until qvFijarPresentadorMensajes installs one; an empty presenter means the real box.
PresentadorMensajes& presentador() {
  static PresentadorMensajes p;
  return p;
}

}  // namespace

PresentadorMensajes qvFijarPresentadorMensajes(PresentadorMensajes nuevo) {
  // Returns the previous presenter, so a test can put it back when it ends.
  return std::exchange(presentador(), std::move(nuevo));
}

int qvCuadroMensaje(const QString& texto, const QString& titulo, int banderas) {
  const auto& p = presentador();
  return p ? p(texto, titulo, banderas) : cuadroReal(texto, titulo, banderas);
}

int qvMensaje(const QString& texto, int tipo, int banderas) {
  qvRegistrarLog(QStringLiteral("qvFunciones.qvMensaje: ") + texto);
  // A kind outside 0 to 5 is shown as information rather than indexing past the table. The text is
  // logged even when a presenter answers.
  const Tipo& t = kTipos[tipo >= mtInformacion && tipo <= mtPersonalizado ? tipo : mtInformacion];
  const QString titulo = t.titulo ? QString::fromUtf8(t.titulo) : qvTituloSistema();
  return qvCuadroMensaje(texto, titulo, tipo == mtPersonalizado ? banderas : t.banderas);
}

}  // namespace qv
