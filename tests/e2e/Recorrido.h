// The end-to-end walk's fixture: the program's own start-up against a scratch server database,
// a signed-in user with fresh work folders and settings, the conductor that works the windows, and
// what every step of the walk shares (the names typed, reading the server back). Each step is a
// member of the fixture, defined in the file of its part of the walk and called in order by the
// walk in RecorridoTest.cpp.
#pragma once
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QString>
#include <QTemporaryDir>
#include <QWizard>
#include <string>
#include <vector>

#include "core/qvAplicacion.h"
#include "tests/support/Conductor.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/ServidorPrueba.h"

class TfrmPresentacion;

namespace recorrido {

using prueba::Conductor;

inline const QString kUnidad = QStringLiteral("Facultad de Ciencias del Norte");
inline const QString kIdentificacion = QStringLiteral("Facultad Norte");
inline const QString kAlias = QStringLiteral("USR_32_Facultad Norte");
inline const QString kCarrera = QStringLiteral("Ingeniería Agronómica");

// What step 4 types on the sheets, for the steps that look for it later.
inline const QString kCalleUA = QStringLiteral("Avenida Pellegrini");
inline const QString kNumeroUA = QStringLiteral("250");
inline const QString kLocalidadUA = QStringLiteral("Rafaela");
inline const QString kCodigoPostalUA = QStringLiteral("2300");
inline const QString kProvinciaUA = QStringLiteral("Santa Fe");
inline const QString kComision = QStringLiteral("Comisión de Seguimiento Curricular");
inline const QString kComisionFunciones = QStringLiteral("Revisar los planes de estudio cada año");
inline const QString kComisionConformacion = QStringLiteral("Tres docentes y un alumno");
// Posts of the grid of posts by weekly hours: field and value; their row and column totals.
inline const std::pair<const char*, int> kCargosDedicacion[] = {
    {"ProfesorTitularD9", 3}, {"ProfesorTitularD40", 2}, {"ProfesorAsociadoD9", 4}};
inline const QString kDocenteApellido = QStringLiteral("Núñez");
inline const QString kDocenteNombre = QStringLiteral("María Inés");
inline const QString kDocenteLocalidad = QStringLiteral("Esperanza");
// Entrants of the presentation's year, vacancies and applicants of that year.
inline const QString kIngresantes = QStringLiteral("120");
inline const QString kVacantes = QStringLiteral("150");
inline const QString kPostulantes = QStringLiteral("210");
// Every user of the walk signs in with it.
inline const QString kClave = QStringLiteral("clave");

std::string texto(const QString& t);
// The text as an SQL literal.
std::string literal(const QString& t);
// A dialog known by its window title.
Conductor::Reconocer titulado(const QString& titulo);

// A run of the program with its own work folder (settings inside it) and runtime folder, past
// the first-use notices.
void prepararPrograma(const QString& trabajo, const QString& runtime);
// Answers the sign-in dialog for the user on the local server's port.
void iniciarSesion(Conductor& c, QDialog& login, const QString& usuario, int puerto);

class Recorrido : public ::testing::Test {
 protected:
  Recorrido();
  ~Recorrido() override;

  static prueba::ServidorPrueba& servidor() { return prueba::servidorCompartido(); }
  // The first value of a query run as the cluster's owner; empty without rows.
  static std::string valor(const std::string& sql);
  // The server schema of an alias; empty when there is none.
  static std::string esquema(const QString& alias);
  // The first value of a query run in the presentation of the alias.
  static std::string enPresentacion(const QString& alias, const std::string& sql);
  static QMdiSubWindow* ventanaActiva();

  // The steps, each run by the walk through Conductor::Paso.
 public:
  // Steps 1 to 3: signing in, the institution, the new unit and its programme completed.
  void IniciarSesion(QDialog& login);
  void LlenarInstitucion(QWizard& w);
  void NuevaUnidad(QWizard& w);
  void CompletarCarrera(QWizard& w);
  void PasoInstitucionGuardada();
  void PasoNuevaUnidad();
  void PasoCarreraCompleta();

  // Step 7: "Generar discos" until the submission file is written, filling what it reports;
  // the teacher record it adds through "Nueva ficha" when the unit has none.
  void PasoDiscos();
  static inline const QString kDiscosApellido = QStringLiteral("Funes");
  static inline const QString kDiscosNombre = QStringLiteral("Irene");

  // Steps 8 and 9: the unit exported and imported back as a copy, equal on the server and on its
  // sheets; both presentations deleted in the chooser, and the program left through "Salir".
  void PasoCopia();
  // The copy opened, its sheets showing what was typed in the original.
  void PasoCopiaEnSusHojas();
  void PasoEliminarPresentaciones();
  void PasoSalir();
  // Closes every presentation window through "Presentación ▸ Cerrar".
  void CerrarPresentaciones();
  // The tables of the alias's presentation, by name.
  static std::vector<std::string> tablas(const QString& alias);
  // The tables whose rows differ between the two presentations (or a note when their tables do,
  // or when there are none).
  static std::vector<std::string> tablasDistintas(const QString& original, const QString& copia);
  // Step 4: values typed on several sheets of the unit and of the programme, each read back on
  // the server; UAPunto1 is left closed.
  void PasoPortada();
  void PasoGobierno();
  void PasoCuerpoAcademico();
  void PasoFichaDocente();
  void PasoIngresantes();
  // The active presentation window, showing the unit's view or the programme's: the entry of its
  // combo, which then is its title.
  TfrmPresentacion& VistaDe(const QString& entrada);
  // Opens the sheet through its button in the side bar, showing its group first.
  void AbrirHoja(TfrmPresentacion& ventana, const QString& hoja);
  // Steps 5 and 6: another user's session meets the sheet this one holds and types in; the
  // sheets printed to PDF from the preview.
  static inline const QString kHojaRetenida = QStringLiteral("Punto 1");
  static inline const QString kCampoRetenido = QStringLiteral("NormativaInstitucional");
  static inline const QString kNormativa =
      QStringLiteral("Estatuto universitario y reglamento interno de la facultad");
  void PasoSegundaSesion();
  // The main window made the active one, as it is while the user works in it: the sheet's
  // controls take the focus, and with it the edit, and its shortcuts reach its commands.
  void ActivarPrincipal();
  void PasoImprimir();
  // Opens the unit's sheet by its side-bar name in the active window's institutional view, and
  // waits for the control of the field to show.
  TfrmPresentacion& AbrirHojaUA(const QString& hoja, const QString& campo);
  // The open sheet printed through Ctrl+R, "Generar" and the preview's PDF export, as pdftotext
  // reads it: the text, with every run of blanks and line ends made one blank, and the words with
  // their boxes.
  struct HojaImpresa {
    QString texto;
    std::vector<prueba::PalabraPdf> palabras;
  };
  HojaImpresa ImprimirHoja(const QString& hoja);

 protected:
  static inline int argc_ = 1;
  static inline char nombre_[] = "formalia";
  static inline char* argv_[] = {nombre_, nullptr};
  qv::TqvAplicacion aplicacion_{argc_, argv_};
  QTemporaryDir trabajo_, runtime_;
  QString usuario_;
  Conductor c;
};

}  // namespace recorrido
