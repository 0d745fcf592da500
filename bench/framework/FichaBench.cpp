// Builds the largest single-record sheet of the packed definitions, UAPunto9.plx, as the program
// shows it: from reading the file to its visible points shown, then each detail point its ABM
// grids open, built as the item dialog builds it and shown (viewing the first record). The data
// sets the sheet names are held in memory with the fields its items name and one row, so no
// server takes part. The peer loads, through QUiLoader from memory, the .ui of each tree the
// first build made; each widget of the .ui carries, as a palette, the colours the sheet gave it
// that it does not take from its parent, so both sides build trees in the same colours. Rounds
// alternate (ours, peer, ...); refuses to report when a tree of one side differs from the
// other's in its widgets per standard Qt class (in every round) or in their colours (checked
// once, before the rounds). Goal: within 1.5 times QUiLoader.
// Usage: bench_ficha [--rondas N]
#include "ArbolQt.h"
#include "bench/Rondas.h"
#include "core/qvAplicacion.h"
#include "core/qvFuentes.h"
#include "framework/plxDialogos.h"
#include "platform/zip/Empaque.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const QString kFicha = QStringLiteral("UAPunto9.plx");

// A data set of the sheet: the fields its items name, all texts but "id", and one row.
class TTablaEnMemoria : public plx::TConsultaDePrueba {
 public:
  TTablaEnMemoria(QObject* modulo, const QString& nombre, plx::IplxBaseDatos* base,
                  QStringList& diario, QStringList campos)
      : TConsultaDePrueba(modulo, nombre, base, diario), campos_(std::move(campos)) {}

 protected:
  void InternalOpen() override {
    FieldDefs().Clear();
    FieldDefs().Add("id", ftInteger);
    std::vector<QVariant> fila{1};
    for (const QString& campo : campos_) {
      FieldDefs().Add(campo, ftString, 60);
      fila.emplace_back(campo);
    }
    TDataSet::InternalOpen();
    LoadRow(fila);
  }

 private:
  QStringList campos_;
};

// What the set-up reads from the sheet: the fields named on each data source, and the detail
// request of each ABM grid.
struct TLecturaFicha {
  QMap<QString, QSet<QString>> campos;
  std::vector<plx::TplxPedidoDetalle> detalles;
};

QStringList Renglones(const QStringView texto) {
  return texto.toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TLecturaFicha LeerFicha(const QByteArray& bytes) {
  TLecturaFicha lectura;
  // The names the set-up needs are plain ASCII; the rest of the text may be in Latin-1.
  QXmlStreamReader xml(QString::fromLatin1(bytes));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Item"))
      continue;
    const QXmlStreamAttributes a = xml.attributes();
    QStringList tablas, campos;
    for (const QXmlStreamAttribute& atributo : a) {
      const QString nombre = atributo.name().toString();
      if (nombre.startsWith("Tabla") && atributo.value().startsWith(QLatin1String("nds")))
        tablas << Renglones(atributo.value());
      else if (nombre.startsWith("Campo"))
        campos << Renglones(atributo.value());
    }
    for (const QString& tabla : tablas) {
      QSet<QString>& deLaTabla = lectura.campos[tabla.mid(3)];  // a source without fields too
      for (const QString& campo : campos)
        if (campo != QLatin1String("id")) deLaTabla.insert(campo);
    }
    if (!a.value("TablaABM").isEmpty() && a.value("Punto").toInt() > 0) {
      plx::TplxPedidoDetalle pedido;
      pedido.Punto = a.value("Punto").toInt();
      pedido.Tablas = Renglones(a.value("TablaABM"));
      pedido.CampoClave = a.value("CampoABM").toString();
      lectura.detalles.push_back(pedido);
    }
  }
  if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
  return lectura;
}

// The data modules of the sheet: one source "nds" + name over each in-memory table.
class TDatosFicha {
 public:
  explicit TDatosFicha(const TLecturaFicha& lectura) {
    QObject* modulo = datos.Modulo();
    for (auto it = lectura.campos.begin(); it != lectura.campos.end(); ++it) {
      QStringList campos(it.value().begin(), it.value().end());
      campos.sort();
      auto* tabla =
          new TTablaEnMemoria(modulo, "nxq" + it.key(), &datos.base, datos.diario, campos);
      auto* fuente = new TDataSource(modulo);
      fuente->SetName("nds" + it.key());
      fuente->SetDataSet(tabla);
    }
  }
  plx::TModulosDePrueba datos;
};

// One build of the sheet: the view on its host, and while the detail points are built, every
// dialog shown is handed to alMostrar before the dialog runner returns.
class TFicha {
 public:
  TFicha(const QString& archivo, TDatosFicha& datos)
      : presentador(std::make_shared<plx::TItemPuntoCompuesto>(), nullptr) {
    presentador.GetModulos() = datos.datos.modulos;
    presentador.MostrarDetalle = [this](const plx::TplxPedidoDetalle& pedido) {
      plx::plxMostrarDetalle(presentador, pedido);
    };
    anfitrion = std::make_unique<QWidget>();
    anfitrion->resize(800, 600);
    vista = std::make_unique<plx::TVistaFormulario>(anfitrion.get());
    presentador.Abrir(archivo);
    presentador.Analizar();
    presentador.CargarTablas();
    presentador.SetVista(vista.get());
    presentador.SeleccionarPunto(-1, -1);
    anfitrion->show();
    QApplication::processEvents();
  }
  ~TFicha() {
    presentador.SetVista(nullptr);
    presentador.CerrarTablas();
  }
  TFicha(const TFicha&) = delete;
  TFicha& operator=(const TFicha&) = delete;

  void Detalles(const std::vector<plx::TplxPedidoDetalle>& pedidos,
                const std::function<void(QDialog&)>& alMostrar) {
    const qv::EjecutorDialogos anterior = qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
      dialogo.show();
      QApplication::processEvents();
      alMostrar(dialogo);
      return int(QDialog::Rejected);
    });
    for (const plx::TplxPedidoDetalle& pedido : pedidos) presentador.MostrarDetalle(pedido);
    qv::qvFijarEjecutorDialogos(anterior);
  }

  plx::TComponentePresentadorMVP presentador;
  std::unique_ptr<QWidget> anfitrion;
  std::unique_ptr<plx::TVistaFormulario> vista;
};

// A part's rounds on one side: wall-clock and processor seconds of each.
struct TMedidas {
  std::vector<double> reloj, proceso;
  void Medir(const std::function<void()>& trabajo) {
    proceso.push_back(bch::segundosDeProceso([&] { reloj.push_back(bch::segundos(trabajo)); }));
  }
  TMedidas operator+(const TMedidas& otra) const {
    TMedidas suma = *this;
    for (size_t i = 0; i < reloj.size(); ++i) {
      suma.reloj[i] += otra.reloj[i];
      suma.proceso[i] += otra.proceso[i];
    }
    return suma;
  }
};

void Informar(const char* parte, const TMedidas& nuestras, const TMedidas& pares) {
  const bch::Resumen nuestro = bch::resumir(nuestras.reloj), par = bch::resumir(pares.reloj);
  std::printf("%s\n", parte);
  bch::imprimir("view", nuestro);
  bch::imprimir("QUiLoader", par);
  bch::imprimirRazon(nuestro, par, 1.5);
  const double procesoVista = bch::resumir(nuestras.proceso).mediana;
  const double procesoCargador = bch::resumir(pares.proceso).mediana;
  std::printf("processor time medians: view %.1f ms, QUiLoader %.1f ms, ratio %.2f\n",
              procesoVista * 1000, procesoCargador * 1000, procesoVista / procesoCargador);
}

using TCuentas = std::vector<QMap<QString, int>>;

bool Iguales(const TCuentas& nuestras, const TCuentas& pares) {
  if (nuestras == pares) return true;
  std::fprintf(stderr, "The trees differ; no figures.\n");
  for (size_t i = 0; i < std::min(nuestras.size(), pares.size()); ++i)
    if (nuestras[i] != pares[i])
      std::fprintf(stderr, "  tree %zu\n  view:      %s\n  QUiLoader: %s\n", i,
                   qPrintable(bch::Describir(nuestras[i])), qPrintable(bch::Describir(pares[i])));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // 15 rounds give a steady median on a busy machine.
  const int rondas = bch::rondasPedidas(argc, argv, 15, "uso: bench_ficha [--rondas N]");
  QApplication aplicacion(argc, argv);
  qv::qvRegistrarFuentes();

  // The set-up, as the program's start unpacks the definitions: the sheet out of the packed file.
  QTemporaryDir carpeta;
  QByteArray bytes;
  const empaque::Lector lector(QStringLiteral(FORMALIA_PLX_BASE));
  for (std::size_t i = 0; i < lector.Entradas().size(); ++i)
    if (lector.Entradas()[i].nombre == kFicha) bytes = lector.LeerTodo(i);
  const QString archivo = carpeta.filePath(kFicha);
  QFile salida(archivo);
  if (bytes.isEmpty() || !salida.open(QIODevice::WriteOnly) || salida.write(bytes) < 0) {
    std::fprintf(stderr, "No %s in %s\n", qPrintable(kFicha), FORMALIA_PLX_BASE);
    return 1;
  }
  salida.close();
  const TLecturaFicha lectura = LeerFicha(bytes);
  TDatosFicha datos(lectura);

  // The first build gives the .ui of each tree, and the counts the peer must match: in every
  // round per class, and here once also per colours.
  std::vector<QByteArray> uis;
  TCuentas cuentaNuestra, coloresNuestros, coloresPares;
  {
    TFicha ficha(archivo, datos);
    const auto anotar = [&](QWidget* raiz, const QString& clase) {
      uis.push_back(bch::EscribirUi(raiz, clase));
      cuentaNuestra.push_back(bch::ContarClases(raiz));
      coloresNuestros.push_back(bch::ContarClases(raiz, true));
    };
    anotar(ficha.anfitrion.get(), "Ficha");
    ficha.Detalles(lectura.detalles, [&](QDialog& dialogo) {
      anotar(&dialogo, QStringLiteral("Detalle%1").arg(uis.size()));
    });
  }
  for (const QByteArray& ui : uis)
    coloresPares.push_back(bch::ContarClases(bch::CargarUi(ui).get(), true));
  if (!Iguales(coloresNuestros, coloresPares)) return 1;

  // Each side's time for the visible points and for the detail points, round by round. Both
  // sides keep their visible tree, counted and freed after its clock, through their detail
  // points; each detail tree is counted and freed within its side's clock, as the dialog runner
  // frees each dialog.
  TMedidas nuestrosVisibles, nuestrosDetalles, paresVisibles, paresDetalles;
  for (int ronda = 0; ronda < rondas; ++ronda) {
    TCuentas cuenta;
    std::unique_ptr<TFicha> ficha;
    nuestrosVisibles.Medir([&] { ficha = std::make_unique<TFicha>(archivo, datos); });
    cuenta.push_back(bch::ContarClases(ficha->anfitrion.get()));
    nuestrosDetalles.Medir([&] {
      ficha->Detalles(lectura.detalles,
                      [&](QDialog& dialogo) { cuenta.push_back(bch::ContarClases(&dialogo)); });
    });
    ficha.reset();
    if (!Iguales(cuentaNuestra, cuenta)) return 1;

    cuenta.clear();
    std::unique_ptr<QWidget> visible;
    paresVisibles.Medir([&] { visible = bch::CargarUi(uis.front()); });
    cuenta.push_back(bch::ContarClases(visible.get()));
    paresDetalles.Medir([&] {
      for (size_t i = 1; i < uis.size(); ++i)
        cuenta.push_back(bch::ContarClases(bch::CargarUi(uis[i]).get()));
    });
    visible.reset();
    if (!Iguales(cuentaNuestra, cuenta)) return 1;
  }

  int total = 0;
  for (const auto& arbol : cuentaNuestra)
    for (int n : arbol) total += n;
  std::printf(
      "%s: its visible points and %zu detail dialogs against QUiLoader, %d rounds each, "
      "%zu trees, %d widgets\n",
      qPrintable(kFicha), lectura.detalles.size(), rondas, cuentaNuestra.size(), total);
  Informar("visible points", nuestrosVisibles, paresVisibles);
  Informar("detail points", nuestrosDetalles, paresDetalles);
  Informar("whole sheet", nuestrosVisibles + nuestrosDetalles, paresVisibles + paresDetalles);
  return 0;
}
