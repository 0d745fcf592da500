/*
 * Lets the user pick a university institution from the client module's
 * ndsInstitucionesUniversitarias list. Ejecutar binds the list to a two-column grid of code and
 * name, sorts it by name and puts the cursor on the given institution. It then runs the dialog
 * modally, and acceptance means the current row is the choice. A toolbar searches the column
 * picked in cbCampos by case-insensitive prefix. The event filter turns Enter in the search box
 * into a search and stops typed keys from changing the picked column.
 */
#include "shell/FfrmSeleccionarInstitucion.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"

namespace {

const QString kClave = QStringLiteral("idInstitucionesUniversitarias");

}  // namespace

// The widgets are created without a parent; the toolbar and layouts below reparent them to the
// dialog.
TfrmSeleccionarInstitucion::TfrmSeleccionarInstitucion(QWidget* padre)
    : QDialog(padre),
      barBusqueda(new QToolBar(QStringLiteral("Búsqueda y filtro"))),
      cbCampos(new QComboBox),
      edtBuscar(new QLineEdit),
      btnBuscar(new QPushButton(QStringLiteral("&Buscar"))),
      grdInstituciones(new TDBGrid),
      chkOtraInstitucion(new QCheckBox(
          QStringLiteral("Ingresar una institución que no se encuentre en la lista"))),
      edtOtraInstitucion(new QLineEdit),
      btnAceptar(new QPushButton(QStringLiteral("&Aceptar"))),
      btnCancelar(new QPushButton(QStringLiteral("&Cancelar"))) {
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Seleccionar Institución Uuniversitaria"));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);

  cbCampos->addItems({QStringLiteral("Código"), QStringLiteral("Institución")});
  // Index 1 selects the name column, and each combo index equals the grid column Buscar searches:
  // 0 is the code, 1 is the name.
  cbCampos->setCurrentIndex(1);
  // The toolbar gives the list no more than it asks: room for its longest field's name, and a
  // drop-down as wide as its entries.
  cbCampos->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbCampos->setMinimumContentsLength(int(QStringLiteral("Institución").size()));
  cbCampos->view()->setMinimumWidth(cbCampos->view()->sizeHintForColumn(0));
  // Both filters feed eventFilter below; without them Enter in the search box would trigger the
  // default button and accept the dialog.
  cbCampos->installEventFilter(this);
  edtBuscar->installEventFilter(this);
  auto* buscarPor = new QLabel(QStringLiteral("&Buscar por"));
  buscarPor->setBuddy(cbCampos);
  barBusqueda->setMovable(false);
  barBusqueda->addWidget(buscarPor);
  barBusqueda->addWidget(cbCampos);
  barBusqueda->addWidget(new QLabel(QStringLiteral(" Buscar ")));
  barBusqueda->addWidget(edtBuscar);
  barBusqueda->addWidget(btnBuscar);

  grdInstituciones->SetReadOnly(true);
  grdInstituciones->SetRowSelect(true);
  grdInstituciones->SetHorizontalLines(Qt::lightGray);
  // The alternative-institution box and its edit are created hidden and disabled here.
  chkOtraInstitucion->hide();
  edtOtraInstitucion->setEnabled(false);
  edtOtraInstitucion->hide();
  btnAceptar->setDefault(true);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* d = new QVBoxLayout(this);
  d->addWidget(barBusqueda);
  d->addWidget(grdInstituciones, 1);
  d->addWidget(chkOtraInstitucion);
  d->addWidget(edtOtraInstitucion);
  d->addLayout(botones);
  // 432 × 480, wider where the search bar needs it to show its list and edit whole.
  resize(QSize(432, 480).expandedTo(sizeHint()));

  // The search runs under qvProteger so an error from the model is reported instead of escaping
  // the slot.
  connect(btnBuscar, &QPushButton::clicked, this, [this] { qv::qvProteger([this] { Buscar(); }); });
  connect(grdInstituciones->View(), &QTableView::doubleClicked, this, [this] { accept(); });
  connect(btnAceptar, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

bool TfrmSeleccionarInstitucion::Ejecutar(int institucion) {
  // Parented to the active window so it opens over whichever window called it.
  TfrmSeleccionarInstitucion dialogo(qApp->activeWindow());
  TDataSource* fuente = dmCliente->Fuente(QStringLiteral("ndsInstitucionesUniversitarias"));
  TDataSet& lista = *fuente->DataSet();
  if (!lista.Active()) lista.Open();
  dialogo.grdInstituciones->SetDataSource(fuente);
  dialogo.grdInstituciones->SetColumns(
      {{kClave, QStringLiteral("Código")},
       {QStringLiteral("InstitucionUniversitaria"), QStringLiteral("Institución Universitaria")}});
  // Sorts by the name column so searching and browsing follow alphabetical order.
  dialogo.grdInstituciones->Model()->sort(1);
  // Moves the cursor only when the current row is not already the requested code. On an empty list
  // Locate is still attempted.
  if (lista.IsEmpty() || lista.FieldByName(kClave)->AsInteger() != institucion)
    lista.Locate(kClave, institucion);
  return qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
}

void TfrmSeleccionarInstitucion::Buscar() {
  const QString texto = edtBuscar->text();
  const TDataSetModel& modelo = *grdInstituciones->Model();
  const int columna = cbCampos->currentIndex();
  // Linear scan from the top, so the first row in the grid's current order whose cell starts with
  // the text wins. For example, "uni" matches "Universidad…" before any later row. An empty text
  // matches the first row.
  for (int fila = 0; fila < modelo.rowCount(); ++fila) {
    const QModelIndex celda = modelo.index(fila, columna);
    if (modelo.data(celda).toString().startsWith(texto, Qt::CaseInsensitive)) {
      grdInstituciones->View()->setCurrentIndex(celda);
      return;
    }
  }
  // Reached only when no row matches; the current row is left where it was.
  qv::qvCuadroMensaje(
      QStringLiteral("No se encontraron coincidencias con su criterio de búsqueda."),
      QStringLiteral("Información"), qv::MB_ICONINFORMATION);
}

bool TfrmSeleccionarInstitucion::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (objeto == edtBuscar && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
    qv::qvProteger([this] { Buscar(); });
    // Consuming the key keeps the dialog's default button from also receiving it.
    return true;
  }
  // The field to search is chosen from the list only: typed letters do not pick one.
  if (objeto == cbCampos && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) return true;
  return QDialog::eventFilter(objeto, evento);
}
