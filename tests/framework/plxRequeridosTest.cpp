// The required-information check on small definitions over a new presentation: the messages of
// the values missing on a sheet of one record and of many, detail points and the records a grid
// chooses, the items that actions exempt, the events, the failures, and the marks on a view.
#include "framework/plxRequeridos.h"

#include "core/qvLog.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxEdificador.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "tests/datamodel/PresentacionPrueba.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>
#include <QTemporaryDir>
#include <functional>

using namespace plx;

namespace {

// ---- Definitions ----

QString Item(int tipo, const QString& atributos) {
  // Blank name, fixed size and alignment, visible. The extra attributes go after the defaults, and
  // lines end in CRLF.
  return QStringLiteral(
             "<Item Nombre=\"\" Tipo=\"%1\" Ancho=\"300\" Alto=\"21\" Alineacion=\"1\" "
             "Visible=\"1\" %2>\r\n</Item>\r\n")
      .arg(tipo)
      .arg(atributos);
}

// A required text box; the attributes given come first, so that they win over the defaults.
QString Requerido(const QString& tabla, const QString& campo, const QString& descripcion,
                  const QString& otros = {}) {
  // The four-argument arg fills %1 to %4 in order, so otros lands at the front. For example,
  // Plural="1" yields Plural="1" ... Plural="0".
  return Item(1, QStringLiteral("%4 Tabla=\"%1\" Campo=\"%2\" Requerido=\"1\" Descripcion=\"%3\" "
                                "Articulo=\"0\" Plural=\"0\"")
                     .arg(tabla, campo, descripcion, otros));
}

// Titulo is "Titulo " plus the name. otros, such as a Condicion, follows Visible. cuerpo may hold
// nested Punto elements, which become sub-points.
QString Punto(const QString& nombre, const QString& cuerpo, const QString& otros = {}) {
  return QStringLiteral("<Punto Nombre=\"%1\" Titulo=\"Titulo %1\" Visible=\"1\" %2>\r\n")
             .arg(nombre, otros) +
         cuerpo + QStringLiteral("</Punto>\r\n");
}

// The sheet: point 0 holds the portada (a title unless given) and the points follow.
QString Ficha(const QString& puntos, const QString& portada = {}) {
  // Ficha Hoja with detail Prueba is what kHoja reports. Point 0 is always named "0", so the
  // caller's points follow it.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
             "<Ficha Nombre=\"Hoja\" Resumen=\"\" Titulo=\"Hoja\" Detalle=\"Prueba\">\r\n") +
         Punto(QStringLiteral("0"),
               portada.isEmpty() ? Item(0, QStringLiteral("Titulo=\"Portada\"")) : portada) +
         puntos + QStringLiteral("</Ficha>\r\n");
}

const QString kUA = QStringLiteral("ndsUnidadesAcademicas");
const QString kCarreras = QStringLiteral("ndsCarreras");
// Without article or plural, the description gets "la": missing, it reads "1 - Completar la
// calle." under point 1.
const QString kCalle = Requerido(kUA, QStringLiteral("Calle"), QStringLiteral("calle"));
// EventoID 70 is the event that the list actions in ExencionesPorTipoDeLista name after the bar.
const QString kOrientacion =
    Requerido(kCarreras, QStringLiteral("Orientacion"), QStringLiteral("orientación"),
              QStringLiteral("EventoID=\"70\""));
const QString kGrillaCarreras =
    Item(5, QStringLiteral("Tabla=\"ndsCarreras\" Campos=\"Carrera\" Titulos=\"Carrera\" "
                           "Medidas=\"100\""));
// The sheet's heading line, expected first whenever anything at all is reported.
const QString kHoja = QStringLiteral("!!Hoja - Prueba");

class Requeridos : public prueba::Presentacion {
 public:
  Requeridos() : prueba::Presentacion("USR_32_RQ") {}

  void SetUp() override {
    prueba::Presentacion::SetUp();
    // The presentation's modules plus the client's. Both plxBuscarFuente here and the presenters
    // below search this list.
    modulos = lista.Modulos();
    modulos << &cliente;
    // Five programmes, A to E, at positions 0 to 4, each with orientation "x".
    for (const char* nombre : {"A", "B", "C", "D", "E"})
      agregar(Carreras(), {{"Carrera", nombre}, {"Orientacion", "x"}});
    // Inside a temporary directory that lives as long as the fixture, so every Escribir overwrites
    // the same file.
    archivo = directorio.filePath(QStringLiteral("Hoja.plx"));
  }

  // Finds the source by name, requires an in-memory query under it, and opens it before returning.
  TnxMemQuery& Datos(const QString& fuente) {
    TDataSource* origen = plxBuscarFuente(modulos, fuente);
    auto* datos = origen ? dynamic_cast<TnxMemQuery*>(origen->DataSet()) : nullptr;
    EXPECT_NE(datos, nullptr) << fuente.toStdString();
    abrir(*datos);
    return *datos;
  }
  TnxMemQuery& Carreras() { return Datos(kCarreras); }
  TnxMemQuery& UA() { return Datos(kUA); }

  // Gives programme i (0 for A) the values, and leaves A current.
  void FijarCarrera(int i, prueba::Valores valores) {
    // Moves from the first record by i, so i counts positions from A.
    TnxMemQuery& carreras = Carreras();
    carreras.First();
    carreras.MoveBy(i);
    editar(carreras, valores);
    // Returns to A because every case checks afterwards that the check left A current.
    carreras.First();
  }

  void Escribir(const QString& definicion) {
    QFile salida(archivo);
    // An ASSERT in a void helper returns only from Escribir, so the calling test goes on.
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written as Latin-1 bytes, so accented descriptions such as orientación take one byte each.
    salida.write(QStringEncoder(QStringConverter::Latin1)(definicion));
  }

  // A check presenter over the definition, as a builder prepares one.
  std::unique_ptr<TComponentePresentadorMVP> Presentador() {
    // No view, as in a check. Modules must be set before Abrir and Analizar.
    auto presentador = std::make_unique<TComponentePresentadorMVP>(
        std::make_shared<TItemPuntoCompuesto>(), nullptr);
    presentador->GetModulos() = modulos;
    presentador->Abrir(archivo);
    presentador->Analizar();
    return presentador;
  }

  QStringList Verificar(const QString& definicion, const QString& fuente = {},
                        const std::function<void(TArbolCamposFaltantes&)>& eventos = {}) {
    Escribir(definicion);
    const auto presentador = Presentador();
    // Declared after the presenter it reads, so it is destroyed first.
    TArbolCamposFaltantes arbol(*presentador);
    // Callers hook the tree's events here, before Verificar fires them.
    if (eventos) eventos(arbol);
    arbol.Verificar(modulos);
    QStringList lineas;
    arbol.Informar(lineas, fuente, modulos);
    return lineas;
  }

  TListaModulos modulos;
  QTemporaryDir directorio;
  QString archivo;
};

// One table row: the definition, the changes made after the defaults are restored, and the lines
// expected from Informar.
struct Caso {
  const char* nombre;
  QString definicion;
  std::function<void(Requeridos&)> preparar;
  QStringList lineas;
  QString fuente = {};
  std::function<void(TArbolCamposFaltantes&)> eventos = {};
};

// Empties the orientation of the programmes given by position (0 for A).
std::function<void(Requeridos&)> SinOrientacion(std::initializer_list<int> posiciones) {
  // Copied into a vector because the initializer_list's array does not outlive this call, while
  // the lambda runs later.
  const std::vector<int> lista(posiciones);
  return [lista](Requeridos& r) {
    for (int i : lista) r.FijarCarrera(i, {{"Orientacion", ""}});
  };
}

const QString kLinea1 = QStringLiteral("1 - Completar la orientación.");

class TablaRequeridos : public Requeridos {
 protected:
  // Each case restores the same values first, so no case depends on the ones before it.
  void Revisar(const std::vector<Caso>& casos) {
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.nombre);
      qv::qvVaciarLog();
      editar(UA(), {{"Calle", "c"}, {"Localidad", "l"}, {"Telefono", "t"}, {"idProvincias", 1}});
      // Every programme gets a full record: orientation set, CicloInicialComun false and
      // DuracionCIC 3.
      for (int i = 0; i < 5; ++i)
        FijarCarrera(i, {{"Orientacion", "x"}, {"CicloInicialComun", false}, {"DuracionCIC", 3}});
      if (caso.preparar) caso.preparar(*this);
      EXPECT_EQ(Verificar(caso.definicion, caso.fuente, caso.eventos), caso.lineas);
      // The global flag must be back to false after every check, whether or not lines were
      // reported.
      EXPECT_FALSE(plxVerificandoRequeridos);
      EXPECT_EQ(leer(Carreras(), "Carrera").toString(), QStringLiteral("A"));
    }
  }
};

const QString kNavegador =
    Item(18, QStringLiteral("Tabla=\"ndsCarreras\" Campo=\"Carrera\" CamposABM=\"Carrera\""));
const QString kDetalle =
    QStringLiteral("<Punto Nombre=\"\" Titulo=\"programas\" Visible=\"0\">\r\n") + kOrientacion +
    QStringLiteral("</Punto>\r\n");
const QString kEnlace =
    Item(10, QStringLiteral("Tabla=\"ndsCarreras\" Campos=\"Carrera\" Titulos=\"Carrera\" "
                            "Medidas=\"100\" Punto=\"2\" TablaABM=\"ndsCarreras\""));

TEST_F(TablaRequeridos, LineasDeLosValoresQueFaltan) {
  const QString localidad = Requerido(kUA, "Localidad", "localidad");
  // In the detail cases, emptying positions 0, 1, 2 and 4 leaves records 1, 2, 3 and 5 missing,
  // reported as "1 al 3, 5". Navigator cases label each record with its Carrera key.
  Revisar({
      {"completa", Ficha(Punto("1", kCalle + kOrientacion)), {}, {}},
      {"un texto vacio falta, un blanco no",
       Ficha(Punto("1", kCalle + localidad)),
       [](Requeridos& r) {
         // An empty string is missing but a single space is not, so only the street is reported.
         editar(r.UA(), {{"Calle", ""}, {"Localidad", " "}});
       },
       {kHoja, "1 - Completar la calle."}},
      {"sin requeridos no hay linea de hoja",
       Ficha(
           Punto("1", Item(1, "Tabla=\"ndsUnidadesAcademicas\" Campo=\"Calle\" Requerido=\"3\""))),
       [](Requeridos& r) {
         // Requerido="3" is not treated as required, so not even the heading line appears.
         editar(r.UA(), {{"Calle", ""}});
       },
       {}},
      {"articulos, subpuntos por su nombre o su titulo, en orden",
       Ficha(
           Punto("2", Requerido(kUA, "Calle", "calles", "Plural=\"1\"") +
                          Punto("2.1", Requerido(kUA, "Localidad", "localidad", "Articulo=\"1\"")) +
                          QStringLiteral("<Punto Nombre=\"\" Titulo=\"Sub sin nombre\" "
                                         "Visible=\"1\">\r\n") +
                          Requerido(kUA, "Telefono", "telefonos", "Articulo=\"1\" Plural=\"1\"") +
                          QStringLiteral("</Punto>\r\n"))),
       [](Requeridos& r) {
         // A null value is missing like an empty one. Article 1 gives "el", and with plural "los".
         // A sub-point without a name is reported by its title.
         editar(r.UA(), {{"Calle", ""}, {"Localidad", QVariant()}, {"Telefono", ""}});
       },
       {kHoja, "2 - Completar las calles.", "2.1 - Completar el localidad.",
        "Sub sin nombre - Completar los telefonos."}},
      {"fichas con las claves del navegador",
       Ficha(Punto("1", kOrientacion), kNavegador),
       SinOrientacion({0, 2}),
       {kHoja, "!Ficha 1: A", kLinea1, "!Ficha 3: C", kLinea1},
       kCarreras},
      {"fichas sin navegador",
       Ficha(Punto("1", kOrientacion)),
       SinOrientacion({1}),
       {kHoja, "!Ficha 2", kLinea1},
       kCarreras},
      {"detalle en rangos",
       Ficha(Punto("1", kEnlace) + kDetalle),
       SinOrientacion({0, 1, 2, 4}),
       {kHoja, "Programas (Detalles 1 al 3, 5): Completar la orientación."}},
      {"detalle de dos sueltos",
       Ficha(Punto("1", kEnlace) + kDetalle),
       SinOrientacion({0, 4}),
       {kHoja, "Programas (Detalles 1, 5): Completar la orientación."}},
      {"detalle de uno",
       Ficha(Punto("1", kEnlace) + kDetalle),
       SinOrientacion({3}),
       {kHoja, "Programas (Detalle 4): Completar la orientación."}},
      {"linea del anfitrion ordenada",
       Ficha(Punto("1", kCalle) + Punto("3", kOrientacion)),
       [](Requeridos& r) {
         editar(r.UA(), {{"Calle", ""}});
         r.FijarCarrera(0, {{"Orientacion", ""}});
       },
       {kHoja, "1 - Completar la calle.", "2 - Del anfitrión 7", "3 - Completar la orientación."},
       {},
       [](TArbolCamposFaltantes& arbol) {
         // The host's number reaches AlComponerMensajes. The line it returns, starting with "2 -",
         // is placed between the lines of points 1 and 3.
         arbol.SetNumero(7);
         arbol.AlComponerMensajes = [](int numero, QStringList& mensajes) {
           EXPECT_TRUE(mensajes.isEmpty());
           EXPECT_FALSE(plxVerificandoRequeridos);
           mensajes << QStringLiteral("2 - Del anfitrión %1").arg(numero);
         };
       }},
      {"punto vetado con sus subpuntos",
       Ficha(Punto("1", kCalle + Punto("1.1", kOrientacion)) + Punto("2", kCalle)),
       [](Requeridos& r) {
         editar(r.UA(), {{"Calle", ""}});
         r.FijarCarrera(0, {{"Orientacion", ""}});
       },
       {kHoja, "2 - Completar la calle."},
       {},
       [](TArbolCamposFaltantes& arbol) {
         // The first call comes with no previous point {-1, -1} and mostrar preset to true. The
         // hook is never asked about sub-point 1.0, so vetoing point 1 also drops 1.1's
         // orientation.
         arbol.AlMostrarPuntoVerificacion = [](TplxPuntoInformacion anterior,
                                               TplxPuntoInformacion nuevo, bool& mostrar) {
           EXPECT_EQ(anterior, (TplxPuntoInformacion{-1, -1}));
           EXPECT_TRUE(mostrar);
           EXPECT_TRUE(plxVerificandoRequeridos);
           EXPECT_NE(nuevo, (TplxPuntoInformacion{1, 0}));
           mostrar = nuevo.Punto != 1;
         };
       }},
  });
}

// The actions of the screen's list controls, on the stored values: the orientation (event 70)
// of programme A, empty, is demanded exactly when the screen enables it.
TEST_F(TablaRequeridos, ExencionesPorTipoDeLista) {
  const auto definicion = [](const QString& actuantes) {
    return Ficha(Punto("1", actuantes + kOrientacion));
  };
  // Check box on CicloInicialComun. Checked exempts the orientation, while unchecked or null
  // demands it.
  const QString casilla =
      Item(8, "Tabla=\"ndsCarreras\" Campo=\"CicloInicialComun\" Acciones=\"xx1|70 \"");
  // Option list whose entries and values are separated by the XML references for CR and LF.
  const auto opciones = [](const QString& acciones) {
    return Item(9,
                "Tabla=\"ndsCarreras\" Campo=\"CicloInicialComun\" Items=\"Sí&#13;&#10;No\" "
                "Valores=\"True&#13;&#10;False\" Acciones=\"" +
                    acciones + "\"");
  };
  // Type 2 or 7 on DuracionCIC: the orientation is demanded at 1000 and exempted at any other
  // value.
  const auto lista = [](int tipo) {
    return Item(tipo, "Tabla=\"ndsCarreras\" Campo=\"DuracionCIC\" Acciones=\"xx1000|325 \"");
  };
  // Lookup on the institution's province key. Key 2 demands the orientation and key 3 exempts it.
  const QString clave = Item(16,
                             "Tabla=\"ndsUnidadesAcademicas\" Campo=\"idProvincias\" "
                             "TablaLookup=\"ndsProvincias\" CampoLookup=\"Provincia\" "
                             "CampoClave=\"idProvincias\" Acciones=\"xx2|70 \"");
  // Empties A's orientation and then applies the values with a second edit.
  const auto carrera = [](prueba::Valores valores) {
    return [valores](Requeridos& r) {
      r.FijarCarrera(0, {{"Orientacion", ""}});
      r.FijarCarrera(0, valores);
    };
  };
  const auto provincia = [](int id) {
    return [id](Requeridos& r) {
      r.FijarCarrera(0, {{"Orientacion", ""}});
      editar(r.UA(), {{"idProvincias", id}});
    };
  };
  // The two lines reported when A's empty orientation is demanded.
  const QStringList exigida{kHoja, kLinea1};
  Revisar({
      {"casilla marcada exime", definicion(casilla), carrera({{"CicloInicialComun", true}}), {}},
      {"casilla sin marcar exige", definicion(casilla), carrera({{"CicloInicialComun", false}}),
       exigida},
      {"casilla nula es sin marcar", definicion(casilla),
       carrera({{"CicloInicialComun", QVariant()}}), exigida},
      {"opcion en la posicion del disparador exime",
       definicion(opciones("xx1|70 ")),
       carrera({{"CicloInicialComun", false}}),
       {}},
      {"otra opcion exige", definicion(opciones("xx1|70 ")), carrera({{"CicloInicialComun", true}}),
       exigida},
      {"un disparador por entrada", definicion(opciones("xx1|71 &#13;&#10;xx0|70 ")),
       carrera({{"CicloInicialComun", false}}), exigida},
      {"lista de datos en 1000 exige (evento plegado)", definicion(lista(2)),
       carrera({{"DuracionCIC", 1000}}), exigida},
      {"lista de datos en otro valor exime",
       definicion(lista(2)),
       carrera({{"DuracionCIC", 745}}),
       {}},
      {"lista con titulo en 1000 exige", definicion(lista(7)), carrera({{"DuracionCIC", 1000}}),
       exigida},
      {"lista con titulo en otro valor exime",
       definicion(lista(7)),
       carrera({{"DuracionCIC", 3}}),
       {}},
      {"lookup en la clave exige", definicion(clave), provincia(2), exigida},
      {"lookup en otra clave exime", definicion(clave), provincia(3), {}},
      {"vale el ultimo de la pantalla: habilita", definicion(casilla + opciones("xx1|70 ")),
       carrera({{"CicloInicialComun", true}}), exigida},
      {"vale el ultimo de la pantalla: inhabilita",
       definicion(opciones("xx1|70 ") + casilla),
       carrera({{"CicloInicialComun", true}}),
       {}},
  });
}

// What the check does where a plain reading would report wrongly or nothing at all.
TEST_F(TablaRequeridos, Arreglos) {
  // Point condition on A's CicloInicialComun. The reset leaves it false, so the point is hidden
  // unless a case sets it true.
  const QString condicionado = QStringLiteral("Condicion=\"ndsCarreras.CicloInicialComun=True\"");
  Revisar({
      {"fuente o campo inexistente se salta y el resto se informa",
       Ficha(Punto("1", Requerido("ndsNoExiste", "Calle", "nada") +
                            Requerido(kUA, "NoExiste", "nada") + kCalle)),
       [](Requeridos& r) {
         editar(r.UA(), {{"Calle", ""}});
       },
       {kHoja, "1 - Completar la calle."}},
      {"punto oculto por su condicion no se exige",
       Ficha(Punto("1", kOrientacion, condicionado)),
       SinOrientacion({0}),
       {}},
      {"punto mostrado por su condicion se exige",
       Ficha(Punto("1", kOrientacion, condicionado)),
       [](Requeridos& r) {
         // Both values go in one edit, so the point is shown and its empty orientation is
         // reported.
         r.FijarCarrera(0, {{"Orientacion", ""}, {"CicloInicialComun", true}});
       },
       {kHoja, kLinea1}},
      {"subpunto oculto por su condicion no se exige",
       Ficha(Punto("1", kCalle + Punto("1.1", kOrientacion, condicionado))),
       SinOrientacion({0}),
       {}},
      {"registros que elige una grilla de la hoja se revisan todos",
       Ficha(Punto("1", kGrillaCarreras + kOrientacion)),
       SinOrientacion({1, 3}),
       {kHoja, "1 (Detalles 2, 4): Completar la orientación."}},
  });
}

TEST_F(Requeridos, FuenteOCampoInexistenteDejaUnaLineaEnElRegistro) {
  qv::qvVaciarLog();
  // Nothing is reported for the absent source, but the log names the source and field.
  Verificar(Ficha(Punto("1", Requerido("ndsNoExiste", "Calle", "nada"))));
  const QString registro = qv::qvLineasLog().join(u'\n');
  EXPECT_TRUE(registro.contains(QStringLiteral("ndsNoExiste.Calle"))) << registro.toStdString();
}

TEST_F(Requeridos, LaBanderaVuelveAFalsoTrasUnaFalla) {
  // Type 99 in point 2 makes the check throw EplxError, after point 1 has been read.
  const QString roto = QStringLiteral("<Item Nombre=\"\" Tipo=\"99\">\r\n</Item>\r\n");
  EXPECT_THROW(Verificar(Ficha(Punto("1", kCalle) + Punto("2", roto))), EplxError);
  EXPECT_FALSE(plxVerificandoRequeridos);
}

TEST_F(Requeridos, UnaVerificacionDentroDeOtraTerminaEnSilencio) {
  editar(UA(), {{"Calle", ""}});
  int llamadas = 0;
  const QStringList lineas =
      Verificar(Ficha(Punto("1", kCalle)), {}, [&](TArbolCamposFaltantes& arbol) {
        arbol.AlMostrarPuntoVerificacion = [&](TplxPuntoInformacion, TplxPuntoInformacion, bool&) {
          // Only the first call nests, so the nested check's own calls return at once.
          if (llamadas++) return;
          // A check started while one runs aborts silently and leaves the outer check's flag set.
          // The outer check still reports its lines.
          EXPECT_THROW(arbol.Verificar(modulos), qv::EAbort);
          EXPECT_TRUE(plxVerificandoRequeridos);
        };
      });
  EXPECT_EQ(lineas, (QStringList{kHoja, "1 - Completar la calle."}));
}

// A builder that shows the marks: the administrator's check and the view of the open sheet.
TEST_F(Requeridos, MarcasEnLaVistaYVerificacionDelAdministrador) {
  // The builder services are global. They are saved here and restored at the end so later tests
  // get the previous ones.
  const TplxServiciosEdificador anteriores = plxServiciosEdificador();
  plxInstalarRequeridos();
  // Grid whose second column, Orientacion, is required. Fields and titles are separated by encoded
  // CR LF.
  const QString grilla = Item(
      10, QStringLiteral("Tabla=\"ndsCarreras\" Campos=\"Carrera&#13;&#10;Orientacion\" "
                         "Titulos=\"Carrera&#13;&#10;Orientación\" Medidas=\"100&#13;&#10;100\" "
                         "Requerido=\"1\" Descripcion=\"orientación\" Articulo=\"0\" "
                         "TablaABM=\"ndsCarreras\""));
  Escribir(Ficha(Punto("1", kCalle + Requerido(kUA, "Localidad", "localidad") + grilla)));
  editar(UA(), {{"Calle", ""}, {"Localidad", "l"}});
  // Only B's orientation is empty, so the grid reports "(Detalle 2)". The expected lines put it
  // before the street line.
  FijarCarrera(1, {{"Orientacion", ""}});

  QWidget anfitrion;
  anfitrion.resize(800, 600);
  QObject modulo;
  TplxAdministrador administrador(&modulo);
  administrador.SetPariente(&anfitrion);
  administrador.Modulos() = modulos;
  TplxEdificador& edificador = administrador.Edificadores().Agregar();
  edificador.SetArchivo(archivo);
  administrador.InicializarEdificadores();

  QStringList lineas;
  // Checks builder 0 without opening it and collects its lines.
  administrador.VerificarRequeridos(0, lineas);
  EXPECT_EQ(lineas, (QStringList{kHoja, "1 (Detalle 2): Completar la orientación.",
                                 "1 - Completar la calle."}));

  // With marks shown, opening the builder paints the missing values.
  administrador.SetMostrarRequeridos(true);
  administrador.AbrirEdificador(0);
  QStringList marcas;
  for (TPanelContenedor* contenedor : edificador.GetVistaFormulario().GetContenedores()) {
    for (QWidget* control : contenedor->findChildren<QWidget*>()) {
      if (auto* cuadro = dynamic_cast<TDBEdit*>(control)) {
        const TplxDatosControl* datos = plxDatosControl(cuadro);
        // A box is marked when its base is red and its text white. guardado means the normal
        // colour kept for it is the window colour.
        const bool rojo = cuadro->palette().color(QPalette::Base) == plxColor(clRed) &&
                          cuadro->palette().color(QPalette::Text) == plxColor(clWhite);
        const bool guardado =
            datos && datos->ColorNormal && plxColor(*datos->ColorNormal) == plxColor(clWindow);
        marcas << QStringLiteral("%1 %2 %3")
                      .arg(cuadro->DataField(), rojo ? "rojo" : "normal",
                           guardado ? "guardado" : "-");
      } else if (auto* tabla = dynamic_cast<TDBGrid*>(control)) {
        QStringList columnas;
        TDataSetModel& modelo = *tabla->Model();
        // Collects the numbers of the grid columns whose first-row cell has a red background and
        // white text.
        for (int c = 0; c < modelo.columnCount(); ++c)
          if (modelo.data(modelo.index(0, c), Qt::BackgroundRole) == QColor(Qt::red) &&
              modelo.data(modelo.index(0, c), Qt::ForegroundRole) == QColor(Qt::white))
            columnas << QString::number(c);
        marcas << QStringLiteral("grilla %1").arg(columnas.join(u','));
      }
    }
  }
  // Only the empty street box is red, while both boxes keep their normal colour. Only the grid's
  // Orientacion column, 1, is marked.
  EXPECT_EQ(marcas, (QStringList{"Calle rojo guardado", "Localidad normal guardado", "grilla 1"}));
  EXPECT_EQ(leer(Carreras(), "Carrera").toString(), QStringLiteral("A"));
  // Clears the active builder before the services it was built with are restored.
  administrador.SetEdificadorActivo(nullptr);
  plxFijarServiciosEdificador(anteriores);
}

// A sheet opens with the focus in its first field without entering it: the record stays as it
// was and the missing value keeps its mark. The user's first key or click in the field enters it,
// and so does Tab the next field, as entering by Tab always does.
TEST_F(Requeridos, LaFichaAbreConElFocoEnSuPrimerCampoSinEntrarEnEl) {
  struct Caso {
    const char* nombre;
    std::function<void(TDBEdit&)> accion;
    TDataSetState estado;
    bool calleRoja;
    QString calle;
  };
  // Only "tecleado" and "pulsado" clear the mark. Tab enters editing but leaves Calle empty and
  // red.
  const Caso casos[] = {
      {"al abrir", [](TDBEdit&) {}, dsBrowse, true, ""},
      {"tecleado", [](TDBEdit& cuadro) { QTest::keyClicks(&cuadro, "Belgrano"); }, dsEdit, false,
       "Belgrano"},
      {"pulsado", [](TDBEdit& cuadro) { QTest::mouseClick(&cuadro, Qt::LeftButton); }, dsEdit,
       false, ""},
      {"Tab al siguiente", [](TDBEdit& cuadro) { QTest::keyClick(&cuadro, Qt::Key_Tab); }, dsEdit,
       true, ""},
  };
  const TplxServiciosEdificador anteriores = plxServiciosEdificador();
  plxInstalarRequeridos();
  Escribir(Ficha(Punto("1", kCalle + Requerido(kUA, "Localidad", "localidad"))));
  editar(UA(), {{"Calle", ""}, {"Localidad", ""}});

  QWidget anfitrion;
  anfitrion.resize(800, 600);
  // The host must be shown and active, or no box can take the focus.
  anfitrion.show();
  anfitrion.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&anfitrion));
  QObject modulo;
  TplxAdministrador administrador(&modulo);
  administrador.SetPariente(&anfitrion);
  administrador.Modulos() = modulos;
  administrador.Edificadores().Agregar().SetArchivo(archivo);
  administrador.InicializarEdificadores();
  administrador.SetMostrarRequeridos(true);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Each case opens the builder again, and only the visible Calle box counts.
    administrador.AbrirEdificador(0);
    TDBEdit* calle = nullptr;
    for (auto* cuadro : anfitrion.findChildren<TDBEdit*>())
      if (cuadro->DataField() == QStringLiteral("Calle") && cuadro->isVisible()) calle = cuadro;
    ASSERT_NE(calle, nullptr);
    // Waits up to 5000 ms for the opened sheet to put the focus there.
    ASSERT_TRUE(QTest::qWaitFor([calle] { return calle->hasFocus(); }, 5000));
    caso.accion(*calle);
    EXPECT_EQ(UA().State(), caso.estado);
    EXPECT_EQ(calle->palette().color(QPalette::Base) == plxColor(clRed) &&
                  calle->palette().color(QPalette::Text) == plxColor(clWhite),
              caso.calleRoja);
    EXPECT_EQ(calle->text(), caso.calle);
    // Cancel returns UA to browsing with the street still empty for the next case.
    UA().Cancel();
  }
  administrador.SetEdificadorActivo(nullptr);
  plxFijarServiciosEdificador(anteriores);
}

TEST(CampoFaltante, DescripcionConArticuloYNombreDelCampo) {
  struct CasoArticulo {
    bool articulo, plural;
    QString descripcion, esperado;
  };
  // The article follows gender and number. An empty description falls back to "la información".
  const CasoArticulo casos[] = {{false, false, "calle", "la calle"},
                                {true, false, "domicilio", "el domicilio"},
                                {false, true, "calles", "las calles"},
                                {true, true, "domicilios", "los domicilios"},
                                {false, false, "", "la información"}};
  for (const CasoArticulo& caso : casos) {
    TCampoFaltante campo;
    campo.Articulo = caso.articulo;
    campo.Plural = caso.plural;
    campo.SetDescripcion(caso.descripcion);
    EXPECT_EQ(campo.DescripcionConArticulo(), caso.esperado);
  }
  TCampoFaltante sinCampo;
  // With no field set, the name is "(Desconocido)" and there is no data set.
  EXPECT_EQ(sinCampo.NombreCampo(), QStringLiteral("(Desconocido)"));
  EXPECT_EQ(sinCampo.DataSet(), nullptr);
  {
    TDataSet datos;
    datos.AddField("Calle", ftString, 10);
    sinCampo.SetCampo(datos.FindField("Calle"));
    EXPECT_EQ(sinCampo.NombreCampo(), QStringLiteral("Calle"));
  }
  // The field pointer follows its data set's lifetime: it is null once datos goes out of scope.
  EXPECT_EQ(sinCampo.Campo(), nullptr);  // the field went with its data set
}

TEST(CampoFaltante, RangosDeFichas) {
  const std::pair<QList<int>, QString> casos[] = {{{1, 2, 3, 5}, "1 al 3, 5"},
                                                  {{1, 5}, "1, 5"},
                                                  {{4}, "4"},
                                                  {{2, 3, 7, 8, 9}, "2 al 3, 7 al 9"}};
  // Runs of consecutive numbers become "a al b", even runs of two such as 2 and 3. Single numbers
  // stay alone, joined by commas.
  for (const auto& [fichas, esperado] : casos) EXPECT_EQ(plxRangosFichas(fichas), esperado);
}

}  // namespace
