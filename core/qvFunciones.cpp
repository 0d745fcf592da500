/*
 * Holds the program's version constants, its process-wide run state and general text helpers. It
 * also names and checks database schemas. Run mode, the hidden-code flag and an injectable
 * presentation-year source share one function-local static that callers set and read. Schema names
 * follow the pattern prefix + model + "_" + name. The prefix is "TMP_", "SIS_" or "USR_".
 * qvModeloEsquema and qvNombreVisibleEsquema parse that pattern back. Validation returns an empty
 * string when the input passes and a Spanish message for the user otherwise.
 */
#include "core/qvFunciones.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QStyle>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvLog.h"
#include "core/qvShell.h"

namespace qv {

namespace {

constexpr int kVersionModelo = 32;
constexpr int kRevision = 1;

// The presentation-year source is empty until injected, and qvAnioPresentacion then falls back to
// the current year.
struct EstadoEjecucion {
  int modo = meNormal;
  bool codigoOculto = false;
  std::function<std::optional<int>()> anioPresentacion;
};

EstadoEjecucion& estado() {
  static EstadoEjecucion e;
  return e;
}

// Zero-padded, upper-case hexadecimal; example: 255 gives "000000FF".
QString hex8(quint32 valor) {
  return QStringLiteral("%1").arg(valor, 8, 16, QLatin1Char('0')).toUpper();
}

// Eight random hexadecimal digits, never the same as the previous draw.
QString hexAleatorio() {
  // Remembers the previous draw across calls, so two consecutive temporary names never share a
  // suffix.
  static QString anterior;
  QString nuevo;
  do nuevo = hex8(QRandomGenerator::system()->generate());
  while (nuevo == anterior);
  anterior = nuevo;
  return nuevo;
}

QString esquemaTemporal(const QString& modelo) {
  // Example: model "32" gives "TMP_32_" followed by eight hex digits.
  const QString nombre = QStringLiteral("TMP_") + modelo + QLatin1Char('_') + hexAleatorio();
  qvRegistrarLog(QStringLiteral("Se ha generado el esquema temporal ") + nombre + QLatin1Char('.'));
  return nombre;
}

const QString kPrefijos[] = {QStringLiteral("TMP_"), QStringLiteral("SIS_"),
                             QStringLiteral("USR_")};

// Compared against the whole identifier, ignoring case, not as substrings.
const QString kReservadas[] = {QStringLiteral("msjCompactarEsquema"), QStringLiteral("mirtel"),
                               QStringLiteral("brantek"), QStringLiteral("msjDescompactarEsquema"),
                               QStringLiteral("FmlGradoGal")};

// Only ASCII letters, ASCII digits and space pass, so accented letters and "_" fail.
bool caracterValido(QChar c) {
  return c == QLatin1Char(' ') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// A control or format character: it shows nothing, or changes how the text around it shows.
bool invisible(char32_t c) {
  const QChar::Category categoria = QChar::category(c);
  // Covers Unicode categories Cc and Cf.
  return categoria == QChar::Other_Control || categoria == QChar::Other_Format;
}

}  // namespace

QString qvVersionModelo() {
  return QString::number(kVersionModelo);
}
int qvNumeroRevision() {
  return kRevision;
}
QString qvRevision() {
  return QStringLiteral("Revisión ") + QString::number(kRevision);
}
QString qvTituloSistema() {
  return QStringLiteral("Formalia - Galenia");
}
QString qvTituloCompleto() {
  // The system title followed by " (Revisión 1)" for revision 1.
  return qvTituloSistema() + QStringLiteral(" (") + qvRevision() + ')';
}
QString qvExtensionPresentacion() {
  return QStringLiteral("fg") + qvVersionModelo();
}

int qvModoEjecucion() {
  return estado().modo;
}
void qvFijarModoEjecucion(int modo) {
  estado().modo = modo;
}
bool qvCodigoOculto() {
  return estado().codigoOculto;
}
void qvFijarCodigoOculto(bool oculto) {
  estado().codigoOculto = oculto;
}

int qvUltimaPosicion(const QString& parte, const QString& texto) {
  if (parte.isEmpty()) return 0;
  // Returns a 1-based position from a case-insensitive search, and 0 when the part is missing or
  // empty. Example: "a" in "bAnana" gives 6.
  return int(texto.lastIndexOf(parte, -1, Qt::CaseInsensitive)) + 1;
}

QString qvReemplazar(const QString& texto, const QString& anterior, const QString& nuevo) {
  // An empty search text would otherwise insert the replacement between every character.
  if (anterior.isEmpty()) return texto;
  QString resultado = texto;
  return resultado.replace(anterior, nuevo, Qt::CaseSensitive);
}

QVariant qvNuloCero(const QVariant& valor) {
  // Both an invalid and a null variant become the integer 0; anything else passes through.
  return !valor.isValid() || valor.isNull() ? QVariant(0) : valor;
}

QString qvMarcaTiempo() {
  QElapsedTimer reloj;
  reloj.start();
  // The monotonic clock's milliseconds, truncated to 32 bits and shown as eight hex digits.
  return hex8(quint32(reloj.msecsSinceReference()));
}

QString qvNombreEquipo() {
  qvRegistrarLog(
      QStringLiteral("qvFunciones.qvNombreEquipo: Intentando obtener el nombre del equipo local"));
  // Capped at 127 characters; an empty host name is replaced by "(Desconocido)".
  QString nombre = QSysInfo::machineHostName().left(127);
  if (nombre.isEmpty()) nombre = QStringLiteral("(Desconocido)");
  qvRegistrarLog(QStringLiteral("qvFunciones.qvNombreEquipo: Nombre del equipo local: ") + nombre);
  return nombre;
}

QString qvAnioActual() {
  return QString::number(QDate::currentDate().year());
}

int qvAnioPresentacion() {
  // Takes the injected source's year if that source returns a value; otherwise uses the current
  // year.
  if (const auto& fuente = estado().anioPresentacion)
    if (const auto anio = fuente()) return *anio;
  return QDate::currentDate().year();
}

void qvFijarFuenteAnioPresentacion(std::function<std::optional<int>()> fuente) {
  estado().anioPresentacion = std::move(fuente);
}

bool qvAbrirSitioWeb() {
  const bool abierto = qvAbrirDocumento(QUrl(QStringLiteral(FORMALIA_SITIO_WEB)));
  // The date of the last visit is stored whether or not the browser opened.
  qvConfiguracion().EscribirFecha(ajustes::UltimaConsultaWeb, QDate::currentDate());
  return abierto;
}

void qvDesvanecerForm(QWidget* form, bool, int) {
  // Both trailing parameters are ignored, and a semi-transparent window only gets full opacity
  // back.
  if (form && form->windowOpacity() < 1.0) form->setWindowOpacity(1.0);
}

QMargins qvMarcoVentana(const QWidget& ventana) {
  constexpr int kBorde = 4;
  const int titulo = ventana.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana);
  // 4 pixels on each side plus the style's title-bar height on top. Example: a 22-pixel title bar
  // gives {4, 26, 4, 4}.
  return {kBorde, titulo + kBorde, kBorde, kBorde};
}

bool qvEsEsquemaTemporal(const QString& nombre) {
  // The marker can appear anywhere in the name, in any case.
  return nombre.contains(QStringLiteral("TMP_"), Qt::CaseInsensitive);
}

bool qvEsEsquemaSistema(const QString& nombre) {
  return nombre.contains(QStringLiteral("SIS_"), Qt::CaseInsensitive);
}

QString qvNombreEsquemaTemporal() {
  return esquemaTemporal(qvVersionModelo());
}
QString qvNombreEsquemaTemporalFD() {
  return esquemaTemporal(QStringLiteral("0"));
}

int qvModeloEsquema(const QString& nombre) {
  // A name counts as a system schema only when it has "SIS_", lacks "TMP_" and does not start with
  // "USR_".
  const bool sistema = qvEsEsquemaSistema(nombre) && !qvEsEsquemaTemporal(nombre) &&
                       !nombre.startsWith(QStringLiteral("USR_"), Qt::CaseInsensitive);
  const QString numero =
      sistema ? nombre.mid(nombre.indexOf(QStringLiteral("SIS_"), 0, Qt::CaseInsensitive) + 4, 4)
              : nombre.mid(4, nombre.lastIndexOf(QLatin1Char('_')) - 4);
  bool ok = false;
  const int modelo = numero.toInt(&ok);
  // A non-numeric segment becomes a user-facing exception rather than a zero.
  if (!ok)
    throw Exception(QLatin1Char('\'') + numero + QStringLiteral("' no es un valor entero válido"));
  return modelo;
}

QString qvNombreVisibleEsquema(const QString& nombre) {
  // The text after the last "_", or the whole name when it has none.
  return nombre.mid(nombre.lastIndexOf(QLatin1Char('_')) + 1);
}

QString qvValidarEsquema(const QString& identificador, bool conTipo) {
  if (identificador.isEmpty())
    return QStringLiteral("Por favor ingrese una identificación del esquema para poder continuar.");
  // With conTipo, only the presence of a type prefix is checked, and the character and
  // reserved-word rules are skipped.
  if (conTipo) {
    for (const auto& prefijo : kPrefijos)
      if (identificador.contains(prefijo, Qt::CaseInsensitive)) return {};
    return QStringLiteral(
        "El esquema ingresado no es válido debido a que no contiene la identificación del tipo de "
        "esquema. El sistema no podrá determinar el tipo de esquema creado. La operación no será "
        "completada.");
  }
  for (const QChar c : identificador)
    if (!caracterValido(c))
      return QStringLiteral(
          "La identificación del esquema ingresado contiene caracteres inválidos. Sólo se admiten "
          "letras sin acentos, números y espacios.");
  // Matches on a reserved word must be exact, ignoring case, while "_" counts anywhere in the
  // identifier.
  bool reservada = identificador.contains(QLatin1Char('_'));
  for (const auto& palabra : kReservadas)
    reservada = reservada || identificador.compare(palabra, Qt::CaseInsensitive) == 0;
  if (reservada)
    return QStringLiteral(
               "La identificación ingresada contiene o coincide con una palabra reservada del "
               "sistema. Por favor ingrese una identificación distinta.\r\n") +
           QStringLiteral(
               "Las palabras reservadas son: msjCompactarEsquema - msjDescompactarEsquema - "
               "FmlGradoGal - TMP_ - SIS_ - USR_ - MIRTEL - Brantek.");
  return {};
}

QString qvNombreEsquemaUsuario(const QString& nombre) {
  // Example: "Notas" gives "USR_32_Notas".
  return QStringLiteral("USR_") + qvVersionModelo() + QLatin1Char('_') + nombre;
}

QString qvValidarNombreImportado(const QString& nombre) {
  const QList<uint> caracteres = nombre.toUcs4();
  if (std::any_of(caracteres.begin(), caracteres.end(), invisible))
    return QStringLiteral(
        "El nombre del archivo contiene caracteres de control o de formato, que no se ven o "
        "cambian cómo se muestra el texto. Quítelos del nombre del archivo y vuelva a intentar "
        "la operación.");
  // The room left for the name once the "USR_" + model + "_" prefix is counted, with the prefix's
  // own length taken from qvNombreEsquemaUsuario.
  const qsizetype maximo = kLongitudMaximaEsquema - qvNombreEsquemaUsuario({}).size();
  // Counted in code points, so a character outside the basic plane counts once.
  if (caracteres.size() > maximo)
    return QStringLiteral(
               "El nombre del archivo es demasiado largo: la parte anterior al primer punto, que "
               "da nombre a la presentación, admite hasta %1 caracteres y tiene %2. Acorte el "
               "nombre del archivo y vuelva a intentar la operación.")
        .arg(maximo)
        .arg(caracteres.size());
  // The rule of database names decides the rest, each letter kept as data standing for an
  // unaccented one.
  QString comparable = nombre;
  // Every character other than "_", space or an ASCII letter or digit becomes "0". That leaves "_"
  // and an exact reserved word as the remaining reasons qvValidarEsquema can reject.
  for (QChar& c : comparable)
    if (c != QLatin1Char('_') && c != QLatin1Char(' ') &&
        !(c.unicode() < 128 && c.isLetterOrNumber()))
      c = QLatin1Char('0');
  return qvValidarEsquema(comparable, false);
}

}  // namespace qv
