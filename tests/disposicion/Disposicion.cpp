#include "tests/disposicion/Disposicion.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <set>

#include "platform/db/DBCtrls.h"
#include "platform/db/DBText.h"
#include "framework/plxCelda.h"
#include "framework/plxControl.h"
#include "framework/plxNavegador.h"

namespace prueba {

namespace {

// The digits an edit must show at least, whatever it may hold.
constexpr int kDigitos = 10;

QString Tamanio(QSize s) {
  return QStringLiteral("%1×%2").arg(s.width()).arg(s.height());
}

QString Texto(const QWidget* w) {
  QString texto;
  if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
  else if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
  texto = texto.simplified();
  return texto.size() > 40 ? texto.left(40) + QStringLiteral("…") : texto;
}

// The definition line of the item whose control holds the widget; 0 when none does.
int Linea(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (const plx::TplxDatosControl* datos = plx::plxDatosControl(w); datos && datos->Item)
      return datos->Item->GetID() + 1;
    if (auto* celda = dynamic_cast<const plx::TvfCelda*>(w); celda && celda->Item())
      return celda->Item()->GetID() + 1;
    if (auto* nav = dynamic_cast<const plx::TPanelNavegador*>(w); nav && nav->Item())
      return nav->Item()->GetID() + 1;
  }
  return 0;
}

// The widget as a reader finds it: its definition line or its name (else its named ancestor's),
// its class and its text.
QString Nombre(const QWidget* w) {
  QString nombre;
  if (const int linea = Linea(w)) nombre = QStringLiteral("línea %1 ").arg(linea);
  QString camino = w->objectName();
  for (const QWidget* a = w->parentWidget(); camino.isEmpty() && a && !a->isWindow();
       a = a->parentWidget())
    if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_")))
      camino = a->objectName() + QStringLiteral("/…");
  nombre += camino.isEmpty() ? QString() : camino + QLatin1Char(' ');
  nombre += QString::fromLatin1(w->metaObject()->className());
  const QString texto = Texto(w);
  if (!texto.isEmpty()) nombre += QStringLiteral(" «") + texto + QStringLiteral("»");
  return nombre;
}

// The parts of a composite control (a combo's edit, a spin box's edit, scroll bars, a header's
// and a wizard's own pieces) are checked through the control that holds them.
bool Parte(const QWidget* w) {
  if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
  for (const QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
    if (qobject_cast<const QComboBox*>(a) || qobject_cast<const QAbstractSpinBox*>(a)) return true;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(a);
        area && qobject_cast<const QAbstractItemView*>(area) &&
        (area->viewport()->isAncestorOf(w) || area->viewport() == w))
      return true;
  }
  return false;
}

// The viewport of a scroll area that scrolls what it holds into view: not the area of a main
// window's inner windows, which shows them as they are placed.
bool Viewport(const QWidget* w) {
  auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget())
                                 : nullptr;
  return area && area->viewport() == w && !qobject_cast<const QMdiArea*>(area);
}

// A widget of the kinds the rules look at.
bool Control(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w);
}

// The least size that shows the widget whole: its minimumSizeHint(), but for a push button with a
// text the width its text, icon, margins and frame take (the style's floor of 80 px for a
// button's looks is no part of what its text needs).
QSize Minimo(const QWidget* w) {
  QSize minimo = w->minimumSizeHint();
  auto* boton = qobject_cast<const QPushButton*>(w);
  if (!boton || boton->text().isEmpty()) return minimo;
  const QStyle* estilo = boton->style();
  int ancho = boton->fontMetrics().size(Qt::TextShowMnemonic, boton->text()).width() +
              2 * estilo->pixelMetric(QStyle::PM_ButtonMargin, nullptr, boton) +
              2 * estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, boton);
  if (!boton->icon().isNull()) ancho += boton->iconSize().width() + 4;
  minimo.setWidth(std::min(minimo.width(), ancho));
  return minimo;
}

QString Recortado(const QWidget* w) {
  auto* etiqueta = qobject_cast<const QLabel*>(w);
  if (etiqueta) {
    if (etiqueta->text().isEmpty() || etiqueta->hasScaledContents()) return {};
    if (etiqueta->wordWrap() && etiqueta->textFormat() != Qt::RichText) {
      const int alto = etiqueta->heightForWidth(etiqueta->width());
      if (etiqueta->height() < alto)
        return QStringLiteral("texto de %1 de alto en %2").arg(alto).arg(etiqueta->height());
      return {};
    }
  } else if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QGroupBox*>(w)) {
    return {};
  } else if (const int alto = w->heightForWidth(w->width());
             qobject_cast<const QAbstractButton*>(w) && alto > 0 && alto > w->height()) {
    return QStringLiteral("texto de %1 de alto en %2").arg(alto).arg(w->height());
  }
  const QSize minimo = Minimo(w);
  if (w->width() < minimo.width() || w->height() < minimo.height())
    return QStringLiteral("%1 es menor que su mínimo %2").arg(Tamanio(w->size()), Tamanio(minimo));
  return {};
}

// An inner window of a main window that reaches past the area that shows it: what lies beyond
// cannot be scrolled into view.
QString VentanaInterior(const QWidget* w) {
  auto* interior = qobject_cast<const QMdiSubWindow*>(w);
  if (!interior || !interior->parentWidget() || interior->isMinimized()) return {};
  const QRect area = interior->parentWidget()->rect();
  if (area.contains(interior->geometry())) return {};
  return QStringLiteral("la ventana interior mide %1 en %2 y el área que la muestra %3")
      .arg(Tamanio(interior->size()), QStringLiteral("%1,%2").arg(interior->x()).arg(interior->y()),
           Tamanio(area.size()));
}

// The least width of a widget a view places by hand: its own least width (a scroll area's alone:
// it places its own parts to its width), and each shown child at its place, one anchored to both
// edges at the least width of what it holds, one anchored to the right keeping its distance to
// the right edge.
int AnchoNecesario(const QWidget& w) {
  int ancho = std::max(0, w.minimumSizeHint().width());
  if (qobject_cast<const QAbstractScrollArea*>(&w)) return ancho;
  for (const QWidget* hijo : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (hijo->isHidden() || hijo->isWindow()) continue;
    const plx::TplxDatosControl* datos = plx::plxDatosControl(hijo);
    if (!datos || !(datos->Anclas & plx::akDerecha) || datos->AnchoPadre < 0) {
      ancho = std::max(ancho, hijo->geometry().right() + 1);
      continue;
    }
    const int distancia = std::max(0, datos->AnchoPadre - hijo->x() - hijo->width());
    const int propio = (datos->Anclas & plx::akIzquierda)
                           ? hijo->x() + AnchoNecesario(*hijo)
                           : hijo->geometry().right() + 1;
    ancho = std::max(ancho, propio + distancia);
  }
  return ancho;
}

// A control anchored to both edges of a scrolled surface that reaches past the width the surface
// shows, though its content would let it stop short of it: its right end, and a text drawn there,
// are out of view where the surface begins.
QString PasaLoVisible(const QWidget* w) {
  const QWidget* superficie = w->parentWidget();
  const QWidget* vista = superficie ? superficie->parentWidget() : nullptr;
  auto* area = vista ? qobject_cast<const QScrollArea*>(vista->parentWidget()) : nullptr;
  const plx::TplxDatosControl* datos = plx::plxDatosControl(w);
  if (!area || !Viewport(vista) || area->widget() != superficie || !datos ||
      (datos->Anclas & (plx::akIzquierda | plx::akDerecha)) !=
          (plx::akIzquierda | plx::akDerecha))
    return {};
  const int derecha = w->x() + w->width();
  if (derecha <= vista->width() || w->width() <= AnchoNecesario(*w)) return {};
  return QStringLiteral("anclado a la derecha, llega a %1 px y la superficie muestra %2 px")
      .arg(derecha)
      .arg(vista->width());
}

// A scrolled surface wider than the area that shows it though what it holds would fit there: the
// right of its content, and the area's vertical scroll bar, are seen only when scrolled sideways.
QString MasAnchaQueLaVista(const QWidget* w) {
  const QWidget* vista = w->parentWidget();
  auto* area = vista ? qobject_cast<const QScrollArea*>(vista->parentWidget()) : nullptr;
  if (!area || area->widget() != w || !Viewport(vista) || w->width() <= vista->width()) return {};
  const int necesario = AnchoNecesario(*w);
  if (necesario > vista->width()) return {};
  return QStringLiteral("la superficie mide %1 px de ancho y la vista muestra %2 px, aunque lo "
                        "que contiene cabe en %3 px")
      .arg(w->width())
      .arg(vista->width())
      .arg(necesario);
}

// A control of a record navigator that lies right of the width a scrolled surface around it shows:
// it is seen only once the sheet is scrolled sideways.
QString NavegadorFueraDeLaVista(const QWidget* w) {
  if (!dynamic_cast<const plx::TPanelNavegador*>(w->parentWidget())) return {};
  for (const QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
    auto* area = qobject_cast<const QScrollArea*>(a);
    if (!area || !area->widget() || !area->widget()->isAncestorOf(w)) continue;
    const int derecha = w->mapTo(area->widget(), QPoint(w->width(), 0)).x();
    if (derecha > area->viewport()->width())
      return QStringLiteral("el navegador lo lleva hasta %1 px y la vista muestra %2 px")
          .arg(derecha)
          .arg(area->viewport()->width());
  }
  return {};
}

// The children of a group box that its title is drawn over.
QStringList TituloTapado(const QWidget* w) {
  auto* grupo = qobject_cast<const QGroupBox*>(w);
  if (!grupo || grupo->title().isEmpty()) return {};
  QStyleOptionGroupBox opcion;
  opcion.initFrom(grupo);
  opcion.text = grupo->title();
  opcion.textAlignment = grupo->alignment();
  opcion.lineWidth = 1;
  opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (grupo->isCheckable()) opcion.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (grupo->isFlat()) opcion.features |= QStyleOptionFrame::Flat;
  const QRect titulo =
      grupo->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, grupo);
  QStringList faltas;
  for (const QWidget* hijo : grupo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (hijo->isVisible() && !hijo->isWindow() && hijo->geometry().intersects(titulo))
      faltas << QStringLiteral("el título se dibuja sobre %1").arg(Nombre(hijo));
  return faltas;
}

QString Fuera(const QWidget* w) {
  QRect r = w->rect();
  QPoint desde = w->mapTo(w->window(), QPoint());
  for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
    if (Viewport(a)) return {};
    const QRect enAncestro(a->mapFrom(a->window(), desde), r.size());
    if (!a->rect().contains(enAncestro))
      return QStringLiteral("sale de %1 (%2 en %3)")
          .arg(a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                         : a->objectName(),
               QStringLiteral("%1,%2 %3").arg(enAncestro.x()).arg(enAncestro.y())
                   .arg(Tamanio(enAncestro.size())),
               Tamanio(a->size()));
    if (a->isWindow()) return {};
  }
  return {};
}

// The characters an edit takes at most: the limit in characters the program gives it, else the
// toolkit's own maximum length.
int Largo(const QLineEdit& e) {
  const int limite = TextLimit(e);
  return limite > 0 ? limite : e.maxLength();
}

// Digits the edit must show: its maximum length up to ten; a list's longest entry up to ten.
int DigitosPedidos(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return std::min(Largo(*e), kDigitos);
  if (auto* c = qobject_cast<const QComboBox*>(w)) {
    if (c->isEditable() && c->lineEdit()) return std::min(Largo(*c->lineEdit()), kDigitos);
    int largo = 0;
    for (int i = 0; i < c->count(); ++i) largo = std::max(largo, int(c->itemText(i).size()));
    return std::min(largo, kDigitos);
  }
  if (auto* f = qobject_cast<const QDateTimeEdit*>(w))
    return std::min(int(f->displayFormat().size()), kDigitos);
  if (auto* s = qobject_cast<const QSpinBox*>(w))
    return std::min(int(std::max(QString::number(s->minimum()).size(),
                                 QString::number(s->maximum()).size()) +
                        s->prefix().size() + s->suffix().size()),
                    kDigitos);
  return kDigitos;
}

// The width of the text an edit, a list or a spin box shows.
int AnchoTexto(const QWidget* w) {
  QStyle* estilo = w->style();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    QStyleOptionFrame opcion;
    opcion.initFrom(e);
    opcion.lineWidth = e->hasFrame() ? estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, e)
                                     : 0;
    QRect r = estilo->subElementRect(QStyle::SE_LineEditContents, &opcion, e);
    r = r.marginsRemoved(e->textMargins());
    return r.width() - 2 * 2;  // the edit's own margin on each side
  }
  if (auto* c = qobject_cast<const QComboBox*>(w)) {
    QStyleOptionComboBox opcion;
    opcion.initFrom(c);
    opcion.editable = c->isEditable();
    opcion.frame = c->hasFrame();
    opcion.subControls = QStyle::SC_All;
    return estilo->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c)
               .width() - 2 * 2;
  }
  auto* s = qobject_cast<const QAbstractSpinBox*>(w);
  QStyleOptionSpinBox opcion;
  opcion.initFrom(s);
  opcion.frame = s->hasFrame();
  opcion.subControls = QStyle::SC_All;
  opcion.buttonSymbols = s->buttonSymbols();
  return estilo->subControlRect(QStyle::CC_SpinBox, &opcion, QStyle::SC_SpinBoxEditField, s)
             .width() - 2 * 2;
}

QString Angosto(const QWidget* w) {
  if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w) &&
      !qobject_cast<const QAbstractSpinBox*>(w))
    return {};
  const int digitos = DigitosPedidos(w);
  const int pedido = digitos * w->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const int ancho = AnchoTexto(w);
  if (digitos > 0 && ancho < pedido)
    return QStringLiteral("muestra %1 px de texto, menos que %2 dígitos (%3 px)")
        .arg(ancho).arg(digitos).arg(pedido);
  return {};
}

QString ListaCorta(QWidget* w) {
  auto* c = qobject_cast<QComboBox*>(w);
  if (!c || c->count() == 0 || !c->isEnabled()) return {};
  c->showPopup();
  QAbstractItemView* vista = c->view();
  const int necesario = vista->sizeHintForColumn(c->modelColumn());
  const int ancho = vista->viewport()->width();
  c->hidePopup();
  if (ancho < necesario)
    return QStringLiteral("la lista abierta mide %1 px y su entrada más larga %2 px")
        .arg(ancho).arg(necesario);
  return {};
}

// Whether the text fits the rectangle: on one line, or wrapped at words when the header wraps.
bool Cabe(const QFontMetrics& fm, const QString& texto, QSize lugar, bool envuelve) {
  if (!envuelve) return fm.horizontalAdvance(texto) <= lugar.width() && fm.height() <= lugar.height();
  const QRect r = fm.boundingRect(QRect(0, 0, lugar.width(), 100000), Qt::TextWordWrap, texto);
  return r.width() <= lugar.width() && r.height() <= lugar.height();
}

QStringList Encabezados(const QWidget* w) {
  auto* h = qobject_cast<const QHeaderView*>(w);
  if (!h || h->orientation() != Qt::Horizontal || !h->model()) return {};
  QStringList faltas;
  const bool envuelve = h->defaultAlignment() & Qt::TextWordWrap;
  const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
    const QString texto = h->model()->headerData(i, Qt::Horizontal).toString();
    const QVariant fuente = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
    const QFontMetrics fm(fuente.isValid() ? fuente.value<QFont>() : h->font());
    const QSize lugar(h->sectionSize(i) - 2 * margen, h->height() - 2 * margen);
    if (!texto.isEmpty() && !Cabe(fm, texto, lugar, envuelve))
      faltas << QStringLiteral("el encabezado «%1» no cabe en %2").arg(texto, Tamanio(lugar));
  }
  return faltas;
}

QStringList Filas(QWidget* w) {
  auto* vista = qobject_cast<QAbstractItemView*>(w);
  if (!vista || !vista->model()) return {};
  QStringList faltas;
  const int minimo = QFontMetrics(vista->font()).height();
  QAbstractItemModel* modelo = vista->model();
  auto* arbol = qobject_cast<QTreeView*>(vista);
  std::set<int> alturas;
  const std::function<void(const QModelIndex&)> recorrer = [&](const QModelIndex& padre) {
    for (int fila = 0; fila < modelo->rowCount(padre); ++fila) {
      const QModelIndex indice = modelo->index(fila, 0, padre);
      const int alto = vista->visualRect(indice).height();
      if (alto > 0) alturas.insert(alto);
      if (alto > 0 && alto < minimo)
        faltas << QStringLiteral("la fila «%1» mide %2 px, menos que una línea (%3 px)")
                      .arg(indice.data().toString().simplified().left(40))
                      .arg(alto)
                      .arg(minimo);
      if (arbol && arbol->isExpanded(indice)) recorrer(indice);
    }
  };
  recorrer(vista->rootIndex());
  if (arbol && alturas.size() > 1)
    faltas << QStringLiteral("las filas del árbol miden de %1 a %2 px, no una sola altura")
                  .arg(*alturas.begin())
                  .arg(*alturas.rbegin());
  return faltas;
}

}  // namespace

QStringList Infractores(QWidget& ventana, const QString& donde) {
  QStringList faltas;
  const auto anotar = [&](const QWidget* w, const QString& falta) {
    if (!falta.isEmpty()) faltas << donde + QStringLiteral(": ") + Nombre(w) + QStringLiteral(": ") + falta;
  };
  if (ventana.isWindow() && ventana.screen()) {
    const QRect disponible = ventana.screen()->availableGeometry();
    const QRect marco = ventana.frameGeometry();
    if (marco.width() > disponible.width() || marco.height() > disponible.height())
      anotar(&ventana, QStringLiteral("la ventana mide %1 y la pantalla ofrece %2")
                           .arg(Tamanio(marco.size()), Tamanio(disponible.size())));
    else if (!disponible.contains(marco))
      anotar(&ventana, QStringLiteral("la ventana sale de la pantalla (está en %1,%2)")
                           .arg(marco.x())
                           .arg(marco.y()));
  }
  // A check may move the focus (a list's drop-down opens), and a control the focus leaves may
  // post its record and have its point built again: a widget gone meanwhile is passed over.
  QList<QPointer<QWidget>> widgets;
  for (QWidget* w : ventana.findChildren<QWidget*>()) widgets << w;
  for (const QPointer<QWidget>& w : widgets) {
    if (!w || !w->isVisible() || w->window() != ventana.window()) continue;
    for (const QString& falta : Encabezados(w)) anotar(w->parentWidget(), falta);
    anotar(w, VentanaInterior(w));
    anotar(w, PasaLoVisible(w));
    anotar(w, MasAnchaQueLaVista(w));
    if (!Control(w) || Parte(w)) continue;
    anotar(w, Recortado(w));
    anotar(w, Fuera(w));
    anotar(w, NavegadorFueraDeLaVista(w));
    for (const QString& falta : TituloTapado(w)) anotar(w, falta);
    anotar(w, Angosto(w));
    anotar(w, ListaCorta(w));
    for (const QString& falta : Filas(w)) anotar(w, falta);
  }
  return faltas;
}

void EsperarGeometria(QWidget& ventana) {
  QRect marco = ventana.frameGeometry();
  QElapsedTimer quieto, total;
  quieto.start();
  total.start();
  while (quieto.elapsed() < 200 && total.elapsed() < 5000) {
    QTest::qWait(20);
    if (ventana.frameGeometry() == marco) continue;
    marco = ventana.frameGeometry();
    quieto.restart();
  }
}

}  // namespace prueba
