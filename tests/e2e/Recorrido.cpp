// Steps 1 to 3 of the walk and the fixture they start from: signing in and filling the
// institution on the first start, a new academic unit with one programme that opens in its
// presentation window, and the programme completed with a study plan through that window's list.
#include "tests/e2e/Recorrido.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"

namespace recorrido {

// Converts through toStdString, which gives UTF-8, so accented names compare equal with the
// server's text and print readably in gtest messages.
std::string texto(const QString& t) {
  return t.toStdString();
}

// Doubles each single quote inside a copy of the text and wraps the result in quotes, so O'Neil
// becomes 'O''Neil'. The copy is needed because replace changes its object and t is const.
std::string literal(const QString& t) {
  return "'" + texto(QString(t).replace('\'', "''")) + "'";
}

// Captures the title by value so the predicate still holds it when the conductor calls it later.
// It matches only a window title equal to it in full.
Conductor::Reconocer titulado(const QString& titulo) {
  return [titulo](QDialog& d) { return d.windowTitle() == titulo; };
}

// Each run gets its own work folder and runtime folder. The settings file is chosen inside the
// work folder before the three flags are written, so the first-use notices and the tip of the day
// stay off for this run only.
void prepararPrograma(const QString& trabajo, const QString& runtime) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  qv::qvFijarCarpetaTrabajo(trabajo);
  qv::qvFijarCarpetaSistema(QStringLiteral(FORMALIA_CARPETA_PROGRAMA));
  qv::qvUsarConfiguracion(QDir(trabajo).filePath(QStringLiteral("config.ini")));
  auto& conf = qv::qvConfiguracion();
  conf.Escribir(qv::ajustes::PrimerUso, false);
  conf.Escribir(qv::ajustes::PrimerUsoRevision(), false);
  conf.Escribir(qv::ajustes::TipDelDia, false);
}

// The "Conectarse a" combo is pressed open through "Opciones avanzadas" only when it is not
// already shown. The port goes into the spin box as typed text, the way a user enters it.
void iniciarSesion(Conductor& c, QDialog& login, const QString& usuario, int puerto) {
  c.Escribir(Conductor::Control<QLineEdit>(login, QStringLiteral("Nombre de usuario")), usuario);
  c.Escribir(Conductor::Control<QLineEdit>(login, QStringLiteral("Contraseña")), kClave);
  if (!Conductor::Muestra<QComboBox>(login, QStringLiteral("Conectarse a")))
    c.Pulsar(login, QStringLiteral("Opciones avanzadas"));
  c.Escribir(Conductor::Control<QComboBox>(login, QStringLiteral("Conectarse a")),
             QStringLiteral("VELD@127.0.0.1"));
  c.Escribir(Conductor::Control<QAbstractSpinBox>(login, QStringLiteral("Puerto de E/S")),
             QString::number(puerto));
  c.Pulsar(login, QStringLiteral("Iniciar sesión"));
}

// The folders and settings are prepared before the server's group and user are created. The user
// name the server returns is kept, and IniciarSesion types that name rather than "recorrido".
Recorrido::Recorrido() {
  prepararPrograma(trabajo_.path(), runtime_.path());
  servidor().grupo("Recorrido", "IniciarClientes,AdministrarClientes");
  usuario_ = QString::fromStdString(servidor().usuario("recorrido", texto(kClave), "Recorrido"));
}

// Unsets the settings file chosen in the constructor. That file lives in trabajo_, which is
// destroyed after this body runs.
Recorrido::~Recorrido() {
  qv::qvUsarConfiguracion({});
}

// Returns an empty string both when there are no rows and when the first cell is null.
std::string Recorrido::valor(const std::string& sql) {
  const auto filas = servidor().consultar(sql);
  return filas.empty() || !filas[0][0] ? std::string() : *filas[0][0];
}

std::string Recorrido::esquema(const QString& alias) {
  return valor("SELECT EsquemaServidor FROM sis_mirtel.Esquemas WHERE Esquema = " + literal(alias));
}

// Sets search_path so that unqualified table names in sql resolve inside the presentation's
// schema. The double quotes keep the schema name exactly as stored. Without a schema it returns a
// readable note instead of an empty value, so a failing EXPECT_EQ shows why it failed.
std::string Recorrido::enPresentacion(const QString& alias, const std::string& sql) {
  const std::string nombre = esquema(alias);
  if (nombre.empty()) return "(no existe " + texto(alias) + ")";
  return valor("SET search_path TO \"" + nombre + "\"; " + sql);
}

// This is null when no subwindow is open, and callers dynamic_cast the result.
QMdiSubWindow* Recorrido::ventanaActiva() {
  return frmPrincipal->mdiArea->currentSubWindow();
}

void Recorrido::IniciarSesion(QDialog& login) {
  iniciarSesion(c, login, usuario_, servidor().puerto());
}

// The first Siguiente leaves the wizard's opening page. The institution is chosen in the dialog
// opened by the button inside its line edit, not typed into the field.
void Recorrido::LlenarInstitucion(QWizard& w) {
  c.Siguiente(w);
  auto& universidad = Conductor::Control<QLineEdit>(
      w, QStringLiteral("Institución Universitaria que realiza la presentación"));
  c.ConDialogo([&] { c.Pulsar(*universidad.findChild<QAbstractButton*>()); },
               QStringLiteral("la elección de la universidad"),
               titulado(QStringLiteral("Seleccionar Institución Uuniversitaria")),
               [&](QDialog& d) {
                 c.Elegir(Conductor::Control<QComboBox>(d, QStringLiteral("Buscar por")),
                          QStringLiteral("Institución"));
                 c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Buscar")),
                            QStringLiteral("Universidad Nacional de Córdoba"));
                 c.Pulsar(d, QStringLiteral("Buscar"));
                 c.Pulsar(d, QStringLiteral("Aceptar"));
               });
  EXPECT_EQ(universidad.text(), QStringLiteral("Universidad Nacional de Córdoba"));
  // Step 6 looks for the street, the postal code and the address again, printed on the unit's
  // cover.
  const std::pair<const char*, const char*> campos[] = {
      {"Calle", "Haya de la Torre"}, {"Número", "s/n"},
      {"Localidad", "Córdoba"},      {"Código postal", "5000"},
      {"Teléfonos", "0351 4334000"}, {"Correo electrónico", "info@unc.edu.ar"},
  };
  for (const auto& [etiqueta, valor] : campos)
    c.Escribir(Conductor::Control<QLineEdit>(w, QString::fromUtf8(etiqueta)),
               QString::fromUtf8(valor));
  c.Elegir(Conductor::Control<QComboBox>(w, QStringLiteral("Provincia")),
           QStringLiteral("Córdoba"));
  c.Siguiente(w);
  c.Siguiente(w);
  c.Finalizar(w);
}

// kCarrera and 1995 are read back in PasoNuevaUnidad and expected again in the grid of the printed
// cover. "2027" appears on the cover as the year of the presentation.
void Recorrido::NuevaUnidad(QWizard& w) {
  c.Siguiente(w);
  c.Escribir(Conductor::Control<QLineEdit>(w, QStringLiteral("Unidad Académica")), kUnidad);
  c.Escribir(
      Conductor::Control<QLineEdit>(w, QStringLiteral("Identificación de la únidad académica")),
      kIdentificacion);
  c.Siguiente(w);
  c.ConDialogo(
      [&] { c.Pulsar(w, QStringLiteral("Agregar")); }, QStringLiteral("el alta de la carrera"),
      titulado(QStringLiteral("Agregar Carreras de Grado")),
      [&](QDialog& d) {
        c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Denominación de la Carrera")),
                   kCarrera);
        c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Año de inicio")),
                   QStringLiteral("1995"));
        c.Pulsar(d, QStringLiteral("Aceptar"));
      });
  // This field is found by its field name, not by a label.
  c.Escribir(Conductor::Campo<QLineEdit>(w, QStringLiteral("AnioPresentacion")),
             QStringLiteral("2027"));
  c.Siguiente(w);
  c.Siguiente(w);
  auto& abrir = Conductor::Control<QCheckBox>(w, QStringLiteral("Abrir la presentación creada"));
  // The box is pressed only when it is unchecked, so it always ends checked. PasoNuevaUnidad then
  // waits for the presentation window this opens.
  if (!abrir.isChecked()) c.Pulsar(abrir);
  c.Finalizar(w);
}

// The year, 5 and 6 typed here are read back in PasoCarreraCompleta as "2010:5:6".
void Recorrido::CompletarCarrera(QWizard& w) {
  c.Siguiente(w);
  c.Escribir(Conductor::Control<QLineEdit>(w, QStringLiteral("Resolución")),
             QStringLiteral("1234/98"));
  c.Siguiente(w);
  c.ConDialogo([&] { c.Pulsar(w, QStringLiteral("Agregar")); }, QStringLiteral("el alta del plan"),
               titulado(QStringLiteral("Agregar plan de estudios")),
               [&](QDialog& d) {
                 c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Año de aprobación")),
                            QStringLiteral("2010"));
                 c.Escribir(Conductor::Campo<QWidget>(d, QStringLiteral("DuracionCarrera")),
                            QStringLiteral("5"));
                 c.Escribir(Conductor::Campo<QWidget>(d, QStringLiteral("DuracionCarreraMeses")),
                            QStringLiteral("6"));
                 c.Pulsar(d, QStringLiteral("Aceptar"));
               });
  c.Siguiente(w);
  auto& titulo = Conductor::Control<QComboBox>(w, QStringLiteral("Título asimilado"));
  // Picks the combo's second entry, whatever its text.
  c.Elegir(titulo, titulo.itemText(1));
  c.Pulsar(w, QStringLiteral("Carrera en funcionamiento"));
  c.Siguiente(w);
  c.Finalizar(w);
}

void Recorrido::PasoInstitucionGuardada() {
  // The three columns are joined with '|' so that one comparison checks all of them. In PostgreSQL
  // a null column makes the whole concatenation null, and valor then returns empty, so the check
  // fails.
  EXPECT_EQ(valor("SELECT idInstitucionesUniversitarias || '|' || Calle || '|' || "
                  "idProvincias FROM sis_32.InstitucionDatosGenerales"),
            "5|Haya de la Torre|6");
}

// string_agg joins every row with commas. A second unit or programme would therefore show up as
// extra text and fail the equality check.
void Recorrido::PasoNuevaUnidad() {
  c.ConDialogo(
      [&] {
        c.Menu(*frmPrincipal, {QStringLiteral("Presentación"), QStringLiteral("Nueva"),
                               QStringLiteral("Unidad Académica")});
      },
      QStringLiteral("el asistente de la unidad académica"),
      titulado(QStringLiteral("Nueva Unidad Académica")),
      [&](QDialog& d) { NuevaUnidad(dynamic_cast<QWizard&>(d)); });
  c.Esperar([] { return dynamic_cast<TfrmPresentacion*>(ventanaActiva()) != nullptr; },
            QStringLiteral("la ventana de la unidad abierta"));
  EXPECT_EQ(ventanaActiva()->windowTitle(), kUnidad);
  const QString& alias = kAlias;
  EXPECT_EQ(enPresentacion(alias,
                           "SELECT string_agg(UnidadAcademica, ',') FROM "
                           "UnidadesAcademicas"),
            texto(kUnidad));
  // Completada is concatenated as text here, so it reads "false". In step 3 it is selected alone
  // and reads "t".
  EXPECT_EQ(enPresentacion(alias,
                           "SELECT string_agg(Carrera || ':' || AnioInicio || ':' "
                           "|| Completada, ',') FROM Carreras"),
            texto(kCarrera) + ":1995:false");
  EXPECT_EQ(enPresentacion(alias, "SELECT AnioPresentacion FROM InformacionPresentacion"), "2027");
}

// Choosing the programme in the window's combo is what brings up the wizard. The window title
// changing to kCarrera shows that its view switched.
void Recorrido::PasoCarreraCompleta() {
  auto* ventana = dynamic_cast<TfrmPresentacion*>(ventanaActiva());
  ASSERT_NE(ventana, nullptr);
  c.ConDialogo(
      [&] {
        c.Elegir(Conductor::Control<QComboBox>(*ventana, QStringLiteral("Presentación")), kCarrera);
      },
      QStringLiteral("el asistente de la carrera"),
      titulado(QStringLiteral("Generar presentación de la carrera")),
      [&](QDialog& d) { CompletarCarrera(dynamic_cast<QWizard&>(d)); });
  c.Esperar([&] { return ventana->windowTitle() == kCarrera; },
            QStringLiteral("la vista de la carrera en la ventana"));
  const QString& alias = kAlias;
  EXPECT_EQ(enPresentacion(alias, "SELECT Completada FROM Carreras"), "t");
  EXPECT_EQ(enPresentacion(alias,
                           "SELECT AnioAprobacion || ':' || DuracionCarrera || ':' "
                           "|| DuracionCarreraMeses FROM PlanesEstudioVigentes"),
            "2010:5:6");
}

}  // namespace recorrido
