// qvImagenes.h — the pictures of the shell's windows, compiled into the program.
#pragma once
#include <QPixmap>
#include <QString>

// The picture of that name ("primeruso", "denegado", "sololectura", "bloqueado"); a null picture
// for any other name.
QPixmap qvImagen(const QString& nombre);
