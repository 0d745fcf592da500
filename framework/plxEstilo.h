// plxEstilo.h — the framework's style: colours in the 0x00BBGGRR notation, the process-wide style
// values that the template sets and every control of every view takes, and the record that a
// view's controls send with their events.
#pragma once
#include "core/qvConfiguracion.h"

#include <QColor>
#include <QString>

class TDataSource;

namespace plx {

// A colour as 0x00BBGGRR (low byte red); a negative value (high byte 0xFF) names a system colour
// by its index in the low byte.
using TColor = int;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clWindow = int(0xFF000005u);
inline constexpr TColor clBtnFace = int(0xFF00000Fu);
inline constexpr TColor clHighlight = int(0xFF00000Du);
inline constexpr TColor clHighlightText = int(0xFF00000Eu);
inline constexpr TColor clGrayText = int(0xFF000011u);
inline constexpr TColor clBtnText = int(0xFF000012u);
using qv::clWindowText;

// The colour itself; a system colour is taken from the application's palette.
QColor plxColor(TColor color);
// The colour with each of its red, green and blue parts divided by 1.1: the shade of the bottom
// panels under a form.
QColor plxOscurecido(const QColor& color);

// 0 for the platform's major version 4, 2 for 6, 1 for any other; ours is the other.
inline constexpr int plxVersionSistema = 1;

// The template's style values. Without a template they keep these initial values and controls
// use their items' own fonts.
extern bool plxPlantillaActiva;
extern int plxBotonAyudaAlto;
extern int plxBotonAyudaAncho;
extern QString plxFuenteNombre;  // "Tahoma" as soon as a template exists
extern int plxFuenteSize;        // 8 as soon as a template exists
extern int plxMemoAlto;
extern TColor plxFuenteColor;
extern TColor plxColorFondo;  // 0xD8E9EC at the start

// What a view's control tells its listeners when the user works it.
struct TplxControlEventoInformacion {
  int Tipo = 0;    // kind of the item whose control raised it: 3, 4, 13, 17 or 18
  int Accion = 0;  // 0 click or selection, 1 change, 2 an option list's notice after its change
  TDataSource* Objeto = nullptr;  // the data source concerned, when there is one
  QString Texto1;                 // the selection box's key field name
  QString Texto2;                 // the selection box item's CampoOtro
  QString Texto3;                 // the selection box item's Campo
  int EventoID = 0;
  int ValorAnterior = 0;  // check box and option list: the value before the change
  int Valor = 0;          // option list: the control's tag
};

}  // namespace plx
