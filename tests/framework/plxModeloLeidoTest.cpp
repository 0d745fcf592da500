// The model that the reader builds from each seed file, every item and every property that differs
// from a new item of its kind, as the item model's accessors give them, compared with the model
// recorded in tests/fixtures/plx/modelos.
// With PLX_ESCRIBIR_MODELOS=1 in the environment the records are written instead (after a change
// of the reader's behaviour that is meant).
#include "framework/plxFunciones.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace plx;

namespace {

const QString kSemillas = FORMALIA_FIXTURES "/plx/semillas";
const QString kModelos = FORMALIA_FIXTURES "/plx/modelos";
// A long file repeats its few shapes: the record keeps the model's first lines.
constexpr qsizetype kLineasRegistradas = 400;

QString Valor(const TItemPuntoComponente& item, Propiedad p) {
  switch (plxDefinicion(p).tipo) {
    case TipoValor::Texto:
      return plxCodificarEntidades(item.Texto(p));
    case TipoValor::Entero:
      return QString::number(item.Entero(p));
    case TipoValor::Logico:
      return item.Logico(p) ? QStringLiteral("1") : QStringLiteral("0");
    case TipoValor::Lista: {
      const QStringList lista = item.Lista(p);
      return QString::number(lista.size()) + u':' + plxListaATexto(lista);
    }
  }
  return {};
}

void Describir(const TItemPuntoComponente& item, int nivel, QStringList& salida) {
  QString linea =
      QString(nivel * 2, u' ') + QStringLiteral("Tipo=%1 ID=%2").arg(item.Tipo()).arg(item.GetID());
  const TItem nuevo = plxCrearItem(item.Tipo());
  for (int p = 0; p < int(Propiedad::Cantidad); ++p) {
    const auto propiedad = Propiedad(p);
    const QString valor = Valor(item, propiedad);
    if (nuevo && valor == Valor(*nuevo, propiedad)) continue;
    linea += u' ' + QString::fromUtf16(plxDefinicion(propiedad).nombre) + u'=' + valor;
  }
  salida.append(linea);
  if (const auto* compuesto = dynamic_cast<const TItemPuntoCompuesto*>(&item))
    for (const TItem& hijo : compuesto->GetItems()) Describir(*hijo, nivel + 1, salida);
}

// Every point and sub-point made visible and read at once; a refused file gives its messages.
QStringList Leido(const QByteArray& bytes) {
  QStringList salida;
  TArchivoPLX archivo;
  archivo.SetNombreArchivo(QStringLiteral("PLX\\Semilla.plx"));
  archivo.Lineas() = plxLeerLineas(bytes);
  try {
    archivo.Analizar();
    for (int i = 0; i < archivo.CantidadPuntos(); ++i) {
      archivo.GetPunto(i)->Visible = true;
      for (const auto& subPunto : archivo.GetPunto(i)->SubPuntos) subPunto->Visible = true;
    }
    archivo.SeleccionarPunto(-1, -1);
  } catch (const EplxFormato& error) {
    salida << QStringLiteral("EplxFormato linea=%1").arg(error.Linea)
           << plxCodificarEntidades(error.Message()) << plxCodificarEntidades(error.Detalle);
    return salida;
  }
  Describir(*archivo.Modelo(), 0, salida);
  return salida.mid(0, kLineasRegistradas);
}

}  // namespace

TEST(ModeloLeido, CadaSemillaDaElModeloRegistrado) {
  const bool escribir = qEnvironmentVariableIntValue("PLX_ESCRIBIR_MODELOS") == 1;
  const QStringList semillas = QDir(kSemillas).entryList(QDir::Files);
  ASSERT_FALSE(semillas.isEmpty());
  for (const QString& semilla : semillas) {
    SCOPED_TRACE(semilla.toStdString());
    QFile archivo(kSemillas + u'/' + semilla);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QStringList leido = Leido(archivo.readAll());
    QFile registro(kModelos + u'/' + semilla + QStringLiteral(".txt"));
    if (escribir) {
      ASSERT_TRUE(registro.open(QIODevice::WriteOnly | QIODevice::Truncate));
      registro.write(leido.join(u'\n').toUtf8() + '\n');
      continue;
    }
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly)) << "no record for " << semilla.toStdString();
    const QStringList esperado = QString::fromUtf8(registro.readAll()).split(u'\n');
    ASSERT_EQ(leido.size() + 1, esperado.size());
    for (qsizetype i = 0; i < leido.size(); ++i) EXPECT_EQ(leido[i], esperado[i]) << "line " << i;
  }
}

// Items keep what they read as slices of the file's lines: changing the lines in place, as the
// designer does, or closing the file leaves the items as they were read.
TEST(ModeloLeido, LosItemsSobrevivenALasLineasDelArchivo) {
  TItem compuesto;
  {
    TArchivoPLX archivo;
    archivo.Lineas() = QStringList{
        QString::fromUtf16(kDeclaracion),
        R"(<Ficha Nombre="F" Resumen="" Titulo="" Detalle="">)",
        R"(<Punto Nombre="1" Visible="1">)",
        R"(<Item Nombre="c" Tipo="6" Tabla="ndsA" Titulo="Uno&#13;&#10;dos" Acciones="a&#13;&#10;b">)",
        "</Item>",
        "</Punto>",
        "</Ficha>"};
    archivo.Analizar();
    archivo.SeleccionarPunto(0, -1);
    compuesto = static_cast<TItemPuntoCompuesto&>(*archivo.Modelo()->GetItem(0)).GetItem(0);
    archivo.Lineas()[3].fill(u'x');
  }
  const auto& partes = static_cast<TItemPuntoCompuesto&>(*compuesto);
  EXPECT_EQ(compuesto->Texto(Propiedad::Nombre), "c");
  EXPECT_EQ(compuesto->Texto(Propiedad::Titulo), "Uno\r\ndos");
  for (const TItem& hijo : partes.GetItems()) {
    EXPECT_EQ(hijo->Texto(Propiedad::Tabla), "ndsA");
    EXPECT_EQ(hijo->Lista(Propiedad::Acciones), (QStringList{"a", "b"}));
  }
}
