// qvSistema.h — the start-up checks: one instance per user session, the screen, the system
// files and the free space, and the unpacking of the definitions into "PLX".
#pragma once
#include <QSize>
#include <QString>
#include <memory>

class QLockFile;

namespace qv {

// The packed definitions: "32.plx.base".
QString qvArchivoDefiniciones();
// The help file: "32.html" (optional).
QString qvArchivoAyuda();

// The lock file that keeps the program to one instance: "FmlGradoGal" in the user's runtime
// folder.
QString qvArchivoCerrojo();

// Holds the lock file for as long as it lives.
class TqvInstanciaUnica {
 public:
  explicit TqvInstanciaUnica(const QString& archivo = qvArchivoCerrojo());
  ~TqvInstanciaUnica();
  // False when another instance holds the lock or the lock could not be taken; the message,
  // with the cause, has then been shown.
  bool Unica() const { return unica_; }
  // The lock could not be taken for a cause other than a running instance.
  bool Fallida() const { return fallida_; }

 private:
  std::unique_ptr<QLockFile> cerrojo_;
  bool unica_ = false;
  bool fallida_ = false;
};

// Screens narrower than 800 pixels: the information message (true when it was shown)...
bool qvAvisarResolucion(const QSize& pantalla);
// ...and the checker-log line (true when it was written).
bool qvRegistrarResolucion(const QSize& pantalla);

// The definitions file (required), the help file (optional) and 100 MB free; every check runs
// and shows its own message. False when the program must end.
bool qvVerificarArchivosSistema();

// At least 50 MB free and, when asked, the definitions unpacked into "PLX". False, after its
// message, when the program must end.
bool qvVerificarEntornoOperativo(bool descomprimir);

}  // namespace qv
