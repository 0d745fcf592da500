// ArbolQt.h — what the form-view benchmarks share: the large point built into a live view over
// in-memory data sets, a widget tree told by standard Qt classes, written as a Qt Designer .ui and
// loaded back through QUiLoader.
#pragma once
#include "framework/plxPresentador.h"
#include "framework/plxVista.h"
#include "tests/framework/plxPruebaDatos.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMetaEnum>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QXmlStreamWriter>
#include <QMap>
#include <QStringList>
#include <QUiLoader>
#include <QWidget>
#include <memory>
#include <utility>

namespace bch {

// The data sets the large point is bound to: "ndsPersonas" with three rows, "ndsOpciones".
class TDatosGrandes {
 public:
  TDatosGrandes() {
    plx::TModulosDePrueba::Consulta(datos.Fuente("Personas"))->filas = {
        {1, "uno"}, {2, "dos"}, {3, "tres"}};
    plx::TModulosDePrueba::Consulta(datos.Fuente("Opciones"))->filas = {{7, "siete"}};
  }
  plx::TModulosDePrueba datos;
};

// The large point of the definition file: the presenter has read the file and opened its tables
// (the set-up, like reading the .ui file into memory); Mostrar builds the point into a view on its
// own host (SeleccionarPunto reads the point's lines and builds them), shows it and processes its
// events.
class TVistaGrande {
 public:
  TVistaGrande(const QString& ficha, TDatosGrandes& datos)
      : presentador(std::make_shared<plx::TItemPuntoCompuesto>(), nullptr) {
    presentador.GetModulos() = datos.datos.modulos;
    presentador.Abrir(ficha);
    presentador.Analizar();
    presentador.CargarTablas();
  }
  ~TVistaGrande() { presentador.SetVista(nullptr); }
  TVistaGrande(const TVistaGrande&) = delete;
  TVistaGrande& operator=(const TVistaGrande&) = delete;

  void Mostrar() {
    anfitrion = std::make_unique<QWidget>();
    anfitrion->resize(800, 600);
    vista = std::make_unique<plx::TVistaFormulario>(anfitrion.get());
    presentador.SetVista(vista.get());
    presentador.SeleccionarPunto(0, -1);
    anfitrion->show();
    QApplication::processEvents();
  }

  plx::TComponentePresentadorMVP presentador;
  std::unique_ptr<QWidget> anfitrion;
  std::unique_ptr<plx::TVistaFormulario> vista;
};

// The nearest class of the widget's ancestry that Qt Designer offers.
inline QString ClaseEstandar(const QWidget* control) {
  static const QStringList estandar = QUiLoader().availableWidgets();
  const QMetaObject* clase = control->metaObject();
  while (!estandar.contains(QLatin1String(clase->className()))) clase = clase->superClass();
  return QLatin1String(clase->className());
}

// The colours of the widget's palette, every group and role, as a short mark: two widgets with
// the same mark draw in the same colours.
inline QString MarcaColores(const QWidget* control) {
  const QPalette& paleta = control->palette();
  size_t marca = 0;
  for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo)
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol) {
      const QBrush& pincel = paleta.brush(QPalette::ColorGroup(grupo), QPalette::ColorRole(rol));
      marca = qHashMulti(marca, pincel.color().rgba(), int(pincel.style()));
    }
  return QString::number(marca % 0xFFFFFF, 16);
}

// How many widgets of each standard class the tree holds below its root (windows left out);
// conColores tells apart, by the mark of their colours, widgets of a class drawn in different
// colours ("QLabel 3fa2c1").
inline QMap<QString, int> ContarClases(const QWidget* raiz, bool conColores = false) {
  QMap<QString, int> cuenta;
  for (const QWidget* control : raiz->findChildren<QWidget*>())
    if (!control->isWindow())
      ++cuenta[conColores ? ClaseEstandar(control) + ' ' + MarcaColores(control)
                          : ClaseEstandar(control)];
  return cuenta;
}

// The counts as one line: "QLabel 3, QLineEdit 2".
inline QString Describir(const QMap<QString, int>& cuenta) {
  QStringList partes;
  for (auto it = cuenta.begin(); it != cuenta.end(); ++it)
    partes << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
  return partes.join(", ");
}

// Loads a .ui held in memory, shows the root and processes its events.
inline std::unique_ptr<QWidget> CargarUi(const QByteArray& ui) {
  QBuffer buffer;
  buffer.setData(ui);
  buffer.open(QIODevice::ReadOnly);
  QUiLoader cargador;
  std::unique_ptr<QWidget> raiz(cargador.load(&buffer));
  raiz->show();
  QApplication::processEvents();
  return raiz;
}

// The writing of a tree as a .ui: each widget as its nearest standard Qt class, with its
// geometry, texts, font, the colours it does not inherit, style sheet and hidden state; children
// Qt makes inside its own widgets are left to Qt.
namespace ui {

inline void Propiedad(QXmlStreamWriter& xml, const char* nombre, const char* tipo,
                      const QString& valor) {
  xml.writeStartElement("property");
  xml.writeAttribute("name", QLatin1String(nombre));
  xml.writeTextElement(QLatin1String(tipo), valor);
  xml.writeEndElement();
}

inline void Geometria(QXmlStreamWriter& xml, const QRect& r) {
  xml.writeStartElement("property");
  xml.writeAttribute("name", "geometry");
  xml.writeStartElement("rect");
  xml.writeTextElement("x", QString::number(r.x()));
  xml.writeTextElement("y", QString::number(r.y()));
  xml.writeTextElement("width", QString::number(r.width()));
  xml.writeTextElement("height", QString::number(r.height()));
  xml.writeEndElement();
  xml.writeEndElement();
}

inline void Color(QXmlStreamWriter& xml, const QColor& color) {
  xml.writeStartElement("color");
  xml.writeAttribute("alpha", QString::number(color.alpha()));
  xml.writeTextElement("red", QString::number(color.red()));
  xml.writeTextElement("green", QString::number(color.green()));
  xml.writeTextElement("blue", QString::number(color.blue()));
  xml.writeEndElement();
}

// A brush of the kinds the views paint with: a solid colour or a linear gradient.
inline void Pincel(QXmlStreamWriter& xml, const QBrush& pincel) {
  xml.writeStartElement("brush");
  xml.writeAttribute(
      "brushstyle",
      QLatin1String(QMetaEnum::fromType<Qt::BrushStyle>().valueToKey(pincel.style())));
  if (pincel.style() == Qt::LinearGradientPattern) {
    static const char* const modos[] = {"LogicalMode", "StretchToDeviceMode", "ObjectBoundingMode",
                                        "ObjectMode"};
    const auto& degrade = *static_cast<const QLinearGradient*>(pincel.gradient());
    xml.writeStartElement("gradient");
    xml.writeAttribute("startx", QString::number(degrade.start().x()));
    xml.writeAttribute("starty", QString::number(degrade.start().y()));
    xml.writeAttribute("endx", QString::number(degrade.finalStop().x()));
    xml.writeAttribute("endy", QString::number(degrade.finalStop().y()));
    xml.writeAttribute("type", "LinearGradient");
    xml.writeAttribute("spread", "PadSpread");
    xml.writeAttribute("coordinatemode", QLatin1String(modos[degrade.coordinateMode()]));
    for (const QGradientStop& parada : degrade.stops()) {
      xml.writeStartElement("gradientstop");
      xml.writeAttribute("position", QString::number(parada.first));
      Color(xml, parada.second);
      xml.writeEndElement();
    }
    xml.writeEndElement();
  } else {
    Color(xml, pincel.color());
  }
  xml.writeEndElement();
}

// The colours the widget does not take from its parent (from the application, for the root), as
// Qt Designer writes a palette: each group with the roles it sets.
inline void Paleta(QXmlStreamWriter& xml, const QWidget* control) {
  const QPalette& propia = control->palette();
  const QPalette heredada =
      control->parentWidget() ? control->parentWidget()->palette() : QApplication::palette(control);
  if (propia == heredada) return;
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  xml.writeStartElement("property");
  xml.writeAttribute("name", "palette");
  xml.writeStartElement("palette");
  for (const auto& [grupo, nombre] :
       {std::pair{QPalette::Active, "active"}, std::pair{QPalette::Inactive, "inactive"},
        std::pair{QPalette::Disabled, "disabled"}}) {
    xml.writeStartElement(QLatin1String(nombre));
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol) {
      const QBrush& pincel = propia.brush(grupo, QPalette::ColorRole(rol));
      if (rol == QPalette::NoRole || pincel == heredada.brush(grupo, QPalette::ColorRole(rol)))
        continue;
      xml.writeStartElement("colorrole");
      xml.writeAttribute("role", QLatin1String(roles.valueToKey(rol)));
      Pincel(xml, pincel);
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndElement();
}

inline void Fuente(QXmlStreamWriter& xml, const QFont& fuente) {
  xml.writeStartElement("property");
  xml.writeAttribute("name", "font");
  xml.writeStartElement("font");
  xml.writeTextElement("family", fuente.family());
  if (fuente.pointSize() > 0)
    xml.writeTextElement("pointsize", QString::number(fuente.pointSize()));
  xml.writeTextElement("bold", fuente.bold() ? "true" : "false");
  xml.writeEndElement();
  xml.writeEndElement();
}

// The children the .ui must describe: inside Qt's composite widgets, only a scroll area's
// content and the plain widgets laid over a composite widget (a flat border); otherwise the
// widget's own children that are not Qt's helpers or windows.
inline QList<QWidget*> Hijos(QWidget* control) {
  if (auto* area = qobject_cast<QScrollArea*>(control))
    return area->widget() ? QList<QWidget*>{area->widget()} : QList<QWidget*>{};
  const bool compuesto = qobject_cast<QAbstractScrollArea*>(control) ||
                         qobject_cast<QComboBox*>(control) ||
                         qobject_cast<QAbstractSpinBox*>(control);
  QList<QWidget*> hijos;
  for (QWidget* hijo : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!hijo->isWindow() && !hijo->objectName().startsWith("qt_") &&
        (!compuesto || hijo->metaObject() == &QWidget::staticMetaObject))
      hijos << hijo;
  return hijos;
}

inline void Escribir(QXmlStreamWriter& xml, QWidget* control, int& anonimos) {
  xml.writeStartElement("widget");
  xml.writeAttribute("class", ClaseEstandar(control));
  const QString nombre = control->objectName();
  xml.writeAttribute("name", nombre.isEmpty() || nombre.contains(' ')
                                 ? QStringLiteral("control%1").arg(++anonimos)
                                 : nombre);
  Geometria(xml, control->geometry());
  if (control->parentWidget() && control->font() != control->parentWidget()->font())
    Fuente(xml, control->font());
  Paleta(xml, control);
  if (!control->styleSheet().isEmpty())
    Propiedad(xml, "styleSheet", "string", control->styleSheet());
  if (control->isHidden()) Propiedad(xml, "visible", "bool", "false");
  if (!control->isEnabled() && control->parentWidget() && control->parentWidget()->isEnabled())
    Propiedad(xml, "enabled", "bool", "false");
  if (auto* etiqueta = qobject_cast<QLabel*>(control))
    Propiedad(xml, "text", "string", etiqueta->text());
  if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
    Propiedad(xml, "text", "string", boton->text());
    if (boton->isChecked()) Propiedad(xml, "checked", "bool", "true");
  }
  if (auto* grupo = qobject_cast<QGroupBox*>(control))
    Propiedad(xml, "title", "string", grupo->title());
  if (auto* linea = qobject_cast<QLineEdit*>(control))
    Propiedad(xml, "text", "string", linea->text());
  if (auto* texto = qobject_cast<QTextEdit*>(control))
    Propiedad(xml, "plainText", "string", texto->toPlainText());
  if (auto* texto = qobject_cast<QPlainTextEdit*>(control))
    Propiedad(xml, "plainText", "string", texto->toPlainText());
  if (auto* frame = qobject_cast<QFrame*>(control); frame && ClaseEstandar(control) == "QFrame") {
    Propiedad(xml, "frameShape", "enum",
              QStringLiteral("QFrame::%1")
                  .arg(QMetaEnum::fromType<QFrame::Shape>().valueToKey(frame->frameShape())));
    Propiedad(xml, "frameShadow", "enum",
              QStringLiteral("QFrame::%1")
                  .arg(QMetaEnum::fromType<QFrame::Shadow>().valueToKey(frame->frameShadow())));
  }
  if (auto* lista = qobject_cast<QComboBox*>(control)) {
    if (lista->isEditable()) Propiedad(xml, "editable", "bool", "true");
    for (int i = 0; i < lista->count(); ++i) {
      xml.writeStartElement("item");
      Propiedad(xml, "text", "string", lista->itemText(i));
      xml.writeEndElement();
    }
  }
  for (QWidget* hijo : Hijos(control)) Escribir(xml, hijo, anonimos);
  xml.writeEndElement();
}

}  // namespace ui

// The tree under raiz as a .ui document whose form class is clase.
inline QByteArray EscribirUi(QWidget* raiz, const QString& clase) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeStartElement("ui");
  xml.writeAttribute("version", "4.0");
  xml.writeTextElement("class", clase);
  int anonimos = 0;
  ui::Escribir(xml, raiz, anonimos);
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

}  // namespace bch
