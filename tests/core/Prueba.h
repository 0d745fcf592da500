// Prueba.h — what the core's tests share: an application object, a scratch work folder and a
// recorder that answers every message box.
#pragma once
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "core/qvCarpetas.h"
#include "core/qvMensaje.h"

#include <ostream>

// Readable QStrings in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace prueba {

// The one application object of a test program (offscreen). It is never destroyed: Qt's own
// globals may already be gone when static objects are.
inline QApplication& aplicacion() {
  static int argc = 1;
  static char nombre[] = "prueba";
  static char* argv[] = {nombre, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

struct Mensaje {
  QString texto;
  QString titulo;
  int banderas;
};

// Records every message box and answers with `respuesta`; restores the real box when it ends.
class Mensajes {
 public:
  explicit Mensajes(int respuesta = qv::IDOK)
      : anterior_(qv::qvFijarPresentadorMensajes(
            [this](const QString& texto, const QString& titulo, int banderas) {
              vistos.append({texto, titulo, banderas});
              return respuesta_;
            })),
        respuesta_(respuesta) {}
  ~Mensajes() { qv::qvFijarPresentadorMensajes(anterior_); }
  Mensajes(const Mensajes&) = delete;
  Mensajes& operator=(const Mensajes&) = delete;

  QList<Mensaje> vistos;

 private:
  qv::PresentadorMensajes anterior_;
  int respuesta_;
};

// Who may read, write and enter a file or folder: its owner, group and other bits.
inline QFile::Permissions permisos(const QString& ruta) {
  return QFileInfo(ruta).permissions() &
         (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
          QFile::ExeOther);
}
inline constexpr QFile::Permissions kCarpetaPrivada =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A work folder of its own for the test; the user's folder comes back when it ends.
class CarpetaTrabajo {
 public:
  CarpetaTrabajo() { qv::qvFijarCarpetaTrabajo(dir_.path()); }
  ~CarpetaTrabajo() { qv::qvFijarCarpetaTrabajo({}); }
  CarpetaTrabajo(const CarpetaTrabajo&) = delete;
  CarpetaTrabajo& operator=(const CarpetaTrabajo&) = delete;
  QString ruta() const { return dir_.path() + '/'; }

 private:
  QTemporaryDir dir_;
};

}  // namespace prueba
