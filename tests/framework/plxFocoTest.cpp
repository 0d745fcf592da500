// Where the keys go first: the first field of what a view holds.
#include "framework/plxFoco.h"
#include "framework/plxNavegador.h"
#include "platform/db/DBCtrls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace plx;

// The first field is the first control in Tab order that takes typing: hidden, disabled,
// read-only and Tab-less controls are passed over, and the record navigator's controls are
// taken only when nothing else is.
TEST(PrimerCampo, ElPrimeroQueTomaLoTecleado) {
  QWidget raiz;
  const auto nombrar = [](QWidget* control, const char* nombre) {
    control->setObjectName(QString::fromLatin1(nombre));
    return control;
  };
  auto* navegador = new TPanelNavegador(nullptr, &raiz);
  nombrar(new QLineEdit(navegador), "navegador");
  nombrar(new QLineEdit(&raiz), "oculto")->hide();
  nombrar(new QLineEdit(&raiz), "apagado")->setEnabled(false);
  static_cast<QLineEdit*>(nombrar(new QLineEdit(&raiz), "soloLectura"))->setReadOnly(true);
  static_cast<QPlainTextEdit*>(nombrar(new QPlainTextEdit(&raiz), "nota"))->setReadOnly(true);
  auto* lista = new TDBLookupComboBox(&raiz);
  lista->SetReadOnly(true);
  nombrar(lista, "lista");
  nombrar(new QPushButton(&raiz), "boton")->setFocusPolicy(Qt::ClickFocus);
  nombrar(new QLineEdit(&raiz), "campo");
  nombrar(new QLineEdit(&raiz), "segundo");

  struct Caso {
    QStringList ocultos;
    QString primero;
  };
  const Caso casos[] = {
      {{}, "campo"},
      {{"campo"}, "segundo"},
      {{"campo", "segundo"}, "navegador"},
      {{"campo", "segundo", "navegador"}, ""},
  };
  for (const Caso& caso : casos) {
    for (const char* nombre : {"campo", "segundo", "navegador"})
      raiz.findChild<QWidget*>(QString::fromLatin1(nombre))
          ->setVisible(!caso.ocultos.contains(QString::fromLatin1(nombre)));
    const QWidget* primero = plxPrimerCampo(raiz);
    EXPECT_EQ((primero ? primero->objectName() : QString()).toStdString(),
              caso.primero.toStdString())
        << caso.ocultos.join(u',').toStdString();
  }
}

}  // namespace
