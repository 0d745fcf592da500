/*
 * Runs a four-page wizard over the session module's single institution record: a welcome page, the
 * central unit's address and contacts, the mission and organisation texts, and a closing page.
 * Ejecutar opens the record and puts it into edit state before the dialog shows. The data-aware
 * controls are bound to that record's data source, so whatever the user types goes straight into
 * the edit buffer. Page 1 can only be left forward once its required fields hold text. Finish
 * posts the record through done, and any other exit reaches Cerrar, which cancels the pending
 * edit. The university is not typed: its name is looked up in the universities query by the
 * record's key, and changing it goes through the selection dialog.
 */
#include "shell/FfrmAsistenteInstitucional.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "platform/db/DBCtrls.h"
#include "session/FdmCliente.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmSeleccionarInstitucion.h"

namespace {

// Key field name shared by the institution record and the universities list, so the same name both
// reads the record's key and locates it in the list.
const QString kClave = QStringLiteral("idInstitucionesUniversitarias");

// Every method works on this one record, which stays in edit state from Ejecutar until done posts
// it or Cerrar cancels it.
TnxMemQuery& registro() {
  return *dmCliente->nxqInstitucionDatosGenerales;
}

// Looked up by name on each call rather than held.
TDataSet& universidades() {
  return *dmCliente->Consulta(QStringLiteral("nxqInstitucionesUniversitarias"));
}

// Opens only a closed data set, so repeated calls leave an open one and its current row untouched.
void abrir(TDataSet& d) {
  if (!d.Active()) d.Open();
}

// Word-wrapped label, optionally bold; the welcome title builds its larger size on top of the bold
// font returned here.
QLabel* texto(const QString& t, bool enNegrita = false) {
  auto* l = new QLabel(t);
  l->setWordWrap(true);
  if (enNegrita) {
    QFont fuente = l->font();
    fuente.setBold(true);
    l->setFont(fuente);
  }
  return l;
}

}  // namespace

TfrmAsistenteInstitucional::TfrmAsistenteInstitucional(QWidget* padre)
    : TqvAsistente({.Anterior = QStringLiteral("< &Anterior"),
                    .Siguiente = QStringLiteral("&Siguiente >"),
                    .Finalizar = QStringLiteral("&Finalizar"),
                    .Cancelar = QStringLiteral("&Cancelar")},
                   padre),
      edtInstitucion(new TDBButtonEdit),
      edtCalle(new TDBEdit),
      edtNumero(new TDBEdit),
      edtPiso(new TDBEdit),
      edtDepartamento(new TDBEdit),
      edtLocalidad(new TDBEdit),
      cmbProvincia(new TDBLookupComboBox),
      edtCodigoPostal(new TDBEdit),
      edtTelefonos(new TDBEdit),
      edtFax(new TDBEdit),
      edtCorreoElectronico(new TDBEdit),
      mmMisionInstitucional(new TDBMemo),
      mmOrganizacionInstitucional(new TDBMemo) {
  setWindowTitle(QStringLiteral("Información de la Institución Universitaria"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(558, 427);
  setOption(QWizard::DisabledBackButtonOnLastPage);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);

  // The welcome page has no title or subtitle, unlike the data pages, which pass both.
  TqvPagina* bienvenida = AgregarPagina(PaginaBienvenida);
  {
    auto* titulo = texto(QStringLiteral("¡Bienvenido!"), true);
    QFont fuente = titulo->font();
    fuente.setPointSize(fuente.pointSize() * 2);
    titulo->setFont(fuente);
    auto* d = new QVBoxLayout(bienvenida);
    d->addWidget(titulo);
    d->addWidget(
        texto(QStringLiteral("Bienvenido al asistente para completar la información "
                             "Institucional.\n\nEste asistente le permitirá completar la "
                             "información general de la Institución Universitaria que realiza "
                             "la presentación.")));
    d->addStretch(1);
    d->addWidget(texto(QStringLiteral("Para continuar, haga clic en Siguiente.")));
  }
  // The welcome page offers only Next and Cancel, because there is nothing behind it to go back
  // to.
  FijarBotones(PaginaBienvenida, {NextButton, CancelButton});

  TqvPagina* datos =
      AgregarPagina(Pagina1, QStringLiteral("Información institucional"),
                    QStringLiteral("Información general de la Institución Universitaria."));
  {
    // The name is only ever filled by MostrarInstitucion, so the edit is read-only and greyed; the
    // button is the only way to change it.
    edtInstitucion->setReadOnly(true);
    QPalette palido = edtInstitucion->palette();
    palido.setColor(QPalette::Base, QColor(0xF4, 0xF4, 0xF4));
    edtInstitucion->setPalette(palido);
    auto* grupo = new QGroupBox(
        QStringLiteral(" Datos de la unidad central de la Institución Universitaria "));
    auto* g = new QGridLayout(grupo);
    const std::pair<const char*, QWidget*> filas[] = {
        {"Calle:", edtCalle},
        {"Número:", edtNumero},
        {"Piso:", edtPiso},
        {"Departamento:", edtDepartamento},
        {"Localidad:", edtLocalidad},
        {"Provincia:", cmbProvincia},
        {"Código postal:", edtCodigoPostal},
        {"Teléfonos:", edtTelefonos},
        {"Fax:", edtFax},
        {"Correo electrónico:", edtCorreoElectronico},
    };
    // Lays out two caption/control pairs per grid row. For example, fila 6 (Código postal) lands
    // in row 3, caption in column 0 and control in column 1, and fila 7 (Teléfonos) lands in row
    // 3, columns 2 and 3.
    int fila = 0;
    for (const auto& [etiqueta, control] : filas) {
      auto* l = new QLabel(QString::fromUtf8(etiqueta));
      l->setBuddy(control);
      g->addWidget(l, fila / 2, (fila % 2) * 2);
      g->addWidget(control, fila / 2, (fila % 2) * 2 + 1);
      ++fila;
    }
    // The edits share the room the captions leave; the list opens as wide as its longest name.
    cmbProvincia->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbProvincia->setMinimumContentsLength(10);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto* d = new QVBoxLayout(datos);
    d->addWidget(texto(QStringLiteral("Institución Universitaria que realiza la presentación:")));
    d->addWidget(edtInstitucion);
    d->addWidget(grupo);
    d->addStretch(1);
  }

  TqvPagina* adicional =
      AgregarPagina(Pagina2, QStringLiteral("Información institucional"),
                    QStringLiteral("Información adicional de la Institución Universitaria."));
  {
    auto* d = new QVBoxLayout(adicional);
    d->addWidget(texto(QStringLiteral("Misión institucional"), true));
    d->addWidget(texto(QStringLiteral(
        "Sintetizar la misión institucional en lo concerniente a: a) educación, b) "
        "investigación, c) extensión, d) difusión del conocimiento. Señalar los medios "
        "utilizados para hacerlos conocer. Adjuntar en el Anexo 1 una copia de los documentos "
        "respaldatorios.")));
    d->addWidget(mmMisionInstitucional, 1);
    d->addWidget(texto(QStringLiteral("Organización institucional"), true));
    d->addWidget(texto(QStringLiteral(
        "Presentar un organigrama de la institución universitaria que describa su estructura "
        "académica (Facultades, Departamentos, Centros Regionales, Instituto u otros).")));
    d->addWidget(mmOrganizacionInstitucional, 1);
    // Both memos keep their scroll bar visible even while short, so the memo's width stays the
    // same as text grows.
    for (TDBMemo* memo : {mmMisionInstitucional, mmOrganizacionInstitucional})
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }

  TqvPagina* fin = AgregarPagina(
      PaginaFinalizar, QStringLiteral("Gracias por utilizar el asistente!"),
      QStringLiteral("Para modificar la información ingresada, vuelva a ejecutar este asistente."));
  (new QVBoxLayout(fin))
      ->addWidget(texto(QStringLiteral("Para salir del asistente, haga clic en Finalizar.")));
  FijarBotones(PaginaFinalizar, {BackButton, FinishButton});

  // The button on the university edit is the only way to change the record's key.
  edtInstitucion->OnButtonClick = [this](TDBButtonEdit*) { edtInstitucionButtonClick(); };
  // Runs after every control has been built, because it hands each one a data source and field.
  EnlazarControles();
}

// Binds each control to its field in the institution data source. The province combo stores
// idProvincias in the record and shows the Provincia column of the provinces source; qvComponente
// finds the record's source by name on the client module.
void TfrmAsistenteInstitucional::EnlazarControles() {
  auto* fuente = static_cast<TDataSource*>(
      qvComponente(*dmCliente, QStringLiteral("ndsInstitucionDatosGenerales")));
  const std::pair<TDBControl*, const char*> enlaces[] = {
      {edtCalle, "Calle"},
      {edtNumero, "Numero"},
      {edtPiso, "Piso"},
      {edtDepartamento, "Departamento"},
      {edtLocalidad, "Localidad"},
      {cmbProvincia, "idProvincias"},
      {edtCodigoPostal, "CodigoPostal"},
      {edtTelefonos, "Telefono"},
      {edtFax, "Fax"},
      {edtCorreoElectronico, "CorreoElectronico"},
      {mmMisionInstitucional, "MisionInstitucional"},
      {mmOrganizacionInstitucional, "OrganizacionInstitucional"},
  };
  for (const auto& [control, campo] : enlaces) {
    control->SetDataSource(fuente);
    control->SetDataField(QLatin1String(campo));
  }
  cmbProvincia->SetListSource(dmCliente->Fuente(QStringLiteral("ndsProvincias")));
  cmbProvincia->SetKeyField(QStringLiteral("idProvincias"));
  cmbProvincia->SetListField(QStringLiteral("Provincia"));
  cmbProvincia->setMaxVisibleItems(16);
}

// The record is opened and put into edit state before the name is shown and the dialog runs, so
// the controls edit the buffer that done posts or Cerrar cancels. The result is true only when the
// dialog ends as Accepted.
bool TfrmAsistenteInstitucional::Ejecutar() {
  TfrmAsistenteInstitucional asistente(qApp->activeWindow());
  abrir(registro());
  registro().Edit();
  asistente.MostrarInstitucion();
  return qv::qvEjecutarDialogo(asistente) == QDialog::Accepted;
}

// Opens the provinces query the combo lists from, and the universities list. A null key shows an
// empty name without searching; otherwise Locate both tests for the key and moves the universities
// list onto that row, and the name is read from there.
void TfrmAsistenteInstitucional::MostrarInstitucion() {
  abrir(*dmCliente->Consulta(QStringLiteral("nxqProvincias")));
  abrir(universidades());
  const QVariant clave = registro().FieldByName(kClave)->AsVariant();
  const bool hallada = !clave.isNull() && universidades().Locate(kClave, clave);
  edtInstitucion->setText(
      hallada ? universidades().FieldByName(QStringLiteral("InstitucionUniversitaria"))->AsString()
              : QString());
}

// The record's current key is handed to the selection dialog. When that dialog returns false the
// record is left as it was. On acceptance the key is copied from the universities list's current
// row into the record, and the name shown is refreshed.
void TfrmAsistenteInstitucional::edtInstitucionButtonClick() {
  TField* clave = registro().FieldByName(kClave);
  if (!TfrmSeleccionarInstitucion::Ejecutar(clave->AsInteger())) return;
  clave->SetAsVariant(universidades().FieldByName(kClave)->AsVariant());
  MostrarInstitucion();
}

// Only page 1 has checks; every other page moves forward freely.
bool TfrmAsistenteInstitucional::Siguiente(int id) {
  return id != Pagina1 || VerificarPagina1();
}

void TfrmAsistenteInstitucional::done(int resultado) {
  // Finish stores the record before closing; a refused post keeps the wizard open.
  if (resultado == Accepted && !Cerrando) {
    // Cerrando is set only after a successful post, so a later done with Accepted skips the post
    // and goes straight to the base class.
    if (!qv::qvProteger([] { registro().Post(); })) return;
    Cerrando = true;
  }
  TqvAsistente::done(resultado);
}

bool TfrmAsistenteInstitucional::VerificarPagina1() {
  // An edit still being typed in writes its text before the check.
  setFocus();
  // Pulls the bound controls' pending values into the record, so the field checks below see what
  // was typed.
  registro().UpdateRecord();
  struct Requerido {
    const char* campo;
    QWidget* control;
    const char* mensaje;
  };
  // Checked in this order, and only the first gap is reported, with focus moved to its control. A
  // field holding only spaces counts as empty: "  " trims to nothing and triggers its message.
  // Piso, Departamento, Provincia and Fax are optional.
  const Requerido requeridos[] = {
      {"idInstitucionesUniversitarias", edtInstitucion,
       "Por favor seleccione la Institución Universitaria que realizará la presentación."},
      {"Calle", edtCalle, "Por favor ingrese la calle de la Institución Universitaria."},
      {"Numero", edtNumero,
       "Por favor ingrese el número de la calle de la Institución Universitaria."},
      {"Localidad", edtLocalidad,
       "Por favor ingrese la localidad de la Institución Universitaria."},
      {"CodigoPostal", edtCodigoPostal,
       "Por favor ingrese el código postal de la Institución Universitaria."},
      {"Telefono", edtTelefonos, "Por favor ingrese el teléfono de la Institución Universitaria."},
      {"CorreoElectronico", edtCorreoElectronico,
       "Por favor ingrese el correo electrónico de la Institución Universitaria."},
  };
  for (const Requerido& r : requeridos) {
    const TField* campo = registro().FieldByName(QLatin1String(r.campo));
    if (!campo->IsNull() && !campo->AsString().trimmed().isEmpty()) continue;
    qv::qvCuadroMensaje(QString::fromUtf8(r.mensaje), QStringLiteral("Información"),
                        qv::MB_ICONINFORMATION);
    r.control->setFocus();
    return false;
  }
  return true;
}

void TfrmAsistenteInstitucional::Cerrar() {
  // Only a record still in edit or insert state is cancelled, which discards whatever was typed
  // since Ejecutar.
  if (registro().State() == dsEdit || registro().State() == dsInsert) registro().Cancel();
}

void qvRegistrarAsistenteInstitucional() {
  // The main window's hook runs the wizard and ignores whether it ended with Finish.
  TfrmPrincipal::AsistenteInstitucional = [] { TfrmAsistenteInstitucional::Ejecutar(); };
}
