/*
 * A modal dialog that edits one row of the nxqCarreras query of the list's academic-unit module
 * through data-aware controls bound to ndsCarreras. Mostrar opens the query if needed, appends a
 * row or edits the current one, runs the dialog and cancels any edit still pending. Every close
 * passes through done, which asks PuedoCerrar: typed text is flushed into the row, an accept
 * validates and posts it, and any other close of a changed row asks for confirmation. The query's
 * edit state is what links Mostrar, done and the checks.
 */
#include "shell/FfrmCarrerasGradoAgregarModificar.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBCtrls.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "shell/qvVentanas.h"

namespace {

// Name of the programmes query inside the academic-unit module.
const QString kCarreras = QStringLiteral("nxqCarreras");

// True while a row is appended or edited and neither posted nor cancelled.
bool editando(const TDataSet& d) {
  return d.State() == dsEdit || d.State() == dsInsert;
}

// A value of only spaces counts as empty, like a null one.
bool vacio(const TField* campo) {
  return campo->IsNull() || campo->AsString().trimmed().isEmpty();
}

void informar(const QString& texto) {
  qv::qvCuadroMensaje(texto, QStringLiteral("Información"), qv::MB_OK | qv::MB_ICONINFORMATION);
}

}  // namespace

// The dynamic_cast turns a list whose module is missing or of another type into an EqvDeclaracion.
TdmEstructuraGobierno& qvEstructuraGobierno(const TqvListaModulos& lista) {
  auto* modulo = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
  if (!modulo)
    throw EqvDeclaracion(
        QStringLiteral("La lista de módulos no tiene el módulo dmEstructuraGobierno."));
  return *modulo;
}

// carreras_ is bound in the initializer list, so a list without the module makes the constructor
// throw before any widget exists.
TfrmCarrerasGradoAgregarModificar::TfrmCarrerasGradoAgregarModificar(TqvListaModulos& lista,
                                                                     const QString& titulo)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      carreras_(qvEstructuraGobierno(lista).DataSet(kCarreras)) {
  setWindowTitle(titulo);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);
  setAutoFillBackground(true);

  edtDenominacion = new TDBEdit(this);
  edtAnioInicio = new TDBEdit(this);
  chkCicloInicialComun = new TDBCheckBox(this);
  chkCicloInicialComun->setText(
      QStringLiteral("La carrera comparte un Ciclo Inicial Común con otras carreras."));
  btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  btnAceptar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setAutoDefault(false);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(QStringLiteral("Denominación de la Carrera:"), this), 0, 0);
  campos->addWidget(edtDenominacion, 0, 1);
  campos->addWidget(new QLabel(QStringLiteral("Año de inicio:"), this), 1, 0);
  campos->addWidget(edtAnioInicio, 1, 1, Qt::AlignLeft);
  edtAnioInicio->setFixedWidth(60);
  campos->addWidget(chkCicloInicialComun, 2, 0, 1, 2);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(12, 12, 12, 12);
  todo->addLayout(campos);
  todo->addStretch(1);
  todo->addLayout(botones);
  // 400 wide unless the check box's caption needs a few pixels more at the program's font.
  setFixedSize(std::max(400, todo->minimumSize().width()), 175);
  // Binding comes last because the controls must already exist.
  EnlazarControles(lista);
}

void TfrmCarrerasGradoAgregarModificar::EnlazarControles(TqvListaModulos& lista) {
  TDataSource& fuente = qvEstructuraGobierno(lista).Fuente(QStringLiteral("ndsCarreras"));
  const QStringList campos = Campos();
  TDBControl* const controles[] = {edtDenominacion, edtAnioInicio, chkCicloInicialComun};
  // Campos() and controles are paired by index, both with three entries. For example, i = 1 binds
  // edtAnioInicio to "AnioInicio". A new field therefore needs a control at the same position.
  for (qsizetype i = 0; i < campos.size(); ++i) {
    controles[i]->SetDataSource(&fuente);
    controles[i]->SetDataField(campos[i]);
  }
}

// The order matches the controls in EnlazarControles.
QStringList TfrmCarrerasGradoAgregarModificar::Campos() {
  return {QStringLiteral("Carrera"), QStringLiteral("AnioInicio"),
          QStringLiteral("CicloInicialComun")};
}

bool TfrmCarrerasGradoAgregarModificar::Agregar(TqvListaModulos& lista) {
  return Mostrar(lista, QStringLiteral("Agregar Carreras de Grado"), true);
}

bool TfrmCarrerasGradoAgregarModificar::Modificar(TqvListaModulos& lista) {
  return Mostrar(lista, QStringLiteral("Modificar Carreras de Grado"), false);
}

bool TfrmCarrerasGradoAgregarModificar::Mostrar(TqvListaModulos& lista, const QString& titulo,
                                                bool agregar) {
  TfrmCarrerasGradoAgregarModificar dialogo(lista, titulo);
  TnxMemQuery& carreras = dialogo.carreras_;
  // The query is opened only when closed, so an open query keeps its current row for Modificar.
  if (!carreras.Active()) carreras.Open();
  // Modificar on an empty query returns false before the dialog is shown.
  if (!agregar && carreras.IsEmpty()) return false;
  if (agregar)
    carreras.Append();
  else
    carreras.Edit();
  qvCentrarEnPantalla(dialogo);
  const bool aceptado = qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
  // Whatever way the dialog ended, no edit of it is left behind.
  if (editando(carreras)) carreras.Cancel();
  return aceptado;
}

void TfrmCarrerasGradoAgregarModificar::done(int resultado) {
  bool puede = false;
  // puede starts false, so the dialog stays open unless PuedoCerrar reports true.
  qv::qvProteger([&] { puede = PuedoCerrar(resultado); });
  if (!puede) return;
  // After an accept the row is already posted, so this cancels only a confirmed discard.
  if (editando(carreras_)) carreras_.Cancel();
  QDialog::done(resultado);
}

// The name is checked before the year, and only the first missing value is reported. Post ends the
// edit, so the later Cancel in done leaves the row.
bool TfrmCarrerasGradoAgregarModificar::Aceptar() {
  if (vacio(carreras_.FieldByName(QStringLiteral("Carrera")))) {
    informar(QStringLiteral("Debe especificar la denominación de la Carrera."));
    return false;
  }
  if (vacio(carreras_.FieldByName(QStringLiteral("AnioInicio")))) {
    informar(QStringLiteral("Debe especificar el año de inicio de la Carrera."));
    return false;
  }
  carreras_.Post();
  return true;
}

bool TfrmCarrerasGradoAgregarModificar::PuedoCerrar(int resultado) {
  // The text still being typed counts as entered.
  if (editando(carreras_)) carreras_.UpdateRecord();
  // A close other than an accept skips validation.
  if (resultado == QDialog::Accepted && !Aceptar()) return false;
  // Suppose the user types a name and presses Cancelar. UpdateRecord has put it in the field, so
  // Modified is true and the question is asked; "No" keeps the dialog open. An unchanged row
  // closes without asking.
  if (editando(carreras_) && carreras_.Modified())
    return qv::qvCuadroMensaje(QStringLiteral("¿Está seguro que desea cancelar los cambios?"),
                               QStringLiteral("Confirmación"),
                               qv::MB_YESNO | qv::MB_ICONQUESTION) == qv::IDYES;
  return true;
}
