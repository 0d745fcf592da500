// qvVentanas.h — what the shell's small windows share: their pictures, compiled into the program,
// the white background and the place on the screen.
#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

// The picture of that name ("primeruso", "denegado", "sololectura", "bloqueado", "formalia": the
// program's icon); a null picture for any other name.
QPixmap qvImagen(const QString& nombre);

// Paints the window's background white.
void qvFondoBlanco(QWidget& ventana);

// Centres the window on the screen.
void qvCentrarEnPantalla(QWidget& ventana);

// Fixes the window at the size, widened or heightened where its layout needs more to show its
// controls whole at the program's font.
void qvTamanioFijo(QWidget& ventana, QSize tamanio);
