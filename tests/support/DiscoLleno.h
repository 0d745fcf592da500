// DiscoLleno.h — a folder on a small file system (8 KB unless told), mounted for the test's life
// (a tmpfs): any file written into it that outgrows it fails with "no space left on device", as on
// a full disk. Mounting needs the rights of root; without them the folder is not mounted and the
// test that needs it skips itself.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/mount.h>

namespace prueba {

class DiscoLleno {
 public:
  // The size as tmpfs takes it ("8k", "4k"), a whole number of pages.
  explicit DiscoLleno(const char* tamanio = "8k")
      : montado_(carpeta_.isValid() &&
                 ::mount("tmpfs", QFile::encodeName(carpeta_.path()).constData(), "tmpfs",
                         MS_NOSUID | MS_NODEV,
                         QByteArray("size=").append(tamanio).constData()) == 0) {}
  ~DiscoLleno() {
    if (montado_) ::umount2(QFile::encodeName(carpeta_.path()).constData(), MNT_DETACH);
  }
  DiscoLleno(const DiscoLleno&) = delete;
  DiscoLleno& operator=(const DiscoLleno&) = delete;

  bool Montado() const { return montado_; }
  QString Carpeta() const { return carpeta_.path(); }
  QString Ruta(const QString& nombre) const { return carpeta_.filePath(nombre); }
  // What the folder holds, files hidden or not.
  QStringList Contenido() const {
    return QDir(carpeta_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

 private:
  QTemporaryDir carpeta_;
  bool montado_;
};

}  // namespace prueba

// Skips the test when the small file system could not be mounted.
#define DISCO_LLENO_O_SALTAR(disco) \
  if (!(disco).Montado()) GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)"
