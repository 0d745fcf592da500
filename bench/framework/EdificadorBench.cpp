// Switches a host window (administrator, sheet tree, side bar, header panel and template) between
// two sheets of about 300 items of mixed kinds with a few conditions, over in-memory data sets:
// each switch closes one builder and opens the other through the side bar (tables, conditions,
// tree, the whole sheet built and shown). Alternately it builds the open sheet alone on its
// builder (SeleccionarPunto(-1, -1), the form view's cost). Rounds alternate (switch, build,
// switch, ...); the figures are medians of wall-clock time. Goal: a switch within 1.3 times the
// bare build.
// Usage: bench_edificador [--rondas N]
//
// The two definition files are made at start from the items of Grande.plx (the form-view
// benchmark's large point), spread over points in two ways.
#include "ArbolQt.h"
#include "bench/Rondas.h"
#include "core/qvFuentes.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxEdificador.h"
#include "framework/plxPanelPLX.h"
#include "framework/plxPlantilla.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

const QString kGrande = FORMALIA_BENCH "/Grande.plx";

// How a sheet spreads the items: so many a point, the conditions of some points, and one point
// whose second half is a sub-point.
struct TForma {
  QString nombre;
  int porPunto;
  QMap<int, QString> condiciones;
  int conSubPunto;
};

// The item lines (each with its end line) of the large point.
QStringList LeerItems() {
  QFile archivo(kGrande);
  if (!archivo.open(QIODevice::ReadOnly)) return {};
  QStringList items;
  const QStringList lineas = QString::fromLatin1(archivo.readAll()).split(QStringLiteral("\r\n"));
  for (int i = 0; i + 1 < lineas.size(); ++i)
    if (lineas[i].startsWith(QStringLiteral("<Item ")))
      items << lineas[i] + QStringLiteral("\r\n") + lineas[i + 1];
  return items;
}

QString Punto(int numero, const QString& condicion) {
  QString punto =
      QStringLiteral("<Punto Nombre=\"%1\" Titulo=\"Punto %1\" Visible=\"1\"").arg(numero);
  if (!condicion.isEmpty()) punto += QStringLiteral(" Condicion=\"%1\"").arg(condicion);
  return punto + QStringLiteral(">");
}

QString Escribir(const QString& carpeta, const TForma& forma, const QStringList& items) {
  QStringList lineas = {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                        QStringLiteral("<Ficha Nombre=\"%1\" Resumen=\"%1\" Titulo=\"Ficha %1\" "
                                       "Detalle=\"Ficha generada\">")
                            .arg(forma.nombre)};
  for (int inicio = 0, numero = 0; inicio < items.size(); inicio += forma.porPunto, ++numero) {
    lineas << Punto(numero, forma.condiciones.value(numero));
    const QStringList propios = items.mid(inicio, forma.porPunto);
    const int mitad = numero == forma.conSubPunto ? int(propios.size()) / 2 : int(propios.size());
    lineas << propios.mid(0, mitad);
    if (mitad < propios.size())
      lineas << Punto(1, QStringLiteral("ndsPersonas.Valor=uno")) << propios.mid(mitad)
             << QStringLiteral("</Punto>");
    lineas << QStringLiteral("</Punto>");
  }
  lineas << QStringLiteral("</Ficha>") << QString();
  const QString ruta = carpeta + QLatin1Char('/') + forma.nombre + QStringLiteral(".plx");
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::WriteOnly)) return {};
  archivo.write(lineas.join(QStringLiteral("\r\n")).toLatin1());
  return ruta;
}

// The presentation window's arrangement: the header over the side bar, the tree and the host of
// the builders' views, with the template applied.
class TAnfitrion {
 public:
  TAnfitrion(const QStringList& archivos, bch::TDatosGrandes& datos)
      : administrador(new plx::TplxAdministrador(&modulo)), area(new QWidget) {
    auto* columnas = new QHBoxLayout;
    columnas->addWidget(&barra);
    columnas->addWidget(&arbol);
    columnas->addWidget(area, 1);
    auto* filas = new QVBoxLayout(&ventana);
    filas->addWidget(&panel);
    filas->addLayout(columnas, 1);
    barra.setFixedWidth(103);
    arbol.setFixedWidth(159);
    ventana.resize(1100, 750);

    plantilla.BotonAyuda().Alto = 26;
    plantilla.BotonAyuda().Ancho = 30;
    plantilla.Memo().SetAlto(46);
    plantilla.FuenteGeneral().SetNombre(QStringLiteral("Tahoma"));
    plantilla.FuenteGeneral().SetSize(8);
    plantilla.SetColorFondo(plx::clWhite);
    plantilla.Cargado();

    administrador->Categorias() = {QStringLiteral("Portada"), QStringLiteral("Fichas")};
    for (int i = 0; i < archivos.size(); ++i) {
      plx::TplxEdificador& edificador = administrador->Edificadores().Agregar();
      edificador.SetArchivo(archivos[i]);
      edificador.SetCategoria(i % 2);
    }
    administrador->Modulos() = datos.datos.modulos;
    administrador->SetPariente(area);
    panel.SetAdministrador(administrador);
    barra.SetAdministrador(administrador);
    arbol.SetAdministrador(administrador);
    plantilla.SetAdministrador(administrador);
    panel.SetActivo(true);
    barra.SetActivo(true);
    arbol.SetActivo(true);
    administrador->InicializarEdificadores();
    ventana.show();
    administrador->ActivarVista(0);
    QApplication::processEvents();
  }

  QObject modulo;
  plx::TplxAdministrador* administrador;
  QWidget ventana;
  QWidget* area;
  plx::TPanelPLX panel;
  plx::TBarraLateralPLX barra;
  plx::TArbolPLX arbol;
  plx::TPlantillaPLX plantilla;
};

}  // namespace

int main(int argc, char** argv) {
  const int rondas = bch::rondasPedidas(argc, argv, 15, "uso: bench_edificador [--rondas N]");
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();
  const QStringList items = LeerItems();
  QTemporaryDir carpeta;
  if (items.isEmpty() || !carpeta.isValid()) {
    std::fprintf(stderr, "No items in %s or no temporary folder\n", qPrintable(kGrande));
    return 1;
  }
  const TForma formas[] = {
      {QStringLiteral("Ocho"),
       40,
       {{2, QStringLiteral("ndsPersonas.Valor=uno")},
        {4, QStringLiteral("ndsPersonas.Valor=nada")},
        {6, QStringLiteral("ndsPersonas.Valor=nada&#13;&#10;ndsPersonas.id=1")}},
       3},
      {QStringLiteral("Seis"),
       54,
       {{1, QStringLiteral("ndsPersonas.Valor=UNO")}, {5, QStringLiteral("ndsPersonas.id=9")}},
       2},
  };
  QStringList archivos;
  for (const TForma& forma : formas) archivos << Escribir(carpeta.path(), forma, items);
  if (archivos.contains(QString())) {
    std::fprintf(stderr, "Could not write the definition files\n");
    return 1;
  }

  bch::TDatosGrandes datos;
  TAnfitrion anfitrion(archivos, datos);
  plx::TplxAdministrador& administrador = *anfitrion.administrador;
  if (!administrador.EdificadorActivo() || anfitrion.barra.count() != 2) {
    std::fprintf(stderr, "The host did not open its first sheet\n");
    return 1;
  }

  std::vector<double> cambios, armados;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    const int otro = 1 - administrador.IndiceAbierto();
    cambios.push_back(bch::segundos([&] {
      anfitrion.barra.Pulsar(otro);
      QApplication::processEvents();
    }));
    if (administrador.IndiceAbierto() != otro || anfitrion.arbol.topLevelItemCount() != 1) {
      std::fprintf(stderr, "The switch to sheet %d did not happen; no figures.\n", otro);
      return 1;
    }
    armados.push_back(bch::segundos([&] {
      administrador.EdificadorActivo()->GetPresentador().SeleccionarPunto(-1, -1);
      QApplication::processEvents();
    }));
  }

  const int controles = int(administrador.EdificadorActivo()
                                ->GetVistaFormulario()
                                .GetPanelCompuesto()
                                ->findChildren<QWidget*>()
                                .size());
  std::printf(
      "Switching sheets against building the open sheet alone, %d rounds each, "
      "%d widgets on the last sheet\n",
      rondas, controles);
  const bch::Resumen cambio = bch::resumir(cambios), armado = bch::resumir(armados);
  bch::imprimir("switch", cambio);
  bch::imprimir("build", armado);
  bch::imprimirRazon(cambio, armado, 1.3);
  return 0;
}
