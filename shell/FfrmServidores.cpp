/*
 * Finds the servers that answer a broadcast and grades each answer, so an address and port can be
 * chosen without signing in. Buscar asks the client module for the answers, fila turns each into
 * texts and an Icono, and AgregarFila stores that value on the row, where MostrarEstado and
 * IconoFila read it back. While Buscar refills the list, Conectar(false) cuts the current-row link
 * and Conectar(true) restores it.
 */
#include "shell/FfrmServidores.h"
#include "shell/qvVentanas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvRelojArena.h"
#include "session/FdmCliente.h"
#include "shell/wdEstandarVista.h"

namespace {

// Item data role of column 0 that holds the row's Icono as an int, since the icon picture cannot
// be read back as a grade.
constexpr int kRolIcono = Qt::UserRole;

// The range is set before the value, so a value outside 1..maximo is clamped rather than kept.
QSpinBox* numero(QWidget* padre, int valor, int maximo) {
  auto* e = new QSpinBox(padre);
  e->setRange(1, maximo);
  e->setValue(valor);
  return e;
}

// indice is an Icono value, 0 to 2, used as the position in kIconos: icDesconocido gets the
// critical icon, icActualizar the warning icon and icCompatible the apply icon.
QIcon icono(const QWidget* w, int indice) {
  constexpr QStyle::StandardPixmap kIconos[] = {
      QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning, QStyle::SP_DialogApplyButton};
  return w->style()->standardIcon(kIconos[indice]);
}

// The row of an answer: description, compatibility and icon, as the server described itself.
struct Fila {
  QString descripcion, compatibilidad;
  TfrmServidores::Icono icono;
};

// The checks run in order and the first failing one decides the row: an answer failing EsVeld is
// unknown outright, an unread model list is unknown but keeps the description, and a missing model
// asks for an update. Only an installed model is compatible, and its revision picks the text:
// Revision 3 gives "Sí (mayor revisión)", and 0 gives "Sí (otra revisión)".
Fila fila(const TnxServidorEncontrado& s) {
  const QString ilegible = QStringLiteral("(Error al acceder)");
  if (!s.EsVeld())
    return {QStringLiteral("Desconocido"), QStringLiteral("No (no es unificado)"),
            TfrmServidores::icDesconocido};
  const QString descripcion = s.SistemaLeido ? s.Sistema : ilegible;
  if (!s.ModelosLeidos) return {descripcion, ilegible, TfrmServidores::icDesconocido};
  if (!s.ModeloInstalado)
    return {descripcion, QStringLiteral("No (modelo no instalado)"), TfrmServidores::icActualizar};
  const QString compatibilidad = s.Revision == 1  ? QStringLiteral("Sí")
                                 : s.Revision > 1 ? QStringLiteral("Sí (mayor revisión)")
                                                  : QStringLiteral("Sí (otra revisión)");
  return {descripcion, compatibilidad, TfrmServidores::icCompatible};
}

}  // namespace

TfrmServidores::TfrmServidores() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("Seleccionar servidor"));
  lblTitulo = new TwdVistaTitulo(this);
  lblTitulo->SetTitulo(QStringLiteral("Herramienta de búsqueda y comprobación de servidores"));
  lblTitulo->SetMostrarIcono(false);

  edtPuerto = numero(this, 16000, 65535);  // any UDP port
  // Seconds; Buscar multiplies by 1000, so the default 3 waits 3000 ms.
  edtTimeOut = numero(this, 3, 32767);
  btnActualizar = new QPushButton(QStringLiteral("&Buscar servidores"), this);
  // Not auto-default, so Enter goes to the default Aceptar button instead of starting a search.
  btnActualizar->setAutoDefault(false);
  auto* parametros = new QHBoxLayout;
  parametros->addWidget(new QLabel(QStringLiteral("Puerto:"), this));
  parametros->addWidget(edtPuerto);
  parametros->addWidget(new QLabel(QStringLiteral("Tiempo de espera:"), this));
  parametros->addWidget(edtTimeOut);
  parametros->addWidget(new QLabel(QStringLiteral("segundo(s)"), this));
  parametros->addStretch(1);
  parametros->addWidget(btnActualizar);

  lstServidores = new QTreeWidget(this);
  lstServidores->setRootIsDecorated(false);
  lstServidores->setSelectionMode(QAbstractItemView::SingleSelection);
  lstServidores->setHeaderLabels({QStringLiteral("Dirección IP"), QStringLiteral("Descripción"),
                                  QStringLiteral("Compatibilidad")});
  lstServidores->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  lblEstado = new QLabel(this);
  lblEstado->setWordWrap(true);

  btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  btnAceptar->setDefault(true);
  // Stays off until a search has finished; Buscar turns it on again even when no server answered.
  btnAceptar->setEnabled(false);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setAutoDefault(false);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 8, 12, 12);
  cuerpo->addLayout(parametros);
  cuerpo->addWidget(lstServidores, 1);
  cuerpo->addWidget(lblEstado);
  cuerpo->addLayout(botones);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(lblTitulo);
  todo->addLayout(cuerpo);
  qvTamanioFijo(*this, {520, 340});

  connect(btnActualizar, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { Buscar(); }); });
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Made here once; Buscar cuts it and makes it again itself, so another Conectar(true) would link
  // MostrarEstado twice.
  Conectar(true);
}

bool TfrmServidores::Seleccionar(QString& servidor, int& puerto) {
  TfrmServidores dialogo;
  if (qv::qvEjecutarDialogo(dialogo) != QDialog::Accepted) return false;
  // When accepted with no current row, for example after a search that no server answered, it
  // returns true and leaves servidor and puerto as they were.
  if (QTreeWidgetItem* fila = dialogo.lstServidores->currentItem()) {
    servidor = fila->text(0);
    puerto = dialogo.edtPuerto->value();
  }
  return true;
}

void TfrmServidores::Conectar(bool conectar) {
  if (conectar)
    connect(lstServidores, &QTreeWidget::currentItemChanged, this,
            [this] { qv::qvProteger([this] { MostrarEstado(); }); });
  else
    disconnect(lstServidores, &QTreeWidget::currentItemChanged, this, nullptr);
}

void TfrmServidores::AgregarFila(const QString& direccion, const QString& descripcion,
                                 const QString& compatibilidadTexto, Icono indice,
                                 bool seleccionar) {
  auto* fila = new QTreeWidgetItem(lstServidores, {direccion, descripcion, compatibilidadTexto});
  fila->setIcon(0, icono(this, indice));
  fila->setData(0, kRolIcono, int(indice));
  // With several compatible answers, each one becomes current in turn, so the last compatible row
  // added ends up selected.
  if (seleccionar) lstServidores->setCurrentItem(fila);
}

int TfrmServidores::IconoFila(int fila) const {
  return lstServidores->topLevelItem(fila)->data(0, kRolIcono).toInt();
}

// Each answer carries the server's description and model revision, so no server is signed in to.
void TfrmServidores::Buscar() {
  btnAceptar->setEnabled(false);
  btnActualizar->setEnabled(false);
  lblEstado->setText(QStringLiteral("Buscando servidores. Espere por favor..."));
  // Lets the disabled buttons and the waiting text paint before BuscarServidores blocks for the
  // time-out.
  QCoreApplication::processEvents();
  // Its destructor runs however this method is left, normally or by an exception from the search.
  // The buttons come back, the link is restored and the status is shown for whichever row is
  // current; the TqvRelojArena member lives for that same span.
  struct Fin {
    TfrmServidores* d;
    qv::TqvRelojArena reloj;
    ~Fin() {
      d->btnAceptar->setEnabled(true);
      d->btnActualizar->setEnabled(true);
      d->lblEstado->clear();
      QTreeWidgetItem* elegida = d->lstServidores->currentItem();
      d->lstServidores->setFocus();
      d->lstServidores->setCurrentItem(elegida);  // focus alone selects no row
      d->Conectar(true);
      d->MostrarEstado();
    }
  } fin{this, {}};
  // Cut before clear() so that emptying and refilling the list does not run MostrarEstado on every
  // current-row change.
  Conectar(false);
  lstServidores->clear();

  for (const auto& servidor :
       CrearModuloCliente().BuscarServidores(edtPuerto->value(), edtTimeOut->value() * 1000)) {
    const Fila f = fila(servidor);
    AgregarFila(servidor.Direccion, f.descripcion, f.compatibilidad, f.icono,
                f.icono == icCompatible);
  }
}

void TfrmServidores::MostrarEstado() {
  const QTreeWidgetItem* fila = lstServidores->currentItem();
  if (!fila) {
    lblEstado->setText(QStringLiteral("No hay un servidor seleccionado."));
    return;
  }
  // The default case takes icCompatible and any other stored value.
  switch (fila->data(0, kRolIcono).toInt()) {
    case icDesconocido:
      lblEstado->setText(
          QStringLiteral("El servidor no pudo ser reconocido. Recomendamos no "
                         "intentar conectarse al mismo para evitar errores."));
      break;
    case icActualizar:
      lblEstado->setText(
          QStringLiteral("El servidor es válido pero necesita actualizarlo para "
                         "poder conectarse. Consulte con el administrador."));
      break;
    default:
      lblEstado->setText(
          QStringLiteral("El servidor es válido y compatible. Su estado parece "
                         "correcto para conectarse al mismo."));
      break;
  }
}
