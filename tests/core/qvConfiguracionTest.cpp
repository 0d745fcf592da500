/*
 * Tests the settings store against a fresh INI file for each fixture test. The declared settings
 * carry fixed sections, names and defaults, and values of each type survive a write and a reread
 * through a second object. Booleans read any nonzero number as true, and whole sections can be
 * listed and removed. A last test checks that the user's store lands in the native settings under
 * the organisation and application names, inside the group "Galenia".
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/qvConfiguracion.h"

namespace {

using qv::TqvConfiguracion;
namespace aj = qv::ajustes;

class Configuracion : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // archivo is initialised from dir and config from archivo, which works only because the members
  // are declared in that order.
  QString archivo = dir.filePath("Formalia.conf");
  TqvConfiguracion config{archivo};

  // Reads a key straight from the file with QSettings, bypassing the class, to see the stored
  // form.
  QVariant crudo(const QString& clave) {
    return QSettings(archivo, QSettings::IniFormat).value(clave);
  }
};

// One row per boolean setting: the object under test and the section, name and default it must
// declare.
struct DefectoLogico {
  qv::Ajuste<bool> ajuste;
  const char* seccion;
  const char* nombre;
  bool defecto;
};

struct DefectoEntero {
  qv::Ajuste<int> ajuste;
  const char* seccion;
  const char* nombre;
  int defecto;
};

TEST_F(Configuracion, PerfilNuevoDaLosValoresPorDefecto) {
  const DefectoLogico logicos[] = {
      {aj::PrimerUso, "General", "PrimerUso", true},
      {aj::PrimerUsoRevision(), "General", "PrimerUso1", true},
      {aj::TipDelDia, "General", "TipDelDia", true},
      {aj::VP_RecordarPosicion, "General", "VP_RecordarPosicion", false},
      {aj::VP_RecordarMenu, "General", "VP_RecordarMenu", false},
      {aj::Transparencias, "General", "Transparencias", false},
      {aj::MostrarBloqueoE, "Formulario", "MostrarBloqueoE", true},
      {aj::MostrarBloqueoB, "Formulario", "MostrarBloqueoB", true},
  };
  for (const auto& c : logicos) {
    EXPECT_EQ(c.ajuste.seccion, c.seccion);
    EXPECT_EQ(c.ajuste.nombre, c.nombre);
    EXPECT_EQ(config.Leer(c.ajuste), c.defecto) << c.nombre;
  }
  const DefectoEntero enteros[] = {
      {aj::E_EstiloVisual, "General", "E_EstiloVisual", 4},
      {aj::E_Fondo1, "VentanaPrincipal", "E_Fondo1", 14215660},
      {aj::E_Fondo2, "VentanaPrincipal", "E_Fondo2", 6582129},
      {aj::FuenteSize, "Formulario", "FuenteSize", 8},
      {aj::FuenteColor, "Formulario", "FuenteColor", int(0xFF000008u)},
      {aj::Fondo, "Formulario", "Fondo", 14215660},
      {aj::AlturaCuadro, "Formulario", "AlturaCuadro", 46},
      {aj::Compresion, "Red", "Compresion", 2},
      {aj::LineasLog, "BaseDatos", "LineasLog", 100},
      {aj::TimeoutConexion, "BaseDatos", "TimeoutConexion", 10},
      {aj::TimeoutQuery, "BaseDatos", "TimeoutQuery", 60},
      {aj::Puerto, "IniciarSesion", "Puerto", 16000},
      {aj::ComplementosCantidad, "Complementos", "Cantidad", 0},
  };
  for (const auto& c : enteros) {
    EXPECT_EQ(c.ajuste.seccion, c.seccion);
    EXPECT_EQ(c.ajuste.nombre, c.nombre);
    EXPECT_EQ(config.Leer(c.ajuste), c.defecto) << c.nombre;
  }
  EXPECT_EQ(config.Leer(aj::Fuente), "Tahoma");
  EXPECT_EQ(aj::Destino.seccion, "IniciarSesion");
  EXPECT_EQ(config.Leer(aj::Destino), "");
  EXPECT_EQ(aj::NovedadesRevision().nombre, "Novedades1");
  EXPECT_EQ(aj::UltimaConsultaWeb.seccion, "Mantenimiento");
  EXPECT_EQ(aj::UltimaConsultaWeb.nombre, "UltimaConsultaWeb");
  // Reading only falls back to defaults, so the file must still not exist afterwards.
  EXPECT_FALSE(QFile::exists(archivo)) << "reading writes nothing";
}

TEST_F(Configuracion, ComplementosSinNombreTomanElNumeroDeOrden) {
  config.EscribirEntero("Complementos", "Cantidad", 2);
  EXPECT_EQ(aj::ComplementoNombre(0).nombre, "0_Nombre");
  EXPECT_EQ(aj::ComplementoRuta(1).nombre, "1_Ruta");
  // Without a stored name, plugin n (counting from 0) reads as "Complemento Nro. n+1", so index 0
  // gives "Complemento Nro. 1"; its path defaults to empty.
  EXPECT_EQ(config.Leer(aj::ComplementoNombre(0)), "Complemento Nro. 1");
  EXPECT_EQ(config.Leer(aj::ComplementoNombre(1)), "Complemento Nro. 2");
  EXPECT_EQ(config.Leer(aj::ComplementoRuta(1)), "");
}

TEST_F(Configuracion, GuardaYDevuelveCadaTipo) {
  config.Escribir(aj::Fuente, "Liberation Sans, 9; negrita");
  config.Escribir(aj::FuenteSize, 11);
  config.Escribir(aj::FuenteColor, int(0xFF000008u));
  config.Escribir(aj::PrimerUso, false);
  config.EscribirFecha(aj::UltimaConsultaWeb, QDate(2026, 3, 9));
  TqvConfiguracion otra(archivo);
  EXPECT_EQ(otra.Leer(aj::Fuente), "Liberation Sans, 9; negrita");
  EXPECT_EQ(otra.Leer(aj::FuenteSize), 11);
  EXPECT_EQ(otra.Leer(aj::FuenteColor), int(0xFF000008u));
  EXPECT_FALSE(otra.Leer(aj::PrimerUso));
  // In the stored form, keys sit under the group "Galenia", false is stored as the text "0" and
  // dates as yyyy-MM-dd.
  EXPECT_EQ(crudo("Galenia/General/PrimerUso").toString(), "0");
  EXPECT_EQ(crudo("Galenia/Mantenimiento/UltimaConsultaWeb").toString(), "2026-03-09");
}

TEST_F(Configuracion, LogicoEsCualquierNumeroDistintoDeCero) {
  struct Caso {
    const char* guardado;
    bool defecto;
    bool leido;
  };
  // Any integer other than 0, negatives included, reads as true; text that is not a number yields
  // the default, as the two "no" rows show.
  const Caso casos[] = {{"0", true, false},  {"1", false, true}, {"7", false, true},
                        {"-1", false, true}, {"no", true, true}, {"no", false, false}};
  for (const auto& c : casos) {
    config.EscribirTexto("General", "Transparencias", c.guardado);
    EXPECT_EQ(config.LeerLogico("General", "Transparencias", c.defecto), c.leido) << c.guardado;
  }
}

TEST_F(Configuracion, HistorialDeEquiposPorSeccion) {
  config.EscribirTexto(aj::SeccionEquipos, "Equipo0", "servidor");
  config.EscribirTexto(aj::SeccionEquipos, "Equipo1", "192.168.0.2");
  // Nombres lists a section's keys in the order shown; removing the section leaves it empty.
  EXPECT_EQ(config.Nombres(aj::SeccionEquipos), QStringList({"Equipo0", "Equipo1"}));
  config.EliminarSeccion(aj::SeccionEquipos);
  EXPECT_TRUE(config.Nombres(aj::SeccionEquipos).isEmpty());
}

TEST(ConfiguracionUsuario, VaAlAlmacenDeBrantekFormaliaEnElGrupoGalenia) {
  // Test mode switches QStandardPaths to its test locations; the key written here is removed at
  // the end.
  QStandardPaths::setTestModeEnabled(true);
  qv::qvConfiguracion().Escribir(aj::Compresion, 3);
  QSettings nativo(QSettings::NativeFormat, QSettings::UserScope, "Brantek", "Formalia");
  EXPECT_EQ(nativo.value("Galenia/Red/Compresion").toInt(), 3);
  nativo.remove("Galenia/Red/Compresion");
}

}  // namespace
