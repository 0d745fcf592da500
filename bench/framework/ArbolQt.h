// ArbolQt.h — what the form-view benchmarks and the .ui writer share: the large point built into
// a live view over in-memory data sets, a widget tree told by standard Qt classes, written as a
// Qt Designer .ui and loaded back through QUiLoader.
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
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QXmlStreamWriter>
#include <QMap>
#include <QStringList>
#include <QUiLoader>
#include <QWidget>
#include <memory>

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

// How many widgets of each standard class the tree holds below its root (windows left out).
inline QMap<QString, int> ContarClases(const QWidget* raiz) {
  QMap<QString, int> cuenta;
  for (const QWidget* control : raiz->findChildren<QWidget*>())
    if (!control->isWindow()) ++cuenta[ClaseEstandar(control)];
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
// geometry, texts, font, style sheet and hidden state; children Qt makes inside its own widgets
// are left to Qt.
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
