// Builds the large point into a live view offscreen and writes its widget tree as a Qt Designer
// .ui file: each widget as its nearest standard Qt class, with its geometry, texts, font, style
// sheet and hidden state; children Qt makes inside its own widgets are left to Qt.
// Usage: escribir_ui_vista FICHA.plx SALIDA.ui
#include "ArbolQt.h"
#include "core/qvFuentes.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QXmlStreamWriter>
#include <cstdio>

namespace {

void Propiedad(QXmlStreamWriter& xml, const char* nombre, const char* tipo, const QString& valor) {
  xml.writeStartElement("property");
  xml.writeAttribute("name", QLatin1String(nombre));
  xml.writeTextElement(QLatin1String(tipo), valor);
  xml.writeEndElement();
}

void Geometria(QXmlStreamWriter& xml, const QRect& r) {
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

void Fuente(QXmlStreamWriter& xml, const QFont& fuente) {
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

// The children the .ui must describe: none inside Qt's composite widgets but a scroll area's
// content; otherwise the widget's own children that are not Qt's helpers or windows.
QList<QWidget*> Hijos(QWidget* control) {
  if (auto* area = qobject_cast<QScrollArea*>(control))
    return area->widget() ? QList<QWidget*>{area->widget()} : QList<QWidget*>{};
  if (qobject_cast<QAbstractScrollArea*>(control) || qobject_cast<QComboBox*>(control) ||
      qobject_cast<QAbstractSpinBox*>(control))
    return {};
  QList<QWidget*> hijos;
  for (QWidget* hijo : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!hijo->isWindow() && !hijo->objectName().startsWith("qt_")) hijos << hijo;
  return hijos;
}

void Escribir(QXmlStreamWriter& xml, QWidget* control, int& anonimos) {
  xml.writeStartElement("widget");
  xml.writeAttribute("class", bch::ClaseEstandar(control));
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
  if (auto* frame = qobject_cast<QFrame*>(control);
      frame && bch::ClaseEstandar(control) == "QFrame") {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Uso: %s FICHA.plx SALIDA.ui\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();
  bch::TDatosGrandes datos;
  bch::TVistaGrande grande(QString::fromLocal8Bit(argv[1]), datos);
  grande.Mostrar();

  QFile salida(QString::fromLocal8Bit(argv[2]));
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "No se puede escribir %s\n", argv[2]);
    return 1;
  }
  QXmlStreamWriter xml(&salida);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeStartElement("ui");
  xml.writeAttribute("version", "4.0");
  xml.writeTextElement("class", "VistaGrande");
  int anonimos = 0;
  Escribir(xml, grande.anfitrion.get(), anonimos);
  xml.writeEndElement();
  xml.writeEndDocument();
  return 0;
}
