// Arranque.h — a whole start-up environment of its own for a test: work, system and runtime
// folders, a settings file, the free space and the message boxes, all restored when it ends.
#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "platform/zip/Empaque.h"
#include "tests/core/Prueba.h"
#include "tests/platform/zip/ArchivosPrueba.h"

namespace prueba {

inline constexpr qint64 kMB = 1024 * 1024;

class Arranque {
 public:
  Arranque() {
    aplicacion();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qv::qvFijarCarpetaSistema(sistema.path());
    qv::qvUsarConfiguracion(trabajo.ruta() + "config.ini");
    libres(qint64(1024) * kMB);
    escribir(sistema.filePath("plx/Punto1.plx"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    empaque::Comprimir(sistema.filePath("plx"), definiciones());
    escribir(sistema.filePath("32.html"), "<html></html>");
  }
  ~Arranque() {
    qv::qvFijarConsultaEspacioLibre({});
    qv::qvUsarConfiguracion({});
    qv::qvFijarCarpetaSistema({});
  }
  Arranque(const Arranque&) = delete;
  Arranque& operator=(const Arranque&) = delete;

  void libres(qint64 bytes) {
    qv::qvFijarConsultaEspacioLibre([bytes] { return bytes; });
  }
  QString definiciones() const { return sistema.filePath("32.plx.base"); }
  QString ayuda() const { return sistema.filePath("32.html"); }

  QTemporaryDir runtime;
  QTemporaryDir sistema;
  CarpetaTrabajo trabajo;
  Mensajes mensajes;
};

}  // namespace prueba
