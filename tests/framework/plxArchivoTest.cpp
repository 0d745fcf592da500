/*
 * Exercises reading, selecting and writing PLX files through TArchivoPLX. A file is either opened
 * from disk and analysed (Abierto) or built from in-memory lines (DeLineas). Analizar finds the
 * Ficha header and the nested points with their line spans; SeleccionarPunto and LeerPuntoEn build
 * items from a point's lines into a model whose first item is a group; Guardar,
 * EscribirEncabezados and GuardarArchivo write them back. Faults come out as EplxError when a file
 * cannot be reached and as EplxFormato for bad content, each with a message, detail and line. Item
 * IDs are the 0-based indexes of their lines, which is how items are tied to points.
 */
#include "framework/plxFunciones.h"
#include "framework/plxMedidas.h"
#include "plxPilaChica.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plx;
using P = Propiedad;

namespace {

// Paths under the build's fixtures directory: a sample file with four points and a folder of seed
// files.
const QString kFicha = FORMALIA_FIXTURES "/plx/Docentes.plx";
const QString kSemillas = FORMALIA_FIXTURES "/plx/semillas/";
const QString kDeclaracionTexto = QString::fromUtf16(kDeclaracion);
const QString kCabecera = R"(<Ficha Nombre="F" Resumen="" Titulo="" Detalle="">)";

// Opens and analyses in one step, so a fixture that is missing or malformed throws out of the
// test.
std::unique_ptr<TArchivoPLX> Abierto(const QString& nombre = kFicha) {
  auto archivo = std::make_unique<TArchivoPLX>();
  archivo->SetNombreArchivo(nombre);
  archivo->Abrir();
  archivo->Analizar();
  return archivo;
}

// The fixed name makes messages from built files name Punto9.plx. Lines are set directly with no
// Abrir, and the caller must still run Analizar.
std::unique_ptr<TArchivoPLX> DeLineas(const QStringList& lineas) {
  auto archivo = std::make_unique<TArchivoPLX>();
  archivo->SetNombreArchivo("PLX\\Punto9.plx");
  archivo->Lineas() = lineas;
  return archivo;
}

// Reads the IDs from the model's first item, which the selection tests expect to be the point
// group; an empty model gives an empty list.
std::vector<int> IDs(const TArchivoPLX& archivo) {
  std::vector<int> ids;
  const auto& modelo = *archivo.Modelo();
  if (modelo.Cantidad() == 0) return ids;
  for (const TItem& item : static_cast<TItemPuntoCompuesto&>(*modelo.GetItem(0)).GetItems())
    ids.push_back(item->GetID());
  return ids;
}

// Same cast as IDs but with no empty check, so callers select a point first.
TItemPuntoCompuesto& Grupo(const TArchivoPLX& archivo) {
  return static_cast<TItemPuntoCompuesto&>(*archivo.Modelo()->GetItem(0));
}

// Sets plxVerificandoRequeridos for its own lifetime. The destructor clears the flag even when an
// assertion leaves the scope early, so later cases read selections with the flag off.
struct Verificando {
  Verificando() { plxVerificandoRequeridos = true; }
  ~Verificando() { plxVerificandoRequeridos = false; }
};

}  // namespace

TEST(Archivo, AnalizaFichaPuntosYSubPuntos) {
  const auto archivo = Abierto();
  EXPECT_EQ(archivo->Ficha().Nombre, "Docentes");
  EXPECT_EQ(archivo->Ficha().Resumen, "Cuerpo académico");
  EXPECT_EQ(archivo->Ficha().Detalle, "Datos del año $A");
  ASSERT_EQ(archivo->CantidadPuntos(), 4);
  struct Caso {
    int punto, subPunto, linea, cantidad;
    bool visible;
  };
  const Caso casos[] = {{0, -1, 2, 14, true}, {0, 0, 7, 4, true},    {0, 1, 11, 4, false},
                        {1, -1, 16, 6, true}, {2, -1, 22, 4, false}, {3, -1, 26, 4, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linea);
    const TPunto* punto = archivo->GetPunto(c.punto);
    // A sub-point index of -1 means the point itself.
    if (c.subPunto >= 0) punto = punto->GetSubPunto(c.subPunto);
    EXPECT_EQ(punto->LineaInicial, c.linea);
    EXPECT_EQ(punto->CantidadLineas, c.cantidad);
    EXPECT_EQ(punto->Visible, c.visible);
    EXPECT_EQ(punto->Archivo, archivo.get());
  }
  EXPECT_EQ(archivo->GetPunto(0)->Modulos, QStringList{"1 3"});
  EXPECT_EQ(archivo->GetPunto(1)->Condicion,
            "ndsDocentes.Categoria=Titular\r\nndsDocentes.Activo=1");
  EXPECT_TRUE(archivo->GetPunto(1)->OperadorOR);
}

// The copy lives under "PLX" in upper case, while the name asks for "plx\\DOCENTES.PLX" with
// backslashes, so opening must match directory and file without regard to letter case and accept
// the backslash as a separator.
TEST(Archivo, NombresConBarraInvertidaYOtraCajaSeAbren) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(QDir(carpeta.path()).mkdir("PLX"));
  ASSERT_TRUE(QFile::copy(kFicha, carpeta.path() + "/PLX/Docentes.plx"));
  const auto archivo = Abierto(carpeta.path() + "\\plx\\DOCENTES.PLX");
  EXPECT_EQ(archivo->CantidadPuntos(), 4);
}

// The message names only the part after the last backslash, Punto77.plx, and leaves the code at 0
// and the origin empty.
TEST(Archivo, UnArchivoQueFaltaEsEplxError) {
  TArchivoPLX archivo;
  archivo.SetNombreArchivo("/no/existe/PLX\\Punto77.plx");
  try {
    archivo.Abrir();
    FAIL();
  } catch (const EplxError& e) {
    EXPECT_EQ(e.Message(),
              "No se pudo acceder al archivo de sistema Punto77.plx. Si el problema persiste, "
              "contáctese con el administrador.");
    EXPECT_EQ(e.Codigo(), 0);
    EXPECT_EQ(e.Origen(), "");
  }
}

// Faults in the file's structure give the generic format message, no detail and line -1. Faults in
// an item give the message naming Punto9.plx, plus a detail that says whether the type, a general
// property or an advanced property failed.
TEST(Archivo, ArchivosMalFormadosSeRechazanConSuMensajeYSuLinea) {
  const QString formato = "Error de formato PLX. El archivo no es válido o está corrupto.";
  const QString archivoMal =
      "El archivo Punto9.plx no pudo ser procesado correctamente. Es posible que esté corrompido "
      "o que su versión sea distinta a la de esta aplicación.";
  const QString tipo = "Error de formato PLX. No existe el tipo de componente especificado.";
  const QString general =
      "Error de formato PLX. No se pudo leer una propiedad general del componente.";
  const QString avanzada =
      "Error de formato PLX. No se pudo leer una propiedad avanzada del componente.";
  struct Caso {
    const char* nombre;
    QString itemOCabecera;  // the item line, or a whole file when it starts with "!"
    QString mensaje;
    QString detalle;
    int linea;  // 0-based; -1 when no line is named
  };
  // The detail ends with the line counted from 1: the item sits at index 3, so it reads "En línea:
  // 4" while e.Linea stays 3.
  const QString enLinea4 = "\r\n\r\nEn línea: 4";
  // The last case joins 1000 Filas with 999 Columnas. With the cell count seen in the grid test
  // below, where three Filas and two Columnas make nine cells, that is 1000 by 1000 cells, as the
  // case's name says.
  const Caso casos[] = {
      {"sin declaracion", "!<Ficha>\r\n<Punto Visible=\"1\">\r\n</Punto>", formato, "", -1},
      {"sin ficha", "!" + kDeclaracionTexto, formato, "", -1},
      {"ficha sin elemento", "!" + kDeclaracionTexto + "\r\n<Punto >\r\n</Punto>", formato, "", -1},
      {"termina dentro de un punto",
       "!" + kDeclaracionTexto + "\r\n" + kCabecera +
           "\r\n<Punto Visible=\"1\">\r\n<Item Tipo=\"1\">",
       formato, "", -1},
      {"tipo 19", R"(<Item Tipo="19">)", archivoMal, tipo + enLinea4, 3},
      {"tipo negativo", R"(<Item Tipo="-1">)", archivoMal, tipo + enLinea4, 3},
      {"tipo enorme", R"(<Item Tipo="255">)", archivoMal, tipo + enLinea4, 3},
      {"grupo vacio", R"(<Item Tipo="11">)", archivoMal, tipo + enLinea4, 3},
      {"tipo no numerico", R"(<Item Tipo="uno">)", archivoMal, "", 3},
      {"ancho no numerico", R"(<Item Tipo="1" Ancho="ancho">)", archivoMal, general + enLinea4, 3},
      {"tamanio decimal", R"(<Item Tipo="1" FuenteSize="8.5">)", archivoMal, general + enLinea4, 3},
      {"punto no numerico", R"(<Item Tipo="0" Punto="x">)", archivoMal, avanzada + enLinea4, 3},
      {"columnas no numericas", R"(<Item Tipo="9" Columnas="dos">)", archivoMal,
       avanzada + enLinea4, 3},
      {"filas de titulo desbordadas", R"(<Item Tipo="12" TituloFilas="-2147483648">)", archivoMal,
       avanzada + enLinea4, 3},
      {"columnas de titulo negativas", R"(<Item Tipo="12" TituloColumnas="-100000000">)",
       archivoMal, avanzada + enLinea4, 3},
      {"mas filas de titulo que filas", R"(<Item Tipo="12" TituloFilas="5">)", archivoMal,
       avanzada + enLinea4, 3},
      {"un millon de celdas",
       R"(<Item Tipo="12" Filas=")" + QStringList(1000, "F").join("&#13;&#10;") +
           R"(" Columnas=")" + QStringList(999, "C").join("&#13;&#10;") + R"(">)",
       archivoMal, avanzada + enLinea4, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QStringList lineas;
    // A leading "!" marks the rest as the whole file, split on CR LF. Otherwise the item line goes
    // at index 3, inside a visible point, and is followed by its closing lines.
    if (c.itemOCabecera.startsWith('!'))
      lineas = c.itemOCabecera.mid(1).split("\r\n");
    else
      lineas = {kDeclaracionTexto, kCabecera, R"(<Punto Nombre="1" Visible="1">)",
                c.itemOCabecera,   "</Item>", "</Punto>",
                "</Ficha>"};
    const auto archivo = DeLineas(lineas);
    // Analizar and SeleccionarPunto both run inside the try, so a fault raised by either one is
    // checked the same way.
    try {
      archivo->Analizar();
      archivo->SeleccionarPunto(0, -1);
      ADD_FAILURE() << "accepted";
    } catch (const EplxFormato& e) {
      EXPECT_EQ(e.Message(), c.mensaje);
      EXPECT_EQ(e.Detalle, c.detalle);
      EXPECT_EQ(e.Linea, c.linea);
      EXPECT_EQ(e.Codigo(), 0);
      // A rejected file leaves the model with no items.
      EXPECT_EQ(archivo->Modelo()->Cantidad(), 0);
      if (!c.detalle.isEmpty()) {
        EXPECT_EQ(archivo->LineaError(), c.linea);
      }
    }
  }
}

TEST(Archivo, LaDeclaracionSeExigeHastaQuePasaUnaVez) {
  const QStringList buenas{"<!-- x --> <?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>", kCabecera,
                           "</Ficha>"};
  const auto archivo = DeLineas(buenas);
  EXPECT_NO_THROW(archivo->Analizar());
  archivo->Lineas()[0] = "basura";
  EXPECT_NO_THROW(archivo->Analizar());

  const auto otro = DeLineas({"basura", kCabecera, "</Ficha>"});
  EXPECT_THROW(otro->Analizar(), EplxFormato);
  EXPECT_THROW(otro->Analizar(), EplxFormato);
  EXPECT_TRUE(otro->ReportarError());
}

// A lower-case "<punto" opens a point only inside an open point; at top level it is skipped, so
// the file has one point "1" with one sub-point "1.1".
TEST(Archivo, PuntosEnMinusculaSoloValenAnidados) {
  const auto archivo = DeLineas({kDeclaracionTexto, kCabecera, R"(<punto Nombre="suelto">)",
                                 "</punto>", R"(<Punto Nombre="1">)", R"(<punto Nombre="1.1">)",
                                 "</punto>", "</Punto>", "</Ficha>"});
  archivo->Analizar();
  ASSERT_EQ(archivo->CantidadPuntos(), 1);
  EXPECT_EQ(archivo->GetPunto(0)->Nombre, "1");
  ASSERT_EQ(archivo->GetPunto(0)->CantidadSubPuntos(), 1);
  EXPECT_EQ(archivo->GetPunto(0)->GetSubPunto(0)->Nombre, "1.1");
}

namespace {

// The points of a file as "name:first line+line count", sub-points in parentheses.
QString Estructura(const TPunto& punto) {
  QString texto =
      QString("%1:%2+%3").arg(punto.Nombre).arg(punto.LineaInicial).arg(punto.CantidadLineas);
  // Recurses into each sub-point, so the text nests as deep as the points do.
  if (punto.CantidadSubPuntos() == 0) return texto;
  QStringList subPuntos;
  for (int i = 0; i < punto.CantidadSubPuntos(); ++i)
    subPuntos << Estructura(*punto.GetSubPunto(i));
  return texto + "(" + subPuntos.join(' ') + ")";
}

QString Estructura(const TArchivoPLX& archivo) {
  QStringList puntos;
  for (int i = 0; i < archivo.CantidadPuntos(); ++i) puntos << Estructura(*archivo.GetPunto(i));
  return puntos.join(' ');
}

}  // namespace

// Opening needs "<Punto " with its space, anywhere on the line and even at its very end, which
// gives an empty name. Closing takes "</Punto>" in any letter case, with nothing between the name
// and ">". A line holding a closing tag and then an opening tag opens a nested point, and outside
// any point only the exact-case tag opens one.
TEST(Archivo, LasEtiquetasDePuntoValenEnCualquierLugarDeLaLinea) {
  const QString largo = R"(<Item Tipo="1" Descripcion="un texto bastante largo">)";
  struct Caso {
    const char* nombre;
    QStringList lineas;  // from line 2 on, before "</Ficha>"
    QString estructura;
  };
  const Caso casos[] = {
      {"inicio tras un item", {largo + R"(<Punto Nombre="a">)", "</Punto>"}, "a:2+2"},
      {"inicio al final justo", {"x<Punto ", "</Punto>"}, ":2+2"},
      {"sin espacio no empieza", {"<Punto", "<Punto>", R"(<PuntoX Nombre="b">)", "</Punto>"}, ""},
      {"fin en mayusculas tras texto",
       {R"(<Punto Nombre="a">)", largo + "</PUNTO>", R"(<Punto Nombre="b">)", "</pUnTo>x"},
       "a:2+2 b:4+2"},
      {"fin con espacio no cierra",
       {R"(<Punto Nombre="a">)", "</Punto >", "</Punt>", "<", "</Punto>"},
       "a:2+5"},
      {"anidado en cualquier caja y lugar",
       {R"(<Punto Nombre="a">)", largo + R"(<PUNTO Nombre="b">)", "</Punto>",
        R"(x <pUNTO Nombre="c">)", "</punto>", "</Punto>"},
       "a:2+6(b:3+2 c:5+2)"},
      {"inicio y fin en una linea abren",
       {R"(<Punto Nombre="a">)", R"(</Punto><Punto Nombre="b">)", "</Punto>", "</Punto>"},
       "a:2+4(b:3+2)"},
      {"fuera de un punto solo vale el exacto",
       {largo + R"(<PUNTO Nombre="a">)", "</Punto>", R"(<punto Nombre="b"><Punto Nombre="c">)",
        "</Punto>"},
       "b:4+2"},  // the line's first name is the point's
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto archivo =
        DeLineas(QStringList{kDeclaracionTexto, kCabecera} + c.lineas + QStringList{"</Ficha>"});
    archivo->Analizar();
    EXPECT_EQ(Estructura(*archivo).toStdString(), c.estructura.toStdString());
  }
}

// For a repeated attribute the first one counts, and names must match whole, so "Nombrex",
// "Tituxo" and "N" give nothing. Entities are decoded: "R&#38;S" reads R&S, and the CR LF in
// Modulos splits it into two entries. Visible="2" reads false.
TEST(Archivo, ElPrimerAtributoDeCadaNombreValeYLosQueFaltanSeVacian) {
  const auto archivo = DeLineas(
      {kDeclaracionTexto, R"(<Ficha Nombre="F" Titulo="T" Nombre="G" Resumen="R&#38;S">)",
       R"(<Punto Nombrex="z" Tituxo="u" N="n" Nombre="a" Visible="1" Nombre="b" Visible="0" )"
       R"(Resumen="r" Detalle="d&#38;e" )"
       R"(Titulo="t" Condicion="X=1" Condicion="Y=2" OperadorOR="1" FondoEstatico="1" )"
       R"(SiempreActivado="1" Modulos="1&#13;&#10;2" Modulos="3">)",
       R"(<Punto Visible="2" Visible="1" OperadorOR="1" OperadorOR="0">)", "</Punto>", "</Punto>",
       "</Ficha>"});
  archivo->Analizar();
  EXPECT_EQ(archivo->Ficha().Nombre, "F");
  EXPECT_EQ(archivo->Ficha().Titulo, "T");
  EXPECT_EQ(archivo->Ficha().Resumen, "R&S");
  EXPECT_EQ(archivo->Ficha().Detalle, "");
  ASSERT_EQ(archivo->CantidadPuntos(), 1);
  const TPunto& punto = *archivo->GetPunto(0);
  EXPECT_EQ(punto.Nombre, "a");
  EXPECT_EQ(punto.Resumen, "r");
  EXPECT_EQ(punto.Titulo, "t");
  EXPECT_EQ(punto.Detalle, "d&e");
  EXPECT_EQ(punto.Condicion, "X=1");
  EXPECT_TRUE(punto.Visible);
  EXPECT_TRUE(punto.VisibleArchivo);
  EXPECT_TRUE(punto.OperadorOR);
  EXPECT_TRUE(punto.FondoEstatico);
  EXPECT_TRUE(punto.SiempreActivado);
  EXPECT_EQ(punto.Modulos, (QStringList{"1", "2"}));
  ASSERT_EQ(punto.CantidadSubPuntos(), 1);
  const TPunto& sub = *punto.GetSubPunto(0);
  EXPECT_EQ(sub.Nombre, "");
  EXPECT_FALSE(sub.Visible);
  EXPECT_FALSE(sub.VisibleArchivo);
  EXPECT_TRUE(sub.OperadorOR);
  EXPECT_FALSE(sub.FondoEstatico);
  EXPECT_FALSE(sub.SiempreActivado);
  EXPECT_TRUE(sub.Modulos.isEmpty());

  // After the headers are replaced, Analizar empties every field the new lines leave out rather
  // than keeping the values read before.
  archivo->Lineas()[1] = R"(<Ficha Detalle="D">)";
  archivo->Lineas()[2] = R"(<Punto Nombre="c">)";
  archivo->Analizar();
  EXPECT_EQ(archivo->Ficha().Nombre, "");
  EXPECT_EQ(archivo->Ficha().Titulo, "");
  EXPECT_EQ(archivo->Ficha().Detalle, "D");
  EXPECT_EQ(archivo->GetPunto(0)->Nombre, "c");
  EXPECT_FALSE(archivo->GetPunto(0)->Visible);
  EXPECT_TRUE(archivo->GetPunto(0)->Modulos.isEmpty());
}

TEST(Archivo, LosItemsDeCadaSeleccionSonLosDeSusLineas) {
  const auto archivo = Abierto();
  struct Caso {
    int punto, subPunto;
    bool verificando;
    std::vector<int> ids;
  };
  const Caso casos[] = {
      {-1, -1, false, {3, 5, 8, 17, 19}},  // every visible point and visible sub-point
      {0, -1, false, {3, 5, 8, 12}},       // the point with all its sub-points
      {0, -1, true, {3, 5}},               // its own lines while the check runs
      {0, 1, false, {12}},
      {2, -1, false, {23}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.punto * 10 + c.subPunto);
    std::optional<Verificando> verificando;
    if (c.verificando) verificando.emplace();
    // Each case clears the model first, so the single group comes from this selection alone.
    archivo->Modelo()->Limpiar(true);
    archivo->SeleccionarPunto(c.punto, c.subPunto);
    EXPECT_EQ(archivo->Modelo()->Cantidad(), 1);
    EXPECT_EQ(IDs(*archivo), c.ids);
  }
  // Selecting the same point twice, each time after a clear, gives the same items.
  archivo->Modelo()->Limpiar(true);
  archivo->SeleccionarPunto(0, -1);
  archivo->Modelo()->Limpiar(true);
  archivo->SeleccionarPunto(0, -1);
  EXPECT_EQ(IDs(*archivo), (std::vector<int>{3, 5, 8, 12}));
}

// Item lines count only when "<Item" starts the line in this exact case, so the indented line and
// the lower-case line are ignored. A line without Tipo still reads, as tiTitulo with ID 5. The
// Tipo 11 group takes none of the following items, and "Suelto" becomes its sibling with ID 8, its
// line index.
TEST(Archivo, LineasQueNoSonItemsSeIgnoranYLosGruposNoTienenHijos) {
  const auto archivo = DeLineas(
      {kDeclaracionTexto, kCabecera, R"(<Punto Visible="1">)", R"(  <Item Tipo="1">)",
       R"(<item Tipo="1">)", R"(<Item Nombre="SinTipo">)", "</Item>", R"(<Item Tipo="11">)",
       R"(<Item Tipo="1" Nombre="Suelto">)", "</Item>", "</Punto>", "</Ficha>"});
  archivo->Analizar();
  archivo->SeleccionarPunto(0, -1);
  const auto& grupo = Grupo(*archivo);
  ASSERT_EQ(grupo.Cantidad(), 3);
  EXPECT_EQ(grupo.GetItem(0)->Tipo(), tiTitulo);
  EXPECT_EQ(grupo.GetItem(0)->GetID(), 5);
  EXPECT_EQ(grupo.GetItem(1)->Tipo(), tiCompuesto);
  EXPECT_EQ(static_cast<TItemPuntoCompuesto&>(*grupo.GetItem(1)).Cantidad(), 0);
  EXPECT_EQ(grupo.GetItem(2)->Texto(P::Nombre), "Suelto");
  // plxItemAnterior gives the previous sibling, or nullptr for the first item; plxBuscarItemPorID
  // finds an item by its ID or returns nullptr.
  EXPECT_EQ(plxItemAnterior(*grupo.GetItem(2)), grupo.GetItem(1));
  EXPECT_EQ(plxItemAnterior(*grupo.GetItem(0)), nullptr);
  EXPECT_EQ(plxBuscarItemPorID(grupo, 8), grupo.GetItem(2));
  EXPECT_EQ(plxBuscarItemPorID(grupo, 9), nullptr);
}

// Attributes that are missing take each type's defaults rather than zero. For the ABM item (Tipo
// 10), BotonAgregar, BotonModificar and Visible read true, numbers read 0 and text reads empty.
// Tipo 13 gets MostrarImagen true and a TablaABM list holding one empty entry.
TEST(Archivo, LosAtributosFaltantesTomanElValorDelFormato) {
  const auto archivo = DeLineas(
      {kDeclaracionTexto, kCabecera, R"(<Punto Visible="1">)",
       R"(<Item Tipo="10" Nombre="G" Descripcion="sin BotonAgregar ni Visible" BotonEliminar="0">)",
       "</Item>", R"(<Item Tipo="13" Tabla="ndsX">)", "</Item>", "</Punto>", "</Ficha>"});
  archivo->Analizar();
  archivo->SeleccionarPunto(0, -1);
  const TItem abm = Grupo(*archivo).GetItem(0);
  EXPECT_TRUE(abm->Logico(P::BotonAgregar));
  EXPECT_TRUE(abm->Logico(P::BotonModificar));
  EXPECT_FALSE(abm->Logico(P::BotonEliminar));
  EXPECT_TRUE(abm->Logico(P::Visible));
  EXPECT_EQ(abm->Entero(P::Ancho), 0);
  EXPECT_EQ(abm->Texto(P::Fuente), "");
  EXPECT_FALSE(abm->Logico(P::Articulo));
  const TItem boton = Grupo(*archivo).GetItem(1);
  EXPECT_TRUE(boton->Logico(P::MostrarImagen));
  EXPECT_EQ(boton->Texto(P::Descripcion), "");
  EXPECT_EQ(boton->Lista(P::TablaABM), QStringList{""});
}

// Sizes and margins beyond what a widget takes read as its limit, so that what is computed from
// them (an ABM grid's own grid, narrower by its first button) stays in range; other integers keep
// their value.
TEST(Archivo, LasMedidasSeLeenDentroDeLoQueTomaUnControl) {
  // Ancho -2147483648 reads as -plxMedidaMaxima and Alto 2147483647 as plxMedidaMaxima. EventoID
  // is not a measure and keeps 2147483647, and EncabezadoAlto 40 is already in range and stays.
  const auto archivo = DeLineas(
      {kDeclaracionTexto, kCabecera, R"(<Punto Visible="1">)",
       R"(<Item Tipo="10" Ancho="-2147483648" Alto="2147483647" Margen="99999999" EventoID="2147483647">)",
       "</Item>",
       R"(<Item Tipo="12" ColumnaAncho="2147483647" FilaAlto="-2147483648" EncabezadoAncho="16777216" EncabezadoAlto="40">)",
       "</Item>", "</Punto>", "</Ficha>"});
  archivo->Analizar();
  archivo->SeleccionarPunto(0, -1);
  const TItem abm = Grupo(*archivo).GetItem(0);
  EXPECT_EQ(abm->Entero(P::Ancho), -plxMedidaMaxima);
  EXPECT_EQ(abm->Entero(P::Alto), plxMedidaMaxima);
  EXPECT_EQ(abm->Entero(P::Margen), plxMedidaMaxima);
  EXPECT_EQ(abm->Entero(P::EventoID), 2147483647);
  const auto& partes = static_cast<const TItemPuntoCompuesto&>(*abm);
  const TItem boton = partes.GetItem(1);
  EXPECT_EQ(partes.GetItem(0)->Entero(P::Ancho),
            -plxMedidaMaxima - boton->Entero(P::Ancho) - boton->Entero(P::Margen));
  const TItem celdas = Grupo(*archivo).GetItem(1);
  EXPECT_EQ(celdas->Entero(P::ColumnaAncho), plxMedidaMaxima);
  EXPECT_EQ(celdas->Entero(P::FilaAlto), -plxMedidaMaxima);
  EXPECT_EQ(celdas->Entero(P::EncabezadoAncho), plxMedidaMaxima);
  EXPECT_EQ(celdas->Entero(P::EncabezadoAlto), 40);
}

// Items taken from one selection stay readable after another selection and after the file object
// is destroyed. Creating a grid item afterwards still builds its 16 parts.
TEST(Archivo, LosItemsLeidosSobrevivenAlArchivoYAOtraLectura) {
  auto archivo = Abierto(kSemillas + "TodosLosTipos.plx");
  archivo->SeleccionarPunto(-1, -1);
  const TListaItems items = Grupo(*archivo).GetItems();
  std::vector<QString> nombres;
  for (const TItem& item : items) nombres.push_back(item->Texto(P::Nombre));
  archivo->SeleccionarPunto(0, -1);
  archivo.reset();
  const TItem nuevo = plxCrearItem(tiGrillaComp);
  ASSERT_FALSE(items.empty());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->Texto(P::Nombre), nombres[i]);
  EXPECT_EQ(static_cast<TItemPuntoCompuesto&>(*nuevo).Cantidad(), 16);
}

// plxPuntoDeItem picks the innermost point whose lines strictly enclose the ID: 8 falls in 1.1.
// The value 2 is the opening line of point "1", 15 is its closing line, and 30 lies past the file,
// so all three give none.
TEST(Archivo, CadaItemPerteneceAlPuntoQueLoContiene) {
  const auto archivo = Abierto();
  struct Caso {
    int id;
    const char* punto;  // nullptr: none
  };
  const Caso casos[] = {{3, "1"},  {5, "1"},  {6, "1"},     {8, "1.1"},    {12, "1.2"},  {17, "2"},
                        {19, "2"}, {23, "3"}, {2, nullptr}, {15, nullptr}, {30, nullptr}};
  for (const auto& c : casos) {
    const TItem item = plxCrearItem(tiCuadro);
    item->SetID(c.id);
    const TPunto* punto = plxPuntoDeItem(*item, *archivo);
    EXPECT_EQ(punto ? punto->Nombre.toStdString() : "-", c.punto ? c.punto : "-") << c.id;
  }
  // With point "1" set to SiempreActivado, ID 8 reports that point instead of its sub-point 1.1.
  archivo->GetPunto(0)->SiempreActivado = true;
  const TItem item = plxCrearItem(tiCuadro);
  item->SetID(8);
  EXPECT_EQ(plxPuntoDeItem(*item, *archivo), archivo->GetPunto(0));
}

TEST(Archivo, PuntosAnidadosMilesDeNivelesSeLeenYSeLiberanSinRecursion) {
  // The body runs inside EnPilaChica. Following each first sub-point down from the top point
  // counts 5000 levels, and selecting the top point yields two items, the second titled "hondo".
  EnPilaChica([] {
    const auto archivo = Abierto(kSemillas + "PuntosAnidados.plx");
    ASSERT_EQ(archivo->CantidadPuntos(), 1);
    int niveles = 0;
    for (const TPunto* punto = archivo->GetPunto(0); punto->CantidadSubPuntos() > 0;
         punto = punto->GetSubPunto(0))
      ++niveles;
    EXPECT_EQ(niveles, 5000);
    archivo->SeleccionarPunto(0, -1);
    ASSERT_EQ(Grupo(*archivo).Cantidad(), 2);
    EXPECT_EQ(Grupo(*archivo).GetItem(1)->Texto(P::Titulo), "hondo");
  });
}

TEST(Archivo, LosPuntosGuardadosSobrevivenAOtraLecturaYAlArchivo) {
  auto archivo = Abierto();
  const std::shared_ptr<TPunto> sub = archivo->GetPunto(0)->SubPuntos.at(1);
  archivo->Analizar();
  archivo->Lineas().insert(2, "<Punto >");
  EXPECT_THROW(archivo->Analizar(), EplxFormato);
  EXPECT_EQ(archivo->GetPunto(0)->Nombre, "1");
  archivo.reset();
  EXPECT_EQ(sub->Nombre, "1.2");
  EXPECT_EQ(sub->Titulo, "Oculto");
  EXPECT_EQ(sub->LineaInicial, 11);
  EXPECT_FALSE(sub->Visible);
  sub->Titulo += " y visto";
  EXPECT_EQ(sub->Titulo, "Oculto y visto");
}

namespace {

// Point 1 holds the items Propio, then sub-points 1.1 (Sub1) and 1.2 (Sub2), then Cola; point 2
// holds Solo.
const QString kConSubPuntos = kSemillas + "PuntoConSubPuntos.plx";

// Names of the items in the model's first group, or an empty list for an empty model.
QStringList Nombres(const TItemPuntoCompuesto& modelo) {
  QStringList nombres;
  if (modelo.Cantidad() == 0) return nombres;
  for (const TItem& item : static_cast<TItemPuntoCompuesto&>(*modelo.GetItem(0)).GetItems())
    nombres << item->Texto(P::Nombre);
  return nombres;
}

}  // namespace

// LeerPuntoEn fills a separate model with the point at index leido, its own items and its
// sub-points, whatever point is shown. It leaves PuntoActual and SubPuntoActual as they were
// selected, and -1 reads every visible point.
TEST(Archivo, ElPuntoDeUnDialogoSeLeeEnteroSeaCualSeaElSubPuntoMostrado) {
  struct Caso {
    int punto, subPunto;  // shown
    int leido;
    QStringList nombres;
  };
  const Caso casos[] = {
      {0, 1, 1, {"Solo"}},
      {0, 0, 0, {"Propio", "Sub1", "Sub2", "Cola"}},
      {1, -1, 0, {"Propio", "Sub1", "Sub2", "Cola"}},
      {0, 1, -1, {"Propio", "Sub1", "Sub2"}},  // every visible point: own lines, then sub-points
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.leido);
    const auto archivo = Abierto(kConSubPuntos);
    archivo->SeleccionarPunto(c.punto, c.subPunto);
    TItemPuntoCompuesto modelo;
    archivo->LeerPuntoEn(modelo, c.leido);
    EXPECT_EQ(Nombres(modelo), c.nombres);
    EXPECT_EQ(archivo->PuntoActual(), c.punto);
    EXPECT_EQ(archivo->SubPuntoActual(), c.subPunto);
  }
  const auto archivo = Abierto(kConSubPuntos);
  TItemPuntoCompuesto modelo;
  // With two points, the indexes 2 and -2 fall out of range; both throw and leave the model empty.
  for (int punto : {2, -2}) EXPECT_THROW(archivo->LeerPuntoEn(modelo, punto), EplxFormato);
  EXPECT_EQ(modelo.Cantidad(), 0);
}

// Visibility changed in memory survives reading point 3 into another model: point 1 hidden, point
// 2 and sub-point 1.2 shown. The item's Items list comes back as its two entries.
TEST(Archivo, LeerPuntoEnConservaElPuntoActualYLasCondiciones) {
  const auto archivo = Abierto();
  archivo->SeleccionarPunto(1, -1);
  archivo->GetPunto(1)->Visible = false;
  archivo->GetPunto(2)->Visible = true;
  archivo->GetPunto(0)->GetSubPunto(1)->Visible = true;
  auto modelo = std::make_shared<TItemPuntoCompuesto>();
  archivo->LeerPuntoEn(*modelo, 3);
  EXPECT_EQ(archivo->PuntoActual(), 1);
  EXPECT_FALSE(archivo->GetPunto(1)->Visible);
  EXPECT_TRUE(archivo->GetPunto(2)->Visible);
  EXPECT_TRUE(archivo->GetPunto(0)->GetSubPunto(1)->Visible);
  ASSERT_EQ(modelo->Cantidad(), 1);
  const auto& grupo = static_cast<TItemPuntoCompuesto&>(*modelo->GetItem(0));
  ASSERT_EQ(grupo.Cantidad(), 1);
  EXPECT_EQ(grupo.GetItem(0)->Texto(P::Titulo), "Cargo €");
  EXPECT_EQ(grupo.GetItem(0)->Lista(P::Items), (QStringList{"Titular", "Adjunto"}));
}

namespace {

// Reads every point and sub-point on its own and writes it back, then the whole file.
QByteArray Reescribir(const QString& origen, const QString& destino) {
  // Starts from a fresh copy with owner write permission, so Guardar and GuardarArchivo can write
  // over it.
  QFile::remove(destino);
  QFile::copy(origen, destino);
  QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
  const auto archivo = Abierto(destino);
  // With the flag on, each selection holds only the point's own lines, so every point and
  // sub-point is saved once; j = -1 stands for the point itself.
  Verificando verificando;
  for (int i = 0; i < archivo->CantidadPuntos(); ++i)
    for (int j = -1; j < archivo->GetPunto(i)->CantidadSubPuntos(); ++j) {
      archivo->Modelo()->Limpiar(true);
      archivo->SeleccionarPunto(i, j);
      archivo->Guardar();
    }
  archivo->GuardarArchivo();
  QFile archivoEscrito(destino);
  archivoEscrito.open(QIODevice::ReadOnly);
  return archivoEscrito.readAll();
}

}  // namespace

// Writing a file that was already written reproduces it byte for byte. The bytes hold € and é as
// the single bytes 0x80 and 0xE9, and Modulos is not written, yet the second copy still reads 4
// points, the two-line Condicion and 5 visible items.
TEST(Escritura, LoEscritoSeLeeYSeEscribeIgualByteAByte) {
  QTemporaryDir carpeta;
  const QByteArray primera = Reescribir(kFicha, carpeta.filePath("a.plx"));
  const QByteArray segunda = Reescribir(carpeta.filePath("a.plx"), carpeta.filePath("b.plx"));
  EXPECT_EQ(primera, segunda);
  EXPECT_TRUE(primera.contains("Cargo \x80"));
  EXPECT_TRUE(primera.contains("acad\xE9mico"));
  EXPECT_FALSE(primera.contains("Modulos"));
  const auto archivo = Abierto(carpeta.filePath("b.plx"));
  ASSERT_EQ(archivo->CantidadPuntos(), 4);
  EXPECT_EQ(archivo->GetPunto(0)->CantidadSubPuntos(), 2);
  EXPECT_EQ(archivo->GetPunto(1)->Condicion,
            "ndsDocentes.Categoria=Titular\r\nndsDocentes.Activo=1");
  archivo->SeleccionarPunto(-1, -1);
  EXPECT_EQ(Grupo(*archivo).Cantidad(), 5);
}

TEST(Escritura, TodosLosTiposVanYVuelvenSinCambios) {
  // The value mixes &, quotes, angle brackets, the literal text "&#13;", ñ, €, the character 0x81
  // and CR LF, to test encoding in both directions.
  const QString raro = QString("R&D \"<x>\" &#13; ñ€") + QChar(0x81) + "\r\nfin";
  auto modelo = std::make_shared<TItemPuntoCompuesto>();
  auto grupo = std::make_shared<TItemPuntoCompuesto>();
  // Every type but tiCompuesto is written; odd types go into a nested group so that nesting is
  // covered too.
  for (int tipo = 0; tipo < kCantidadTipos; ++tipo) {
    if (tipo == tiCompuesto) continue;
    const TItem item = plxCrearItem(tipo);
    item->Escribir(P::Nombre, raro);
    item->Escribir(P::Ancho, 500 + tipo);
    item->Escribir(P::Alineacion, 2);
    item->Escribir(P::Visible, false);
    item->Escribir(P::Tabla, "nds" + QString::number(tipo));
    item->Escribir(P::Descripcion, raro);
    item->Escribir(P::Fuente, "Arial");
    item->Escribir(P::Negrita, true);
    item->Escribir(P::Requerido, 1);
    item->Escribir(P::EventoID, 300);
    item->Escribir(P::Titulo, raro);
    item->Escribir(P::Items, QStringList{"a", raro});
    item->Escribir(P::TablaABM, QStringList{"ndsA", "ndsB"});
    item->Escribir(P::Punto, 4);
    (tipo % 2 ? grupo : modelo)->Agregar(item);
  }
  modelo->Agregar(grupo);
  QStringList lineas;
  plxEscribirPropiedadesAvanzadas(*modelo, lineas);
  // The count shows that each of the kCantidadTipos - 1 items writes two lines.
  ASSERT_EQ(lineas.size(), 2 * (kCantidadTipos - 1));  // the group gives no line of its own

  auto leido = std::make_shared<TItemPuntoCompuesto>();
  // Only lines accepted by plxEsLineaItem start an item read.
  for (int k = 0; k < lineas.size(); ++k)
    if (plxEsLineaItem(lineas[k])) plxLeerPropiedadesAvanzadas(*leido, lineas, k);
  QStringList reescritas;
  plxEscribirPropiedadesAvanzadas(*leido, reescritas);
  EXPECT_EQ(reescritas, lineas);
  // Besides the lines themselves, the encoded bytes of both writings must match.
  EXPECT_EQ(plxEscribirLineas(reescritas), plxEscribirLineas(lineas));
  EXPECT_EQ(leido->GetItem(0)->Texto(P::Nombre), raro);
}

// Each point and sub-point is saved twice, with a new analysis after each save. The line count
// stays the same and the "1.1" header appears once, so Guardar writes a point over its own lines.
// EscribirEncabezados with no current point also keeps the count, and a new selection gives the
// same four names.
TEST(Escritura, GuardarUnPuntoEscribeSusItemsYSuEncabezadoEnSuLugar) {
  const auto archivo = Abierto(kConSubPuntos);
  const qsizetype cantidadLineas = archivo->Lineas().size();
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (auto [punto, subPunto] : {std::pair{0, -1}, {0, 0}, {0, 1}, {1, -1}}) {
      archivo->Modelo()->Limpiar(true);
      archivo->SeleccionarPunto(punto, subPunto);
      archivo->Guardar();
      archivo->Analizar();
    }
  EXPECT_EQ(archivo->Lineas().size(), cantidadLineas);
  EXPECT_EQ(archivo->Lineas().filter("Nombre=\"1.1\"").size(), 1);
  archivo->SetPuntoActual(-1);
  archivo->EscribirEncabezados();
  EXPECT_EQ(archivo->Lineas().size(), cantidadLineas);
  archivo->Analizar();
  archivo->Modelo()->Limpiar(true);
  archivo->SeleccionarPunto(0, -1);
  EXPECT_EQ(Nombres(*archivo->Modelo()), (QStringList{"Propio", "Sub1", "Sub2", "Cola"}));
}

// The built file has no declaration line, and EscribirEncabezados adds one and writes the Ficha
// header with all four attributes. AgregarPunto and AgregarSubPunto each insert a header and a
// closing line, the sub-point inside its parent, with the point attributes in the fixed order
// shown.
TEST(Escritura, EncabezadosYPuntosNuevos) {
  const auto archivo = DeLineas({kCabecera, "</Ficha>"});
  archivo->Ficha().Nombre = "Nueva";
  archivo->SetPuntoActual(-1);
  archivo->EscribirEncabezados();
  auto punto = std::make_shared<TPunto>(nullptr);
  punto->Nombre = "1";
  punto->VisibleArchivo = true;
  archivo->AgregarPunto(punto);
  auto sub = std::make_shared<TPunto>(nullptr);
  sub->Nombre = "1.1";
  punto->AgregarSubPunto(sub);
  EXPECT_EQ(
      archivo->Lineas(),
      (QStringList{
          kDeclaracionTexto, R"(<Ficha Nombre="Nueva" Resumen="" Titulo="" Detalle="">)",
          R"(<Punto Nombre="1" Resumen="" Titulo="" Detalle="" FondoEstatico="0" Visible="1" SiempreActivado="0" Condicion="" OperadorOR="0">)",
          R"(<Punto Nombre="1.1" Resumen="" Titulo="" Detalle="" FondoEstatico="0" Visible="1" SiempreActivado="0" Condicion="" OperadorOR="0">)",
          "</Punto>", "</Punto>", "</Ficha>"}));
  archivo->Analizar();
  ASSERT_EQ(archivo->CantidadPuntos(), 1);
  EXPECT_EQ(archivo->GetPunto(0)->CantidadSubPuntos(), 1);
}

// Three Filas entries ("", "F&1", "F2") and two Columnas give nine cells, read row by row with
// three per row. Row 0 holds "" and the column titles, rows 1 and 2 begin at indexes 3 and 6 with
// their Filas entry, Campos fill row 1, and the row 2 cells read empty.
TEST(Archivo, LasCeldasDeUnaGrillaLeidaTomanSusListasDecodificadas) {
  // Filas carries a reference inside an entry, FilasTotal a CR LF written with other digits; the
  // other lists only separate their entries.
  const auto archivo = DeLineas(
      {kDeclaracionTexto, kCabecera, R"(<Punto Visible="1">)",
       R"(<Item Tipo="12" Filas="&#13;&#10;F&#38;1&#13;&#10;F2" Columnas="C1&#13;&#10;C2" )"
       R"(Campos="a&#13;&#10;b lookup$" FilasTotal="02&#013;&#010;1" TituloFilas="1" TituloColumnas="1">)",
       "</Item>", "</Punto>", "</Ficha>"});
  archivo->Analizar();
  archivo->SeleccionarPunto(0, -1);
  const auto& grilla = static_cast<const TItemPuntoCompuesto&>(*Grupo(*archivo).GetItem(0));
  ASSERT_EQ(grilla.Cantidad(), 9);
  const char* titulos[] = {"", "C1", "C2", "F&1", nullptr, nullptr, "F2", nullptr, nullptr};
  const char* campos[] = {nullptr, nullptr, nullptr, nullptr, "a", "b lookup$", nullptr, "", ""};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const TItem celda = grilla.GetItem(i);
    if (titulos[i]) {
      EXPECT_EQ(celda->Texto(P::Titulo), titulos[i]);
    }
    if (campos[i]) {
      EXPECT_EQ(celda->Texto(P::Campo), campos[i]);
    }
  }
  // The cell whose Campo is "b lookup$" is built as a tiListaClave.
  EXPECT_EQ(grilla.GetItem(5)->Tipo(), tiListaClave);
  EXPECT_TRUE(grilla.GetItem(4)->Logico(P::Autollenado));                        // row 1
  for (int i : {7, 8}) EXPECT_FALSE(grilla.GetItem(i)->Logico(P::Autollenado));  // "02" is not 2
}

TEST(Archivo, UnNombreParecidoAUnAtributoNoLoDa) {
  // "Tituxo" has the length and the first and last letters of "Titulo".
  const auto archivo =
      DeLineas({kDeclaracionTexto, kCabecera, R"(<Punto Visible="1">)",
                R"(<Item Tipo="0" Tituxo="no" Ancho="7">)", "</Item>",
                R"(<Item Tipo="0" Tituxo="no" Titulo="sí">)", "</Item>", "</Punto>", "</Ficha>"});
  archivo->Analizar();
  archivo->SeleccionarPunto(0, -1);
  // An attribute that does not match stops nothing: Ancho after it still reads 7.
  EXPECT_EQ(Grupo(*archivo).GetItem(0)->Texto(P::Titulo), "");
  EXPECT_EQ(Grupo(*archivo).GetItem(0)->Entero(P::Ancho), 7);
  EXPECT_EQ(Grupo(*archivo).GetItem(1)->Texto(P::Titulo), "sí");
}
