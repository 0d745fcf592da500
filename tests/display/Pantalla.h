// Pantalla.h — what the display programs share: the program's own start-up on the screen it is
// given (the virtual desktop of scripts/escritorio), signed in through the login dialog as a
// scratch user of a scratch server database, with every message box printed and answered instead of
// shown.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "tests/support/ServidorPrueba.h"

namespace prueba {

class Pantalla {
 public:
  // The work folder, the settings (no first-use pages, no tip of the day) and a user of the group
  // named on a scratch server database. The application must exist.
  explicit Pantalla(const char* grupo);

  // Runs the program; once its main window shows and the splash has gone, accion runs, and ends
  // the program with qvFinalizarAplicacion when done (so does a guard after limiteMs). The
  // program's exit code.
  int Ejecutar(std::function<void()> accion, int limiteMs = 120000);

  // A new presentation under alias with its academic unit named unidad; the SQL given then runs
  // in its database.
  static void CrearPresentacion(const QString& alias, const QString& unidad,
                                const QString& sql = {});

  // A line on the standard output, at once.
  static void Escribir(const QString& linea);

 private:
  QTemporaryDir trabajo_, runtime_;
  ServidorPrueba servidor_;
  std::string usuario_;
};

}  // namespace prueba
