/*
 * Checks how action lines are read and what is decided from them. plxLeerAccion turns one line
 * into an optional action (an integer Valor and a set of event numbers) plus an Entera flag that
 * says whether every piece read. plxLeerAcciones keeps the actions of an item's lines in order,
 * and plxAccionesInvalidas names the lines that did not read whole. plxHabilitaciones turns
 * actions and a control's current value into enable or disable steps, and plxDecidirAcciones turns
 * a value change into the Preguntar, Limpiar and SegundoAviso flags.
 */
#include "framework/plxAcciones.h"

#include "framework/plxClasses.h"

#include <gtest/gtest.h>

using namespace plx;
using C = TplxControlAccion;
using Eventos = std::set<int>;

// A line has two unread characters, an integer value, "|" and event numbers split by spaces.
// Repeated spaces add nothing, text after the last number is dropped, and spaces around the value
// are accepted, as in "xx 2 |5 ".
TEST(Acciones, LeeValorYEventosDeCadaLinea) {
  struct Caso {
    const char* linea;
    int valor;
    Eventos eventos;
  };
  const Caso kCasos[] = {
      {"xx1|60 ", 1, {60}},
      {"xx1000|61 ", 1000, {61}},
      {"xx1|130 131 132 133 ", 1, {130, 131, 132, 133}},
      {"xx1|60", 1, {60}},  // a closing digit belongs to the last number
      {"xx0|64;", 0, {64}},
      {"xx1|60 x", 1, {60}},
      {"xx4|300 1065 ", 4, {45}},
      {"xx1|60  61 ", 1, {60, 61}},
      {"xx-1|5 ", -1, {5}},
      {"xx 2 |5 ", 2, {5}},
      {"||1|5 ", 1, {5}},  // the first two characters are never read
      {"xx1| ", 1, {}},
      {"xx1|", 1, {}},
  };
  for (const auto& c : kCasos) {
    const TplxLineaAccion leida = plxLeerAccion(QString::fromUtf8(c.linea));
    ASSERT_TRUE(leida.Accion) << c.linea;
    EXPECT_TRUE(leida.Entera) << c.linea;
    EXPECT_EQ(leida.Accion->Valor, c.valor) << c.linea;
    EXPECT_EQ(leida.Accion->Eventos, c.eventos) << c.linea;
  }
  // A blank or all-space line gives no action, yet it still counts as whole, so it is not reported
  // as invalid.
  for (const char* blanca : {"", "   "}) {
    EXPECT_FALSE(plxLeerAccion(blanca).Accion);
    EXPECT_TRUE(plxLeerAccion(blanca).Entera);
  }
}

// What does not read is skipped: a bad piece alone, a line without "|" or without a value whole.
TEST(Acciones, SaltaLoQueNoSeLeeYConservaElResto) {
  struct Caso {
    const char* linea;
    std::optional<int> valor;  // none: the line gives no action
    Eventos eventos;
  };
  // A bad event number drops only itself: in "xx1|-5 61 " the negative number goes and 61 stays. A
  // missing "|", or a missing, non-numeric or overflowing value, drops the whole line.
  const Caso kCasos[] = {
      {"xx1|abc 60 ", 1, {60}},
      {"xx1|-5 61 ", 1, {61}},
      {"xx1|6O 99999999999 62", 1, {62}},
      {"xx1|60 xy", 1, {60}},
      {"xx1|-3 ", 1, {}},
      {"xx1 60 ", std::nullopt, {}},
      {"x", std::nullopt, {}},
      {"xx", std::nullopt, {}},
      {"x|1 ", std::nullopt, {}},
      {"xx|60 ", std::nullopt, {}},
      {"xxA|60 ", std::nullopt, {}},
      {"xx99999999999|1 ", std::nullopt, {}},
  };
  for (const auto& c : kCasos) {
    const TplxLineaAccion leida = plxLeerAccion(QString::fromUtf8(c.linea));
    EXPECT_FALSE(leida.Entera) << c.linea;
    // Asserted so that *c.valor below is read only when both sides hold a value.
    ASSERT_EQ(leida.Accion.has_value(), c.valor.has_value()) << c.linea;
    if (!leida.Accion) continue;
    EXPECT_EQ(leida.Accion->Valor, *c.valor) << c.linea;
    EXPECT_EQ(leida.Accion->Eventos, c.eventos) << c.linea;
  }
}

// Of the five lines, the blank one is skipped silently and "xx0" has no "|" so it gives no action.
// "xx0|61 abc " still gives an action with event 61 and is also named as invalid, so three actions
// remain, in line order.
TEST(Acciones, LeeLasLineasDeUnItemEnOrdenYNombraLasInvalidas) {
  const QStringList lineas{"xx1|60 ", "", "xx0", "xx0|61 abc ", "xx2|62 "};
  const auto acciones = plxLeerAcciones(lineas);
  ASSERT_EQ(acciones.size(), 3u);
  EXPECT_EQ(acciones[0].Eventos, Eventos{60});
  EXPECT_EQ(acciones[1].Valor, 0);
  EXPECT_EQ(acciones[1].Eventos, Eventos{61});
  EXPECT_EQ(acciones[2].Eventos, Eventos{62});
  EXPECT_EQ(plxAccionesInvalidas(lineas),
            QStringList({"Error de formato PLX. La acción \"xx0\" no es válida.",
                         "Error de formato PLX. La acción \"xx0|61 abc \" no es válida."}));
}

// Each action with events gives one step, in line order. For Casilla and Opciones, an action whose
// value equals the control's disables its events and any other enables them; for Lookup and
// ListaDatos a match enables. A Lookup without a value disables, and the last case shows that an
// action with no events gives no step.
TEST(Acciones, HabilitaSegunElValorDelControl) {
  struct Caso {
    C control;
    QStringList lineas;
    std::optional<int> valor;
    std::vector<std::pair<Eventos, bool>> pasos;
  };
  const Caso kCasos[] = {
      {C::Casilla, {"xx1|12 13 "}, 1, {{{12, 13}, false}}},
      {C::Casilla, {"xx1|12 13 "}, 0, {{{12, 13}, true}}},
      {C::Opciones, {"xx1|60 ", "xx2|61 "}, 1, {{{60}, false}, {{61}, true}}},
      {C::Opciones, {"xx1|60 ", "xx2|60 "}, 2, {{{60}, true}, {{60}, false}}},
      {C::Lookup, {"xx4|300 "}, 4, {{{45}, true}}},
      {C::Lookup, {"xx4|300 "}, 5, {{{45}, false}}},
      {C::Lookup, {"xx4|300 "}, std::nullopt, {{{45}, false}}},
      {C::ListaDatos, {"xx1000|61 "}, 1000, {{{61}, true}}},
      {C::Casilla, {"xx1| ", "xx0|5 "}, 0, {{{5}, false}}},
  };
  for (const auto& c : kCasos) {
    const auto pasos = plxHabilitaciones(plxLeerAcciones(c.lineas), c.control, c.valor);
    std::vector<std::pair<Eventos, bool>> obtenidos;
    for (const auto& paso : pasos) obtenidos.emplace_back(paso.Eventos, paso.Habilitar);
    EXPECT_EQ(obtenidos, c.pasos) << c.lineas.join(u',').toStdString() << " / "
                                  << c.valor.value_or(-99);
  }
}

TEST(Acciones, PreguntaYLimpiaSoloPorCambiosDelUsuario) {
  struct Caso {
    const char* nombre;
    QStringList lineas;
    TplxCambio cambio;
    bool preguntar, limpiar, segundoAviso;
  };
  // Builds a TplxCambio in its own field order, with the grids that hold rows placed last; the
  // defaults leave the view not busy and the record not new.
  auto cambio = [](C control, int valor, int anterior, bool usuario, Eventos grillas = {},
                   bool ocupada = false, bool insertando = false) {
    return TplxCambio{control, valor, anterior, usuario, ocupada, insertando, std::move(grillas)};
  };
  const QStringList casilla{"xx1|12 13 "};
  const QStringList opciones{"xx1|60 "};
  const QStringList dosQueDeshabilitan{"xx1|60 ", "xx2|60 "};
  const QStringList lookup{"xx4|300 "};
  // Only changes made by the user ask or clear. Marking the Casilla or pressing the option asks
  // without any grid; moving from 1 to 2 while both disable 60 asks only when 60 is listed as a
  // grid with rows, and a Lookup leaving its enabling value asks only in that same case. A busy
  // view or a new record clears without asking, and SegundoAviso is set in the Opciones cases
  // alone.
  const Caso kCasos[] = {
      {"marcar la casilla", casilla, cambio(C::Casilla, 1, 0, true), true, true, false},
      {"desmarcarla", casilla, cambio(C::Casilla, 0, 1, true), false, true, false},
      {"la casilla al moverse el registro", casilla, cambio(C::Casilla, 1, 0, false), false, false,
       false},
      {"pulsar la opción", opciones, cambio(C::Opciones, 1, 0, true), true, true, true},
      {"la opción al moverse el registro", opciones, cambio(C::Opciones, 1, 0, false), false, false,
       false},
      {"entre dos valores que deshabilitan", dosQueDeshabilitan, cambio(C::Opciones, 2, 1, true),
       false, true, true},
      {"entre dos valores con una grilla con filas", dosQueDeshabilitan,
       cambio(C::Opciones, 2, 1, true, {60}), true, true, true},
      {"la opción en una vista ocupada", opciones, cambio(C::Opciones, 1, 0, true, {}, true), false,
       true, true},
      {"la opción en un registro nuevo", opciones, cambio(C::Opciones, 1, 0, true, {}, false, true),
       false, true, true},
      {"el lookup deja el valor", lookup, cambio(C::Lookup, 5, 4, true), false, true, false},
      {"el lookup vaciaría una grilla con filas", lookup, cambio(C::Lookup, 5, 4, true, {45}), true,
       true, false},
      {"el lookup al enlazarse", lookup, cambio(C::Lookup, 5, 4, false, {45}), false, false, false},
      {"la lista habilita una grilla con filas", lookup, cambio(C::ListaDatos, 4, 5, true, {45}),
       false, true, false},
  };
  for (const auto& c : kCasos) {
    const TplxDecision decision = plxDecidirAcciones(plxLeerAcciones(c.lineas), c.cambio);
    EXPECT_EQ(decision.Preguntar, c.preguntar) << c.nombre;
    EXPECT_EQ(decision.Limpiar, c.limpiar) << c.nombre;
    EXPECT_EQ(decision.SegundoAviso, c.segundoAviso) << c.nombre;
  }
}
