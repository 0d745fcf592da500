/*
 * Shows the release notes of one revision at a time, read from the INI file at
 * qvArchivoRevisiones, with one section "RevisionN" per revision. The dialog starts at the
 * program's revision. Anterior and Siguiente step to the nearest lower or higher revision whose
 * section exists, bounded by 1 and the program's revision. Each display and each existence test
 * opens the file again.
 */
#include "shell/FfrmNovedades.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvFunciones.h"
#include "core/qvMensaje.h"
#include "core/qvRevisiones.h"
#include "shell/wdEstandarVista.h"
#include "shell/qvVentanas.h"

namespace {

// For example, seccion(12) gives "Revision12".
QString seccion(int n) {
  return QStringLiteral("Revision") + QString::number(n);
}

}  // namespace

TfrmNovedades::TfrmNovedades(int revisionPrograma)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      revisionPrograma_(revisionPrograma) {
  setWindowTitle(QStringLiteral("Novedades"));
  lblTitulo = new TwdVistaTitulo(this);
  lblTitulo->SetTitulo(QStringLiteral("Novedades de las revisiones del sistema"));
  lblTitulo->SetMostrarIcono(false);

  const auto campo = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    return e;
  };
  const auto memo = [this] {
    auto* m = new QPlainTextEdit(this);
    m->setReadOnly(true);
    return m;
  };
  edtRevision = campo();
  edtCaracter = campo();
  edtFecha = campo();
  edtMejoras = memo();
  edtCorrecciones = memo();
  edtOtros = memo();
  auto* formulario = new QFormLayout;
  formulario->addRow(QStringLiteral("Revisión:"), edtRevision);
  formulario->addRow(QStringLiteral("Carácter:"), edtCaracter);
  formulario->addRow(QStringLiteral("Fecha:"), edtFecha);
  formulario->addRow(QStringLiteral("Mejoras:"), edtMejoras);
  formulario->addRow(QStringLiteral("Correcciones:"), edtCorrecciones);
  formulario->addRow(QStringLiteral("Otros:"), edtOtros);

  btnAnterior = new QPushButton(QStringLiteral("Anterior"), this);
  btnSiguiente = new QPushButton(QStringLiteral("Siguiente"), this);
  btnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  btnCerrar->setDefault(true);
  // With autoDefault off, Enter triggers Cerrar, never the navigation buttons.
  for (QPushButton* b : {btnAnterior, btnSiguiente}) b->setAutoDefault(false);
  connect(btnAnterior, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { Anterior(); }); });
  connect(btnSiguiente, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { Siguiente(); }); });
  // Only Cerrar accepts, so Ejecutar returns true for it and false when the window is closed any
  // other way.
  connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
  auto* botones = new QHBoxLayout;
  botones->addWidget(btnAnterior);
  botones->addWidget(btnSiguiente);
  botones->addStretch(1);
  botones->addWidget(btnCerrar);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 8, 12, 12);
  cuerpo->addLayout(formulario);
  cuerpo->addLayout(botones);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(lblTitulo);
  todo->addLayout(cuerpo, 1);
  resize(460, 420);
  MostrarRevision(revisionPrograma_);
}

bool TfrmNovedades::Ejecutar() {
  TfrmNovedades ventana(qv::qvNumeroRevision());
  qvCentrarEnPantalla(ventana);
  return qv::qvEjecutarDialogo(ventana) == QDialog::Accepted;
}

// Builds a new reader on each call, so a scan in Anterior or Siguiente reads the file once per
// revision it tries.
bool TfrmNovedades::Existe(int n) const {
  return qv::TqvArchivoIni(qv::qvArchivoRevisiones()).ExisteSeccion(seccion(n));
}

void TfrmNovedades::MostrarRevision(int n) {
  revision_ = n;
  const qv::TqvArchivoIni notas(qv::qvArchivoRevisiones());
  const QString s = seccion(n);
  // A missing section shows the message but still fills every field with dashes and updates the
  // buttons, so the user can move on from it.
  const bool existe = notas.ExisteSeccion(s);
  if (!existe)
    qv::qvMensaje(
        QStringLiteral("No se pudo obtener la información sobre la revisión. Es posible que falte "
                       "algún archivo de sistema. La reinstalación de la aplicación puede "
                       "solucionar el problema."),
        qv::mtInformacion);
  const auto valor = [&](const char* clave) {
    return existe ? notas.LeerTexto(s, QLatin1String(clave), QStringLiteral("-"))
                  : QStringLiteral("-");
  };
  edtRevision->setText(QString::number(n));
  edtCaracter->setText(valor("Caracter"));
  edtFecha->setText(valor("Fecha"));
  edtMejoras->setPlainText(valor("Mejoras"));
  edtCorrecciones->setPlainText(valor("Correcciones"));
  edtOtros->setPlainText(valor("Otros"));
  // Anterior is enabled from revision 2 up, and Siguiente below the program's revision.
  btnAnterior->setEnabled(n >= 2);
  btnSiguiente->setEnabled(n < revisionPrograma_);
}

// Missing sections are skipped, but the scan stops at 1 whether or not it exists. Example: from 5
// with 4 and 3 missing, it shows 2 if that section exists, else 1.
void TfrmNovedades::Anterior() {
  int n = revision_ - 1;
  while (n > 1 && !Existe(n)) --n;
  MostrarRevision(n);
}

// The scan stops at the program's revision even when its section is missing; MostrarRevision then
// shows the message and dashes.
void TfrmNovedades::Siguiente() {
  int n = revision_ + 1;
  while (n < revisionPrograma_ && !Existe(n)) ++n;
  MostrarRevision(n);
}
