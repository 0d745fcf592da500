/*
 * Builds the transfer files' extensions and file-dialog filters. The current extensions append the
 * model version number to a fixed stem. Filters are first written as "description|*.a;*.b", and
 * qvFiltroQt turns such text into Qt's "description (*.a *.b)" form, joining several with ";;".
 */
#include "core/qvFormatosArchivos.h"

#include <QFileInfo>
#include <QStringList>

#include "core/qvFunciones.h"

namespace qv {

namespace {

// Example: ("Fichas", {"fd06", "fdqv"}) gives "Fichas|*.fd06;*.fdqv".
QString filtro(const QString& descripcion, const QStringList& extensiones) {
  QStringList patrones;
  for (const QString& extension : extensiones) patrones << QStringLiteral("*.") + extension;
  return descripcion + QLatin1Char('|') + patrones.join(QLatin1Char(';'));
}

}  // namespace

QString qvExtensionCarrera() {
  // The extension follows qvVersionModelo, so a new model version changes which files the dialogs
  // match.
  return QStringLiteral("fgc") + qvVersionModelo();
}

QString qvFiltroCarrera() {
  return filtro(QStringLiteral("Archivos de carreras"), {qvExtensionCarrera()});
}

QString qvExtensionUA() {
  return QStringLiteral("fgu") + qvVersionModelo();
}

QString qvFiltroUA() {
  return filtro(QStringLiteral("Archivos de Unidades Académicas"),
                {qvExtensionUA(), qvExtensionUAAntigua()});
}

QString qvExtensionUAAntigua() {
  return QStringLiteral("fgu39gal");
}

bool qvEsArchivoUAAntiguo(const QString& archivo) {
  // suffix() is the text after the last dot, compared here without regard to case.
  return QFileInfo(archivo).suffix().compare(qvExtensionUAAntigua(), Qt::CaseInsensitive) == 0;
}

QString qvExtensionFicha() {
  return QStringLiteral("fd06");
}

QString qvFiltroFichaExportar() {
  return filtro(QStringLiteral("Fichas del docente 2006"), {qvExtensionFicha()});
}

QString qvFiltroFichaImportar() {
  return filtro(QStringLiteral("Fichas del docente compatibles"),
                {qvExtensionFicha(), QStringLiteral("fdqv")});
}

QString qvFiltroQt(const QString& filtro) {
  const QStringList partes = filtro.split(QLatin1Char('|'));
  QStringList filtros;
  // Parts are taken in description/pattern pairs, and a trailing unpaired part is dropped.
  // Example: "A|*.x;*.y|B|*.z" gives "A (*.x *.y);;B (*.z)".
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
    filtros
        << partes[i] + QStringLiteral(" (") +
               partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')) +
               QLatin1Char(')');
  return filtros.join(QStringLiteral(";;"));
}

}  // namespace qv
