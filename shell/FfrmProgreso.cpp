/*
 * Runs one import or export of a presentation, academic unit or teacher record inside a small
 * modal progress window. Each static entry point wraps a call to the matching
 * TOperacionesTransferencia function in a closure and hands it to ejecutar. ejecutar sets the main
 * window's status, shows a TfrmProgreso and restores "Listo" afterwards. The window starts the
 * closure from its event loop once it is shown. An Enlace binds the window's Informar callback to
 * the migration unit's progress for as long as the call runs. The window cannot be dismissed by
 * the user; its timer accepts it EsperaCierreMs after the operation ends or fails.
 */
#include "shell/FfrmProgreso.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvRelojArena.h"
#include "session/FdmCliente.h"
#include "session/qvMigraciones.h"
#include "session/qvMigracionesFD.h"
#include "shell/wdEstandarVista.h"
#include "shell/qvVentanas.h"

namespace {

using Operacion = std::function<void(const TProgresoTransferencia&)>;

// The main window's status hook may be unset, in which case status text is simply dropped.
void estadoPrincipal(const QString& texto) {
  if (TdmClienteGanchos::EstadoVentanaPrincipal) TdmClienteGanchos::EstadoVentanaPrincipal(texto);
}

// Returns the function itself so it can be called in place; an empty std::function would otherwise
// throw std::bad_function_call instead of this readable message. The throw happens inside the
// running operation, so the window shows its error text.
template <class Funcion>
const Funcion& disponible(const Funcion& funcion) {
  if (!funcion)
    throw qv::Exception(QStringLiteral("La operación de transferencia no está disponible."));
  return funcion;
}

// Runs one operation in its window, between the main window's status and "Listo".
void ejecutar(const QString& estado, const QString& titulo, Operacion operacion) {
  // The inner block makes the hourglass and the window be destroyed before the status reads
  // "Listo".
  estadoPrincipal(estado);
  {
    qv::TqvRelojArena reloj;
    TfrmProgreso ventana(titulo, std::move(operacion));
    qvCentrarEnPantalla(ventana);
    qv::qvEjecutarDialogo(ventana);
  }
  estadoPrincipal(QStringLiteral("Listo"));
}

// The transfer unit's progress bound to the window while a transfer runs.
class Enlace {
 public:
  using Asignar = void (*)(qv::TProgresoMigracion);
  // Binds the window's progress callback on construction and clears it with an empty value on
  // destruction. This happens even when the transfer throws, so the migration unit is never left
  // calling into a window that no longer exists.
  Enlace(Asignar asignar, const TProgresoTransferencia& progreso) : asignar_(asignar) {
    asignar_(progreso);
  }
  ~Enlace() { asignar_({}); }
  Enlace(const Enlace&) = delete;
  Enlace& operator=(const Enlace&) = delete;

 private:
  Asignar asignar_;
};

// Presentation transfers report through one progress hook and teacher-record transfers through
// another; each lambda below picks the hook matching the unit it calls.
const Enlace::Asignar kPresentacion = qv::qvAsignarControlesProgreso;
const Enlace::Asignar kFicha = qv::qvAsignarControlesProgresoFD;

const QString kImportando = QStringLiteral("Importando...");
const QString kExportando = QStringLiteral("Exportando...");

}  // namespace

// Each default operation holds its Enlace for exactly the duration of the transfer call, so
// progress reaches the window only while that call runs.
TOperacionesTransferencia::Archivo TOperacionesTransferencia::ImportarFicha =
    [](const QString& base, const QString& archivo, const TProgresoTransferencia& p) {
      const Enlace enlace(kFicha, p);
      qv::qvImportarFichaDocente(base, archivo);
    };
TOperacionesTransferencia::Archivo TOperacionesTransferencia::ImportarCarrera =
    [](const QString& base, const QString& archivo, const TProgresoTransferencia& p) {
      const Enlace enlace(kPresentacion, p);
      qv::qvImportarCarrera(base, archivo);
    };
TOperacionesTransferencia::Archivo TOperacionesTransferencia::ImportarUnidadAcademica =
    [](const QString& base, const QString& archivo, const TProgresoTransferencia& p) {
      const Enlace enlace(kPresentacion, p);
      qv::qvImportarUnidadAcademica(base, archivo);
    };
TOperacionesTransferencia::Archivo TOperacionesTransferencia::ExportarUnidadAcademica =
    [](const QString& base, const QString& archivo, const TProgresoTransferencia& p) {
      const Enlace enlace(kPresentacion, p);
      qv::qvExportarUnidadAcademica(base, archivo);
    };
TOperacionesTransferencia::Clave TOperacionesTransferencia::ExportarCarrera =
    [](const QString& base, int carrera, const QString& archivo, const TProgresoTransferencia& p) {
      const Enlace enlace(kPresentacion, p);
      qv::qvExportarCarrera(base, carrera, archivo);
    };
TOperacionesTransferencia::Clave TOperacionesTransferencia::ExportarFicha =
    [](const QString& base, int docente, const QString& archivo, const TProgresoTransferencia& p) {
      const Enlace enlace(kFicha, p);
      qv::qvExportarFichaDocente(base, docente, archivo);
    };

// Read when each window is built, so a change affects only windows created afterwards.
int TfrmProgreso::EsperaCierreMs = 1000;

TfrmProgreso::TfrmProgreso(const QString& titulo, Operacion operacion)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      operacion_(std::move(operacion)) {
  setWindowTitle(QStringLiteral("Progreso"));
  qvFondoBlanco(*this);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  // The title banner is fixed at 24 pixels with a bold font and no icon.
  lblTitulo = new TwdVistaTitulo(this);
  lblTitulo->setFixedHeight(24);
  QFont fuente(QStringLiteral("Verdana"));
  fuente.setBold(true);
  lblTitulo->SetFont(fuente);
  lblTitulo->SetMostrarIcono(false);
  lblTitulo->SetTitulo(titulo);

  lblEstado = new QLabel(this);
  QFont negrita = lblEstado->font();
  negrita.setBold(true);
  lblEstado->setFont(negrita);
  prgEstado = new QProgressBar(this);
  prgEstado->setRange(0, 100);
  prgEstado->setValue(0);
  // Range 0..1 shows an idle, empty bar; Correr switches it to 0..0, which Qt draws as a busy
  // indicator.
  Animate1 = new QProgressBar(this);
  Animate1->setRange(0, 1);
  Animate1->setTextVisible(false);
  Animate1->setFixedHeight(12);
  // No slot is connected and the button is created disabled.
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setEnabled(false);
  tmr1 = new QTimer(this);
  tmr1->setInterval(EsperaCierreMs);
  tmr1->setSingleShot(true);
  // The only way the window closes is this timer, because reject is overridden to do nothing.
  connect(tmr1, &QTimer::timeout, this, &QDialog::accept);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnCancelar);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 12, 12, 12);
  cuerpo->addWidget(Animate1);
  cuerpo->addStretch(1);
  cuerpo->addWidget(lblEstado);
  cuerpo->addWidget(prgEstado);
  cuerpo->addStretch(1);
  cuerpo->addLayout(botones);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(lblTitulo);
  todo->addLayout(cuerpo, 1);
  // Fixed at 452 × 194, so the layout never resizes the window as status texts change.
  setFixedSize(452, 194);
}

// The operation starts from the event loop once the window shows, so the window is on screen
// while it works.
void TfrmProgreso::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // showEvent fires again whenever the window is re-shown, for example after being restored, and
  // the guard keeps the operation from starting twice.
  if (iniciado_) return;
  iniciado_ = true;
  // A zero-delay timer lets the show and first paint finish before the operation blocks the
  // thread.
  QTimer::singleShot(0, this, [this] { Correr(); });
}

void TfrmProgreso::Informar(const QString& texto, int porcentaje) {
  lblEstado->setText(texto);
  prgEstado->setValue(porcentaje);
  // The operation runs on the user-interface thread, so events are pumped here; without this the
  // label and bar would not repaint until it ends.
  QCoreApplication::processEvents();
}

void TfrmProgreso::Correr() {
  // Flushes pending paints so the window is drawn before the busy bar starts.
  QCoreApplication::processEvents();
  Animate1->setRange(0, 0);
  // On an exception, the catch block puts the error text up, stops the busy bar and arms the close
  // timer. It then rethrows so qvProteger reports the failure and returns false.
  const bool bien = qv::qvProteger([this] {
    try {
      operacion_([this](const QString& texto, int porcentaje) { Informar(texto, porcentaje); });
    } catch (...) {
      lblEstado->setText(QStringLiteral("Error en la operación."));
      Animate1->setRange(0, 1);
      tmr1->start();
      throw;
    }
  });
  // On failure the catch block has already started the timer; on success the timer starts here, so
  // the last status stays readable for EsperaCierreMs before the window accepts.
  if (!bien) return;
  tmr1->start();
  Animate1->setRange(0, 1);
}

// Takes only the file name and keeps the text before its first point. For example,
// "C:/datos/Fac01.v2.qv" gives "Fac01.v2.qv", then "Fac01". The result is trimmed and passed on to
// build the schema name.
QString TfrmProgreso::BaseImportada(const QString& archivo) {
  return qv::qvNombreEsquemaUsuario(
      QFileInfo(archivo).fileName().section(QLatin1Char('.'), 0, 0).trimmed());
}

void TfrmProgreso::ImportarFicha(const QString& base, const QString& archivo) {
  ejecutar(kImportando, QStringLiteral("Importando ficha de docente..."),
           [=](const TProgresoTransferencia& p) {
             disponible(TOperacionesTransferencia::ImportarFicha)(base, archivo, p);
           });
}

void TfrmProgreso::ImportarCarrera(const QString& base, const QString& archivo) {
  ejecutar(kImportando, QStringLiteral("Importando carrera..."),
           [=](const TProgresoTransferencia& p) {
             disponible(TOperacionesTransferencia::ImportarCarrera)(base, archivo, p);
           });
}

// The target database is derived from the file inside the closure, so any error building the name
// is reported in the window like a transfer failure.
void TfrmProgreso::ImportarUA(const QString& archivo) {
  ejecutar(kImportando, QStringLiteral("Importando Unidad Académica..."),
           [=](const TProgresoTransferencia& p) {
             disponible(TOperacionesTransferencia::ImportarUnidadAcademica)(BaseImportada(archivo),
                                                                            archivo, p);
           });
}

void TfrmProgreso::ExportarUA(const QString& base, const QString& archivo) {
  ejecutar(kExportando, QStringLiteral("Exportando Unidad Académica..."),
           [=](const TProgresoTransferencia& p) {
             disponible(TOperacionesTransferencia::ExportarUnidadAcademica)(base, archivo, p);
           });
}

void TfrmProgreso::ExportarCarrera(const QString& base, int carrera, const QString& archivo) {
  ejecutar(kExportando, QStringLiteral("Exportando carrera..."),
           [=](const TProgresoTransferencia& p) {
             disponible(TOperacionesTransferencia::ExportarCarrera)(base, carrera, archivo, p);
           });
}

void TfrmProgreso::ExportarFicha(const QString& base, int docente, const QString& archivo) {
  ejecutar(kExportando, QStringLiteral("Exportando ficha de docente..."),
           [=](const TProgresoTransferencia& p) {
             disponible(TOperacionesTransferencia::ExportarFicha)(base, docente, archivo, p);
           });
}
