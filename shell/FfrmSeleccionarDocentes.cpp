/*
 * Lets the user pick one teacher from the faculty module's ndsSeleccionarDocentes list in a
 * read-only grid. The chosen teacher is whatever row is current in that dataset when the dialog is
 * accepted. Before the grid is built, the constructor makes sure the list has a Provincia lookup
 * column when the session's province dataset exists. It then opens the list and creates grid
 * columns only for the fields the dataset actually has.
 */
#include "shell/FfrmSeleccionarDocentes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"
#include "shell/wdEstandarVista.h"
#include "shell/qvVentanas.h"

namespace {

const QString kProvincia = QStringLiteral("Provincia");
const QString kIdProvincias = QStringLiteral("idProvincias");
const QString kIdDocentes = QStringLiteral("idDocentes");

struct Columna {
  const char* campo;
  // A null title makes the grid use the field's own name as its heading.
  const char* titulo;  // nullptr: the field's name
};

const Columna kColumnas[] = {
    {"Apellido", nullptr},
    {"Nombre", nullptr},
    {"Sexo", nullptr},
    {"Cuit", "CUIT"},
    {"FechaNacimiento", "Fecha de nacimiento"},
    {"TipoTitulo", "Título"},
    {"Calle", nullptr},
    {"Numero", "Nro."},
    {"Piso", nullptr},
    {"Departamento", "Depto."},
    {"Localidad", nullptr},
    {"CodigoPostal", "Cod. postal"},
    {"Telefono", "Teléfono"},
    {"Pais", "País"},
    {"Fax", nullptr},
    {"CorreoElectronico", "Correo electrónico"},
    {"Provincia", nullptr},
    {"Disciplina", nullptr},
    {"Subdisciplina", nullptr},
};

// Throws EqvDeclaracion when the module, the named component or its dataset is missing, so callers
// can rely on a dataset being present.
TDataSource& fuenteDocentes(TqvListaModulos& lista) {
  QObject* modulo = lista.ModuloCuerpoAcademico();
  auto* fuente = modulo ? dynamic_cast<TDataSource*>(
                              qvComponente(*modulo, QStringLiteral("ndsSeleccionarDocentes")))
                        : nullptr;
  if (!fuente || !fuente->DataSet())
    throw EqvDeclaracion(
        QStringLiteral("No se encontró la lista de docentes ndsSeleccionarDocentes."));
  return *fuente;
}

}  // namespace

void qvAgregarProvincia(TDataSet& docentes, TDataSet& provincias) {
  // Returns early when the field already exists, so repeated dialogs over the same list do not add
  // it twice.
  if (docentes.FindField(kProvincia)) return;
  const bool abierta = docentes.Active();
  // Remembers the current teacher's id before closing, since reopening moves the cursor; a closed
  // or empty list has no row to restore.
  const QVariant docente =
      abierta && !docentes.IsEmpty() ? docentes.FieldByName(kIdDocentes)->AsVariant() : QVariant();
  docentes.Close();
  // A 35-character string lookup that matches the teacher's idProvincias against the provinces'
  // idProvincias and shows that province's Provincia field.
  docentes.AddLookupField(kProvincia, ftString, 35, &provincias, kIdProvincias, kIdProvincias,
                          kProvincia);
  // A list that was closed stays closed; the constructor opens it afterwards.
  if (!abierta) return;
  docentes.Open();
  if (!docente.isNull()) docentes.Locate(kIdDocentes, docente);
}

TfrmSeleccionarDocentes::TfrmSeleccionarDocentes(TqvListaModulos& lista)
    : QDialog(nullptr, Qt::Dialog) {
  setWindowTitle(QStringLiteral("Seleccionar docente"));
  lblTitulo = new TwdVistaTitulo(this);
  lblTitulo->SetTitulo(QStringLiteral("Seleccione el docente de la lista y haga clic en Aceptar."));
  lblTitulo->SetMostrarIcono(false);

  TDataSource& fuente = fuenteDocentes(lista);
  TDataSet& docentes = *fuente.DataSet();
  // Without the client data module or its province source the Provincia column is simply not
  // added, and kColumnas skips it below.
  if (dmCliente) {
    if (TDataSource* provincias = dmCliente->Fuente(QStringLiteral("ndsProvincias"));
        provincias && provincias->DataSet()) {
      if (!provincias->DataSet()->Active()) provincias->DataSet()->Open();
      qvAgregarProvincia(docentes, *provincias->DataSet());
    }
  }
  if (!docentes.Active()) docentes.Open();

  grdDocentes = new TDBGrid(this);
  std::vector<TDBGridColumn> columnas;
  for (const Columna& c : kColumnas) {
    // Missing fields are skipped, so the grid shows only the columns this list provides.
    if (!docentes.FindField(QLatin1String(c.campo))) continue;
    columnas.push_back(
        {.FieldName = QLatin1String(c.campo),
         .Title = c.titulo ? QString::fromUtf8(c.titulo) : QString::fromLatin1(c.campo)});
  }
  grdDocentes->SetColumns(std::move(columnas));
  grdDocentes->SetDataSource(&fuente);
  grdDocentes->SetReadOnly(true);
  grdDocentes->SetRowSelect(true);
  grdDocentes->SetSorting(true);
  // Sorts by the first column actually added, which is Apellido when the list has that field.
  grdDocentes->Model()->sort(0, Qt::AscendingOrder);

  btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  btnAceptar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setAutoDefault(false);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // A double click accepts with the clicked row current, the same as selecting it and pressing
  // Aceptar.
  connect(grdDocentes->View(), &QTableView::doubleClicked, this, &QDialog::accept);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(8, 8, 8, 8);
  cuerpo->addWidget(grdDocentes, 1);
  cuerpo->addLayout(botones);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->addWidget(lblTitulo);
  todo->addLayout(cuerpo, 1);
  resize(640, 400);
}

bool TfrmSeleccionarDocentes::Ejecutar(TqvListaModulos& lista) {
  TfrmSeleccionarDocentes ventana(lista);
  qvCentrarEnPantalla(ventana);
  return qv::qvEjecutarDialogo(ventana) == QDialog::Accepted;
}
