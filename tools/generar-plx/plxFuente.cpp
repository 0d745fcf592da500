/*
 * Parses one sheet's text source, line by line, into a TFuenteFicha. TLector holds the state: the
 * result being built, the kind of table now being read, and the 1-based line number that every
 * EplxFuente reports. Linea sends each cleaned line to Conjunto, Ficha, a table header or a table
 * row. Any other line not starting with "|" ends the current table, so the next "|" line must be a
 * header again. plxLeerFuente seeds the sets from the shared map and checks the result, while
 * plxLeerConjuntos reuses only the Conjunto parsing.
 */
#include "tools/generar-plx/plxFuente.h"

#include <QRegularExpression>

namespace plx {

namespace {

// The cells of a table line "| a | b |", split at every "|" that is not written "\|".
QStringList Celdas(const QString& linea) {
  QStringList celdas;
  QString actual;
  // Starting at 1 skips the leading "|". Each later "|" closes a cell, so "| a | b |" gives ["a",
  // "b"]. Text after the last "|" is kept only when it is not blank.
  for (qsizetype i = 1; i < linea.size(); ++i) {
    const QChar c = linea.at(i);
    if (c == u'\\' && i + 1 < linea.size() && linea.at(i + 1) == u'|') {
      actual += u'|';
      ++i;
    } else if (c == u'|') {
      celdas.append(actual.trimmed());
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!actual.trimmed().isEmpty()) celdas.append(actual.trimmed());
  return celdas;
}

bool EsSeparador(const QStringList& celdas) {
  static const QRegularExpression guiones(QStringLiteral("^:?-+:?$"));
  // Only the first cell is tested, so "|---|---|" and "| :-: | x |" are both taken as separator
  // lines.
  return !celdas.isEmpty() && guiones.match(celdas.first()).hasMatch();
}

// "–", "-" and an empty cell stand for nothing.
QString Valor(QString celda) {
  celda.remove(u'`');
  celda = celda.trimmed();
  return celda == u"–" || celda == u"-" ? QString() : celda;
}

enum class Tabla { Ninguna, Puntos, Items };

struct TLector {
  TFuenteFicha fuente;
  Tabla tabla = Tabla::Ninguna;
  int linea = 0;

  [[noreturn]] void Falla(const QString& motivo) const {
    throw EplxFuente(fuente.archivo, linea, motivo);
  }

  void Conjunto(const QString& texto) {
    const qsizetype igual = texto.indexOf(u'=');
    // "Conjunto " is 9 characters, so the name lies between it and "=". A line with no "=" is
    // caught by the igual < 0 test.
    const QString nombre = texto.mid(9, igual - 9).trimmed();
    if (igual < 0 || nombre.isEmpty() || nombre.contains(u' '))
      Falla(QStringLiteral("se esperaba «Conjunto NOMBRE = a; b; …»"));
    // A duplicate fails, and that includes a sheet redefining a shared set, because plxLeerFuente
    // fills conjuntos with the shared sets before reading.
    if (fuente.conjuntos.contains(nombre))
      Falla(QStringLiteral("el conjunto %1 ya está definido").arg(nombre));
    fuente.conjuntos.insert(nombre, texto.mid(igual + 1).trimmed());
  }

  void Ficha(const QString& texto) {
    // Each value sits in double quotes and the "=" is optional. So «Ficha: Nombre "A" Resumen="B"
    // Titulo "C" Detalle "D"» gives four matches.
    static const QRegularExpression par(
        QStringLiteral("(Nombre|Resumen|Titulo|Detalle)\\s*=?\\s*\"([^\"]*)\""));
    auto it = par.globalMatch(texto);
    int leidos = 0;
    while (it.hasNext()) {
      const auto m = it.next();
      const QString nombre = m.captured(1);
      QString& destino = nombre == u"Nombre"    ? fuente.nombre
                         : nombre == u"Resumen" ? fuente.resumen
                         : nombre == u"Titulo"  ? fuente.titulo
                                                : fuente.detalle;
      destino = m.captured(2);
      ++leidos;
    }
    // lineaFicha is stored so that Generar can report a character problem in these four texts at
    // this line.
    if (leidos != 4) Falla(QStringLiteral("la ficha necesita Nombre, Resumen, Titulo y Detalle"));
    fuente.lineaFicha = linea;
  }

  void Encabezado(const QStringList& celdas) {
    // The first cell is not checked. A points header has at least 4 cells with "Nombre" second; an
    // items header has exactly 6 with "K" second.
    if (celdas.size() >= 4 && celdas.at(1) == u"Nombre")
      tabla = Tabla::Puntos;
    else if (celdas.size() == 6 && celdas.at(1) == u"K")
      tabla = Tabla::Items;
    else
      Falla(QStringLiteral("encabezado de tabla desconocido"));
  }

  int NumeroPunto(const QString& celda) const {
    bool ok = false;
    const int n = celda.toInt(&ok);
    if (!ok || n < 0) Falla(QStringLiteral("número de punto no válido: «%1»").arg(celda));
    return n;
  }

  void FilaPunto(const QStringList& celdas) {
    if (celdas.size() < 4 || celdas.size() > 5)
      Falla(QStringLiteral("una fila de puntos tiene 4 o 5 celdas"));
    TPuntoFuente punto;
    punto.linea = linea;
    // The number must equal the count of points read so far, so rows have to run 0, 1, 2 and so
    // on.
    if (NumeroPunto(celdas.at(0)) != int(fuente.puntos.size()))
      Falla(QStringLiteral("los puntos se numeran desde 0 sin saltos"));
    punto.nombre = celdas.at(1);
    punto.titulo = celdas.at(2);
    // Only the first word of the Vis cell counts, so "D detalle" marks a detail point. "1" and "V"
    // leave visible true.
    const QString vis = celdas.at(3).section(u' ', 0, 0);
    if (vis == u"D" || vis == u"0")
      punto.visible = false;
    else if (vis != u"1" && vis != u"V")
      Falla(QStringLiteral("Vis es 1 o V (visible), D o 0 (detalle): «%1»").arg(celdas.at(3)));
    if (celdas.size() == 5) {
      // Conditions are separated by ";" and stored one to a line. "x>1; y<2" becomes "x>1\r\ny<2",
      // while "–" gives no condition.
      QStringList condiciones = Valor(celdas.at(4)).split(u';', Qt::SkipEmptyParts);
      for (QString& c : condiciones) c = c.trimmed();
      punto.condicion = condiciones.join(QStringLiteral("\r\n"));
    }
    fuente.puntos.push_back(punto);
  }

  void FilaItem(const QStringList& celdas) {
    if (celdas.size() != 6) Falla(QStringLiteral("una fila de ítems tiene 6 celdas"));
    TFilaItem fila;
    fila.linea = linea;
    // An empty point cell repeats the point of the row above, which is why the first item row must
    // name its point.
    if (celdas.at(0).isEmpty()) {
      if (fuente.items.empty()) Falla(QStringLiteral("la primera fila de ítems necesita su punto"));
      fila.punto = fuente.items.back().punto;
    } else {
      fila.punto = NumeroPunto(celdas.at(0));
    }
    // The point must exist in the points table, so the points table has to come before the items
    // table.
    if (fila.punto >= int(fuente.puntos.size()))
      Falla(QStringLiteral("el punto %1 no está en la tabla de puntos").arg(fila.punto));
    // Item rows may not go back to an earlier point. Generar relies on this order when it groups
    // rows by point.
    if (!fuente.items.empty() && fila.punto < fuente.items.back().punto)
      Falla(QStringLiteral("los ítems van en el orden de sus puntos"));
    fila.tipo = celdas.at(1);
    fila.enlace = Valor(celdas.at(2));
    fila.etiqueta = Valor(celdas.at(3));
    fila.requerido = celdas.at(4);
    fila.ajustes = celdas.at(5);
    fuente.items.push_back(fila);
  }

  void Linea(const QString& texto) {
    if (texto.startsWith(u"Conjunto ")) return Conjunto(texto);
    if (texto.startsWith(u"Ficha:")) return Ficha(texto);
    if (!texto.startsWith(u'|')) {
      tabla = Tabla::Ninguna;
      return;
    }
    const QStringList celdas = Celdas(texto);
    // Separator lines are skipped before the switch, so they count neither as a header nor as a
    // row.
    if (EsSeparador(celdas)) return;
    switch (tabla) {
      case Tabla::Ninguna:
        return Encabezado(celdas);
      case Tabla::Puntos:
        return FilaPunto(celdas);
      case Tabla::Items:
        return FilaItem(celdas);
    }
  }
};

}  // namespace

EplxFuente::EplxFuente(const QString& archivo, int linea, const QString& motivo)
    : qv::Exception(QStringLiteral("%1, línea %2: %3").arg(archivo).arg(linea).arg(motivo)) {}

TFuenteFicha plxLeerFuente(const QString& archivo, const QString& texto,
                           const QMap<QString, QString>& comunes) {
  TLector lector;
  lector.fuente.archivo = archivo;
  lector.fuente.conjuntos = comunes;
  // Splitting at "\n" and then removing "\r" accepts both LF and CRLF text, and keeps the line
  // count in step with an editor.
  const QStringList lineas = texto.split(u'\n');
  for (const QString& linea : lineas) {
    ++lector.linea;
    lector.Linea(QString(linea).remove(u'\r').trimmed());
  }
  if (lector.fuente.nombre.isEmpty())
    throw EplxFuente(archivo, 1, QStringLiteral("falta la línea «Ficha:»"));
  if (lector.fuente.puntos.empty())
    throw EplxFuente(archivo, 1, QStringLiteral("falta la tabla de puntos"));
  return lector.fuente;
}

QMap<QString, QString> plxLeerConjuntos(const QString& archivo, const QString& texto) {
  TLector lector;
  lector.fuente.archivo = archivo;
  for (const QString& linea : texto.split(u'\n')) {
    ++lector.linea;
    const QString limpia = QString(linea).remove(u'\r').trimmed();
    // Only "Conjunto " lines are read here; table rows and every other line in the shared file are
    // ignored.
    if (limpia.startsWith(u"Conjunto ")) lector.Conjunto(limpia);
  }
  return lector.fuente.conjuntos;
}

}  // namespace plx
