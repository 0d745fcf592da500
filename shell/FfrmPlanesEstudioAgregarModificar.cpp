/*
 * Adds or modifies one study plan in the dataset behind ndsPlanesEstudioVigentes of the plans
 * module. Ejecutar builds the dialog, opens that dataset if needed, appends a record or edits the
 * current one, and runs the dialog. done sends each close through PuedoCerrar, which validates and
 * posts on accept and asks before discarding changes otherwise. Whatever is still in edit or
 * insert is cancelled before the dialog closes, and the destructor unbinds the three edits.
 */
#include "shell/FfrmPlanesEstudioAgregarModificar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "platform/db/DBCtrls.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvVentanas.h"

namespace {

// A null field fails, and both bounds are inclusive. For example, 6 passes for 1 to 6 and 0 fails.
bool entre(const TField& campo, int minimo, int maximo) {
  return !campo.IsNull() && campo.AsInteger() >= minimo && campo.AsInteger() <= maximo;
}

}  // namespace

// Throws EqvDeclaracion when the list's plans module is not a TqvModuloDatos; the constructor
// calls it twice, once in its initialiser and once in its body.
TDataSource& TfrmPlanesEstudioAgregarModificar::Planes(TqvListaModulos& lista) {
  auto* modulo = dynamic_cast<TqvModuloDatos*>(lista.ModuloPlanesEstudio());
  if (!modulo) throw EqvDeclaracion(QStringLiteral("No se encontró el módulo dmPlanesEstudio."));
  return modulo->Fuente(QStringLiteral("ndsPlanesEstudioVigentes"));
}

// The order matches the edits array in the constructor: year, then years, then months.
QStringList TfrmPlanesEstudioAgregarModificar::Campos() {
  return {QStringLiteral("AnioAprobacion"), QStringLiteral("DuracionCarrera"),
          QStringLiteral("DuracionCarreraMeses")};
}

bool TfrmPlanesEstudioAgregarModificar::Agregar(TqvListaModulos& lista) {
  return Ejecutar(lista, true);
}

bool TfrmPlanesEstudioAgregarModificar::Modificar(TqvListaModulos& lista) {
  return Ejecutar(lista, false);
}

bool TfrmPlanesEstudioAgregarModificar::Ejecutar(TqvListaModulos& lista, bool agregar) {
  TfrmPlanesEstudioAgregarModificar dialogo(lista);
  dialogo.setWindowTitle(agregar ? QStringLiteral("Agregar plan de estudios")
                                 : QStringLiteral("Modificar plan de estudios"));
  if (!dialogo.planes_.Active()) dialogo.planes_.Open();
  // Edit works on the dataset's current record, so Modificar changes whichever plan the cursor is
  // on.
  if (agregar)
    dialogo.planes_.Append();
  else
    dialogo.planes_.Edit();
  return qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
}

TfrmPlanesEstudioAgregarModificar::TfrmPlanesEstudioAgregarModificar(TqvListaModulos& lista,
                                                                     QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      edtAnioInicio(new TDBEdit(this)),
      edtDuracionCarrera(new TDBNumericEdit(this)),
      edtDuracionCarreraMeses(new TDBNumericEdit(this)),
      btnAceptar(new QPushButton(QStringLiteral("Aceptar"), this)),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      planes_(static_cast<TnxMemQuery&>(*Planes(lista).DataSet())) {
  qvFondoBlanco(*this);
  TDataSource& fuente = Planes(lista);
  const QStringList nombres = Campos();
  TDBEdit* const edits[] = {edtAnioInicio, edtDuracionCarrera, edtDuracionCarreraMeses};
  // Binds each edit to the field of the same index in Campos.
  for (qsizetype i = 0; i < nombres.size(); ++i) {
    edits[i]->SetDataSource(&fuente);
    edits[i]->SetDataField(nombres[i]);
  }
  // A duration holds two digits at most: years of a programme, months below twelve.
  edtDuracionCarrera->MaxLengthLimit = 2;
  edtDuracionCarreraMeses->MaxLengthLimit = 2;
  btnAceptar->setDefault(true);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(QStringLiteral("Año de aprobación:"), this), 0, 0);
  campos->addWidget(edtAnioInicio, 0, 1);
  campos->addWidget(new QLabel(QStringLiteral("Duración de la carrera:"), this), 1, 0);
  campos->addWidget(edtDuracionCarrera, 1, 1);
  campos->addWidget(new QLabel(QStringLiteral("años"), this), 1, 2);
  campos->addWidget(edtDuracionCarreraMeses, 1, 3);
  campos->addWidget(new QLabel(QStringLiteral("meses"), this), 1, 4);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(campos);
  todo->addStretch(1);
  todo->addLayout(botones);
  setFixedSize(333, 128);
  // Centres the dialog over the main window when one exists, else on the screen.
  if (frmPrincipal)
    move(frmPrincipal->geometry().center() - rect().center());
  else
    qvCentrarEnPantalla(*this);
}

// Clears each edit's data source before the edits are destroyed, so none of them stays bound to
// the module's data source.
TfrmPlanesEstudioAgregarModificar::~TfrmPlanesEstudioAgregarModificar() {
  for (TDBEdit* edit : {edtAnioInicio, static_cast<TDBEdit*>(edtDuracionCarrera),
                        static_cast<TDBEdit*>(edtDuracionCarreraMeses)})
    edit->SetDataSource(nullptr);
}

// Returns the first failing check's message, or an empty text when all pass; the approval year is
// checked only for being non-empty. Example: 4 years and 12 months fails on the months.
QString TfrmPlanesEstudioAgregarModificar::Revisar() const {
  if (planes_.FieldByName(QStringLiteral("AnioAprobacion"))->AsString().isEmpty())
    return QStringLiteral("Debe especificar el año de aprobación del plan de estudios.");
  if (!entre(*planes_.FieldByName(QStringLiteral("DuracionCarrera")), 1, 6))
    return QStringLiteral(
        "Debe especificar la duración teórica de la carrera. La misma debe ser entre 1 y 6 años.");
  if (!entre(*planes_.FieldByName(QStringLiteral("DuracionCarreraMeses")), 0, 11))
    return QStringLiteral(
        "Debe especificar los meses de la duración teórica de la carrera. La misma debe ser "
        "entre 0 y 11 meses.");
  return {};
}

// After a successful Post the record is no longer in edit or insert, so the discard question is
// skipped. On any other result a modified record triggers the question, and No keeps the dialog
// open. An accept while not editing passes with no checks.
bool TfrmPlanesEstudioAgregarModificar::PuedoCerrar(int resultado) {
  const bool editando = planes_.State() == dsEdit || planes_.State() == dsInsert;
  if (editando) planes_.UpdateRecord();
  if (resultado == QDialog::Accepted && editando) {
    if (const QString falta = Revisar(); !falta.isEmpty()) {
      qv::qvCuadroMensaje(falta, QStringLiteral("Información"), qv::MB_OK | qv::MB_ICONINFORMATION);
      return false;
    }
    planes_.Post();
  }
  if ((planes_.State() == dsEdit || planes_.State() == dsInsert) && planes_.Modified() &&
      qv::qvCuadroMensaje(QStringLiteral("¿Está seguro que desea cancelar los cambios?"),
                          QStringLiteral("Confirmación"),
                          qv::MB_YESNO | qv::MB_ICONQUESTION) != qv::IDYES)
    return false;
  return true;
}

// cerrar starts false, so the dialog stays open unless PuedoCerrar has run and returned true. The
// cancel then drops a rejected edit that was confirmed, or one left unmodified.
void TfrmPlanesEstudioAgregarModificar::done(int resultado) {
  bool cerrar = false;
  qv::qvProteger([&] { cerrar = PuedoCerrar(resultado); });
  if (!cerrar) return;
  if (planes_.State() == dsEdit || planes_.State() == dsInsert) planes_.Cancel();
  QDialog::done(resultado);
}
