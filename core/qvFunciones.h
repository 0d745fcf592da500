// qvFunciones.h — the core's constants and small helpers: titles and revision, text helpers,
// database names, the computer name, years, the run mode and the agency's web site.
#pragma once
#include <QMargins>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace qv {

// "32": the questionnaire model's version.
QString qvVersionModelo();
// "Revisión 1".
QString qvRevision();
// The revision number, 1.
int qvNumeroRevision();
// "Formalia - Galenia".
QString qvTituloSistema();
// "Formalia - Galenia (Revisión 1)".
QString qvTituloCompleto();
// "fg32": the submission file's extension stem (callers add the dot).
QString qvExtensionPresentacion();

// Run modes: 0 normal, 1 error checker, 2 silent, 3 safe.
enum ModoEjecucion : int { meNormal = 0, meComprobador = 1, meSilencioso = 2, meSeguro = 3 };
int qvModoEjecucion();
void qvFijarModoEjecucion(int modo);
// True when the run mode came from a hidden code typed at login.
bool qvCodigoOculto();
void qvFijarCodigoOculto(bool oculto);

// 1-based position of the last occurrence of parte in texto, ignoring case; 0 when none.
int qvUltimaPosicion(const QString& parte, const QString& texto);
// Every occurrence replaced left to right, case-sensitive, without rescanning; an empty
// anterior leaves the text as it is.
QString qvReemplazar(const QString& texto, const QString& anterior, const QString& nuevo);
// A copy of the value with null and empty values turned into the integer 0.
QVariant qvNuloCero(const QVariant& valor);
// The monotonic clock in milliseconds as 8 upper-case hexadecimal digits.
QString qvMarcaTiempo();

// The local computer name; "(Desconocido)" when it cannot be read.
QString qvNombreEquipo();
QString qvAnioActual();
// The open presentation's year, or the current year when no presentation is open.
int qvAnioPresentacion();
// Installed by the session layer: the open presentation's year, or nothing when none is open.
void qvFijarFuenteAnioPresentacion(std::function<std::optional<int>()> fuente);

// Opens the agency's web site with the desktop and records today's date in the settings.
bool qvAbrirSitioWeb();
// Makes the window fully opaque when it was translucent.
void qvDesvanecerForm(QWidget* form, bool aparecer, int paso);
// The room a window manager's frame and caption take around a window before it shows (when it
// cannot be measured yet): the style's caption height and 4 pixels of border.
QMargins qvMarcoVentana(const QWidget& ventana);

// Database names.
bool qvEsEsquemaTemporal(const QString& nombre);
bool qvEsEsquemaSistema(const QString& nombre);
// "TMP_32_" + 8 hex digits; two names made in the same instant differ.
QString qvNombreEsquemaTemporal();
// "TMP_0_" + 8 hex digits, for teacher-record databases.
QString qvNombreEsquemaTemporalFD();
// The model number inside a database name (USR_32_X → 32, SIS_1 → 1); raises qv::Exception when
// that part is not a number.
int qvModeloEsquema(const QString& nombre);
// The text after the last "_" (USR_32_Clinica → Clinica).
QString qvNombreVisibleEsquema(const QString& nombre);
// Empty when the identifier is acceptable, else the text that says why not.
QString qvValidarEsquema(const QString& identificador, bool conTipo);
// The longest database name the server takes, in characters.
constexpr qsizetype kLongitudMaximaEsquema = 255;
// The name of a presentation database whose visible name is given: "USR_" + the model version +
// "_" + the name.
QString qvNombreEsquemaUsuario(const QString& nombre);
// Empty when an imported file's name may be the visible name of its presentation, else the text
// that says why not. Control and format characters (which show nothing, or change how the text
// around them shows) and a name that makes the database's name longer than the server takes are
// refused; the rest is qvValidarEsquema's, except that letters and signs the server keeps as data
// (accents and the like) are allowed.
QString qvValidarNombreImportado(const QString& nombre);

}  // namespace qv
