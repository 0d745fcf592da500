/*
 * Installs Qt's Spanish qtbase catalogue when it loads, plus a small translator for file-type
 * names. Both are function statics installed once, so they outlive every call.
 */
#include "shell/qvTraducciones.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The texts of the file types (the "Tipo" column of file dialogs), which the toolkit's Spanish
// catalogue does not carry.
class TTextosPropios : public QTranslator {
 public:
  QString translate(const char* contexto, const char* texto, const char* /*desambiguacion*/,
                    int /*n*/) const override {
    // Any other context returns empty, which lets Qt try the next translator or fall back to the
    // source text.
    if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
    static const std::pair<const char*, const char*> kTextos[] = {
        {"Drive", "Unidad"},   {"File Folder", "Carpeta de archivos"},
        {"Folder", "Carpeta"}, {"Shortcut", "Acceso directo"},
        {"Alias", "Alias"},    {"Unknown", "Desconocido"},
    };
    for (const auto& [original, espanol] : kTextos)
      if (qstrcmp(texto, original) == 0) return QString::fromUtf8(espanol);
    return {};
  }

  // The translator reports itself as non-empty so Qt consults it even though it loads no file.
  bool isEmpty() const override { return false; }
};

}  // namespace

void qvInstalarTraducciones() {
  static QTranslator catalogo;
  static TTextosPropios propios;
  static const bool instaladas = [] {
    // If the catalogue is missing, only the file-type texts are installed.
    if (catalogo.load(QLocale(QStringLiteral("es")), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QApplication::installTranslator(&catalogo);
    QApplication::installTranslator(&propios);
    return true;
  }();
  (void)instaladas;
}
