/*
 * Tests the item model, in which plxCrearItem turns a type code into an item carrying that type's
 * defaults. Leaf items react to some writes by filling or trimming other values. Composite items
 * own their children, take them from other parents and share their observers with them; TSujeto
 * change brackets make a batch of edits produce a single notice. Composite components pass leaf
 * properties on to their parts, and the component grid rebuilds its cells from row and column
 * lists. Items and values that a file read produced must stay readable after the file is gone.
 */
#include "framework/plxFunciones.h"
#include "framework/plxItems.h"

#include <gtest/gtest.h>
#include <climits>

using namespace plx;
using P = Propiedad;

namespace {

// Counts notices and keeps the last owner reported, so tests can check how often a change was
// announced and by which composite.
struct Observador : IObservadorModelo {
  int avisos = 0;
  TObservable* ultimo = nullptr;
  void Actualizar(TObservable* dueno) override {
    ++avisos;
    ultimo = dueno;
  }
};

}  // namespace

// Each row gives a type code, its name, its default size and margin, whether it is anchored right,
// whether it has leaf properties, and how many parts it is built with. For example, code 6
// "tCuadro" starts 400 wide with 2 parts, and code 12 "GrillaComp" starts with 16 cells.
TEST(Tipos, CadaCodigoCreaSuClaseConSusValoresPorDefecto) {
  struct Caso {
    int tipo;
    const char* nombre;
    int ancho, alto, margen;
    bool anclaDerecha;
    bool hoja;
    int hijos;
  };
  const Caso casos[] = {
      {0, "Titulo", 200, 21, 10, false, true, 0},
      {1, "Cuadro", 200, 21, 10, false, true, 0},
      {2, "Lista", 200, 21, 10, false, true, 0},
      {3, "Casilla", 20, 20, 10, false, true, 0},
      {4, "Opciones", 90, 26, 10, false, true, 0},
      {5, "Grilla", 300, 100, 10, false, true, 0},
      {6, "tCuadro", 400, 21, 10, false, true, 2},
      {7, "tLista", 400, 21, 10, false, true, 2},
      {8, "tCasilla", 400, 21, 10, false, true, 2},
      {9, "tOpciones", 400, 21, 10, false, true, 2},
      {10, "GrillaABM", 385, 100, 10, false, true, 4},
      {11, "Compuesto", 200, 21, 10, false, false, 0},
      {12, "GrillaComp", 330, 90, 10, false, true, 16},
      {13, "Boton", 80, 24, 10, false, true, 0},
      {14, "Separador", 200, 2, 10, true, true, 0},
      {15, "Contenedor", 200, 21, 10, true, true, 0},
      {16, "ListaClave", 200, 21, 10, false, true, 0},
      {17, "CuadroSeleccion", 200, 21, 10, false, true, 0},
      {18, "NavegadorABM", 200, 30, 0, true, true, 0},
  };
  // Every code from 0 to 18 is covered, so the whole valid range is checked.
  for (const auto& c : casos) {
    // Puts the type code in any failure message, so it is clear which row broke.
    SCOPED_TRACE(c.tipo);
    const TItem item = plxCrearItem(c.tipo);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Tipo(), c.tipo);
    EXPECT_EQ(plxNombreTipo(c.tipo), c.nombre);
    EXPECT_EQ(item->Entero(P::Ancho), c.ancho);
    EXPECT_EQ(item->Entero(P::Alto), c.alto);
    EXPECT_EQ(item->Entero(P::Margen), c.margen);
    EXPECT_EQ(item->Logico(P::AnclaDerecha), c.anclaDerecha);
    EXPECT_EQ(item->Entero(P::Alineacion), 1);
    EXPECT_TRUE(item->Logico(P::Visible));
    EXPECT_EQ(item->TienePropiedadesHoja(), c.hoja);
    // Items that are not composites count as having no parts.
    auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(item.get());
    EXPECT_EQ(compuesto ? compuesto->Cantidad() : 0, c.hijos);
    // Font, size and the other leaf defaults are checked only for types that have leaf properties,
    // which here excludes only "Compuesto".
    if (c.hoja) {
      EXPECT_EQ(item->Texto(P::Fuente), "Tahoma");
      EXPECT_EQ(item->Entero(P::FuenteSize), 8);
      EXPECT_TRUE(item->Logico(P::Articulo));
      EXPECT_TRUE(item->Logico(P::BordePlano));
      EXPECT_EQ(item->Entero(P::Requerido), 0);
    }
  }
  // -1 and 19 lie just outside 0 to 18 and must give an empty handle instead of an item.
  EXPECT_FALSE(plxCrearItem(-1));
  EXPECT_FALSE(plxCrearItem(19));
}

// Defaults that only some types have, beyond the common size and font ones.
TEST(Tipos, ValoresPropiosPorDefecto) {
  EXPECT_EQ(plxCrearItem(tiTitulo)->Texto(P::Titulo), "Título");
  const TItem opciones = plxCrearItem(tiOpciones);
  EXPECT_EQ(opciones->Entero(P::Columnas), 2);
  EXPECT_EQ(opciones->Lista(P::Items), (QStringList{"Sí", "No"}));
  EXPECT_EQ(opciones->Lista(P::Valores), (QStringList{"True", "False"}));
  const TItem grilla = plxCrearItem(tiGrilla);
  EXPECT_TRUE(grilla->Logico(P::AutoAjustarColumnas));
  EXPECT_EQ(grilla->Lista(P::Campos), (QStringList{"idTabla", "DescripcionTabla"}));
  EXPECT_EQ(grilla->Lista(P::Titulos), (QStringList{"Código", "Descripción"}));
  EXPECT_EQ(grilla->Lista(P::Medidas), (QStringList{"80", "220"}));
  EXPECT_EQ(grilla->Lista(P::TiposTotales), (QStringList{"", ""}));
  EXPECT_TRUE(plxCrearItem(tiBoton)->Logico(P::MostrarImagen));
  EXPECT_TRUE(plxCrearItem(tiListaClave)->Logico(P::PostAlDesactivar));
  const TItem seleccion = plxCrearItem(tiCuadroSeleccion);
  EXPECT_TRUE(seleccion->Logico(P::Autollenado));
  EXPECT_TRUE(seleccion->Logico(P::MostrarPunto));
  EXPECT_TRUE(plxCrearItem(tiNavegadorABM)->Logico(P::MostrarABM));
  const TItem abm = plxCrearItem(tiGrillaABM);
  for (P p : {P::BotonAgregar, P::BotonEliminar, P::BotonModificar}) EXPECT_TRUE(abm->Logico(p));
  // A new ABM grid has its three buttons on but editing and transactions off.
  EXPECT_FALSE(abm->Logico(P::Edicion));
  EXPECT_FALSE(abm->Logico(P::Transaccion));
}

// A selection box counts as a plain box and a key list as a drop-down list, but a plain box is not
// a selection box.
TEST(Tipos, LasClasesDerivadasRespondenPorSuBase) {
  EXPECT_TRUE(dynamic_cast<THojaCuadro*>(plxCrearItem(tiCuadroSeleccion).get()));
  EXPECT_TRUE(dynamic_cast<THojaListaDesplegable*>(plxCrearItem(tiListaClave).get()));
  EXPECT_FALSE(dynamic_cast<THojaCuadroSeleccion*>(plxCrearItem(tiCuadro).get()));
}

// Writing Tabla copies the table name into Descripcion only while Descripcion is empty. Once
// Descripcion is set by hand, a new table leaves it alone.
TEST(Hoja, TablaLlenaLaDescripcionVacia) {
  const TItem cuadro = plxCrearItem(tiCuadro);
  cuadro->Escribir(P::Tabla, "ndsDocentes");
  EXPECT_EQ(cuadro->Texto(P::Descripcion), "ndsDocentes");
  cuadro->Escribir(P::Descripcion, "el apellido");
  cuadro->Escribir(P::Tabla, "ndsOtra");
  EXPECT_EQ(cuadro->Texto(P::Descripcion), "el apellido");
}

// Requerido keeps only eight bits: 257 is 256 + 1, so it reads back as 1.
TEST(Hoja, LosValoresDeOchoBitsSeRecortan) {
  const TItem cuadro = plxCrearItem(tiCuadro);
  cuadro->Escribir(P::Requerido, 257);
  EXPECT_EQ(cuadro->Entero(P::Requerido), 1);
}

// An empty TablaABM reads as one empty line and takes the first table written. The second table
// does not replace it, because the list is no longer empty.
TEST(Boton, TablaABMVaciaSeLeeComoUnaLineaYTomaLaTabla) {
  const TItem boton = plxCrearItem(tiBoton);
  EXPECT_EQ(boton->Lista(P::TablaABM), QStringList{""});
  boton->Escribir(P::Tabla, "ndsCargos");
  EXPECT_EQ(boton->Lista(P::TablaABM), QStringList{"ndsCargos"});
  boton->Escribir(P::Tabla, "ndsOtra");
  EXPECT_EQ(boton->Lista(P::TablaABM), QStringList{"ndsCargos"});
}

// Adding a child that already has another parent takes it away from that parent.
TEST(Compuesto, AgregarMueveEntrePadresYCompartenObservadores) {
  auto raiz = std::make_shared<TItemPuntoCompuesto>();
  auto otro = std::make_shared<TItemPuntoCompuesto>();
  Observador observador;
  raiz->Sujeto().Adjuntar(&observador);
  const TItem a = plxCrearItem(tiCuadro), b = plxCrearItem(tiTitulo);
  otro->Agregar(a);
  raiz->Agregar(a);
  raiz->Agregar(b);
  EXPECT_EQ(otro->Cantidad(), 0);
  EXPECT_EQ(a->GetPadre(), raiz.get());
  // A child reports to the same observers as its new parent.
  EXPECT_EQ(a->Sujeto().GetObservadores(), raiz->Sujeto().GetObservadores());
  raiz->Agregar(a);  // already a child: stays first
  EXPECT_EQ(raiz->GetItem(0), a);
  // Removing a child clears its parent, and the count drops from 2 to 1. The other child can still
  // be found by its ID.
  raiz->Eliminar(a);
  EXPECT_EQ(a->GetPadre(), nullptr);
  EXPECT_EQ(raiz->Cantidad(), 1);
  EXPECT_EQ(raiz->Buscar(b->GetID()), b);
}

// Only the outermost closing of a change bracket notifies, and it does so once.
TEST(Compuesto, SoloElCierreExteriorAvisaUnaVez) {
  auto raiz = std::make_shared<TItemPuntoCompuesto>();
  Observador observador;
  raiz->Sujeto().Adjuntar(&observador);
  // Attaching an observer that is already attached returns 0.
  EXPECT_EQ(raiz->Sujeto().Adjuntar(&observador), 0);
  {
    // While the bracket is open, adding items sends no notices. Leaving the scope closes it and
    // sends exactly one notice.
    TCambios cambios(raiz->Sujeto());
    raiz->Agregar(plxCrearItem(tiCuadro));
    raiz->Agregar(plxCrearItem(tiCuadro));
    EXPECT_EQ(observador.avisos, 0);
  }
  EXPECT_EQ(observador.avisos, 1);
  EXPECT_EQ(observador.ultimo, raiz.get());
  // A bracket closed with TerminarCambiosSinAviso ends without notifying.
  raiz->Sujeto().IniciarCambios();
  raiz->Sujeto().TerminarCambiosSinAviso();
  EXPECT_EQ(observador.avisos, 1);
  // Limpiar(true) empties the item and notifies once.
  raiz->Limpiar(true);
  EXPECT_EQ(observador.avisos, 2);
  EXPECT_EQ(raiz->Cantidad(), 0);
  // The global counter is back to 0, so every bracket opened in this test was closed.
  EXPECT_EQ(TSujeto::ContadorCambios(), 0);
}

// The child outlives its parent through its own handle, and its parent pointer is cleared when the
// parent is destroyed.
TEST(Compuesto, LaDestruccionSueltaALosHijos) {
  const TItem hijo = plxCrearItem(tiCuadro);
  {
    auto raiz = std::make_shared<TItemPuntoCompuesto>();
    raiz->Agregar(hijo);
  }
  EXPECT_EQ(hijo->GetPadre(), nullptr);
}

// In a title-plus-box component, shared properties such as Tabla, Negrita, Alto and the ID go to
// every part. Titulo goes only to part 0, and Calculado only to part 1.
TEST(ComponenteCompuesto, ReenviaLasPropiedadesDeHoja) {
  const TItem compuesto = plxCrearItem(tiTituloCuadro);
  auto& partes = static_cast<TItemPuntoCompuesto&>(*compuesto);
  compuesto->Escribir(P::Tabla, "ndsCarreras");
  compuesto->Escribir(P::Negrita, true);
  compuesto->Escribir(P::Titulo, "Carrera");
  compuesto->Escribir(P::Calculado, true);
  compuesto->Escribir(P::Alto, 40);
  compuesto->SetID(7);
  for (const TItem& hijo : partes.GetItems()) {
    EXPECT_EQ(hijo->Texto(P::Tabla), "ndsCarreras");
    EXPECT_TRUE(hijo->Logico(P::Negrita));
    EXPECT_EQ(hijo->Entero(P::Alto), 40);
    EXPECT_EQ(hijo->GetID(), 7);
  }
  EXPECT_EQ(partes.GetItem(0)->Texto(P::Titulo), "Carrera");
  EXPECT_TRUE(partes.GetItem(1)->Logico(P::Calculado));
  EXPECT_EQ(partes.GetItem(1)->Entero(P::Alineacion), 0);
  // The component reads Titulo back from its parts.
  EXPECT_EQ(compuesto->Texto(P::Titulo), "Carrera");
  // With its parts gone, the component reads empty text, 0 and false, so its leaf values come from
  // the parts.
  partes.Limpiar(false);
  EXPECT_EQ(compuesto->Texto(P::Fuente), "");
  EXPECT_EQ(compuesto->Entero(P::EventoID), 0);
  EXPECT_FALSE(compuesto->Logico(P::Negrita));
}

// Part 0 is the grid, and parts 1 to 3 are buttons whose BotonTipo equals their position.
TEST(GrillaABM, BotonesPuntoTablaYMedidas) {
  const TItem abm = plxCrearItem(tiGrillaABM);
  auto& partes = static_cast<TItemPuntoCompuesto&>(*abm);
  const char* titulos[] = {"&Agregar", "&Modificar", "&Eliminar"};
  for (int i = 1; i <= 3; ++i) {
    const TItem boton = partes.GetItem(i);
    EXPECT_EQ(boton->Tipo(), tiBoton);
    EXPECT_EQ(boton->Texto(P::Titulo), titulos[i - 1]);
    EXPECT_EQ(boton->Entero(P::BotonTipo), i);
    EXPECT_EQ(boton->Entero(P::Margen), 5);
    EXPECT_EQ(boton->Entero(P::Alineacion), 2);
  }
  // Writing width 385 gives the inner grid width 300.
  abm->Escribir(P::Ancho, 385);
  EXPECT_EQ(partes.GetItem(0)->Entero(P::Ancho), 300);
  // Height goes to the grid only, so the buttons keep their 24.
  abm->Escribir(P::Alto, 150);
  EXPECT_EQ(partes.GetItem(0)->Entero(P::Alto), 150);
  EXPECT_EQ(partes.GetItem(1)->Entero(P::Alto), 24);
  // Punto and TablaABM are copied to every button.
  abm->Escribir(P::Punto, 12);
  abm->Escribir(P::TablaABM, QStringList{"ndsCargos", "ndsDocentes"});
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(partes.GetItem(i)->Entero(P::Punto), 12);
    EXPECT_EQ(partes.GetItem(i)->Lista(P::TablaABM), (QStringList{"ndsCargos", "ndsDocentes"}));
  }
  // Campos is written to the grid and read back through the component.
  abm->Escribir(P::Campos, QStringList{"Cargo"});
  EXPECT_EQ(partes.GetItem(0)->Lista(P::Campos), QStringList{"Cargo"});
  EXPECT_EQ(abm->Lista(P::Campos), QStringList{"Cargo"});
}

// The 4 by 4 cells are stored row by row at index 4*r + c. Row 0 and column 0 are header titles,
// and the other cells are boxes.
TEST(GrillaComponentes, CeldasPorDefecto) {
  const TItem item = plxCrearItem(tiGrillaComp);
  auto& grilla = static_cast<TGrillaComponentes&>(*item);
  ASSERT_EQ(grilla.Cantidad(), 16);
  const char* titulos[] = {"", "Columna1", "Columna2", "Total", "Fila1", "Fila2", "Total"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grilla.GetItem(c)->Texto(P::Titulo), titulos[c]);
  for (int r = 1; r < 4; ++r) EXPECT_EQ(grilla.GetItem(4 * r)->Texto(P::Titulo), titulos[3 + r]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const TItem celda = grilla.GetItem(4 * r + c);
      SCOPED_TRACE(4 * r + c);
      const bool encabezado = r == 0 || c == 0;
      EXPECT_EQ(celda->Tipo(), encabezado ? tiTitulo : tiCuadro);
      if (encabezado) {
        EXPECT_TRUE(celda->Logico(P::EsCelda));
      } else {
        // Only the last row and column, the "Total" ones, fill themselves. For example, index 7 is
        // r=1, c=3 and fills itself.
        EXPECT_EQ(celda->Logico(P::Autollenado), r == 3 || c == 3);
      }
      // Alignment is 1 only in column 0, and margin 10 only at the corner cell, index 0.
      EXPECT_EQ(celda->Entero(P::Alineacion), c == 0 ? 1 : 0);
      EXPECT_EQ(celda->Entero(P::Margen), r == 0 && c == 0 ? 10 : 0);
      EXPECT_EQ(celda->Entero(P::Ancho), 80);
      EXPECT_EQ(celda->Entero(P::Alto), 20);
    }
  // ColumnasLista holds the column titles without the corner cell.
  EXPECT_EQ(grilla.Lista(P::ColumnasLista), (QStringList{"Columna1", "Columna2", "Total"}));
}

// Two rows by two columns plus the corner column gives 2 * 3 = 6 cells, and the data row holds
// cells 4 and 5.
TEST(GrillaComponentes, RegeneraConCamposDeBusquedaYConservaLaHoja) {
  const TItem item = plxCrearItem(tiGrillaComp);
  auto& grilla = static_cast<TGrillaComponentes&>(*item);
  grilla.Escribir(P::Filas, QStringList{"", "A"});
  grilla.Escribir(P::ColumnasLista, QStringList{"X", "Y"});
  // The " LOOKUP$" suffix on a field makes that cell a key list that uses TablaLookup.
  grilla.Escribir(P::Campos, QStringList{"Cantidad", "idTipo LOOKUP$"});
  grilla.Escribir(P::FilasTotal, QStringList());
  grilla.Escribir(P::ColumnasTotal, QStringList());
  grilla.Escribir(P::ColumnasCalculadas, QStringList{"1"});
  grilla.Escribir(P::Tabla, "ndsCantidades");
  grilla.Escribir(P::TablaLookup, "ndsTipos");
  grilla.Escribir(P::Fuente, "Arial");
  grilla.Escribir(P::EventoID, 40);
  // The height set before GenerarCeldas is still there after the cells are rebuilt.
  grilla.Escribir(P::Alto, 55);
  grilla.GenerarCeldas();
  ASSERT_EQ(grilla.Cantidad(), 6);
  EXPECT_EQ(grilla.Entero(P::Alto), 55);
  const TItem cantidad = grilla.GetItem(4), tipo = grilla.GetItem(5);
  EXPECT_EQ(cantidad->Tipo(), tiCuadro);
  EXPECT_EQ(cantidad->Texto(P::Campo), "Cantidad");
  EXPECT_TRUE(cantidad->Logico(P::Calculado));
  EXPECT_EQ(tipo->Tipo(), tiListaClave);
  EXPECT_EQ(tipo->Texto(P::TablaLookup), "ndsTipos");
  // Tabla, Fuente and EventoID are passed on to every rebuilt cell.
  for (const TItem& celda : grilla.GetItems()) {
    EXPECT_EQ(celda->Texto(P::Tabla), "ndsCantidades");
    EXPECT_EQ(celda->Texto(P::Fuente), "Arial");
    EXPECT_EQ(celda->Entero(P::EventoID), 40);
  }
}

// Title counts must lie between 0 and the number of rows or columns. In the 4 by 3 case that is at
// most 4 each, counting the corner column. The cell total rows * (columns + 1) must not pass
// 10000: 100 * 100 passes, but 101 * 100 = 10100 does not.
TEST(GrillaComponentes, LosEncabezadosCabenYLasCeldasNoPasanDeDiezMil) {
  struct Caso {
    int filas, columnas;  // columns without the corner
    int tituloFilas, tituloColumnas;
    bool valida;
  };
  const Caso casos[] = {
      {4, 3, 1, 1, true},        {4, 3, 0, 0, true},           {4, 3, 4, 4, true},
      {4, 3, 5, 1, false},       {4, 3, 1, 5, false},          {4, 3, -1, 1, false},
      {4, 3, INT_MIN, 1, false}, {4, 3, 1, -100000000, false}, {100, 99, 1, 1, true},
      {101, 99, 1, 1, false},    {1000, 999, 1, 1, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.filas << "x" << c.columnas << " " << c.tituloFilas << " "
                                    << c.tituloColumnas);
    const TItem item = plxCrearItem(tiGrillaComp);
    auto& grilla = static_cast<TGrillaComponentes&>(*item);
    grilla.Escribir(P::Filas, QStringList(c.filas, "F"));
    grilla.Escribir(P::ColumnasLista, QStringList(c.columnas, "C"));
    grilla.Escribir(P::TituloFilas, c.tituloFilas);
    grilla.Escribir(P::TituloColumnas, c.tituloColumnas);
    // When the dimensions are invalid, GenerarCeldas leaves the grid empty.
    EXPECT_EQ(grilla.DimensionesValidas(), c.valida);
    grilla.GenerarCeldas();
    EXPECT_EQ(grilla.Cantidad(), c.valida ? c.filas * (c.columnas + 1) : 0);
  }
}

// Items that a read made keep their memory, and the lines their texts are slices of, after the
// file is gone, while any of them is held, even when later reads take the same blocks again.
TEST(ArenaItems, LosItemsRetenidosSobrevivenASuLectura) {
  // Builds a file holding one point with repeated pairs of an ABM grid (type 10) and a
  // title-plus-box component (type 6). It reads the file and returns the first component, with
  // table nds0. The file object is destroyed when the lambda returns.
  const auto leer = [](const QString& titulo, int repeticiones) {
    TArchivoPLX archivo;
    QStringList& lineas = archivo.Lineas();
    lineas << QString::fromUtf16(kDeclaracion) << QStringLiteral("<Ficha Nombre=\"F\">")
           << QStringLiteral("<Punto Nombre=\"1\" Visible=\"1\">");
    for (int i = 0; i < repeticiones; ++i)
      lineas << QStringLiteral("<Item Tipo=\"10\" Nombre=\"G%1\" Punto=\"2\">").arg(i)
             << QStringLiteral("</Item>")
             << QStringLiteral("<Item Tipo=\"6\" Titulo=\"%1\" Tabla=\"nds%2\">").arg(titulo).arg(i)
             << QStringLiteral("</Item>");
    lineas << QStringLiteral("</Punto>") << QStringLiteral("</Ficha>");
    archivo.Analizar();
    archivo.SeleccionarPunto(-1, -1);
    return static_cast<TItemPuntoCompuesto&>(*archivo.Modelo()->GetItem(0)).GetItem(1);
  };
  // Only this first read's item is kept. The later large reads are thrown away, which may reuse
  // memory the first read used.
  const TItem retenido = leer(QStringLiteral("Guardado"), 1);
  for (int vuelta = 0; vuelta < 3; ++vuelta) leer(QStringLiteral("Pisado"), 2000);
  EXPECT_EQ(retenido->Texto(P::Titulo), "Guardado");
  EXPECT_EQ(retenido->Texto(P::Tabla), "nds0");
  auto& compuesto = static_cast<TItemPuntoCompuesto&>(*retenido);
  // The kept component still has its two parts, and each keeps the title and table it read.
  ASSERT_EQ(compuesto.Cantidad(), 2);
  EXPECT_EQ(compuesto.GetItem(0)->Texto(P::Titulo), "Guardado");
  EXPECT_EQ(compuesto.GetItem(1)->Texto(P::Tabla), "nds0");
  // Its list of children grows after the read, and the blocks it grows into stay its own.
  for (int i = 0; i < 100; ++i) {
    // These children are added after the read, so the list grows in new blocks. A later read must
    // not overwrite them: 2 + 100 = 102.
    const TItem hijo = plxCrearItem(tiCuadro);
    hijo->Escribir(P::Nombre, QStringLiteral("Hijo%1").arg(i));
    compuesto.Agregar(hijo);
  }
  leer(QStringLiteral("Pisado"), 2000);
  ASSERT_EQ(compuesto.Cantidad(), 102);
  EXPECT_EQ(compuesto.GetItem(0)->Texto(P::Titulo), "Guardado");
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(compuesto.GetItem(i + 2)->Texto(P::Nombre), QStringLiteral("Hijo%1").arg(i));
}

// Values kept as slices hold up to 65535 characters and a dozen texts and lists; longer ones and
// more are kept as the values' own, and read the same.
TEST(Valores, LosTextosLargosYLosQueNoCabenSeLeenIgual) {
  // 70000 characters is more than the 65535 a slice can hold. The "&#38;" entity reads back as
  // "&".
  const QString largo = QString(70000, u'x') + QStringLiteral("&#38;");
  // The CR LF entities split the raw text into the list items "a" and "b".
  const QString lista = QStringLiteral("a&#13;&#10;b");
  // Fourteen texts, more than the dozen that fit as slices, so some are kept as the values' own.
  const P textos[] = {P::Nombre,         P::Fuente,        P::Tabla,     P::Campo,
                      P::Descripcion,    P::Titulo,        P::Frame,     P::TablaLookup,
                      P::CampoLookup,    P::CampoClave,    P::CampoOtro, P::CampoAsignar,
                      P::CampoSeleccion, P::TablaSeleccion};
  TValores valores;
  valores.PonerCrudo(P::Descripcion, QStringView(largo));
  valores.PonerCrudo(P::Items, QStringView(lista));
  for (P p : textos) {
    if (p != P::Descripcion) valores.PonerCrudo(p, QStringView(u"t"));
  }
  TValores copia;
  // Copies the range from Nombre to MostrarABM, and the copy must read the same as the original.
  copia.CopiarRango(valores, P::Nombre, P::MostrarABM);
  for (const TValores* v : {&valores, &copia}) {
    EXPECT_EQ(v->Texto(P::Descripcion), QString(70000, u'x') + u'&');
    EXPECT_EQ(v->Lista(P::Items), (QStringList{"a", "b"}));
    for (P p : textos) {
      if (p != P::Descripcion) {
        EXPECT_EQ(v->Texto(p), "t");
      }
    }
  }
}
