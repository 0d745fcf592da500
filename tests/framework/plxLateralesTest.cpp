#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxArbol.h"
#include "framework/plxBarraLateral.h"
#include "framework/plxEdificador.h"
#include "framework/plxPanelPLX.h"
#include "framework/plxPlantilla.h"
#include "plxPruebaDatos.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

using namespace plx;

// Readable texts in the failure messages.
static void PrintTo(const QString& texto, std::ostream* salida) {
  *salida << '"' << texto.toStdString() << '"';
}

namespace {

const QString kCarpeta = FORMALIA_FIXTURES "/plx/laterales/";

// The style globals as a test found them, put back when it ends.
class GlobalesEstilo {
 public:
  ~GlobalesEstilo() {
    plxPlantillaActiva = activa_;
    plxBotonAyudaAlto = botonAlto_;
    plxBotonAyudaAncho = botonAncho_;
    plxFuenteNombre = fuente_;
    plxFuenteSize = size_;
    plxMemoAlto = memo_;
    plxFuenteColor = colorFuente_;
    plxColorFondo = fondo_;
  }

 private:
  bool activa_ = plxPlantillaActiva;
  int botonAlto_ = plxBotonAyudaAlto, botonAncho_ = plxBotonAyudaAncho;
  QString fuente_ = plxFuenteNombre;
  int size_ = plxFuenteSize, memo_ = plxMemoAlto;
  TColor colorFuente_ = plxFuenteColor, fondo_ = plxColorFondo;
};

// Answers every message box, writing down its text; collects what reaches the program's handler.
class Respuestas {
 public:
  Respuestas() {
    mensajes_ = qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int) {
      textos << texto;
      return qv::IDOK;
    });
    manejador_ = qv::qvFijarManejadorExcepciones([this](std::exception_ptr falla) {
      try {
        std::rethrow_exception(falla);
      } catch (const qv::EAbort&) {
        fallas << "abort";
      } catch (const std::exception& error) {
        fallas << QString::fromUtf8(error.what());
      }
    });
  }
  ~Respuestas() {
    qv::qvFijarPresentadorMensajes(mensajes_);
    qv::qvFijarManejadorExcepciones(manejador_);
  }
  QStringList textos;
  QStringList fallas;

 private:
  qv::PresentadorMensajes mensajes_;
  qv::ManejadorExcepciones manejador_;
};

// A host window with an administrator of four builders over in-memory data sets ("ndsPersonas"
// with one row whose Valor the conditions read), in two views:
//   0 Hoja1 (view 0, "Portada"), 1 Hoja2 (view 0, "Formalia"), 2 Hoja3 (view 0, "Formularios"),
//   3 Hoja2 (view 1, "Fichas").
// The side components sit beside it; the administrator's open/close event writes to the journal.
class Anfitrion {
 public:
  Anfitrion() {
    QObject* modulo = datos.Modulo();
    personas = datos.Fuente(QStringLiteral("Personas"), modulo);
    administrador = new TplxAdministrador(modulo);
    administrador->setObjectName(QStringLiteral("plxAdministrador"));
    administrador->Categorias() = {"Portada", "Formalia", "Fichas", "Formularios"};
    administrador->Vistas() = {"Presentación por carrera", "Presentación institucional"};
    struct Definicion {
      const char* archivo;
      int vista, categoria;
    };
    for (const Definicion& d : {Definicion{"Hoja1.plx", 0, 0}, Definicion{"Hoja2.plx", 0, 1},
                                Definicion{"Hoja3.plx", 0, 3}, Definicion{"Hoja2.plx", 1, 2}}) {
      TplxEdificador& edificador = administrador->Edificadores().Agregar();
      edificador.SetArchivo(kCarpeta + d.archivo);
      edificador.SetVista(d.vista);
      edificador.SetCategoria(d.categoria);
    }
    ventana.resize(400, 150);
    ventana.show();
    administrador->SetPariente(&ventana);
    administrador->Modulos() = datos.modulos;
    administrador->InicializarEdificadores();
    administrador->AlAbrirCerrarPLX = [this](QObject*, int indice, bool abrir) {
      diario << QStringLiteral("%1 %2 barra %3")
                    .arg(abrir ? "abrir" : "cerrar")
                    .arg(indice)
                    .arg(barra.isEnabled());
      if (abrir && fallarAlAbrir) throw qv::Exception(QStringLiteral("falla al abrir"));
    };
    barra.show();
    arbol.show();
  }

  void Valor(const char* valor) { TModulosDePrueba::Consulta(personas)->filas = {{1, valor}}; }
  TplxEdificador& Edificador(int i) { return administrador->Edificadores()[i]; }
  TVistaFormulario& VistaAbierta() {
    return administrador->EdificadorActivo()->GetVistaFormulario();
  }

  GlobalesEstilo globales;
  Respuestas respuestas;
  QWidget ventana;
  TModulosDePrueba datos;
  TDataSource* personas;
  TplxAdministrador* administrador;
  TArbolPLX arbol;
  TBarraLateralPLX barra;
  TPanelPLX panel;
  QStringList diario;
  bool fallarAlAbrir = false;
};

// Every row of the tree in order: depth, both texts and the value in hexadecimal.
QStringList Filas(const QTreeWidget& arbol) {
  QStringList filas;
  const std::function<void(QTreeWidgetItem*, int)> recorrer = [&](QTreeWidgetItem* fila,
                                                                  int nivel) {
    filas << QStringLiteral("%1 %2 | %3 | %4")
                 .arg(nivel)
                 .arg(fila->text(0), fila->text(1))
                 .arg(fila->data(0, Qt::UserRole).toInt(), 0, 16);
    for (int i = 0; i < fila->childCount(); ++i) recorrer(fila->child(i), nivel + 1);
  };
  for (int i = 0; i < arbol.topLevelItemCount(); ++i) recorrer(arbol.topLevelItem(i), 0);
  return filas;
}

QIcon Icono(Qt::GlobalColor color) {
  QPixmap imagen(16, 16);
  imagen.fill(color);
  return QIcon(imagen);
}

const QString kRaizUno =
    "0 Titulo uno | Resumen de la hoja uno, con una descripcion larga que no cabe en dos "
    "renglones de una columna angosta | 0";

// The root row is the sheet, then its visible points from 1 with their visible sub-points; the
// values hold the point + 1 low and the sub-point + 1 high.
TEST(Arbol, ListaLaHojaAbiertaConSusPuntosVisibles) {
  Anfitrion a;
  const QList<QIcon> imagenes = {Icono(Qt::red), Icono(Qt::green), Icono(Qt::blue)};
  a.arbol.SetImagenes(imagenes);
  a.arbol.SetAdministrador(a.administrador);
  a.arbol.SetActivo(true);
  a.administrador->ActivarVista(0);

  EXPECT_EQ(Filas(a.arbol), QStringList({kRaizUno, "1 1 | Datos generales | 2",
                                         "2 1.1 | Solo con uno | 10002", "1 3 | Cierre | 4"}));
  QTreeWidgetItem* raiz = a.arbol.topLevelItem(0);
  EXPECT_TRUE(raiz->isExpanded());
  EXPECT_FALSE(raiz->child(0)->isExpanded());
  const QList<QTreeWidgetItem*> porNivel = {raiz, raiz->child(0), raiz->child(0)->child(0)};
  for (int nivel = 0; nivel < 3; ++nivel) {
    EXPECT_EQ(porNivel[nivel]->icon(0).cacheKey(), imagenes[nivel].cacheKey()) << nivel;
    EXPECT_TRUE(porNivel[nivel]->font(0).bold()) << nivel;
    EXPECT_FALSE(porNivel[nivel]->font(1).bold()) << nivel;
    EXPECT_EQ(porNivel[nivel]->toolTip(1), porNivel[nivel]->text(1)) << nivel;
  }
  EXPECT_FALSE(a.arbol.rootIsDecorated());
  EXPECT_EQ(a.arbol.headerItem()->text(0), "Punto");
  EXPECT_EQ(a.arbol.headerItem()->text(1), "Descripción");
}

// A long cell shows two lines, the second ending in "…"; a short one shows its text on one
// line; every row is two lines high. The columns keep the proportion 1 : 1.5.
TEST(Arbol, LasCeldasMuestranHastaDosRenglones) {
  Anfitrion a;
  a.arbol.SetAdministrador(a.administrador);
  a.arbol.SetActivo(true);
  a.administrador->ActivarVista(0);
  a.arbol.resize(300, 300);
  QApplication::processEvents();
  const int ancho = a.arbol.viewport()->width();
  EXPECT_EQ(a.arbol.columnWidth(0), qRound(ancho / 2.5));
  EXPECT_EQ(a.arbol.columnWidth(0) + a.arbol.columnWidth(1), ancho);

  auto* delegado = dynamic_cast<TDelegadoArbol*>(a.arbol.itemDelegate());
  ASSERT_TRUE(delegado);
  const auto renglones = [&](QTreeWidgetItem* fila, int columna) {
    QStyleOptionViewItem opcion;
    opcion.widget = &a.arbol;
    opcion.font = a.arbol.font();
    opcion.rect = a.arbol.visualItemRect(fila);
    opcion.rect.setLeft(a.arbol.header()->sectionPosition(columna));
    opcion.rect.setWidth(a.arbol.columnWidth(columna));
    return delegado->Renglones(opcion, a.arbol.indexFromItem(fila, columna));
  };
  QTreeWidgetItem* raiz = a.arbol.topLevelItem(0);
  const QStringList largo = renglones(raiz, 1);
  ASSERT_EQ(largo.size(), 2);
  EXPECT_TRUE(largo[1].endsWith(QChar(0x2026))) << largo[1].toStdString();
  EXPECT_TRUE(raiz->text(1).startsWith(largo[0]));
  EXPECT_EQ(renglones(raiz->child(1), 1), QStringList({"Cierre"}));
  const int alto = a.arbol.visualItemRect(raiz).height();
  const int altoCorto = a.arbol.visualItemRect(raiz->child(1)).height();
  EXPECT_EQ(alto, altoCorto);
  EXPECT_GE(altoCorto, 2 * QFontMetrics(a.arbol.font()).lineSpacing());
}

// Focusing a row scrolls the open builder's view to its point (the root to the top), then calls
// the host's handler; with no builder open neither happens.
TEST(Arbol, EnfocarUnaFilaLlevaLaVistaASuPuntoYLuegoAvisaAlAnfitrion) {
  Anfitrion a;
  a.arbol.SetAdministrador(a.administrador);
  a.arbol.SetActivo(true);
  a.administrador->ActivarVista(0);
  auto* desplazable = dynamic_cast<QAbstractScrollArea*>(a.VistaAbierta().GetPanelCompuesto());
  ASSERT_TRUE(desplazable);
  QScrollBar* barraVertical = desplazable->verticalScrollBar();
  QApplication::processEvents();
  a.arbol.setCurrentItem(nullptr);
  QStringList avisos;
  a.arbol.OnFocusedNodeChanged = [&](QTreeWidgetItem* actual, QTreeWidgetItem* anterior) {
    avisos << QStringLiteral("%1 %2 desde %3")
                  .arg(actual->text(0))
                  .arg(barraVertical->value())
                  .arg(anterior ? anterior->text(0) : "-");
  };
  TComponentePresentadorMVP& presentador = a.administrador->EdificadorActivo()->GetPresentador();
  const auto posicion = [&](const TPunto* punto) {
    return std::min(*a.VistaAbierta().PosicionContenedor(punto->LineaInicial + 1),
                    barraVertical->maximum());
  };
  const int punto1 = posicion(presentador.GetPunto(1));
  const int sub11 = posicion(presentador.GetPunto(1)->GetSubPunto(0));
  const int punto3 = posicion(presentador.GetPunto(3));
  ASSERT_LT(0, punto1);
  ASSERT_LT(punto1, sub11);
  ASSERT_LT(sub11, punto3);

  QTreeWidgetItem* raiz = a.arbol.topLevelItem(0);
  for (QTreeWidgetItem* fila : {raiz->child(0)->child(0), raiz->child(1), raiz->child(0), raiz})
    a.arbol.setCurrentItem(fila);
  EXPECT_EQ(avisos, QStringList({QStringLiteral("1.1 %1 desde -").arg(sub11),
                                 QStringLiteral("3 %1 desde 1.1").arg(punto3),
                                 QStringLiteral("1 %1 desde 3").arg(punto1),
                                 QStringLiteral("Titulo uno 0 desde 1")}));

  avisos.clear();
  barraVertical->setValue(punto1);
  a.administrador->SetEdificadorActivo(nullptr);
  a.arbol.setCurrentItem(raiz->child(1));
  EXPECT_TRUE(avisos.isEmpty());
}

// The rows are those of this activation's conditions, evaluated against the data as the builder
// opens: also when the same builder is opened again.
TEST(Arbol, MuestraLasCondicionesDeCadaActivacion) {
  Anfitrion a;
  a.arbol.SetAdministrador(a.administrador);
  a.arbol.SetActivo(true);
  const QStringList conDos = {kRaizUno, "1 1 | Datos generales | 2", "1 2 | Solo con dos | 3",
                              "1 3 | Cierre | 4"};
  const QStringList conUno = {kRaizUno, "1 1 | Datos generales | 2", "2 1.1 | Solo con uno | 10002",
                              "1 3 | Cierre | 4"};
  a.Valor("dos");
  a.administrador->ActivarVista(0);
  EXPECT_EQ(Filas(a.arbol), conDos);
  a.Valor("uno");
  a.administrador->AbrirEdificador(1);
  EXPECT_EQ(Filas(a.arbol), QStringList({"0 Titulo dos | Resumen dos | 0", "1 1 | Unico | 2"}));
  a.administrador->AbrirEdificador(0);
  EXPECT_EQ(Filas(a.arbol), conUno);
  a.Valor("dos");
  a.administrador->AbrirEdificador(0);
  EXPECT_EQ(Filas(a.arbol), conDos);
}

// Activity and administrator: the tree lists the open sheet only while active with an
// administrator, once however often it is activated, and forgets an administrator that goes.
TEST(Arbol, SigueSuActividadYSuAdministrador) {
  Anfitrion a;
  a.administrador->ActivarVista(0);
  a.arbol.SetActivo(true);
  EXPECT_EQ(a.arbol.topLevelItemCount(), 0) << "without an administrator";
  a.arbol.SetAdministrador(a.administrador);
  EXPECT_EQ(Filas(a.arbol).size(), 4);
  a.arbol.SetActivo(true);
  EXPECT_EQ(Filas(a.arbol).size(), 4) << "activated twice";
  a.arbol.SetActivo(false);
  EXPECT_EQ(a.arbol.topLevelItemCount(), 0);
  a.arbol.SetActivo(true);
  a.arbol.SetAdministrador(nullptr);
  EXPECT_EQ(a.arbol.topLevelItemCount(), 0);
  a.arbol.SetAdministrador(a.administrador);
  a.arbol.Cargado();
  EXPECT_EQ(Filas(a.arbol).size(), 4);
  delete a.administrador;
  EXPECT_EQ(a.arbol.GetAdministrador(), nullptr);
  EXPECT_FALSE(a.arbol.GetActivo());
}

// Groups "mxHeader_cat" + the category's first four characters, captioned after the last
// builder placed in them; one button per builder of the current view; a view without builders
// leaves the bar empty.
TEST(BarraLateral, AgrupaLosEdificadoresDeLaVistaPorCategoria) {
  Anfitrion a;
  const QList<QIcon> imagenes = {Icono(Qt::red), Icono(Qt::green)};
  a.barra.SetImagenes(imagenes);
  a.barra.SetAdministrador(a.administrador);
  EXPECT_EQ(a.barra.count(), 0) << "no view yet";
  const auto describir = [&] {
    QStringList grupos;
    for (int i = 0; i < a.barra.count(); ++i) {
      QStringList botones;
      for (auto* boton : a.barra.widget(i)->findChildren<TBotonLateral*>())
        botones << QStringLiteral("%1 \"%2\" \"%3\" %4")
                       .arg(boton->objectName(), boton->text(), boton->toolTip())
                       .arg(boton->GetTag());
      grupos << QStringLiteral("%1 \"%2\": %3")
                    .arg(a.barra.widget(i)->objectName(), a.barra.itemText(i), botones.join(", "));
    }
    return grupos;
  };
  struct Caso {
    int vista;
    QStringList grupos;
  };
  const Caso casos[] = {
      {0,
       {R"(mxHeader_catPort "Portada": mxButton_catPort0 "Hoja uno" "Detalle de la hoja uno" 0)",
        R"(mxHeader_catForm "Formularios": mxButton_catForm1 "Hoja dos" "Detalle dos" 1, )"
        R"(mxButton_catForm2 "Hoja tres" "Detalle tres" 2)"}},
      {1, {R"(mxHeader_catFich "Fichas": mxButton_catFich3 "Hoja dos" "Detalle dos" 3)"}},
      {2, {}},
  };
  for (const Caso& caso : casos) {
    a.administrador->ActivarVista(caso.vista);
    EXPECT_EQ(describir(), caso.grupos) << caso.vista;
    EXPECT_EQ(a.barra.currentIndex(), caso.grupos.isEmpty() ? -1 : 0) << caso.vista;
  }
  EXPECT_EQ(a.respuestas.textos,
            QStringList({"No se encontraron formularios en la vista que ha decidido activar."}));
  a.administrador->ActivarVista(0);
  auto* boton = a.barra.findChild<TBotonLateral*>("mxButton_catPort0");
  ASSERT_TRUE(boton);
  EXPECT_EQ(a.barra.itemIcon(0).cacheKey(), imagenes[0].cacheKey());
  EXPECT_EQ(boton->icon().cacheKey(), imagenes[1].cacheKey());
}

// A click asks the administrator's permission with the bar as Sender and the builder's number,
// also when no builder is open, and opens the builder with the bar disabled; the open builder's
// own button does nothing. A refusal keeps the open sheet; a read-only state given by the handler
// survives the opening; an error still enables the bar again.
TEST(BarraLateral, PulsarPideElPermisoYAbreElEdificador) {
  enum Manejo { kPermite, kAborta, kSoloLectura, kFallaAlAbrir };
  struct Caso {
    int abierto;
    int boton;
    Manejo manejo;
    QStringList diario;
    int abiertoDespues;
    QStringList fallas;
  };
  const Caso casos[] = {
      {0, 0, kPermite, {}, 0, {}},
      {0, 1, kPermite, {"bloquear barra 1", "cerrar 0 barra 0", "abrir 1 barra 0"}, 1, {}},
      {-1, 1, kPermite, {"bloquear barra 1", "abrir 1 barra 0"}, 1, {}},
      {0, 1, kAborta, {"bloquear barra 1"}, 0, {"abort"}},
      {-1, 2, kAborta, {"bloquear barra 2"}, -1, {"abort"}},
      {0, 2, kSoloLectura, {"bloquear barra 2", "cerrar 0 barra 0", "abrir 2 barra 0"}, 2, {}},
      {0,
       1,
       kFallaAlAbrir,
       {"bloquear barra 1", "cerrar 0 barra 0", "abrir 1 barra 0"},
       1,
       {"falla al abrir"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(::testing::Message() << "open " << caso.abierto << ", button " << caso.boton
                                      << ", handling " << caso.manejo);
    Anfitrion a;
    a.barra.SetAdministrador(a.administrador);
    a.administrador->ActivarVista(0);
    if (caso.abierto < 0) a.administrador->SetEdificadorActivo(nullptr);
    a.diario.clear();
    a.fallarAlAbrir = caso.manejo == kFallaAlAbrir;
    a.administrador->AlBloquearPLX = [&](QObject* Sender, int AIndice) {
      a.diario << QStringLiteral("bloquear %1 %2")
                      .arg(Sender == &a.barra ? "barra" : Sender->objectName())
                      .arg(AIndice);
      if (caso.manejo == kAborta) throw qv::EAbort();
      if (caso.manejo == kSoloLectura) a.Edificador(AIndice).SetSoloLectura(true);
    };
    auto* boton = a.barra.findChild<TBotonLateral*>(
        QStringLiteral("mxButton_cat%1%2").arg(caso.boton ? "Form" : "Port").arg(caso.boton));
    ASSERT_TRUE(boton);
    boton->click();
    EXPECT_EQ(a.diario, caso.diario);
    EXPECT_EQ(a.administrador->EdificadorActivo() ? a.administrador->IndiceAbierto() : -1,
              caso.abiertoDespues);
    EXPECT_EQ(a.respuestas.fallas, caso.fallas);
    EXPECT_TRUE(a.barra.isEnabled());
    if (TplxEdificador* abierto = a.administrador->EdificadorActivo()) {
      EXPECT_EQ(abierto->GetVistaFormulario().GetPanelFinal()->isVisible(),
                caso.manejo != kFallaAlAbrir);
      EXPECT_EQ(abierto->SoloLectura(), caso.manejo == kSoloLectura);
    }
  }
}

// A builder whose category is not one of the administrator's stops the rebuild with an error;
// the groups placed before it stay and the bar is painted again. When the rebuild follows the
// administrator's change of view, the error goes to the program's handler and the view still
// opens its first sheet.
TEST(BarraLateral, UnaCategoriaInexistenteDejaLosGruposAnteriores) {
  Anfitrion a;
  a.Edificador(2).SetCategoria(9);
  const auto gruposAnteriores = [&] {
    ASSERT_EQ(a.barra.count(), 2);
    EXPECT_EQ(a.barra.widget(1)->objectName(), "mxHeader_catForm");
    EXPECT_EQ(a.barra.widget(1)->findChildren<TBotonLateral*>().size(), 1);
    EXPECT_TRUE(a.barra.updatesEnabled());
    EXPECT_EQ(a.barra.currentIndex(), 0);
  };
  a.barra.SetAdministrador(a.administrador);
  a.administrador->ActivarVista(0);
  EXPECT_EQ(a.respuestas.fallas, QStringList({"Índice de lista fuera de límites (9)"}));
  EXPECT_EQ(a.administrador->IndiceAbierto(), 0);
  gruposAnteriores();
  EXPECT_THROW(a.barra.Reconstruir(), EplxError);
  gruposAnteriores();
}

// A large button's caption wraps under its icon: a longer caption makes a taller button.
// Finding the side buttons by their class gives those alone, never the tabs of the bar's groups.
TEST(BarraLateral, LosBotonesSeHallanPorSuClaseSinLasPestanias) {
  Anfitrion a;
  a.barra.SetAdministrador(a.administrador);
  a.administrador->ActivarVista(0);
  const QList<TBotonLateral*> botones = a.barra.findChildren<TBotonLateral*>();
  ASSERT_FALSE(botones.isEmpty());
  for (const QObject* boton : botones)
    EXPECT_STREQ(boton->metaObject()->className(), "plx::TBotonLateral");
}

TEST(BarraLateral, ElTituloDeUnBotonSeParteEnRenglones) {
  TBotonLateral corto, largo;
  corto.setText("Hoja");
  largo.setText("Hoja de los datos generales de la unidad academica");
  EXPECT_GT(largo.heightForWidth(90), corto.heightForWidth(90));
  EXPECT_EQ(corto.heightForWidth(90), corto.heightForWidth(300));
  EXPECT_GT(corto.heightForWidth(90), 24) << "the icon above the caption";
}

// A click for a builder that the administrator no longer has does nothing.
TEST(BarraLateral, PulsarUnEdificadorQueNoExisteNoHaceNada) {
  Anfitrion a;
  a.barra.SetAdministrador(a.administrador);
  a.administrador->ActivarVista(0);
  a.diario.clear();
  a.administrador->AlBloquearPLX = [&](QObject*, int AIndice) {
    a.diario << QString::number(AIndice);
  };
  a.barra.Pulsar(4);
  EXPECT_TRUE(a.diario.isEmpty());
  EXPECT_TRUE(a.respuestas.fallas.isEmpty());
  EXPECT_EQ(a.administrador->IndiceAbierto(), 0);
}

// The header shows two spaces, the open sheet's title, " - " and its detail; with no builder open
// the text stays, without an administrator it is empty.
TEST(PanelPLX, MuestraElTituloYElDetalleDeLaHojaAbierta) {
  Anfitrion a;
  const QString uno = "  Titulo uno - Detalle de la hoja uno";
  struct Paso {
    std::function<void()> accion;
    QString texto;
  };
  const Paso pasos[] = {
      {[&] { a.panel.SetAdministrador(a.administrador); }, ""},
      {[&] { a.administrador->ActivarVista(0); }, uno},
      {[&] { a.administrador->AbrirEdificador(1); }, "  Titulo dos - Detalle dos"},
      {[&] { a.administrador->AbrirEdificador(0); }, uno},
      {[&] { a.administrador->SetEdificadorActivo(nullptr); }, uno},
      {[&] { a.panel.SetActivo(false); }, uno},
      {[&] { a.panel.SetAdministrador(nullptr); }, ""},
      {[&] { a.administrador->ActivarVista(1); }, ""},
      {[&] { a.panel.SetAdministrador(a.administrador); }, "  Titulo dos - Detalle dos"},
  };
  int numero = 0;
  for (const Paso& paso : pasos) {
    paso.accion();
    EXPECT_EQ(a.panel.Texto(), paso.texto) << "step " << numero++;
  }
}

// The band runs from 0xD68759 at the top to 0x933803 at the bottom (red in the low byte); the
// text is bold Tahoma in the window colour, shadowed in black.
TEST(PanelPLX, PintaSuDegradadoYSuTextoSombreado) {
  TPanelPLX panel;
  panel.resize(300, 24);
  EXPECT_EQ(panel.height(), 24);
  const QImage imagen = panel.grab().toImage();
  const auto cerca = [](QColor pintado, QColor esperado) {
    return std::abs(pintado.red() - esperado.red()) <= 12 &&
           std::abs(pintado.green() - esperado.green()) <= 12 &&
           std::abs(pintado.blue() - esperado.blue()) <= 12;
  };
  EXPECT_TRUE(cerca(imagen.pixelColor(150, 0), QColor(0x59, 0x87, 0xD6)))
      << imagen.pixelColor(150, 0).name().toStdString();
  EXPECT_TRUE(cerca(imagen.pixelColor(150, 23), QColor(0x03, 0x38, 0x93)))
      << imagen.pixelColor(150, 23).name().toStdString();

  auto* etiqueta = panel.findChild<QLabel*>();
  ASSERT_TRUE(etiqueta);
  EXPECT_TRUE(etiqueta->font().bold());
  EXPECT_EQ(etiqueta->font().family(), "Tahoma");
  EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), plxColor(clWindow));
  etiqueta->setText("MMMM");
  QFont grande = etiqueta->font();
  grande.setPixelSize(20);
  etiqueta->setFont(grande);
  const QImage texto = panel.grab().toImage();
  int claros = 0, oscuros = 0;
  for (int x = 0; x < 80; ++x)
    for (int y = 0; y < 24; ++y) {
      const QColor pixel = texto.pixelColor(x, y);
      claros += std::min({pixel.red(), pixel.green(), pixel.blue()}) > 215;
      oscuros += std::max({pixel.red(), pixel.green(), pixel.blue()}) < 40;
    }
  EXPECT_GT(claros, 20);
  EXPECT_GT(oscuros, 10);
}

// The template's setters write their globals only on a change (a background of 0 is no change
// and leaves the initial colour); the help button's size, and the template's font and memo
// height, reach the globals when loading ends.
TEST(Plantilla, EscribeLosGlobalesDeEstilo) {
  GlobalesEstilo globales;
  plxPlantillaActiva = false;
  plxBotonAyudaAlto = plxBotonAyudaAncho = plxFuenteSize = 0;
  plxFuenteNombre.clear();
  plxColorFondo = 0x00D8E9EC;
  TPlantillaPLX plantilla;
  EXPECT_EQ(plxFuenteNombre, "Tahoma");
  EXPECT_EQ(plxFuenteSize, 8);
  EXPECT_FALSE(plxPlantillaActiva);

  plantilla.SetColorFondo(0);
  EXPECT_EQ(plxColorFondo, 0x00D8E9EC);
  struct Caso {
    std::function<void()> poner;
    std::function<bool()> escrito;
  };
  const Caso casos[] = {
      {[&] { plantilla.SetColorFondo(clWhite); }, [] { return plxColorFondo == clWhite; }},
      {[&] { plantilla.FuenteGeneral().SetColor(clRed); }, [] { return plxFuenteColor == clRed; }},
      {[&] { plantilla.FuenteGeneral().SetNombre("Arial"); },
       [] { return plxFuenteNombre == "Arial"; }},
      {[&] { plantilla.FuenteGeneral().SetSize(11); }, [] { return plxFuenteSize == 11; }},
      {[&] { plantilla.Memo().SetAlto(46); }, [] { return plxMemoAlto == 46; }},
  };
  for (const Caso& caso : casos) {
    GlobalesEstilo antes;
    caso.poner();
    EXPECT_TRUE(caso.escrito());
  }
  {
    GlobalesEstilo antes;
    plxColorFondo = plxFuenteColor = plxMemoAlto = plxFuenteSize = 1;
    plxFuenteNombre = "Otra";
    for (const Caso& caso : casos) {
      caso.poner();
      EXPECT_FALSE(caso.escrito()) << "the same value again writes nothing";
    }
  }

  plantilla.BotonAyuda().Alto = 26;
  plantilla.BotonAyuda().Ancho = 30;
  EXPECT_EQ(plxBotonAyudaAlto, 0);
  plxFuenteNombre = "Otra";
  plxMemoAlto = 1;
  plantilla.Cargado();
  EXPECT_TRUE(plxPlantillaActiva);
  EXPECT_EQ(plxBotonAyudaAlto, 26);
  EXPECT_EQ(plxBotonAyudaAncho, 30);
  EXPECT_EQ(plxFuenteNombre, "Arial");
  EXPECT_EQ(plxFuenteSize, 11);
  EXPECT_EQ(plxMemoAlto, 46);
}

// With an open builder, a new background colour reaches its view at once and a new font restyles
// its controls; without an administrator nothing is refreshed; a destroyed administrator is
// forgotten.
TEST(Plantilla, RefrescaLaHojaAbierta) {
  Anfitrion a;
  TPlantillaPLX plantilla;
  plantilla.FuenteGeneral().SetNombre("Tahoma");
  plantilla.FuenteGeneral().SetSize(8);
  plantilla.Cargado();
  plantilla.SetAdministrador(a.administrador);
  a.administrador->ActivarVista(0);
  QWidget* panel = a.VistaAbierta().GetPanelFinal();
  const auto portada = [&] {
    for (auto* etiqueta : a.VistaAbierta().GetPanelCompuesto()->findChildren<QLabel*>())
      if (etiqueta->text() == "Portada") return etiqueta;
    return static_cast<QLabel*>(nullptr);
  };
  ASSERT_TRUE(portada());
  const int pixeles = portada()->font().pixelSize();

  plantilla.SetColorFondo(0x00FFEEDD);
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xDD, 0xEE, 0xFF));
  plantilla.FuenteGeneral().SetSize(14);
  EXPECT_GT(portada()->font().pixelSize(), pixeles);

  plantilla.SetAdministrador(nullptr);
  plantilla.SetColorFondo(0x00112233);
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xDD, 0xEE, 0xFF));
  plantilla.SetAdministrador(a.administrador);
  delete a.administrador;
  EXPECT_EQ(plantilla.GetAdministrador(), nullptr);
  plantilla.SetColorFondo(0x00445566);
}

// Without a template the globals keep their values and controls take their items' own fonts; a
// loaded template gives every control opened afterwards its font.
TEST(Plantilla, SinPlantillaLosControlesUsanSusPropiasFuentes) {
  Anfitrion a;
  plxPlantillaActiva = false;
  const auto familiaPortada = [&] {
    for (auto* etiqueta : a.VistaAbierta().GetPanelCompuesto()->findChildren<QLabel*>())
      if (etiqueta->text() == "Portada") return etiqueta->font().family();
    return QString();
  };
  a.administrador->ActivarVista(0);
  EXPECT_FALSE(plxPlantillaActiva);
  EXPECT_NE(familiaPortada(), "Times New Roman");
  TPlantillaPLX plantilla;
  plantilla.FuenteGeneral().SetNombre("Times New Roman");
  plantilla.FuenteGeneral().SetSize(10);
  plantilla.Cargado();
  a.administrador->AbrirEdificador(1);
  a.administrador->AbrirEdificador(0);
  EXPECT_EQ(familiaPortada(), "Times New Roman");
}

// Every side component reads the framework's version, whatever is written to it.
TEST(Laterales, PublicanLaVersionDelMarco) {
  TArbolPLX arbol;
  TBarraLateralPLX barra;
  TPanelPLX panel;
  TPlantillaPLX plantilla;
  arbol.SetAVersion("9.99");
  barra.SetAVersion("");
  panel.SetAVersion("1");
  plantilla.SetAVersion("x");
  for (const QString& version :
       {arbol.GetAVersion(), barra.GetAVersion(), panel.GetAVersion(), plantilla.GetAVersion()})
    EXPECT_EQ(version, "5.30");
}

}  // namespace
