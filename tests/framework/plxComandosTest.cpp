// Observers, selection, commands and visitors of the item model, and the presenter's designer
// operations: commands, clipboard, points and the blank sheet.
#include "framework/plxComandos.h"

#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxContenedores.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "framework/plxVista.h"
#include "plxVistaDePrueba.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <span>
#include <stdexcept>
#include <sys/resource.h>

using namespace plx;
using P = Propiedad;

namespace {

// Records each owner it is notified for before running falla, so a notification that throws is
// still counted.
struct Observador : IObservadorModelo {
  void Actualizar(TObservable* dueno) override {
    avisos.push_back(dueno);
    if (falla) falla();
  }
  std::vector<TObservable*> avisos;
  std::function<void()> falla;
};

// Creates an item of the given kind through plxCrearItem and names it, so tests can find it by
// name.
TItem Item(int tipo, const QString& nombre) {
  TItem item = plxCrearItem(tipo);
  item->Escribir(P::Nombre, nombre);
  return item;
}

// Collects the names in the order the items are stored, which the order assertions depend on.
QStringList Nombres(std::span<const TItem> items) {
  QStringList nombres;
  for (const TItem& item : items) nombres << item->Texto(P::Nombre);
  return nombres;
}

QStringList Nombres(const TItemPuntoCompuesto& compuesto) {
  return Nombres(compuesto.GetItems());
}

// A model as the presenter holds it: the root, its group of shown items.
struct Modelo {
  // Root holds the group, and the group holds A, B and C of kind tiCuadro, as the presenter's
  // model does.
  Modelo() {
    raiz->Agregar(grupo);
    for (const char* nombre : {"A", "B", "C"}) grupo->Agregar(Item(tiCuadro, nombre));
  }
  // Looks only among the group's direct items and returns null when no name matches.
  TItem Hijo(const QString& nombre) const {
    for (const TItem& item : grupo->GetItems())
      if (item->Texto(P::Nombre) == nombre) return item;
    return nullptr;
  }
  std::shared_ptr<TItemPuntoCompuesto> raiz = std::make_shared<TItemPuntoCompuesto>();
  std::shared_ptr<TItemPuntoCompuesto> grupo = std::make_shared<TItemPuntoCompuesto>();
};

}  // namespace

// Adjuntar returns the observer's position. Attaching uno a second time returns its first position
// 0, and Notificar still reaches each observer only once.
TEST(Sujeto, AdjuntarDosVecesNoRepiteAlObservador) {
  TObservable dueno;
  TSujeto sujeto(&dueno);
  Observador uno, dos;
  EXPECT_EQ(sujeto.Adjuntar(&uno), 0);
  EXPECT_EQ(sujeto.Adjuntar(&dos), 1);
  EXPECT_EQ(sujeto.Adjuntar(&uno), 0);
  sujeto.Notificar();
  EXPECT_EQ(uno.avisos, std::vector<TObservable*>{&dueno});
  EXPECT_EQ(dos.avisos, std::vector<TObservable*>{&dueno});
}

// The change counter is shared by all subjects, since ContadorCambios is static. Tracing it:
// externo opens to 1 and closes silently to 0, interno opens to 1, externo to 2, then externo
// closes to 1, which is not the outermost. interno's silent close returns it to 0, so no notice is
// ever sent.
TEST(Sujeto, TerminarCambiosSinAvisoNuncaAvisa) {
  TObservable primero, segundo;
  TSujeto externo(&primero), interno(&segundo);
  Observador observador;
  externo.Adjuntar(&observador);
  interno.Adjuntar(&observador);
  externo.IniciarCambios();
  externo.TerminarCambiosSinAviso();
  interno.IniciarCambios();
  externo.IniciarCambios();
  externo.TerminarCambios();  // not the outermost closing: nothing yet
  interno.TerminarCambiosSinAviso();
  EXPECT_TRUE(observador.avisos.empty());
  EXPECT_EQ(TSujeto::ContadorCambios(), 0);
}

// With the root's only observer detached, adding D reaches no one. Once segundo attaches, again at
// position 0, adding E reaches it with the group as owner, so a child's change is passed up to the
// root's observers.
TEST(Sujeto, TrasIrseElUltimoObservadorLosHijosAvisanAlSiguiente) {
  Modelo modelo;
  Observador primero, segundo;
  modelo.raiz->Sujeto().Adjuntar(&primero);
  modelo.raiz->Sujeto().Separar(&primero);
  modelo.grupo->Agregar(Item(tiCuadro, "D"));
  EXPECT_TRUE(primero.avisos.empty());
  EXPECT_EQ(modelo.raiz->Sujeto().Adjuntar(&segundo), 0);
  modelo.grupo->Agregar(Item(tiCuadro, "E"));
  EXPECT_EQ(segundo.avisos, std::vector<TObservable*>{modelo.grupo.get()});
}

// TCambios brackets a change and notifies when it ends. An observer's exception escapes the
// bracket and the counter still returns to 0.
TEST(Cambios, LaFallaDeUnObservadorSaleDelCorcheteSinTaparOtra) {
  TObservable dueno;
  TSujeto sujeto(&dueno);
  Observador observador;
  observador.falla = [] { throw qv::Exception("vista"); };
  sujeto.Adjuntar(&observador);
  EXPECT_THROW({ TCambios cambios(sujeto); }, qv::Exception);
  EXPECT_EQ(TSujeto::ContadorCambios(), 0);
  // Here the bracket ends while "primera" is already in flight. The observer is still called,
  // which is its second notice, yet the exception caught is "primera", not the observer's.
  try {
    TCambios cambios(sujeto);
    throw std::runtime_error("primera");
  } catch (const std::runtime_error& falla) {
    EXPECT_STREQ(falla.what(), "primera");
  }
  EXPECT_EQ(observador.avisos.size(), 2u);
  EXPECT_EQ(TSujeto::ContadorCambios(), 0);
}

// The selection already holds "Otro", from outside the model, and B. SeleccionarHijos must leave
// exactly A, B and C, with the group as the composite, and the test expects three notices, each
// owned by the selection.
TEST(Seleccion, SeleccionarHijosEligeExactamenteLosHijosDelCompuesto) {
  Modelo modelo;
  TSeleccion& seleccion = modelo.raiz->GetSeleccion();
  Observador observador;
  seleccion.Sujeto().Adjuntar(&observador);
  seleccion.Agregar(Item(tiTitulo, "Otro"));
  seleccion.Agregar(modelo.Hijo("B"));
  seleccion.SeleccionarHijos(modelo.grupo);
  EXPECT_EQ(Nombres(seleccion.GetItems()), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(seleccion.GetCompuesto(), modelo.grupo);
  EXPECT_EQ(observador.avisos, std::vector<TObservable*>(3, &seleccion));
}

// Commands are built only when the selection notifies: none at first, and after Limpiar two,
// delete at index 0 and add at index 1, both tied to the root's selection.
TEST(Comandos, SeRehacenConCadaAvisoDeLaSeleccionSoloEnUnCompuesto) {
  Modelo modelo;
  TConjuntoComandos& comandos = modelo.raiz->GetComandos();
  EXPECT_EQ(comandos.GetDueno(), modelo.raiz.get());
  EXPECT_EQ(comandos.Cantidad(), 0);
  modelo.raiz->GetSeleccion().Limpiar();
  ASSERT_EQ(comandos.Cantidad(), 2);
  const TComando eliminar = comandos.GetComandos()[0];
  EXPECT_TRUE(dynamic_cast<TEliminarComando*>(eliminar.get()));
  EXPECT_TRUE(dynamic_cast<TAgregarComando*>(comandos.GetComandos()[1].get()));
  EXPECT_EQ(eliminar->GetSeleccion(), &modelo.raiz->GetSeleccion());
  // A notice whose owner is not the selection leaves the same command objects in place.
  comandos.Actualizar(modelo.raiz.get());  // not a selection: kept
  EXPECT_EQ(comandos.GetComandos()[0], eliminar);
  modelo.raiz->GetSeleccion().Agregar(modelo.Hijo("A"));
  ASSERT_EQ(comandos.Cantidad(), 2);
  // A later selection change builds new command objects rather than reusing the old ones.
  EXPECT_NE(comandos.GetComandos()[0], eliminar);

  // A plain item that is not a composite gets no commands, even when its selection changes.
  const TItem hoja = Item(tiCuadro, "Hoja");
  hoja->GetSeleccion().Agregar(modelo.Hijo("A"));
  EXPECT_EQ(hoja->GetComandos().Cantidad(), 0);
}

// Deleting A and C takes them out of the group, clears their parent, and empties the selection.
// The test expects two notices at the root.
TEST(Comandos, EliminarQuitaLosElegidosDeSusPadresYLimpiaLaSeleccion) {
  Modelo modelo;
  Observador observador;
  modelo.raiz->Sujeto().Adjuntar(&observador);
  const TItem a = modelo.Hijo("A"), c = modelo.Hijo("C");
  TSeleccion& seleccion = modelo.raiz->GetSeleccion();
  seleccion.Agregar(a);
  seleccion.Agregar(c);
  const TComando eliminar = modelo.raiz->GetComandos().GetComandos().at(0);
  eliminar->Ejecutar();
  EXPECT_EQ(Nombres(*modelo.grupo), QStringList{"B"});
  EXPECT_EQ(a->GetPadre(), nullptr);
  EXPECT_EQ(c->GetPadre(), nullptr);
  EXPECT_EQ(seleccion.Cantidad(), 0);
  EXPECT_EQ(observador.avisos.size(), 2u);
}

// Each case gives the visited item, whether the new item goes before it, its kind, and the
// expected order.
TEST(Comandos, AgregarPoneElItemNuevoJuntoAlVisitado) {
  // The shown group holds A, B (a title composite) and G (a plain group holding H); the order is
  // the shown group's, then G's, with "*" for the new item.
  struct Caso {
    const char* visitado;
    bool antes;
    int tipo;
    const char* orden;
  };
  const Caso casos[] = {
      {"A", false, tiCuadro, "A * B G | H"},
      {"A", true, tiSeparador, "* A B G | H"},
      {"B", false, tiTituloCuadro, "A B * G | H"},
      {"B", true, tiGrillaABM, "A * B G | H"},
      {"G", false, tiBoton, "A B G * | H"},
      {"H", true, tiTitulo, "A B G | * H"},
      {"A", false, tiCompuesto, "A B G | H"},
      {"A", false, kCantidadTipos, "A B G | H"},
      {"A", false, -1, "A B G | H"},
  };
  const QStringList conocidos = {"A", "B", "G", "H"};
  for (const Caso& caso : casos) {
    // Labels any failure with the case that caused it.
    SCOPED_TRACE(
        QStringLiteral("%1 %2 %3").arg(caso.visitado).arg(caso.antes).arg(caso.tipo).toStdString());
    // Each case builds a fresh tree, so no insertion carries over into the next case.
    auto raiz = std::make_shared<TItemPuntoCompuesto>();
    auto grupo = std::make_shared<TItemPuntoCompuesto>();
    auto interno = std::make_shared<TItemPuntoCompuesto>();
    raiz->Agregar(grupo);
    grupo->Agregar(Item(tiCuadro, "A"));
    grupo->Agregar(Item(tiTituloCuadro, "B"));
    interno->Escribir(P::Nombre, "G");
    grupo->Agregar(interno);
    interno->Agregar(Item(tiTitulo, "H"));
    // Keeps handles to the items by name, because an insertion shifts the indices.
    std::map<QString, TItem> items = {{"A", grupo->GetItem(0)},
                                      {"B", grupo->GetItem(1)},
                                      {"G", interno},
                                      {"H", interno->GetItem(0)}};

    TSeleccion& seleccion = raiz->GetSeleccion();
    seleccion.Agregar(items.at(caso.visitado));
    const auto agregar =
        std::dynamic_pointer_cast<TAgregarComando>(raiz->GetComandos().GetComandos().at(1));
    agregar->SetTipo(caso.tipo);
    agregar->SetAntes(caso.antes);
    // The new item is expected to take the identifier after the current one, so it is read just
    // before Ejecutar.
    const int id = plxSiguienteID() + 1;
    agregar->Ejecutar();
    EXPECT_EQ(seleccion.Cantidad(), 0);

    TItem nuevo;
    // Any name not in conocidos is the new item. It is remembered in nuevo and shown as "*".
    const auto orden = [&](const TItemPuntoCompuesto& compuesto) {
      QStringList nombres;
      for (const TItem& item : compuesto.GetItems()) {
        const bool esNuevo = !conocidos.contains(item->Texto(P::Nombre));
        if (esNuevo) nuevo = item;
        nombres << (esNuevo ? QStringLiteral("*") : item->Texto(P::Nombre));
      }
      return nombres.join(' ');
    };
    EXPECT_EQ(orden(*grupo) + " | " + orden(*interno), caso.orden);
    // Invalid kinds add no item, so the checks below are skipped for them.
    if (!nuevo) continue;
    EXPECT_EQ(nuevo->Tipo(), caso.tipo);
    EXPECT_EQ(nuevo->GetID(), id);
    const QString prefijo = plxNombreTipo(caso.tipo);
    const QString nombre = nuevo->Texto(P::Nombre);
    // The name must be the kind's name followed by a number; the range checked below starts at id.
    ASSERT_TRUE(nombre.startsWith(prefijo)) << nombre.toStdString();
    bool numero = false;
    const int sufijo = nombre.mid(prefijo.size()).toInt(&numero);
    EXPECT_TRUE(numero);
    EXPECT_GE(sufijo, id);
    EXPECT_LT(sufijo, id + 12312);
    // When the new item is a composite, it must hold parts, and every part shares the new item's
    // identifier.
    if (auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(nuevo.get())) {
      EXPECT_GT(compuesto->Cantidad(), 0);
      for (const TItem& parte : compuesto->GetItems()) EXPECT_EQ(parte->GetID(), id);
    }
  }
}

// Each case makes the root's view observer throw while B is deleted. qv::Exception and bad_alloc
// are expected to come out as one EplxError with a fixed message, code and origin, while EAbort
// passes through unchanged.
TEST(Comandos, UnaFallaAlEliminarEsElErrorDelVisitante) {
  struct Caso {
    std::function<void()> falla;
    bool silenciosa;
  };
  const Caso casos[] = {
      {[] { throw qv::Exception("la vista no pudo rehacerse"); }, false},
      {[] { throw std::bad_alloc(); }, false},
      {[] { throw qv::EAbort(); }, true},
  };
  for (const Caso& caso : casos) {
    Modelo modelo;
    Observador vista, testigo;
    vista.falla = caso.falla;
    modelo.raiz->Sujeto().Adjuntar(&vista);
    TEliminarVisitante visitante;
    visitante.Sujeto().Adjuntar(&testigo);
    try {
      modelo.Hijo("B")->Aceptar(visitante);
      ADD_FAILURE() << "no falló";
    } catch (const qv::EAbort&) {
      EXPECT_TRUE(caso.silenciosa);
    } catch (const EplxError& error) {
      EXPECT_FALSE(caso.silenciosa);
      EXPECT_EQ(error.Message(),
                "No se pudo eliminar la selección debido a un problema desconocido.");
      EXPECT_EQ(error.Codigo(), 6151);
      EXPECT_EQ(error.Origen(), "plxClasses.TEliminarVisitante.VisitarComponente");
    }
    // In every case the visitor still notifies its own observers once, and the change counter ends
    // at 0.
    EXPECT_EQ(testigo.avisos, std::vector<TObservable*>{&visitante});
    EXPECT_EQ(TSujeto::ContadorCambios(), 0);
  }
}

TEST(Visitantes, LlegaALosItemsDeCadaVisitableEnOrden) {
  struct Registro : TComponenteVisitante {
    void VisitarComponente(const TItem& item) override {
      // Calls the base first so that GetItem still reports the last visited item.
      TComponenteVisitante::VisitarComponente(item);
      nombres << item->Texto(P::Nombre);
    }
    QStringList nombres;
  };
  Modelo modelo;
  Registro registro;
  modelo.Hijo("B")->Aceptar(registro);
  EXPECT_EQ(registro.GetItem(), modelo.Hijo("B"));
  TSeleccion& seleccion = modelo.raiz->GetSeleccion();
  seleccion.Agregar(modelo.Hijo("C"));
  seleccion.Agregar(modelo.Hijo("A"));
  seleccion.Aceptar(registro);
  // The selection is visited in the order items were added, C then A, not in the group's order.
  EXPECT_EQ(registro.nombres, (QStringList{"B", "C", "A"}));
  modelo.raiz->GetComandos().Aceptar(registro);  // commands hold no items
  TVisitante otro;
  // A different visitor accepted by an item adds nothing to registro.
  modelo.Hijo("A")->Aceptar(otro);
  EXPECT_EQ(registro.nombres, (QStringList{"B", "C", "A"}));
}

namespace {

const QStringList kFicha = {
    QString::fromUtf16(kDeclaracion),
    R"(<Ficha Nombre="Prueba" Resumen="Ficha de prueba" Titulo="F1" Detalle="Detalle">)",
    R"(<Punto Nombre="1" Resumen="Punto 1" Titulo="Uno" Detalle="" Visible="1">)",
    R"(<Item Nombre="Titulo1" Tipo="0" Titulo="Datos">)",
    "</Item>",
    R"(<Item Nombre="Cuadro1" Tipo="1" Tabla="ndsDocentes" Campo="Apellido">)",
    "</Item>",
    R"(<Item Nombre="tLista1" Tipo="7" Titulo="Cargo" Items="Titular&#13;&#10;Adjunto">)",
    "</Item>",
    "</Punto>",
    R"(<Punto Nombre="2" Resumen="Punto 2" Titulo="Dos" Detalle="" Visible="1">)",
    R"(<Item Nombre="Cuadro2" Tipo="1" Campo="X">)",
    "</Item>",
    "</Punto>",
    "</Ficha>",
};

// The ASSERT here only leaves this helper, not the test that called it.
void Escribir(const QString& ruta, const QStringList& lineas) {
  QFile archivo(ruta);
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(plxEscribirLineas(lineas));
}

QStringList Leer(const QString& ruta) {
  QFile archivo(ruta);
  // A file that cannot be opened reads as an empty list.
  return archivo.open(QIODevice::ReadOnly) ? plxLeerLineas(archivo.readAll()) : QStringList();
}

// A presenter over a real view of the test kind, showing point 1 of kFicha from a file.
class Disenio : public ::testing::Test {
 protected:
  // Opens and parses the file, shows point 0, then clears the view's record of calls, so each test
  // counts only the calls it causes. vista is declared before presentador and therefore exists
  // before it is handed over.
  Disenio() : presentador(std::make_shared<TItemPuntoCompuesto>(), &vista) {
    ruta = carpeta.filePath("Ficha.plx");
    Escribir(ruta, kFicha);
    presentador.Abrir(ruta);
    presentador.Analizar();
    presentador.SeleccionarPunto(0, -1);
    vista.llamadas.clear();
  }

  const TItemPuntoCompuesto& Grupo() const {
    // Item 0 of the model is the group of the point now shown.
    return static_cast<const TItemPuntoCompuesto&>(*presentador.GetModelo()->GetItem(0));
  }
  QStringList Mostrados() const { return Nombres(Grupo()); }

  // Selects through the view's selection event, the same path a click in the view takes.
  void Elegir(const QStringList& nombres) {
    for (const TItem& item : Grupo().GetItems())
      if (nombres.contains(item->Texto(P::Nombre))) vista.eventos.AlSeleccionar(item, true);
  }

  TItem Mostrado(const QString& nombre) const {
    for (const TItem& item : Grupo().GetItems())
      if (item->Texto(P::Nombre) == nombre) return item;
    return nullptr;
  }

  qsizetype Reconstrucciones() const { return vista.llamadas.count("reconstruir"); }

  QTemporaryDir carpeta;
  QString ruta;
  TVistaDePrueba vista;
  TComponentePresentadorMVP presentador;
};

// Answers every message box, keeping its text.
class Mensajes {
 public:
  // Replaces the message presenter so every box answers IDOK and its text is kept. The destructor
  // puts back the previous presenter.
  Mensajes()
      : anterior_(qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int) {
          textos << texto;
          return qv::IDOK;
        })) {}
  ~Mensajes() { qv::qvFijarPresentadorMensajes(anterior_); }
  QStringList textos;

 private:
  qv::PresentadorMensajes anterior_;
};

}  // namespace

TEST_F(Disenio, SeleccionarTodoYQuitarSeleccion) {
  presentador.SeleccionarTodo();
  EXPECT_EQ(Nombres(presentador.GetModelo()->GetSeleccion().GetItems()),
            (QStringList{"Titulo1", "Cuadro1", "tLista1"}));
  // Selecting through the presenter also builds the two commands.
  EXPECT_EQ(presentador.GetModelo()->GetComandos().Cantidad(), 2);
  presentador.QuitarSeleccion();
  EXPECT_EQ(presentador.GetModelo()->GetSeleccion().Cantidad(), 0);
}

TEST_F(Disenio, AgregarItemLoEscribeEnElPuntoYElArchivoSigueLegible) {
  Elegir({"Cuadro1"});
  // Adds a separator after Cuadro1, so it becomes the third of four shown items.
  presentador.AgregarItem(tiSeparador, false);
  const QStringList mostrados = Mostrados();
  ASSERT_EQ(mostrados.size(), 4);
  EXPECT_TRUE(mostrados[2].startsWith("Separador"));
  const QStringList& lineas = presentador.GetArchivo().Lineas();
  EXPECT_TRUE(
      lineas.at(7).startsWith(QStringLiteral("<Item Nombre=\"%1\" Tipo=\"14\"").arg(mostrados[2])));
  EXPECT_EQ(lineas.at(8), "</Item>");
  ASSERT_EQ(presentador.CantidadPuntos(), 2);
  EXPECT_EQ(presentador.GetPunto(1)->LineaInicial, 12);
  // Switching away and back re-reads point 0 and must give the same items.
  presentador.SeleccionarPunto(1, -1);
  EXPECT_EQ(Mostrados(), QStringList{"Cuadro2"});
  presentador.SeleccionarPunto(0, -1);
  EXPECT_EQ(Mostrados(), mostrados);
}

TEST_F(Disenio, EjecutarEliminarQuitaLosElegidos) {
  Elegir({"Titulo1", "tLista1"});
  presentador.EjecutarEliminar();
  EXPECT_EQ(Mostrados(), QStringList{"Cuadro1"});
  EXPECT_EQ(presentador.GetModelo()->GetSeleccion().Cantidad(), 0);
  EXPECT_GT(Reconstrucciones(), 0);
}

TEST_F(Disenio, CopiarCortarYPegarLlevanLasLineasPorElPortapapeles) {
  Elegir({"Cuadro1", "tLista1"});
  presentador.Copiar();
  const QString texto = QGuiApplication::clipboard()->text();
  // Items are copied as file lines joined by CR LF with a trailing CR LF, so splitting gives 5
  // parts, the last one empty.
  EXPECT_TRUE(texto.endsWith("</Item>\r\n"));
  const QStringList lineas = texto.split("\r\n");
  ASSERT_EQ(lineas.size(), 5);
  EXPECT_TRUE(lineas[0].startsWith(R"(<Item Nombre="Cuadro1" Tipo="1")"));
  EXPECT_TRUE(lineas[2].startsWith(R"(<Item Nombre="tLista1" Tipo="7")"));
  EXPECT_EQ(lineas[1], "</Item>");
  EXPECT_EQ(Mostrados().size(), 3);

  // Cutting copies and then deletes: one rebuild, an empty selection, and the clipboard still
  // holds the copied text.
  presentador.Cortar();
  EXPECT_EQ(Mostrados(), QStringList{"Titulo1"});
  EXPECT_EQ(Reconstrucciones(), 1);
  EXPECT_EQ(presentador.GetModelo()->GetSeleccion().Cantidad(), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), texto);

  // Pasting rebuilds once more and brings back each item's properties, including the two-entry
  // list.
  presentador.PegarItems();
  EXPECT_EQ(Mostrados(), (QStringList{"Titulo1", "Cuadro1", "tLista1"}));
  EXPECT_EQ(Reconstrucciones(), 2);
  EXPECT_EQ(Mostrado("Cuadro1")->Texto(P::Campo), "Apellido");
  EXPECT_EQ(Mostrado("tLista1")->Lista(P::Items), (QStringList{"Titular", "Adjunto"}));
  EXPECT_EQ(Mostrado("tLista1")->Texto(P::Titulo), "Cargo");
  Elegir({"Cuadro1", "tLista1"});
  presentador.Copiar();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), texto);

  // Text with no opening item line pastes nothing and causes no rebuild.
  QGuiApplication::clipboard()->setText("Un texto sin ítems\r\n</Item>");
  presentador.PegarItems();
  EXPECT_EQ(Mostrados(), (QStringList{"Titulo1", "Cuadro1", "tLista1"}));
  EXPECT_EQ(Reconstrucciones(), 2);
}

TEST_F(Disenio, PegarLineasInvalidasMuestraElErrorYNoCambiaNada) {
  const QString valida = R"(<Item Nombre="Nuevo" Tipo="1">)";
  struct Caso {
    QString portapapeles;
    QStringList mensajes;
  };
  const Caso casos[] = {
      {valida + "\r\n</Item>\r\n<Item Tipo=\"30\">\r\n</Item>\r\n",
       {"Error de formato PLX. No existe el tipo de componente especificado.\r\n\r\nEn línea: 3",
        plxMensajeFormato()}},
      {valida + "\n</Item>\n<Item Tipo=\"uno\">\n</Item>", {plxMensajeFormato()}},
      {"<Item Tipo=\"1\" Ancho=\"ancho\">\r\n</Item>\r\n" + valida,
       {"Error de formato PLX. No se pudo leer una propiedad general del componente.\r\n\r\n"
        "En línea: 1",
        plxMensajeFormato()}},
  };
  for (const Caso& caso : casos) {
    Mensajes mensajes;
    QGuiApplication::clipboard()->setText(caso.portapapeles);
    // Shows the listed messages, then throws EAbort, and leaves the items, the rebuild count and
    // the change counter as they were.
    EXPECT_THROW(presentador.PegarItems(), qv::EAbort);
    EXPECT_EQ(mensajes.textos, caso.mensajes);
    EXPECT_EQ(Mostrados(), (QStringList{"Titulo1", "Cuadro1", "tLista1"}));
    EXPECT_EQ(Reconstrucciones(), 0);
    EXPECT_EQ(TSujeto::ContadorCambios(), 0);
  }
}

TEST_F(Disenio, GuardarComoEscribeElArchivoConLosCambiosDelPuntoMostrado) {
  Elegir({"Titulo1"});
  presentador.EjecutarEliminar();
  // Saves the point with Titulo1 removed under a new name. The original file keeps kFicha
  // unchanged and the presenter switches to the new name.
  const QString otra = carpeta.filePath("Otra.plx");
  presentador.GuardarComo(otra);
  EXPECT_EQ(presentador.PuntoActual(), 0);
  EXPECT_EQ(presentador.GetArchivo().NombreArchivo(), otra);
  EXPECT_EQ(Leer(ruta), kFicha);
  const QStringList guardadas = Leer(otra);
  EXPECT_FALSE(guardadas.join('\n').contains("Titulo1"));

  // A second presenter with no view reads the saved file back, checking both points.
  TComponentePresentadorMVP lector(std::make_shared<TItemPuntoCompuesto>(), nullptr);
  lector.Abrir(otra);
  lector.Analizar();
  lector.SeleccionarPunto(0, -1);
  EXPECT_EQ(Nombres(static_cast<TItemPuntoCompuesto&>(*lector.GetModelo()->GetItem(0))),
            (QStringList{"Cuadro1", "tLista1"}));
  lector.SeleccionarPunto(1, -1);
  EXPECT_EQ(Nombres(static_cast<TItemPuntoCompuesto&>(*lector.GetModelo()->GetItem(0))),
            QStringList{"Cuadro2"});
}

TEST_F(Disenio, AgregarPuntoLoSumaAlFinalDelArchivo) {
  // The new point 3 is written just before the closing Ficha tag, and the shown point stays 0.
  presentador.AgregarPunto();
  ASSERT_EQ(presentador.CantidadPuntos(), 3);
  EXPECT_EQ(presentador.PuntoActual(), 0);
  const QStringList& lineas = presentador.GetArchivo().Lineas();
  EXPECT_EQ(lineas.mid(lineas.size() - 3),
            (QStringList{R"(<Punto Nombre="3" Resumen="Punto 3" Titulo="Punto 3" )"
                         R"(Detalle="Punto Nro. 3" FondoEstatico="0" Visible="1" )"
                         R"(SiempreActivado="0" Condicion="" OperadorOR="0">)",
                         "</Punto>", "</Ficha>"}));
  // After parsing again there are three points, and point 2 keeps its own title.
  presentador.Analizar();
  ASSERT_EQ(presentador.CantidadPuntos(), 3);
  EXPECT_EQ(presentador.GetPunto(2)->Titulo, "Punto 3");
  EXPECT_EQ(presentador.GetPunto(1)->Titulo, "Dos");
}

// On a live view the containers follow what is cut and pasted.
TEST(DisenioEnVista, CortarYPegarRehacenLosContenedores) {
  QTemporaryDir carpeta;
  const QString ruta = carpeta.filePath("Ficha.plx");
  Escribir(ruta, kFicha);
  QWidget anfitrion;
  anfitrion.resize(640, 480);
  anfitrion.show();
  TVistaFormulario vista(&anfitrion);
  TComponentePresentadorMVP presentador(std::make_shared<TItemPuntoCompuesto>(), &vista);
  presentador.Abrir(ruta);
  presentador.Analizar();
  presentador.SeleccionarPunto(0, -1);
  const auto contenidos = [&vista] {
    QStringList nombres;
    for (const TPanelContenedor* contenedor : vista.GetContenedores())
      nombres << contenedor->GetItem()->Texto(P::Nombre);
    // Sorted so the check does not depend on the order of the containers.
    nombres.sort();
    return nombres;
  };
  ASSERT_EQ(contenidos(), (QStringList{"Cuadro1", "Titulo1", "tLista1"}));

  const auto& grupo = static_cast<const TItemPuntoCompuesto&>(*presentador.GetModelo()->GetItem(0));
  vista.Eventos().AlSeleccionar(grupo.GetItem(1), true);
  presentador.Cortar();
  EXPECT_EQ(contenidos(), (QStringList{"Titulo1", "tLista1"}));
  presentador.PegarItems();
  EXPECT_EQ(contenidos(), (QStringList{"Cuadro1", "Titulo1", "tLista1"}));
}

TEST(NuevaFicha, CargaLaFichaEnBlancoSinDejarArchivosTemporales) {
  QTemporaryDir trabajo;
  // Points the working folder at a temporary one, so leftover temporary files can be listed and
  // the real folder is untouched.
  qv::qvFijarCarpetaTrabajo(trabajo.path());
  TComponentePresentadorMVP presentador(std::make_shared<TItemPuntoCompuesto>(), nullptr);
  const auto restosTemporales = [] {
    return QDir(qv::qvCarpetaTemporales())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  };

  // The blank sheet is expected to load with no file left in the temporary folder.
  presentador.NuevaFicha();
  EXPECT_TRUE(restosTemporales().isEmpty());
  const QStringList lineas = presentador.GetArchivo().Lineas();
  EXPECT_EQ(lineas,
            (QStringList{QString::fromUtf16(kDeclaracion),
                         R"(<Ficha Nombre="Sin título" Resumen="Ficha sin título" Titulo="ST" )"
                         R"(Detalle="Ficha sin título">)",
                         R"(<Punto Nombre="1" Resumen="Punto 1" Titulo="Punto 1" )"
                         R"(Detalle="Punto Nro. 1" Visible="1">)",
                         "</Punto>", "</Ficha>"}));
  presentador.Analizar();
  EXPECT_EQ(presentador.GetFicha().Titulo, "ST");
  ASSERT_EQ(presentador.CantidadPuntos(), 1);
  EXPECT_TRUE(presentador.GetPunto(0)->Visible);

  // No room for a single byte: the file is made, cannot be written, and goes.
  presentador.GetArchivo().Lineas() = {"anterior"};
  // SIGXFSZ is ignored so that exceeding the size limit makes the write fail instead of ending the
  // process; a limit of 0 bytes allows no write at all.
  const auto senial = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite{};
  getrlimit(RLIMIT_FSIZE, &limite);
  const rlimit sinEspacio{0, limite.rlim_max};
  setrlimit(RLIMIT_FSIZE, &sinEspacio);
  EXPECT_THROW(presentador.NuevaFicha(), qv::EInOutError);
  // The limit and the signal are restored before the checks, so a failing check cannot leave them
  // set.
  setrlimit(RLIMIT_FSIZE, &limite);
  std::signal(SIGXFSZ, senial);
  EXPECT_TRUE(restosTemporales().isEmpty());
  // A failed blank sheet leaves the previous lines in place.
  EXPECT_EQ(presentador.GetArchivo().Lineas(), QStringList{"anterior"});
  qv::qvFijarCarpetaTrabajo({});
}
