/*
 * Drives the program's real windows the way a user would, for the UI tests. Controls are found by
 * caption, data field or table item. They are then clicked, typed into, chosen from or left with
 * real mouse and key events. Modal dialogs are served by a watcher that re-arms itself on a timer
 * and matches each new dialog against expectations registered with AlAparecer, ConDialogo or
 * Responder; a dialog nobody expected fails the test and is hidden. Problems are thrown as
 * FallaConductor, which Paso turns into test failures. When a capture folder is set, each step and
 * each newly served dialog leaves a numbered PNG of the screen.
 */
#include "tests/support/Conductor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QWizard>
#include <algorithm>
#include <limits>
#include <utility>

#include "core/qvAplicacion.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxCelda.h"
#include "framework/plxClasses.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "tests/shell/Teclado.h"
#include "tests/support/Dibujo.h"

namespace prueba {

namespace {

// How often the watcher looks for a new modal dialog.
constexpr int kIntervalo = 20;
// How long a window that has just come is given to paint before its picture.
constexpr int kPintado = 150;

// The caption a widget shows: a label's text, a group's title or a button's text. Any other widget
// has none, so it can only be found through a label or group.
QString titulo(const QWidget& w) {
  if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(&w)) return g->title();
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
  return {};
}

// The widgets of the window that are shown, in creation order.
QList<QWidget*> mostrados(QWidget& ventana) {
  QList<QWidget*> lista;
  for (QWidget* w : ventana.findChildren<QWidget*>())
    if (w->isVisible()) lista << w;
  return lista;
}

// The widget's rectangle in window coordinates, so controls under different parents can be
// compared.
QRect enVentana(QWidget& ventana, const QWidget& w) {
  return {w.mapTo(&ventana, QPoint()), w.size()};
}

QString describir(const QWidget& ventana) {
  return QStringLiteral("«%1» (%2)")
      .arg(ventana.windowTitle(), QString::fromLatin1(ventana.metaObject()->className()));
}

// The control of the type nearest to the label: on its row to the right first, then below it.
QWidget* junto(QWidget& ventana, const QLabel& etiqueta, const QMetaObject& tipo) {
  const QRect r = enVentana(ventana, etiqueta);
  QWidget* mejor = nullptr;
  int distancia = std::numeric_limits<int>::max();
  for (QWidget* w : mostrados(ventana)) {
    if (!w->metaObject()->inherits(&tipo) || w == &etiqueta) continue;
    const QRect c = enVentana(ventana, *w);
    int d = std::numeric_limits<int>::max();
    // Two places count. To the right: the control starts no more than 2 pixels left of the label's
    // right edge and spans its vertical centre; the distance is the gap. Below: the control
    // overlaps the label horizontally, and 10000 is added so a control on the row beats any below
    // it. Example: a control 6 pixels to the right scores 6 and one 3 pixels below scores 10003,
    // so the first wins. A control in neither place keeps the maximum and is never chosen.
    if (c.left() >= r.right() - 2 && c.top() <= r.center().y() && c.bottom() >= r.center().y())
      d = c.left() - r.right();
    else if (c.top() >= r.bottom() - 2 && c.left() < r.right() && c.right() > r.left())
      d = 10000 + c.top() - r.bottom();
    if (d < distancia) {
      distancia = d;
      mejor = w;
    }
  }
  return mejor;
}

// The widget itself when it has the type, otherwise the first shown descendant of that type in
// findChildren order.
QWidget* dentro(QWidget& padre, const QMetaObject& tipo) {
  if (padre.metaObject()->inherits(&tipo)) return &padre;
  for (QWidget* w : mostrados(padre))
    if (w->metaObject()->inherits(&tipo)) return w;
  return nullptr;
}

// Only message boxes give a text for failure reports; other dialogs give an empty one.
QString textoDe(QDialog& dialogo) {
  if (auto* caja = qobject_cast<QMessageBox*>(&dialogo)) return caja->text();
  return {};
}

}  // namespace

// One awaited dialog. The atendido flag is shared with the Esperado handed back, so the caller can
// still read it after the expectation has been removed from pendientes_.
struct Conductor::Expectativa {
  QString que;
  Reconocer reconocer;
  Atender atender;
  std::shared_ptr<bool> atendido = std::make_shared<bool>(false);
};

bool Conductor::Esperado::Atendido() const {
  return *atendido_;
}

// Watching starts at once. The timers use reloj_ as their context, so none fires after the
// Conductor is destroyed.
Conductor::Conductor(int limite) : limite_(limite), reloj_(std::make_unique<QObject>()) {
  Vigilar();
}

Conductor::~Conductor() = default;

// Exceptions from the steps become failures rather than ending the test. The result reflects every
// failure of the current test so far, not only this step's.
bool Conductor::Paso(const QString& nombre, const std::function<void()>& pasos) {
  SCOPED_TRACE(("paso " + nombre).toStdString());
  paso_ = nombre;
  try {
    pasos();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "paso " << nombre.toStdString() << ": " << e.what();
  }
  if (!capturas_.isEmpty()) Capturar(nombre);
  return !::testing::Test::HasFailure();
}

void Conductor::Esperar(const std::function<bool()>& condicion, const QString& que) {
  // qWaitFor keeps processing events while it polls, for up to limite_ milliseconds.
  if (!QTest::qWaitFor(condicion, limite_))
    throw FallaConductor(QStringLiteral("no se llegó a: ") + que);
}

// Each look re-arms a new single shot first: a timer does not fire again while its own handler
// runs, and the handler serves dialogs whose loops must be watched as well.
void Conductor::Vigilar() {
  QTimer::singleShot(kIntervalo, reloj_.get(), [this] { Vigilar(); });
  // A QPointer, because the handler may destroy the dialog.
  QPointer<QDialog> dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialogo || !dialogo->isVisible()) return;
  // A dialog already being served further up the stack, inside its own nested loop, is skipped so
  // it is not matched twice.
  for (const auto& a : atendiendo_)
    if (a == dialogo) return;
  // The first pending expectation, in registration order, that recognises the dialog takes it.
  auto cual = std::find_if(pendientes_.begin(), pendientes_.end(),
                           [&](const auto& e) { return e->reconocer(*dialogo); });
  if (cual == pendientes_.end()) return Sobrante(*dialogo);
  const std::shared_ptr<Expectativa> e = *cual;
  // Removed before serving: each expectation is used once.
  pendientes_.erase(cual);
  *e->atendido = true;
  atendiendo_.push_back(dialogo);
  CapturarVentana(*dialogo, dialogo->windowTitle());
  try {
    e->atender(*dialogo);
  } catch (const std::exception& error) {
    ADD_FAILURE() << e->que.toStdString() << ": " << error.what();
  }
  // A dialog still shown after its handler is a failure. Hiding it lets its exec loop end, so the
  // test can carry on.
  std::erase(atendiendo_, dialogo);
  if (dialogo && dialogo->isVisible()) {
    ADD_FAILURE() << e->que.toStdString() << ": " << describir(*dialogo).toStdString()
                  << " quedó abierto";
    dialogo->hide();
  }
}

void Conductor::Sobrante(QDialog& dialogo) {
  ADD_FAILURE() << "apareció un diálogo no esperado " << describir(dialogo).toStdString() << ": "
                << textoDe(dialogo).toStdString();
  dialogo.hide();
}

// Only registers the expectation; the dialog is served later by the watcher, whenever it appears.
Conductor::Esperado Conductor::AlAparecer(const QString& que, Reconocer reconocer,
                                          Atender atender) {
  auto e =
      std::make_shared<Expectativa>(Expectativa{que, std::move(reconocer), std::move(atender)});
  pendientes_.push_back(e);
  return Esperado(e->atendido);
}

void Conductor::ConDialogo(const std::function<void()>& accion, const QString& que,
                           Reconocer reconocer, Atender atender) {
  const Esperado esperado = AlAparecer(que, std::move(reconocer), std::move(atender));
  // The dialog is expected to open and be served while the action runs, inside the dialog's own
  // loop.
  accion();
  if (esperado.Atendido()) return;
  // An expectation that went unmet is removed, found by its shared flag, so it cannot catch a
  // later dialog.
  std::erase_if(pendientes_, [&](const auto& e) { return e->atendido == esperado.atendido_; });
  throw FallaConductor(QStringLiteral("no apareció: ") + que);
}

// Matches a message box whose text contains the given text, then presses the button with the given
// caption.
void Conductor::Responder(const std::function<void()>& accion, const QString& texto,
                          const QString& boton) {
  ConDialogo(
      accion, QStringLiteral("el mensaje «%1»").arg(texto),
      [texto](QDialog& d) {
        auto* caja = qobject_cast<QMessageBox*>(&d);
        return caja && caja->text().contains(texto);
      },
      [boton](QDialog& d) { Pulsar(Boton(d, boton)); });
}

// Makes captions comparable: "&Nombre: " becomes "Nombre".
QString Conductor::Normalizar(QString texto) {
  texto.remove(QLatin1Char('&'));
  texto = texto.trimmed();
  if (texto.endsWith(QLatin1Char(':'))) texto.chop(1);
  return texto.trimmed();
}

QWidget& Conductor::PorTitulo(QWidget& ventana, const QString& buscado, const QMetaObject& tipo) {
  const QString clave = Normalizar(buscado);
  QList<QWidget*> titulados;
  for (QWidget* w : mostrados(ventana))
    if (Normalizar(titulo(*w)) == clave) titulados << w;
  // A control of the type captioned itself comes before one a label or a group names.
  for (QWidget* w : titulados)
    if (w->metaObject()->inherits(&tipo)) return *w;
  for (QWidget* w : titulados) {
    QWidget* hallado = nullptr;
    if (auto* etiqueta = qobject_cast<QLabel*>(w)) {
      if (etiqueta->buddy()) hallado = dentro(*etiqueta->buddy(), tipo);
      if (!hallado) hallado = junto(ventana, *etiqueta, tipo);
    } else if (qobject_cast<QGroupBox*>(w)) {
      hallado = dentro(*w, tipo);
    }
    if (hallado) return *hallado;
  }
  // The failure lists every caption that was seen, to show what could have been meant.
  QStringList vistos;
  for (QWidget* w : mostrados(ventana))
    if (!Normalizar(titulo(*w)).isEmpty()) vistos << Normalizar(titulo(*w));
  throw FallaConductor(QStringLiteral("no hay un %1 con el título «%2» en %3; se ven: %4")
                           .arg(QString::fromLatin1(tipo.className()), buscado, describir(ventana),
                                vistos.join(QStringLiteral(" | "))));
}

// The first shown data control whose field matches, ignoring case.
QWidget& Conductor::PorCampo(QWidget& ventana, const QString& campo) {
  for (QWidget* w : mostrados(ventana))
    if (auto* control = dynamic_cast<TDBControl*>(w);
        control && control->DataField().compare(campo, Qt::CaseInsensitive) == 0)
      return *w;
  throw FallaConductor(
      QStringLiteral("no hay un control del campo %1 en %2").arg(campo, describir(ventana)));
}

QAbstractButton& Conductor::Boton(QWidget& ventana, const QString& titulo) {
  return Control<QAbstractButton>(ventana, titulo);
}

void Conductor::Pulsar(QWidget& control) {
  // A hidden or disabled control is refused, and the message says which of the two it is.
  // Otherwise a real mouse click lands at its centre.
  if (!control.isVisible() || !control.isEnabled())
    throw FallaConductor(QStringLiteral("«%1» no se puede pulsar: %2")
                             .arg(titulo(control), control.isVisible()
                                                       ? QStringLiteral("deshabilitado")
                                                       : QStringLiteral("oculto")));
  QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, control.rect().center());
}

void Conductor::Pulsar(QWidget& ventana, const QString& boton) {
  Pulsar(Boton(ventana, boton));
}

void Conductor::Escribir(QWidget& control, const QString& texto) {
  if (!control.isEnabled())
    throw FallaConductor(QStringLiteral("no se puede escribir en un control deshabilitado"));
  // A memo is cleared with select-all and Delete, then sent each character as a key event that
  // carries the character as its text.
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    for (const QChar c : texto)
      QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(&control);
  // Spin boxes and combos are typed into through the line edit inside them.
  if (!edit && (qobject_cast<QAbstractSpinBox*>(&control) || qobject_cast<QComboBox*>(&control)))
    edit = control.findChild<QLineEdit*>();
  if (!edit) throw FallaConductor(QStringLiteral("no se puede escribir en un control sin texto"));
  escribir(edit, texto);
}

void Conductor::Elegir(QComboBox& combo, const QString& texto) {
  int destino = -1;
  // An item matches on its whole text or on the part before its first ';'; the lowest index wins.
  for (int i = 0; i < combo.count() && destino < 0; ++i)
    if (combo.itemText(i) == texto || combo.itemText(i).section(QLatin1Char(';'), 0, 0) == texto)
      destino = i;
  if (destino < 0) throw FallaConductor(QStringLiteral("la lista no tiene «%1»").arg(texto));
  if (!combo.isVisible() || !combo.isEnabled())
    throw FallaConductor(QStringLiteral("la lista de «%1» no se puede usar").arg(texto));
  combo.setFocus();
  // The combo is moved with arrow keys from the current item, as a user would move it. From item 1
  // to item 4 takes three Down presses.
  const Qt::Key tecla = destino > combo.currentIndex() ? Qt::Key_Down : Qt::Key_Up;
  for (int pasos = std::abs(destino - combo.currentIndex()); pasos > 0; --pasos)
    QTest::keyClick(&combo, tecla);
}

void Conductor::Menu(QMainWindow& ventana, const QStringList& camino) {
  QList<QAction*> acciones = ventana.menuBar()->actions();
  for (int i = 0; i < camino.size(); ++i) {
    const auto hallada = std::find_if(acciones.begin(), acciones.end(), [&](QAction* a) {
      return a->isVisible() && Normalizar(a->text()) == Normalizar(camino[i]);
    });
    if (hallada == acciones.end())
      throw FallaConductor(
          QStringLiteral("el menú no tiene «%1»").arg(camino.mid(0, i + 1).join(" ▸ ")));
    QAction* accion = *hallada;
    if (!accion->isEnabled())
      throw FallaConductor(QStringLiteral("«%1» está deshabilitado").arg(camino.join(" ▸ ")));
    if (i + 1 == camino.size()) {
      accion->trigger();
      return;
    }
    if (!accion->menu()) throw FallaConductor(QStringLiteral("«%1» no es un menú").arg(camino[i]));
    // Emitted so that menus filled just before showing have their items before the next name is
    // looked up.
    emit accion->menu()->aboutToShow();
    acciones = accion->menu()->actions();
  }
}

void Conductor::Siguiente(QWizard& asistente) {
  const int antes = asistente.currentId();
  // The page is captured before leaving it; the wait then lasts until the current page changes.
  CapturarVentana(asistente,
                  QStringLiteral("%1 página %2").arg(asistente.windowTitle()).arg(antes));
  Pulsar(*asistente.button(QWizard::NextButton));
  Esperar([&] { return asistente.currentId() != antes; },
          QStringLiteral("pasar de la página %1 de %2").arg(antes).arg(describir(asistente)));
}

void Conductor::Finalizar(QWizard& asistente) {
  CapturarVentana(
      asistente,
      QStringLiteral("%1 página %2").arg(asistente.windowTitle()).arg(asistente.currentId()));
  Pulsar(*asistente.button(QWizard::FinishButton));
}

// Searches every page of the visible tool boxes, the closed ones included. The button's page is
// opened first, and the search waits up to 5 seconds for the button to show before clicking it.
void Conductor::PulsarEnPaginas(QWidget& ventana, const QString& boton) {
  for (QToolBox* caja : ventana.findChildren<QToolBox*>()) {
    if (!caja->isVisible()) continue;
    for (int i = 0; i < caja->count(); ++i)
      for (QAbstractButton* b : caja->widget(i)->findChildren<QAbstractButton*>())
        if (Normalizar(b->text()) == Normalizar(boton)) {
          caja->setCurrentIndex(i);
          if (!QTest::qWaitFor([b] { return b->isVisible(); }, 5000))
            throw FallaConductor(QStringLiteral("el botón «%1» no se mostró").arg(boton));
          return Pulsar(*b);
        }
  }
  throw FallaConductor(
      QStringLiteral("no hay un botón «%1» en las páginas de %2").arg(boton, describir(ventana)));
}

// Pictures of the walk.

namespace {

// The name is built in steps: accents dropped, lower case, any leading step number removed, other
// characters joined by '-'. Number 3 with the step "2 Abrir Configuración" gives
// "03-abrir-configuracion.png".
QString nombreCaptura(int numero, const QString& paso) {
  QString nombre;
  for (const QChar c : paso.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) nombre += c.toLower();
  nombre.remove(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+")));
  nombre.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
  nombre.remove(QRegularExpression(QStringLiteral("^-|-$")));
  return QStringLiteral("%1-%2.png").arg(numero, 2, 10, QLatin1Char('0')).arg(nombre);
}

// Where a window lies among the others: ordinary windows at the bottom, then dialogs and tool
// windows, then modal ones with the active one above them, and those kept on top over all.
int capa(const QWidget& ventana) {
  const Qt::WindowType tipo = ventana.windowType();
  if (tipo == Qt::SplashScreen || tipo == Qt::Popup || tipo == Qt::ToolTip ||
      ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    return 4;
  if (&ventana == QApplication::activeModalWidget()) return 3;
  if (ventana.isModal()) return 2;
  if (tipo == Qt::Dialog || tipo == Qt::Tool || tipo == Qt::Sheet) return 1;
  return 0;
}

// The screen as the program's windows show it: every window shown, rendered afresh and laid at its
// place over a black desktop. Rendering each window, rather than reading the display back, leaves
// no remains of a window just hidden and serves no event to paint.
QImage pantalla() {
  // On the xcb platform the whole screen is grabbed instead of composed.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QRect escritorio = QGuiApplication::primaryScreen()->geometry();
  QImage imagen(escritorio.size(), QImage::Format_RGB32);
  imagen.fill(Qt::black);
  QList<QWidget*> ventanas;
  for (QWidget* ventana : QApplication::topLevelWidgets())
    if (ventana->isVisible()) ventanas << ventana;
  // A stable sort keeps the order of topLevelWidgets inside each layer.
  std::stable_sort(ventanas.begin(), ventanas.end(),
                   [](QWidget* a, QWidget* b) { return capa(*a) < capa(*b); });
  QPainter pintor(&imagen);
  for (QWidget* ventana : ventanas)
    pintor.drawPixmap(ventana->geometry().topLeft() - escritorio.topLeft(), ventana->grab());
  return imagen;
}

}  // namespace

// The variable is read and then removed from the environment, so later reads in this process, and
// programs started from it, see none.
QString Conductor::TomarCarpetaCapturas() {
  const QString carpeta = qEnvironmentVariable("FORMALIA_CAPTURAS");
  qunsetenv("FORMALIA_CAPTURAS");
  return carpeta;
}

void Conductor::Capturar(const QString& paso) {
  // sinPantalla_ skips one picture and is cleared by the same exchange.
  if (std::exchange(sinPantalla_, false)) return;
  Guardar(paso);
}

// A window that has just come is shown and painted first.
void Conductor::CapturarVentana(QWidget& ventana, const QString& que) {
  if (capturas_.isEmpty()) return;
  // A window that is not exposed within 5 seconds is skipped without a failure.
  if (!QTest::qWaitForWindowExposed(&ventana, 5000)) return;
  QTest::qWait(kPintado);
  Guardar(paso_ + QLatin1Char(' ') + que);
}

void Conductor::Guardar(const QString& nombre) {
  // The counter goes up first, so the pictures are numbered from 1 in the order they are taken.
  const QString archivo = QDir(capturas_).filePath(nombreCaptura(++capturadas_, nombre));
  QDir().mkpath(capturas_);
  if (!pantalla().save(archivo, "PNG"))
    ADD_FAILURE() << "paso " << paso_.toStdString() << ": no se pudo guardar la captura "
                  << archivo.toStdString();
  else if (!ConDibujo(QImage(archivo)))
    ADD_FAILURE() << "paso " << paso_.toStdString() << ": la captura está en blanco "
                  << archivo.toStdString();
}

// ---- Files, grids and sheets.

QStringList Conductor::ConArchivos(const std::function<void()>& accion,
                                   const ResponderArchivo& archivo, const Reconocer& solo) {
  QStringList propuestos;
  qv::EjecutorDialogos anterior;
  anterior = qv::qvFijarEjecutorDialogos([&](QDialog& d) -> int {
    if (auto* dialogo = qobject_cast<QFileDialog*>(&d)) {
      propuestos << QFileInfo(dialogo->selectedFiles().value(0)).fileName();
      const QString elegido = archivo(*dialogo);
      if (elegido.isEmpty()) return QDialog::Rejected;
      dialogo->show();
      dialogo->selectFile(elegido);
      d.accept();  // QFileDialog::accept, through the public QDialog one
      const int resultado = dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
      dialogo->hide();
      return resultado;
    }
    if (solo && solo(d)) {
      const QPointer<QDialog> propio(&d);
      atendiendo_.push_back(propio);
      const auto fin = qScopeGuard([&] { std::erase(atendiendo_, propio); });
      return d.exec();
    }
    return anterior ? anterior(d) : d.exec();
  });
  const auto restaurar = qScopeGuard([&] { qv::qvFijarEjecutorDialogos(anterior); });
  accion();
  return propuestos;
}

// The first cell, in row order, of a shown column whose display text is exactly the one given. It
// is clicked, and the check that follows ensures its row became current.
void Conductor::ElegirFila(TDBGrid& grilla, const QString& texto) {
  QTableView& vista = *grilla.View();
  const QAbstractItemModel& modelo = *vista.model();
  for (int fila = 0; fila < modelo.rowCount(); ++fila)
    for (int columna = 0; columna < modelo.columnCount(); ++columna) {
      const QModelIndex celda = modelo.index(fila, columna);
      if (vista.isColumnHidden(columna) || modelo.data(celda).toString() != texto) continue;
      if (!vista.isVisible() || !vista.isEnabled())
        throw FallaConductor(QStringLiteral("la grilla de «%1» no se puede usar").arg(texto));
      vista.scrollTo(celda);
      QTest::mouseClick(vista.viewport(), Qt::LeftButton, Qt::NoModifier,
                        vista.visualRect(celda).center());
      if (vista.currentIndex().row() != fila)
        throw FallaConductor(QStringLiteral("la fila de «%1» no quedó elegida").arg(texto));
      return;
    }
  throw FallaConductor(QStringLiteral("ninguna fila muestra «%1»").arg(texto));
}

// The side button is found by its text, then its enclosing tool box. When the button's group is
// not the current one, the header whose text is the group's title, outside the page, is clicked
// first.
void Conductor::AbrirHoja(QWidget& ventana, const QString& titulo) {
  for (auto* boton : ventana.findChildren<plx::TBotonLateral*>()) {
    if (Normalizar(boton->text()) != Normalizar(titulo)) continue;
    QToolBox* barra = nullptr;
    for (QWidget* w = boton->parentWidget(); w && !barra; w = w->parentWidget())
      barra = qobject_cast<QToolBox*>(w);
    if (!barra) throw FallaConductor(QStringLiteral("«%1» no está en una barra").arg(titulo));
    // The group's header, as a user opens the group before pressing its button.
    for (int i = 0; i < barra->count(); ++i)
      if (barra->widget(i)->isAncestorOf(boton) && barra->currentIndex() != i)
        for (auto* cabecera : barra->findChildren<QAbstractButton*>())
          if (cabecera->text() == barra->itemText(i) && !barra->widget(i)->isAncestorOf(cabecera))
            Pulsar(*cabecera);
    Pulsar(*boton);
    return;
  }
  throw FallaConductor(
      QStringLiteral("no hay una hoja «%1» en %2").arg(titulo, describir(ventana)));
}

// Runs the event loop for one watcher interval.
void Conductor::Reposar() {
  QEventLoop bucle;
  QTimer::singleShot(kIntervalo, &bucle, &QEventLoop::quit);
  bucle.exec();
}

// ---- the sheets of a presentation window

namespace {

// A cell's item, otherwise the item of the control's data; for other widgets an empty item.
plx::TItem itemDe(const QWidget& control) {
  if (auto* celda = dynamic_cast<const plx::TvfCelda*>(&control)) return celda->Item();
  if (auto* datos = plx::plxDatosControl(&control)) return datos->Item;
  return {};
}

// The item's table, or the nearest of its parents' when it names none (the cells of a grid).
QString tablaDe(const plx::TItemPuntoComponente& item) {
  for (const plx::TItemPuntoComponente* i = &item; i; i = i->GetPadre())
    if (!i->Texto(plx::Propiedad::Tabla).isEmpty()) return i->Texto(plx::Propiedad::Tabla);
  return {};
}

// The control itself or its nearest ancestor that is an item's container.
plx::TPanelContenedor* contenedorDe(QWidget& control) {
  for (QWidget* w = &control; w; w = w->parentWidget())
    if (auto* contenedor = dynamic_cast<plx::TPanelContenedor*>(w)) return contenedor;
  return nullptr;
}

// The title of the point or sub-point whose lines hold the control's item.
QString puntoDe(QWidget& control, const plx::TItemPuntoComponente& item) {
  plx::TPanelContenedor* contenedor = contenedorDe(control);
  plx::TComponentePresentadorMVP* presentador =
      contenedor && contenedor->GetVista() ? contenedor->GetVista()->GetPresentador() : nullptr;
  if (!presentador) return {};
  // The cells of a grid are made by the grid: their point is the grid's.
  for (const plx::TItemPuntoComponente* i = &item; i; i = i->GetPadre())
    if (const plx::TPunto* punto = plx::plxPuntoDeItem(*i, presentador->GetArchivo()))
      return punto->Titulo;
  return {};
}

}  // namespace

// Exactly one control must match: the table compared without case, and the field and point only
// when given. The failure lists every control of that table that was seen, whatever its type.
QWidget& Conductor::PorTabla(QWidget& ventana, const QString& tabla, const QString& campo,
                             const QString& punto, const QMetaObject& tipo) {
  using P = plx::Propiedad;
  QList<QWidget*> hallados;
  QStringList vistos;
  for (QWidget* w : mostrados(ventana)) {
    const plx::TItem item = itemDe(*w);
    if (!item || tablaDe(*item).compare(tabla, Qt::CaseInsensitive) != 0) continue;
    const QString enPunto = puntoDe(*w, *item);
    vistos << QStringLiteral("%1 %2 en «%3»")
                  .arg(QString::fromLatin1(w->metaObject()->className()), item->Texto(P::Campo),
                       enPunto);
    if (!w->metaObject()->inherits(&tipo)) continue;
    if (!campo.isEmpty() && item->Texto(P::Campo).compare(campo, Qt::CaseInsensitive) != 0)
      continue;
    if (!punto.isEmpty() && enPunto != punto) continue;
    hallados << w;
  }
  if (hallados.size() == 1) return *hallados.front();
  vistos.removeDuplicates();
  throw FallaConductor(QStringLiteral("%1 controles %2 de %3.%4 en «%5» de %6; se ven: %7")
                           .arg(hallados.size())
                           .arg(QString::fromLatin1(tipo.className()), tabla, campo, punto,
                                describir(ventana), vistos.join(QStringLiteral(" | "))));
}

QWidget& Conductor::Contenedor(QWidget& control) {
  if (plx::TPanelContenedor* contenedor = contenedorDe(control)) return *contenedor;
  throw FallaConductor(QStringLiteral("el control no está en el contenedor de un ítem"));
}

void Conductor::Dejar(QWidget& control) {
  QWidget* foco = QApplication::focusWidget();
  // The focus must be on the control or inside it.
  if (!foco || (foco != &control && !control.isAncestorOf(foco)))
    throw FallaConductor(QStringLiteral("el control que se deja no tiene el foco"));
  // A memo takes the Tab key as text: the user moves on to the next control of the chain.
  if (auto* memo = qobject_cast<QPlainTextEdit*>(foco); memo && !memo->tabChangesFocus()) {
    // The walk stops at the first visible, enabled control that takes Tab focus. If there is none,
    // it comes back to the memo itself, and the check below then fails.
    QWidget* siguiente = foco->nextInFocusChain();
    while (siguiente != foco && !(siguiente->isVisible() && siguiente->isEnabled() &&
                                  (siguiente->focusPolicy() & Qt::TabFocus)))
      siguiente = siguiente->nextInFocusChain();
    siguiente->setFocus(Qt::TabFocusReason);
  } else {
    QTest::keyClick(foco, Qt::Key_Tab);
  }
  // Focus that stayed on the control means the control kept it, for example because of a check
  // that refused the value.
  if (foco->hasFocus()) throw FallaConductor(QStringLiteral("el foco no dejó el control"));
}

void Conductor::Marcar(QWidget& ventana, const QString& opcion) {
  auto& boton = Boton(ventana, opcion);
  Mostrar(boton);
  // After being activated and scrolled into view, the box is clicked at the centre of the style's
  // click area for its indicator, not at the widget's centre.
  if (!boton.isVisible() || !boton.isEnabled())
    throw FallaConductor(QStringLiteral("«%1» no se puede marcar").arg(opcion));
  QStyleOptionButton estilo;
  estilo.initFrom(&boton);
  const auto zona = qobject_cast<QRadioButton*>(&boton) ? QStyle::SE_RadioButtonClickRect
                                                        : QStyle::SE_CheckBoxClickRect;
  QTest::mouseClick(&boton, Qt::LeftButton, Qt::NoModifier,
                    boton.style()->subElementRect(zona, &estilo, &boton).center());
}

void Conductor::Mostrar(QWidget& control) {
  Activar(control);
  // Each enclosing scroll area scrolls the control into view with an 8-pixel margin.
  for (QWidget* w = control.parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(&control, 8, 8);
}

void Conductor::Activar(QWidget& control) {
  QWidget& ventana = *control.window();
  // Raising the window is needed before keyboard events can reach it; a window that does not
  // become active is a failure.
  if (ventana.isActiveWindow()) return;
  ventana.activateWindow();
  if (!QTest::qWaitForWindowActive(&ventana))
    throw FallaConductor(QStringLiteral("%1 no se activó").arg(describir(ventana)));
}

void Conductor::Llenar(QWidget& control, const QString& texto) {
  Mostrar(control);
  QWidget* destino = &control;
  // A cell is typed into through the editor it opens when clicked; it fails if that editor is
  // missing or hidden.
  if (auto* celda = dynamic_cast<plx::TvfCelda*>(&control)) {
    Pulsar(*celda);
    destino = celda->CuadroInterno();
    if (!destino || !destino->isVisible())
      throw FallaConductor(QStringLiteral("la celda de %1 no se abrió").arg(celda->DataField()));
  }
  Escribir(*destino, texto);
  // The control is left as a user leaves it, with Tab, after typing.
  Dejar(*destino);
}

}  // namespace prueba
