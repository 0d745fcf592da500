/*
 * Parses an INI file into a two-level hash of sections and names, both keys lowercased, once in
 * the constructor. Later reads only look values up, so changes to the file after construction are
 * not seen.
 */
#include "core/qvRevisiones.h"

#include <QFile>
#include <QStringDecoder>

#include "core/qvCarpetas.h"

namespace qv {

TqvArchivoIni::TqvArchivoIni(const QString& archivo) {
  QFile f(archivo);
  // A file that cannot be opened leaves no sections, so every read returns its default.
  if (!f.open(QIODevice::ReadOnly)) return;
  QStringDecoder windows1252("windows-1252");
  const QString texto = windows1252(f.readAll());
  QHash<QString, QString>* actual = nullptr;
  for (QString linea : texto.split(QLatin1Char('\n'))) {
    if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
    const QString recortada = linea.trimmed();
    // A comment needs ';' as its first non-blank character. A ';' later in a line is kept as part
    // of the value.
    if (recortada.isEmpty() || recortada.startsWith(QLatin1Char(';'))) continue;
    if (recortada.startsWith(QLatin1Char('[')) && recortada.endsWith(QLatin1Char(']'))) {
      // operator[] reuses an existing section, so a section header repeated later adds to the same
      // section.
      actual = &secciones_[recortada.mid(1, recortada.size() - 2).trimmed().toLower()];
      continue;
    }
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    // Lines before the first section header, and lines without '=', are skipped.
    if (!actual || igual < 0) continue;
    const QString nombre = linea.left(igual).trimmed().toLower();
    // The first line with a name wins; later duplicates in the same section are ignored.
    if (!actual->contains(nombre)) actual->insert(nombre, linea.mid(igual + 1).trimmed());
  }
}

bool TqvArchivoIni::ExisteSeccion(const QString& seccion) const {
  return secciones_.contains(seccion.toLower());
}

QString TqvArchivoIni::LeerTexto(const QString& seccion, const QString& nombre,
                                 const QString& defecto) const {
  const auto s = secciones_.constFind(seccion.toLower());
  if (s == secciones_.cend()) return defecto;
  return s->value(nombre.toLower(), defecto);
}

QString qvArchivoRevisiones() {
  return qvArchivoSistema(QStringLiteral("Revisiones.desc"));
}

}  // namespace qv
