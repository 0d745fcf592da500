// qvMensaje.h — the one message routine of the core, and the seam through which every message box
// passes, so that tests answer them without a person.
#pragma once
#include <QString>
#include <functional>

namespace qv {

// Message kinds: the second argument of qvMensaje.
enum TipoMensaje : int {
  mtInformacion = 0,
  mtConfirmacion = 1,
  mtConfirmacionCancelar = 2,
  mtError = 3,
  mtAdvertencia = 4,
  mtPersonalizado = 5,
};

// Message-box flags: buttons in the low nibble, icon in the next one.
inline constexpr int MB_OK = 0x00;
inline constexpr int MB_OKCANCEL = 0x01;
inline constexpr int MB_ABORTRETRYIGNORE = 0x02;
inline constexpr int MB_YESNOCANCEL = 0x03;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_RETRYCANCEL = 0x05;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;

// Results: the button pressed.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows one message box and returns the button pressed.
using PresentadorMensajes =
    std::function<int(const QString& texto, const QString& titulo, int banderas)>;

// Replaces the box that shows messages and returns the previous one; an empty function restores
// the real box.
PresentadorMensajes qvFijarPresentadorMensajes(PresentadorMensajes presentador);

// Logs "qvFunciones.qvMensaje: " + text, then shows it with the caption and buttons of its kind;
// banderas is read only for mtPersonalizado.
int qvMensaje(const QString& texto, int tipo, int banderas = 0);

// A message box shown directly, without logging (dialogs and checks that bypass qvMensaje).
int qvCuadroMensaje(const QString& texto, const QString& titulo, int banderas);

}  // namespace qv
