/*
 * Edits a presentation's academic unit inside the transaction of the solicitudes module. Ejecutar
 * opens the institutional and presentation queries, starts the transaction, puts the unit,
 * institutional and presentation records into edit, binds the controls and runs the dialog. Every
 * close passes through done: an Accepted result runs Aceptar, which validates, posts the three
 * records and commits. Any other result runs Cancelar, which cancels them and rolls the
 * transaction back. Programme rows are added and modified through
 * TfrmCarrerasGradoAgregarModificar and deleted here on nxqCarreras.
 */
#include "shell/FfrmModificarUA.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/wdEstandarVista.h"

namespace {

// One field name shared by the edit's binding, the snapshot taken in EnlazarControles and the year
// check in Aceptar.
const QString kAnio = QStringLiteral("AnioPresentacion");

QLabel* texto(const QString& t) {
  auto* l = new QLabel(t);
  l->setWordWrap(true);
  return l;
}

// A group with its explanation over its controls.
QGroupBox* grupo(const QString& titulo, const QString& explicacion, QLayout* controles) {
  auto* g = new QGroupBox(titulo);
  auto* d = new QVBoxLayout(g);
  d->addWidget(texto(explicacion));
  d->addLayout(controles);
  return g;
}

// Wraps a single control in a layout, so grupo can take either one control or a composite layout.
QLayout* solo(QWidget* control) {
  auto* d = new QHBoxLayout;
  d->addWidget(control);
  return d;
}

// Only a browsing dataset is switched to edit; a record already in edit or insert keeps its state
// and its pending values.
void editar(TDataSet& d) {
  if (d.State() == dsBrowse) d.Edit();
}

// A browsing dataset is left untouched; only pending edits or inserts are dropped.
void cancelar(TDataSet& d) {
  if (d.State() == dsEdit || d.State() == dsInsert) d.Cancel();
}

// Returns the message box result, which callers compare with qv::IDYES.
int confirmar(const QString& pregunta) {
  return qv::qvCuadroMensaje(pregunta, QStringLiteral("Confirmación"),
                             qv::MB_YESNO | qv::MB_ICONQUESTION);
}

void informar(const QString& mensaje) {
  qv::qvCuadroMensaje(mensaje, QStringLiteral("Información"), qv::MB_ICONINFORMATION);
}

}  // namespace

// The widgets are created without a parent and become the dialog's children once the layouts are
// installed. Nothing is bound to data here; EnlazarControles does that after Ejecutar has opened
// the datasets and put them into edit.
TfrmModificarUA::TfrmModificarUA(TqvListaModulos& lista, QWidget* padre)
    : QDialog(padre),
      wdVistaTitulo1(new TwdVistaTitulo),
      edtDenominacion(new TDBEdit),
      grdCarreras(new TDBGrid),
      btnAgregarCarrerasGrado(new QPushButton(QStringLiteral("Agregar"))),
      btnModificarCarrerasGrado(new QPushButton(QStringLiteral("Modificar"))),
      btnEliminarCarrerasGrado(new QPushButton(QStringLiteral("Eliminar"))),
      chkIdentificacionCIC(new TDBCheckBox),
      edtAnioPresentacion(new TDBEdit),
      btnAceptar(new QPushButton(QStringLiteral("Aceptar"))),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"))),
      lista_(lista) {
  setWindowTitle(QStringLiteral("Modificar Unidad Académica"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(582, 554);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);
  wdVistaTitulo1->SetTitulo(QStringLiteral("Información estructural de la Unidad Académica"));
  edtDenominacion->MaxLengthLimit = 249;
  grdCarreras->SetReadOnly(true);
  grdCarreras->SetRowSelect(true);
  chkIdentificacionCIC->setText(QStringLiteral(
      "Los alumnos del Ciclo Inicial común están identificados por carrera al iniciar el ciclo."));
  btnAceptar->setDefault(true);

  auto* carreras = new QHBoxLayout;
  carreras->addWidget(grdCarreras, 1);
  auto* botonesCarreras = new QVBoxLayout;
  for (QPushButton* b :
       {btnAgregarCarrerasGrado, btnModificarCarrerasGrado, btnEliminarCarrerasGrado})
    botonesCarreras->addWidget(b);
  botonesCarreras->addStretch(1);
  carreras->addLayout(botonesCarreras);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);

  auto* d = new QVBoxLayout(this);
  d->addWidget(wdVistaTitulo1);
  d->addWidget(grupo(
      QStringLiteral(" Denominación "),
      QStringLiteral("Indicar la facultad o departamento del que dependen las carreras de "
                     "posgrado. En el caso de que dependan de otra instancia (la secretaría de "
                     "posgrado de la institución, un instituto ú otros), indicar su "
                     "denominación."),
      solo(edtDenominacion)));
  d->addWidget(grupo(QStringLiteral(" Carreras de Grado "),
                     QStringLiteral("Ingrese todas las carreras de Grado que sean dictadas bajo "
                                    "esta Unidad académica."),
                     carreras),
               1);
  d->addWidget(grupo(
      QStringLiteral(" Información adicional "),
      QStringLiteral("Completar la siguiente información si existe un Ciclo Inicial Común entre "
                     "las carreras que dependen de la Unidad Académica que está siendo "
                     "modificada."),
      solo(chkIdentificacionCIC)));
  d->addWidget(grupo(QStringLiteral(" Año de la presentación "),
                     QStringLiteral("Ingrese el año de la próxima presentación de esta solicitud "
                                    "frente a MIRTEL."),
                     solo(edtAnioPresentacion)));
  d->addLayout(botones);

  // Each programme button calls its member through a member-function pointer inside
  // qv::qvProteger. The inner lambda captures by reference, which holds only because it runs at
  // once, within the click handler.
  const auto conectar = [this](QPushButton* boton, void (TfrmModificarUA::*accion)()) {
    connect(boton, &QPushButton::clicked, this,
            [this, accion] { qv::qvProteger([&] { (this->*accion)(); }); });
  };
  conectar(btnAgregarCarrerasGrado, &TfrmModificarUA::btnAgregarCarrerasGradoClick);
  conectar(btnModificarCarrerasGrado, &TfrmModificarUA::btnModificarCarrerasGradoClick);
  conectar(btnEliminarCarrerasGrado, &TfrmModificarUA::btnEliminarCarrerasGradoClick);
  // Both buttons end in done, so the checks of Aceptar and Cancelar apply to them as they do to
  // the window's close button.
  connect(btnAceptar, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

// Looks a query up by name in the government-structure module of the dialog's module list.
TnxMemQuery& TfrmModificarUA::DataSet(const char* nombre) const {
  return qvEstructuraGobierno(lista_).DataSet(QLatin1String(nombre));
}

TnxMemQuery& TfrmModificarUA::InformacionPresentacion() const {
  return *lista_.ModuloSolicitudes()->nxqInformacionPresentacion;
}

// The institutional query is opened before IniciarTransaccion and the presentation query after it.
// The three records then go into edit, and the controls are bound only after that, so anio_ is
// read from the record being edited.
bool TfrmModificarUA::Ejecutar(TqvListaModulos& lista) {
  TfrmModificarUA dialogo(lista, qApp->activeWindow());
  TnxMemQuery& informacion = dialogo.DataSet("nxqInformacionInstitucional");
  if (!informacion.Active()) informacion.Open();
  lista.ModuloSolicitudes()->IniciarTransaccion();
  TnxMemQuery& presentacion = dialogo.InformacionPresentacion();
  if (!presentacion.Active()) presentacion.Open();
  editar(dialogo.DataSet("nxqUnidadesAcademicas"));
  editar(informacion);
  editar(presentacion);
  dialogo.EnlazarControles();
  return qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
}

void TfrmModificarUA::EnlazarControles() {
  // Snapshot for the check in Aceptar. Example: the dialog opens on 2024 and the user types 2025,
  // so Aceptar warns about the historical tables.
  anio_ = InformacionPresentacion().FieldByName(kAnio)->AsInteger();
  TdmEstructuraGobierno& gobierno = qvEstructuraGobierno(lista_);
  edtDenominacion->SetDataSource(&gobierno.Fuente(QStringLiteral("ndsUnidadesAcademicas")));
  edtDenominacion->SetDataField(QStringLiteral("UnidadAcademica"));
  grdCarreras->SetDataSource(&gobierno.Fuente(QStringLiteral("ndsCarreras")));
  grdCarreras->SetColumns({{QStringLiteral("Carrera"), QStringLiteral("Denominación")},
                           {QStringLiteral("AnioInicio"), QStringLiteral("Año de inicio")},
                           {QStringLiteral("CicloInicialComun"), QStringLiteral("Ciclo inicial")}});
  chkIdentificacionCIC->SetDataSource(
      &gobierno.Fuente(QStringLiteral("ndsInformacionInstitucional")));
  chkIdentificacionCIC->SetDataField(QStringLiteral("IdentificacionCICCarrera"));
  edtAnioPresentacion->SetDataSource(
      &lista_.ModuloSolicitudes()->Fuente(QStringLiteral("ndsInformacionPresentacion")));
  edtAnioPresentacion->SetDataField(kAnio);
}

// puede starts false, so the dialog closes only when PuedoCerrar has run inside qvProteger and
// returned true.
void TfrmModificarUA::done(int resultado) {
  bool puede = false;
  qv::qvProteger([&] { puede = PuedoCerrar(resultado); });
  if (puede) QDialog::done(resultado);
}

bool TfrmModificarUA::PuedoCerrar(int resultado) {
  // Any result other than Accepted, including Esc and the window's close button, takes the cancel
  // path.
  return resultado == QDialog::Accepted ? Aceptar() : Cancelar();
}

bool TfrmModificarUA::Aceptar() {
  TnxMemQuery& unidades = DataSet("nxqUnidadesAcademicas");
  TnxMemQuery& informacion = DataSet("nxqInformacionInstitucional");
  TnxMemQuery& presentacion = InformacionPresentacion();
  // Moves the values typed in the bound controls into the three records before they are checked.
  for (TDataSet* d : std::initializer_list<TDataSet*>{&unidades, &informacion, &presentacion})
    d->UpdateRecord();
  const TField* nombre = unidades.FieldByName(QStringLiteral("UnidadAcademica"));
  // A null name, or one that is only blanks, blocks closing. For example "   " trims to empty. The
  // records stay in edit.
  if (nombre->IsNull() || nombre->AsString().trimmed().isEmpty()) {
    informar(QStringLiteral("Debe especificar una denominación para la Unidad Académica."));
    return false;
  }
  // The warning appears only when the year differs from the one at opening. Any answer but Yes
  // keeps the dialog open, with the transaction still pending.
  if (presentacion.FieldByName(kAnio)->AsInteger() != anio_ &&
      qv::qvMensaje(
          QStringLiteral("Atención: Al modificar el año de la presentación ante MIRTEL, deberá "
                         "revisar los cuadros históricos (como los cuadros de alumnos y "
                         "financiamiento). \nLos cuadros más importantes podrán ser encontrados "
                         "en los puntos 7, 8 y 10 de la presentación institucional y en los "
                         "puntos 1 y 4 de la presentación por carrera.\n\n¿Desea continuar la "
                         "operación?"),
          qv::mtConfirmacion) != qv::IDYES)
    return false;
  // Posts in the reverse of the update order: presentation, institutional, then units. Only
  // records still in edit or insert are posted, and the commit follows.
  for (TDataSet* d : std::initializer_list<TDataSet*>{&presentacion, &informacion, &unidades})
    if (d->State() == dsEdit || d->State() == dsInsert) d->Post();
  lista_.ModuloSolicitudes()->AceptarTransaccion();
  return true;
}

bool TfrmModificarUA::Cancelar() {
  TnxMemQuery& unidades = DataSet("nxqUnidadesAcademicas");
  unidades.UpdateRecord();
  // Only the units record's Modified flag leads to the question. Changes in the other two records,
  // or in the programme list, are dropped without asking.
  if (unidades.Modified() &&
      confirmar(QStringLiteral("¿Está seguro que desea cancelar los cambios?")) != qv::IDYES)
    return false;
  cancelar(unidades);
  cancelar(DataSet("nxqInformacionInstitucional"));
  cancelar(InformacionPresentacion());
  // The rollback comes after the three records are cancelled, so it undoes whatever the
  // transaction holds, programme rows included.
  lista_.ModuloSolicitudes()->CancelarTransaccion();
  return true;
}

void TfrmModificarUA::btnAgregarCarrerasGradoClick() {
  TfrmCarrerasGradoAgregarModificar::Agregar(lista_);
}

void TfrmModificarUA::btnModificarCarrerasGradoClick() {
  TfrmCarrerasGradoAgregarModificar::Modificar(lista_);
}

// An empty list does nothing, and a programme marked Completada is refused with instructions.
// Otherwise the current row is deleted after a Yes, inside the open transaction.
void TfrmModificarUA::btnEliminarCarrerasGradoClick() {
  TnxMemQuery& carreras = DataSet("nxqCarreras");
  if (carreras.IsEmpty()) return;
  if (carreras.FieldByName(QStringLiteral("Completada"))->AsBoolean()) {
    informar(QStringLiteral(
        "La carrera seleccionada tiene creada una presentación. Para eliminarla, cierre este "
        "cuadro de diálogo y elíminela desde el menú Institución > Eliminar > Carrera."));
    return;
  }
  if (confirmar(QStringLiteral("¿Está seguro que desea eliminar la carrera seleccionada?")) ==
      qv::IDYES)
    carreras.Delete();
}
