/*
 * Builds the report-generation dialog for a sheet builder. It shows the sheet's name, two
 * exclusive choices (data or blank, current record or every record), a font and a size, plus
 * "Generar", which prints through the builder before accepting. Ejecutar without arguments looks
 * up the builder of the open topic module. qvConectarImpresion installs the report layer's hooks:
 * PDF file choice, file writing, failure handling and the status window.
 */
#include "shell/FfrmImprimir.h"

#include "core/qvAplicacion.h"
#include "core/qvArchivos.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxEdificador.h"
#include "framework/plxVistaImpresion.h"
#include "platform/report/rpDialogos.h"
#include "platform/report/rpSalida.h"
#include "session/qvControlador.h"
#include "shell/FfrmGenerarReporte.h"
#include "shell/qvDialogoArchivo.h"
#include "shell/wdEstandarVista.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGridLayout>
#include <QIODevice>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns null when there is no module list, when its topic module is not a TdmConvocatoria, or
// when that module has no administrator. The dialog then shows "-" and Generar prints nothing.
plx::TplxEdificador* EdificadorAbierto() {
  TqvListaModulos* lista = qvListaModulosActual();
  auto* modulo = lista ? dynamic_cast<TdmConvocatoria*>(lista->ModuloConvocatoria()) : nullptr;
  return modulo && modulo->plxAdministrador ? modulo->plxAdministrador->EdificadorActivo()
                                            : nullptr;
}

QRadioButton* Opcion(QWidget* padre, const QString& nombre, const QString& texto) {
  auto* opcion = new QRadioButton(texto, padre);
  opcion->setObjectName(nombre);
  return opcion;
}

void Negrita(QWidget* control, bool negrita) {
  QFont fuente = control->font();
  fuente.setBold(negrita);
  control->setFont(fuente);
}

}  // namespace

TfrmImprimir::TfrmImprimir(plx::TplxEdificador* edificador, QWidget* padre)
    : QDialog(padre),
      edificador_(edificador),
      variasFichas_(edificador && !edificador->Fuente().isEmpty()) {
  setObjectName(QStringLiteral("frmImprimir"));
  setWindowTitle(QStringLiteral("Generar reporte"));
  setFixedSize(427, 393);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);
  setAutoFillBackground(true);

  wdVistaTitulo1 = new TwdVistaTitulo(this);
  wdVistaTitulo1->setObjectName(QStringLiteral("wdVistaTitulo1"));
  wdVistaTitulo1->setFixedHeight(32);
  wdVistaTitulo1->SetTitulo(QStringLiteral("Opciones de generación de reportes"));
  wdVistaTitulo1->SetIcono(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24));

  auto* grupoReporte = new QGroupBox(QStringLiteral(" Reporte que será generado "), this);
  // With no builder the report label reads "-".
  lblReporte =
      new QLabel(edificador ? edificador->GetPresentador().GetFicha().Nombre : QStringLiteral("-"),
                 grupoReporte);
  lblReporte->setObjectName(QStringLiteral("lblReporte"));
  Negrita(lblReporte, true);
  (new QVBoxLayout(grupoReporte))->addWidget(lblReporte);

  auto* grupoInformacion = new QGroupBox(QStringLiteral(" Información incluida "), this);
  rbIncluirDatos = Opcion(grupoInformacion, QStringLiteral("rbIncluirDatos"),
                          QStringLiteral("Incluir la información ingresada en el reporte"));
  rbFichaActual = Opcion(grupoInformacion, QStringLiteral("rbFichaActual"),
                         QStringLiteral("Generar solamente la ficha seleccionada"));
  rbTodasFichas = Opcion(grupoInformacion, QStringLiteral("rbTodasFichas"),
                         QStringLiteral("Generar un reporte para todas las fichas"));
  rbExcluirDatos = Opcion(grupoInformacion, QStringLiteral("rbExcluirDatos"),
                          QStringLiteral("Generar un reporte en blanco"));
  // Two button groups inside one box make two independent exclusive pairs: data or blank, and
  // current or all records.
  auto* datos = new QButtonGroup(this);
  datos->addButton(rbIncluirDatos);
  datos->addButton(rbExcluirDatos);
  auto* fichas = new QButtonGroup(this);
  fichas->addButton(rbFichaActual);
  fichas->addButton(rbTodasFichas);
  rbIncluirDatos->setChecked(true);
  rbFichaActual->setChecked(true);
  auto* informacion = new QGridLayout(grupoInformacion);
  // An empty first column 20 pixels wide indents the record choices under the include-data option.
  informacion->setColumnMinimumWidth(0, 20);
  informacion->addWidget(rbIncluirDatos, 0, 0, 1, 2);
  informacion->addWidget(rbFichaActual, 1, 1);
  informacion->addWidget(rbTodasFichas, 2, 1);
  informacion->addWidget(rbExcluirDatos, 3, 0, 1, 2);

  auto* grupoEstilo = new QGroupBox(QStringLiteral(" Opciones de estilo "), this);
  edtFuente = new QComboBox(grupoEstilo);
  edtFuente->setObjectName(QStringLiteral("edtFuente"));
  edtFuente->setEditable(true);
  // Typed names are not added to the list, yet currentText still passes whatever was typed to the
  // print step.
  edtFuente->setInsertPolicy(QComboBox::NoInsert);
  edtFuente->addItems(QFontDatabase::families());
  edtFuente->setCurrentText(QStringLiteral("Times New Roman"));
  edtTamanio = new QSpinBox(grupoEstilo);
  edtTamanio->setObjectName(QStringLiteral("edtTamanio"));
  // Sizes run from 6 to 72 points, with 12 preselected.
  edtTamanio->setRange(6, 72);
  edtTamanio->setValue(12);
  auto* estilo = new QGridLayout(grupoEstilo);
  estilo->addWidget(new QLabel(QStringLiteral("Fuente:"), grupoEstilo), 0, 0);
  estilo->addWidget(edtFuente, 0, 1);
  estilo->addWidget(new QLabel(QStringLiteral("Tamaño:"), grupoEstilo), 1, 0);
  estilo->addWidget(edtTamanio, 1, 1);
  estilo->setColumnStretch(1, 1);

  btnAceptar = new QPushButton(QStringLiteral("Generar"), this);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  btnAceptar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);

  auto* disposicion = new QVBoxLayout(this);
  // No top or side margin lets the title band span the full width; each group gets its own 8-pixel
  // sides below.
  disposicion->setContentsMargins(0, 0, 0, 8);
  disposicion->addWidget(wdVistaTitulo1);
  for (QWidget* grupo :
       {static_cast<QWidget*>(grupoReporte), static_cast<QWidget*>(grupoInformacion),
        static_cast<QWidget*>(grupoEstilo)}) {
    auto* margen = new QHBoxLayout;
    margen->setContentsMargins(8, 0, 8, 0);
    margen->addWidget(grupo);
    disposicion->addLayout(margen);
  }
  disposicion->addStretch();
  auto* margenBotones = new QHBoxLayout;
  margenBotones->setContentsMargins(8, 0, 8, 0);
  margenBotones->addLayout(botones);
  disposicion->addLayout(margenBotones);

  // Each exclusive toggle emits for the button turned off and for the one turned on. Acting only
  // on the latter runs Elegir once per change.
  for (QRadioButton* opcion : {rbIncluirDatos, rbFichaActual, rbTodasFichas, rbExcluirDatos})
    connect(opcion, &QRadioButton::toggled, this, [this](bool marcada) {
      if (marcada) Elegir();
    });
  // Printing runs before accept, so an exception from Imprimir leaves the lambda before the dialog
  // closes.
  connect(btnAceptar, &QPushButton::clicked, this, [this] {
    Generar();
    accept();
  });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // The initial checks were set before these connections existed, so the starting state is applied
  // by hand.
  Elegir();
}

// Bolds whichever data option is checked. The record pair is enabled only when data is included
// and the builder has a source; for example, choosing the blank report greys out both record
// options.
void TfrmImprimir::Elegir() {
  const bool incluir = rbIncluirDatos->isChecked();
  Negrita(rbIncluirDatos, incluir);
  Negrita(rbExcluirDatos, !incluir);
  rbFichaActual->setEnabled(incluir && variasFichas_);
  rbTodasFichas->setEnabled(incluir && variasFichas_);
}

void TfrmImprimir::Generar() {
  // With no builder nothing prints, yet "Generar" still closes the dialog as accepted.
  if (!edificador_) return;
  edificador_->Imprimir(rbIncluirDatos->isChecked(), edtFuente->currentText(),
                        rbTodasFichas->isChecked(), edtTamanio->value());
}

bool TfrmImprimir::Ejecutar() {
  return Ejecutar(EdificadorAbierto());
}

bool TfrmImprimir::Ejecutar(plx::TplxEdificador* edificador) {
  TfrmImprimir dialogo(edificador);
  // Returns true only through "Generar", since Cancelar, Esc and the close box all reject.
  return qv::qvEjecutarDialogo(dialogo) == QDialog::Accepted;
}

void qvConectarImpresion() {
  plx::plxInstalarImpresion();
  rp::frxDialogos().ElegirArchivoPdf = &qvElegirArchivoPdf;
  // Exported reports are written as every file the user places: a failed write leaves no file
  // and reaches the program's handler as a file error.
  rp::frxEscritorArchivo() = [](const QString& archivo, const QByteArray& datos) {
    // The lambda captures datos by reference, so it relies on qvGuardarArchivo running it before
    // returning.
    qv::qvGuardarArchivo(archivo, [&](QIODevice& salida) { salida.write(datos); });
  };
  rp::frxDialogos().Fallo = [](QWidget*, std::exception_ptr error) {
    // The widget argument is ignored; every report failure goes to the program's exception
    // handler.
    qv::qvManejarExcepcion(error);
  };
  // The topic module's report-status hook now opens the status window, and the hook's caller frees
  // it.
  TdmConvocatoriaGanchos::MostrarEstadoReporte = &TfrmGenerarReporte::Mostrar;
}
