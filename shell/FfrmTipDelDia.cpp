/*
 * Shows one tip at a time from a list, moving through indices 0 to mayor with Anterior and
 * Siguiente, and reports whether tips stay on at start-up. The checkbox starts as the inverse of
 * the stored TipDelDia setting, and Ejecutar returns its inverse again; the dialog itself writes
 * no setting.
 */
#include "shell/FfrmTipDelDia.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "shell/qvVentanas.h"

// Indices 0 to 8; an index past the end shows an empty tip, because Mostrar reads with value().
QStringList TfrmTipDelDia::Consejos() {
  return {
      QStringLiteral("En el diálogo de Abrir Presentación, las carreras creadas están "
                     "diferenciadas por un ícono que informa si fue creada la presentación para "
                     "la misma."),
      QStringLiteral("Puede alternar rápidamente entre presentaciones dentro de una Unidad "
                     "Académica utilizando la lista desplegable en la esquina superior derecha de "
                     "la presentación."),
      QStringLiteral("Puede eliminar fácilmente las carreras no completadas seleccionando la "
                     "opción Eliminar carrera en el menú Presentación."),
      QStringLiteral("¿No le gusta el Microsoft Office? ¡Vaya al menú Opciones > Preferencias y "
                     "cambie el estilo de la aplicación por el que prefiera!"),
      QStringLiteral("¿El sistema funciona muy lentamente? Contáctese con el administrador para "
                     "aumentar la compresión de la información y verifique si esto ha mejorado "
                     "el rendimiento."),
      QStringLiteral("Si un punto o ficha está siendo modificado por otro usuario, usted podrá "
                     "igualmente abrirlo pero en modo Sólo Lectura."),
      QStringLiteral("Cuando instale nuevos complementos para el sistema, los mismos podrán ser "
                     "accedidos desde el menú Complementos que aparecerá en la ventana "
                     "principal."),
      QStringLiteral("Puede elegir tres formas de conectarse a su servidor. Las mismas están "
                     "disponibles presionando el botón Opciones Avanzadas en el diálogo de "
                     "Iniciar Sesión."),
      QStringLiteral("Puede importar Fichas de Docentes a una Unidad Académica seleccionando la "
                     "operación en el menú Institución > Importar > Fichas de Docentes."),
  };
}

TfrmTipDelDia::TfrmTipDelDia(const QStringList& consejos, int mayor, int inicial)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      consejos_(consejos),
      mayor_(mayor) {
  setWindowTitle(QStringLiteral("Consejo del día - Formalia"));
  auto* paginas = new QTabWidget(this);
  auto* pagina = new QWidget;
  auto* sabia = new QLabel(QStringLiteral("Sabía usted que..."), pagina);
  QFont negrita = sabia->font();
  negrita.setBold(true);
  sabia->setFont(negrita);
  lblConsejo = new QLabel(pagina);
  lblConsejo->setWordWrap(true);
  lblConsejo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* p = new QVBoxLayout(pagina);
  p->addWidget(sabia);
  p->addWidget(lblConsejo, 1);
  paginas->addTab(pagina, QStringLiteral("Consejo del día"));

  chkMostrar = new QCheckBox(QStringLiteral("No volver a mostrar este cuadro de diálogo"), this);
  // Checked means "do not show again", so it starts as the negation of the stored setting.
  chkMostrar->setChecked(!qv::qvConfiguracion().Leer(qv::ajustes::TipDelDia));
  btnAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
  btnSiguiente = new QPushButton(QStringLiteral("&Siguiente"), this);
  btnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  btnCerrar->setDefault(true);
  // Not auto-default, so Enter closes through the default Cerrar button instead of paging.
  for (QPushButton* b : {btnAnterior, btnSiguiente}) b->setAutoDefault(false);
  connect(btnAnterior, &QPushButton::clicked, this, [this] { Mostrar(indice_ - 1); });
  connect(btnSiguiente, &QPushButton::clicked, this, [this] { Mostrar(indice_ + 1); });
  connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAnterior);
  botones->addWidget(btnSiguiente);
  botones->addWidget(btnCerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(paginas, 1);
  todo->addWidget(chkMostrar);
  todo->addLayout(botones);
  setFixedSize(480, 260);
  // Goes through Mostrar's clamping, so an out-of-range start index still lands on 0 or mayor.
  Mostrar(inicial);
}

void TfrmTipDelDia::Mostrar(int indice) {
  // Clamped to 0..mayor_: with mayor_ 8, a request for 9 shows tip 8 and one for -1 shows tip 0,
  // so the buttons can pass the current index ±1 without checks.
  indice_ = qBound(0, indice, mayor_);
  // QStringList::value gives an empty string for an index outside the list, so a mayor beyond the
  // list's end shows a blank tip.
  lblConsejo->setText(consejos_.value(indice_));
  btnAnterior->setEnabled(indice_ != 0);
  // With mayor_ 0, both buttons stay disabled.
  btnSiguiente->setEnabled(indice_ != mayor_);
}

// The first tip is any but the last.
bool TfrmTipDelDia::Ejecutar(const QStringList& consejos, int mayor) {
  // bounded(mayor) yields 0..mayor-1, so with mayor 8 the start is 0 to 7. A mayor of 0 or below
  // starts at 0.
  const int inicial = mayor > 0 ? int(QRandomGenerator::global()->bounded(mayor)) : 0;
  TfrmTipDelDia ventana(consejos, mayor, inicial);
  qvCentrarEnPantalla(ventana);
  // The dialog's result is ignored: closing by Cerrar or by Escape returns the same checkbox
  // state.
  qv::qvEjecutarDialogo(ventana);
  return !ventana.chkMostrar->isChecked();
}
