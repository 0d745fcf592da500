// qvRevisiones.h — a small read-only INI reader for the release notes "Revisiones.desc": values
// are taken verbatim, commas and semicolons included.
#pragma once
#include <QHash>
#include <QString>

namespace qv {

class TqvArchivoIni {
 public:
  // Reads the file (Windows-1252); a missing file reads as one without sections.
  explicit TqvArchivoIni(const QString& archivo);

  // Sections and names are compared ignoring case.
  bool ExisteSeccion(const QString& seccion) const;
  // The text after the first "=" of the name's line, without surrounding blanks; the default
  // when the section or the name is missing.
  QString LeerTexto(const QString& seccion, const QString& nombre, const QString& defecto) const;

 private:
  QHash<QString, QHash<QString, QString>> secciones_;
};

// The release notes beside the program.
QString qvArchivoRevisiones();

}  // namespace qv
