// The generator: how the source's shorthands come out of the framework's reader, and the source
// faults it refuses, each named by its source line.
#include "framework/plxClasses.h"
#include "framework/plxFunciones.h"
#include "tools/generar-plx/plxGenerador.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plx;
using P = Propiedad;

namespace {

// Lines 1 to 9 of every source below; rows follow from line 10.
const QString kCabecera = QStringLiteral(
    "Ficha: Nombre \"Prueba\" · Resumen \"Resumen\" · Titulo \"Título\" · Detalle \"Detalle\"\n"
    "Conjunto F = P2; P1; A; A1\n"
    "| Pt | Nombre | Titulo | Vis |\n"
    "|---|---|---|---|\n"
    "| 0 | 9.0 | Cabecera | 1 |\n"
    "| 1 | 9.1 | Un registro | D |\n"
    "\n"
    "| Pt | K | Binding | Label | R | Settings |\n"
    "|---|---|---|---|---|---|\n");

QByteArray Generar(const QString& filas) {
  // Parses the header plus rows as a source named Prueba.md, the name fault messages start with,
  // and renders the file's bytes.
  return plxGenerarArchivo(plxLeerFuente(QStringLiteral("Prueba.md"), kCabecera + filas));
}

// The file that the rows give, read back by the framework.
struct TLeido {
  // Declared before archivo so it is destroyed after it, keeping the file in place while archivo
  // lives.
  QTemporaryDir carpeta;
  TArchivoPLX archivo;

  explicit TLeido(const QString& filas) {
    const QString ruta = carpeta.filePath(QStringLiteral("Prueba.plx"));
    QFile salida(ruta);
    salida.open(QIODevice::WriteOnly);
    salida.write(Generar(filas));
    // Closed before the framework opens the path, so all bytes are written out.
    salida.close();
    archivo.SetNombreArchivo(ruta);
    archivo.Abrir();
    archivo.Analizar();
  }
  // The items of a point, in file order.
  std::vector<TItem> Items(int punto) {
    // A cleared model with only this point selected holds the point as item 0; its children are
    // copied out in file order.
    archivo.Modelo()->Limpiar(true);
    archivo.SeleccionarPunto(punto, -1);
    const auto& items = static_cast<TItemPuntoCompuesto&>(*archivo.Modelo()->GetItem(0)).GetItems();
    return {items.begin(), items.end()};
  }
};

TEST(Generador, FichaYPuntosConTodosSusAtributos) {
  // Vis '1' keeps point 0 visible, and 'D' makes point 1 hidden with a static background; the
  // point's Titulo column becomes its Resumen and its first item's title.
  TLeido leido(QStringLiteral("| 0 | 0 | – | ⟨T⟩ | | |\n| 1 | 0 | – | ⟨T⟩ | | |\n"));
  EXPECT_EQ(leido.archivo.Ficha().Titulo, "Título");
  ASSERT_EQ(leido.archivo.CantidadPuntos(), 2);
  const TPunto& detalle = *leido.archivo.GetPunto(1);
  EXPECT_EQ(detalle.Nombre, "9.1");
  EXPECT_EQ(detalle.Resumen, "Un registro");
  EXPECT_FALSE(detalle.Visible);
  EXPECT_TRUE(detalle.FondoEstatico);
  EXPECT_TRUE(leido.archivo.GetPunto(0)->Visible);
  EXPECT_EQ(leido.Items(1).at(0)->Texto(P::Titulo), "Un registro");
  // Non-ASCII labels must come out as single Windows-1252 bytes, and lines must end in CR LF.
  const QByteArray bytes = Generar(QStringLiteral("| 0 | 0 | – | Año ñandú | | |\n"));
  EXPECT_TRUE(
      bytes.contains("A\xF1o \xF1"
                     "and\xFA"))
      << "Windows-1252";
  EXPECT_TRUE(bytes.contains("</Item>\r\n</Punto>\r\n")) << "CR LF";
  // Point elements are written with their attributes, empty ones included, e.g. Condicion="".
  EXPECT_TRUE(bytes.contains(" Condicion=\"\" OperadorOR=\"0\">")) << "every point attribute";
}

TEST(Generador, ParesDeEtiquetaYEditor) {
  TLeido leido(
      QStringLiteral("| 0 | 0+16 | `ndsA.idB` | Responsable | 1m | LK=ndsS:Nombre/idB E=61 "
                     "Acc=[\"xx1000\\|62 \"] |\n"
                     "| | 0+1 | `.Texto` | ¿Qué hace? | 1fp | Desc \"tareas\" |\n"
                     "| | 0+17 | `.Universidad` | Universidad | | SEL-IU(Otro=OtraU,P=1) |\n"));
  const auto items = leido.Items(0);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0]->Tipo(), tiTitulo);
  EXPECT_EQ(items[0]->Texto(P::Titulo), "Responsable");
  // LK=Table:Field/Key fills TablaLookup, CampoLookup and CampoClave; R '1m' gives Requerido 1
  // with Articulo; without Desc the description is the label in lower case; E=61 reaches both the
  // title and the editor; an escaped pipe in Acc stays a pipe.
  const TItem& lista = items[1];
  EXPECT_EQ(lista->Tipo(), tiListaClave);
  EXPECT_EQ(lista->Texto(P::Tabla), "ndsA");
  EXPECT_EQ(lista->Texto(P::Campo), "idB");
  EXPECT_EQ(lista->Texto(P::TablaLookup), "ndsS");
  EXPECT_EQ(lista->Texto(P::CampoLookup), "Nombre");
  EXPECT_EQ(lista->Texto(P::CampoClave), "idB");
  EXPECT_EQ(lista->Entero(P::Requerido), 1);
  EXPECT_TRUE(lista->Logico(P::Articulo));
  EXPECT_EQ(lista->Texto(P::Descripcion), "responsable");
  EXPECT_EQ(lista->Lista(P::Acciones), QStringList{"xx1000|62 "});
  EXPECT_EQ(items[0]->Entero(P::EventoID), 61);
  EXPECT_EQ(lista->Entero(P::EventoID), 61);
  const TItem& memo = items[3];
  EXPECT_EQ(memo->Tipo(), tiCuadro);
  // '.Texto' names only a field, so the table comes from the row above; R '1fp' sets Plural
  // without Articulo.
  EXPECT_EQ(memo->Texto(P::Tabla), "ndsA") << "the source of the row above";
  EXPECT_EQ(memo->Entero(P::Alto), 60);
  EXPECT_FALSE(memo->Logico(P::Articulo));
  EXPECT_TRUE(memo->Logico(P::Plural));
  EXPECT_EQ(memo->Texto(P::Descripcion), "tareas");
  const TItem& seleccion = items[5];
  EXPECT_EQ(seleccion->Tipo(), tiCuadroSeleccion);
  // SEL-IU expands to a fixed selection table together with its Otro field and point, and turns on
  // Autollenado.
  EXPECT_EQ(seleccion->Texto(P::TablaSeleccion), "ndsInstitucionesUniversitarias");
  EXPECT_EQ(seleccion->Texto(P::CampoOtro), "OtraU");
  EXPECT_EQ(seleccion->Entero(P::Punto), 1);
  EXPECT_TRUE(seleccion->Logico(P::Autollenado));
}

TEST(Generador, CompuestosGrillasYDomicilio) {
  TLeido leido(QStringLiteral(
      "| 0 | 9 | `ndsA.Tiene` | ¿Tiene? | | sn |\n"
      "| | 9 | `.Forma` | Forma | | Items/Val=[Cursos; Módulos; Otra] |\n"
      "| | 6ro | `.Total` | Total | | |\n"
      "| | 10 | `ndsB` | – | | ABM=[ndsB,ndsC] key=idC P=1 -E Ed Tx cols=[Nombre \"Nombre\" 200; "
      "Anio 60] H160 |\n"
      "| | 12 | `ndsD` | – | | rows=[Uno; Total] cols=[$A-1; $A] cells=[X{P1,A}; calc$T{P1,A}] |\n"
      "| | ADDR | `ndsE` | – | | |\n"
      "| | 0L | – | Ver el registro | | P=1 |\n"));
  const auto items = leido.Items(0);
  // Single-kind rows give one item each and ADDR expands to eleven, so the address block spans
  // items 5 to 15 and the link is item 16.
  ASSERT_EQ(items.size(), 5u + 11u + 1u);
  // 'sn' expands to Sí/No with values True/False; Items/Val uses one list for both labels and
  // values.
  EXPECT_EQ(items[0]->Lista(P::Items), (QStringList{"Sí", "No"}));
  EXPECT_EQ(items[0]->Lista(P::Valores), (QStringList{"True", "False"}));
  EXPECT_EQ(items[1]->Lista(P::Valores), (QStringList{"Cursos", "Módulos", "Otra"}));
  EXPECT_EQ(items[1]->Entero(P::Columnas), 3);
  // Kind '6ro' yields a calculated item.
  EXPECT_TRUE(items[2]->Logico(P::Calculado));
  const TItem& abm = items[3];
  EXPECT_EQ(abm->Tipo(), tiGrillaABM);
  EXPECT_EQ(abm->Lista(P::TablaABM), (QStringList{"ndsB", "ndsC"}));
  EXPECT_EQ(abm->Texto(P::CampoABM), "idC");
  EXPECT_EQ(abm->Entero(P::Punto), 1);
  // -E turns off BotonEliminar while BotonAgregar stays on; Ed, Tx and H160 set Edicion,
  // Transaccion and Alto 160.
  EXPECT_FALSE(abm->Logico(P::BotonEliminar));
  EXPECT_TRUE(abm->Logico(P::BotonAgregar));
  EXPECT_TRUE(abm->Logico(P::Edicion));
  EXPECT_TRUE(abm->Logico(P::Transaccion));
  // Each cols= entry is a field, an optional quoted title and a width; with no title, as for Anio,
  // the field name serves as the title.
  EXPECT_EQ(abm->Lista(P::Titulos), (QStringList{"Nombre", "Anio"}));
  EXPECT_EQ(abm->Lista(P::Medidas), (QStringList{"200", "60"}));
  EXPECT_EQ(abm->Entero(P::Alto), 160);
  const TItem& grilla = items[4];
  // Filas gains an empty title row first; a cells entry expands once per column, X{P1,A} giving
  // XP1 and XA.
  EXPECT_EQ(grilla->Lista(P::Filas), (QStringList{"", "Uno", "Total"}));
  EXPECT_EQ(grilla->Lista(P::Campos).mid(0, 4), (QStringList{"XP1", "XA", "calc$TP1", "calc$TA"}));
  // A row named Total does not by itself become a totals row.
  EXPECT_TRUE(grilla->Lista(P::FilasTotal).isEmpty());
  EXPECT_EQ(static_cast<TItemPuntoCompuesto&>(*grilla).Cantidad(), 9) << "3 rows by 3 columns";
  // The address block starts with Calle as required, has a provinces lookup at item 11 and ends
  // with CorreoElectronico.
  EXPECT_EQ(items[5]->Texto(P::Campo), "Calle");
  EXPECT_EQ(items[5]->Entero(P::Requerido), 1);
  EXPECT_EQ(items[11]->Texto(P::TablaLookup), "ndsProvincias");
  EXPECT_EQ(items[15]->Texto(P::Campo), "CorreoElectronico");
  // Kind '0L' prefixes the label with '%' and takes P=1 as its point.
  EXPECT_EQ(items[16]->Texto(P::Titulo), "%Ver el registro");
  EXPECT_EQ(items[16]->Entero(P::Punto), 1);
}

TEST(Generador, FallasNombranLaLineaDeLaFuente) {
  struct Caso {
    const char* nombre;
    QString fuente;
    int linea;
    const char* motivo;
  };
  const Caso casos[] = {
      {"label outside Windows-1252",
       kCabecera + "| 0 | 0 | – | ok | | |\n| 0 | 0 | – | Aviso ⚠ | | |\n", 11, "Windows-1252"},
      {"point title outside Windows-1252",
       QString(kCabecera).replace("Un registro", "Un → registro") + "| 0 | 0 | – | x | | |\n", 6,
       "Windows-1252"},
      {"sheet attribute outside Windows-1252",
       QString(kCabecera).replace("\"Detalle\"", "\"Detalle ≥\"") + "| 0 | 0 | – | x | | |\n", 1,
       "Windows-1252"},
      {"list entry outside Windows-1252",
       kCabecera + "| 0 | 9 | `ndsA.B` | B | | Items/Val=[a; ✓] |\n", 10, "Windows-1252"},
      {"unknown kind", kCabecera + "| 0 | 7x | – | x | | |\n", 10, "tipo de ítem desconocido"},
      {"unknown setting", kCabecera + "| 0 | 6 | `ndsA.B` | B | | Fooo=1 |\n", 10, "Fooo"},
      {"cells against rows by columns",
       kCabecera + "| 0 | 12 | `ndsA` | – | | rows=[a; b] cols=[c] cells=[x] |\n", 10, "celdas"},
      {"ABM grid without its point", kCabecera + "| 0 | 10 | `ndsA` | – | | cols=[a 10] |\n", 10,
       "P=n"},
      {"field without a source", kCabecera + "| 0 | 6 | `.Campo` | B | | |\n", 10, "sin una tabla"},
      {"point past the table", kCabecera + "| 2 | 0 | – | x | | |\n", 10, "punto 2"},
      {"required level", kCabecera + "| 0 | 6 | `ndsA.B` | B | 5x | |\n", 10, "R no válido"},
      {"lookup without LK", kCabecera + "| 0 | 0+16 | `ndsA.B` | B | | |\n", 10, "LK"},
      {"lookup written otherwise", kCabecera + "| 0 | 0+16 | `ndsA.B` | B | | LK=ndsS.Nombre |\n",
       10, "Tabla:Campo/Clave"},
      {"grid without columns", kCabecera + "| 0 | 5 | `ndsA` | – | | |\n", 10, "cols="},
      {"column without width", kCabecera + "| 0 | 5 | `ndsA` | – | | cols=[Nombre \"Nombre\"] |\n",
       10, "columna no válida"},
      {"grid of components without cells",
       kCabecera + "| 0 | 12 | `ndsA` | – | | rows=[a] cols=[b] |\n", 10, "cells="},
      {"selection box without its settings", kCabecera + "| 0 | 0+17 | `ndsA.B` | B | | |\n", 10,
       "SEL"},
      {"selection box with four settings",
       kCabecera + "| 0 | 0+17 | `ndsA.B` | B | | SEL(ndsS,a,b,3) |\n", 10, "SEL lleva"},
      {"university selection with another setting",
       kCabecera + "| 0 | 0+17 | `ndsA.B` | B | | SEL-IU(Otro=C,Q=1) |\n", 10, "SEL-IU"},
      {"link title without its point", kCabecera + "| 0 | 0L | – | Ver | | |\n", 10, "P=n"},
      {"number expected", kCabecera + "| 0 | 0L | – | Ver | | P=uno |\n", 10, "número"},
      {"Boolean other than 1 or 0", kCabecera + "| 0 | 6 | `ndsA.B` | B | | Negrita=si |\n", 10,
       "1 o 0"},
      {"address bound to a field", kCabecera + "| 0 | ADDR | `ndsA.Calle` | – | | |\n", 10,
       "domicilio"},
      {"row with five cells", kCabecera + "| 0 | 6 | `ndsA.B` | B | |\n", 10, "6 celdas"},
      {"items out of point order", kCabecera + "| 1 | 0 | – | x | | |\n| 0 | 0 | – | x | | |\n", 11,
       "orden"},
      {"point numbers with a gap", QString(kCabecera).replace("| 1 | 9.1 |", "| 2 | 9.1 |"), 6,
       "sin saltos"},
      {"point neither visible nor detail", QString(kCabecera).replace("| D |", "| X |"), 6, "Vis"},
      {"set defined twice",
       QString(kCabecera).replace("Conjunto F = P2; P1; A; A1\n",
                                  "Conjunto F = a\nConjunto F = b\n"),
       3, "ya está definido"},
      {"unknown table", kCabecera + "\n| Pt | Otra |\n", 11, "encabezado"},
      {"sheet line missing", QString(kCabecera).replace("Ficha: ", "Hoja: "), 1, "Ficha:"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    try {
      plxGenerarArchivo(plxLeerFuente(QStringLiteral("Prueba.md"), c.fuente));
      // Reached only if generation returned normally; any other exception type escapes and fails
      // the test.
      ADD_FAILURE() << "no error";
    } catch (const EplxFuente& e) {
      // The message must start with the source name and line, then contain the case's reason
      // fragment.
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Prueba.md, línea %1: ").arg(c.linea)))
          << e.what();
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.motivo))) << e.what();
    }
  }
}

}  // namespace
