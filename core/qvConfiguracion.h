// qvConfiguracion.h — the user's settings store (organisation "Brantek", application "Formalia",
// top group "Galenia"), read and written by section and name, and the table of every setting.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace qv {

// One setting: where it lives and what a read gives when it was never written.
template <typename T>
struct Ajuste {
  QString seccion;
  QString nombre;
  T defecto;
};

// Every read and write reaches the store at once; there is no cache and no explicit save.
class TqvConfiguracion {
 public:
  // The current user's store, in the desktop's native place.
  TqvConfiguracion();
  // A store kept in the given file (tests and tools).
  explicit TqvConfiguracion(const QString& archivo);
  ~TqvConfiguracion();

  QString LeerTexto(const QString& seccion, const QString& nombre, const QString& defecto) const;
  // A value that is missing or not a whole number gives the default.
  int LeerEntero(const QString& seccion, const QString& nombre, int defecto) const;
  // Stored as "0" and "1"; any other number reads true.
  bool LeerLogico(const QString& seccion, const QString& nombre, bool defecto) const;
  void EscribirTexto(const QString& seccion, const QString& nombre, const QString& valor);
  void EscribirEntero(const QString& seccion, const QString& nombre, int valor);
  void EscribirLogico(const QString& seccion, const QString& nombre, bool valor);
  // Stored as an ISO date, "yyyy-MM-dd".
  void EscribirFecha(const QString& seccion, const QString& nombre, const QDate& valor);

  // The names stored in a section, in the store's order.
  QStringList Nombres(const QString& seccion) const;
  void EliminarSeccion(const QString& seccion);

  QString Leer(const Ajuste<QString>& a) const { return LeerTexto(a.seccion, a.nombre, a.defecto); }
  int Leer(const Ajuste<int>& a) const { return LeerEntero(a.seccion, a.nombre, a.defecto); }
  bool Leer(const Ajuste<bool>& a) const { return LeerLogico(a.seccion, a.nombre, a.defecto); }
  void Escribir(const Ajuste<QString>& a, const QString& v) {
    EscribirTexto(a.seccion, a.nombre, v);
  }
  void Escribir(const Ajuste<int>& a, int v) { EscribirEntero(a.seccion, a.nombre, v); }
  void Escribir(const Ajuste<bool>& a, bool v) { EscribirLogico(a.seccion, a.nombre, v); }
  void EscribirFecha(const Ajuste<QDate>& a, const QDate& v) {
    EscribirFecha(a.seccion, a.nombre, v);
  }

 private:
  QString clave(const QString& seccion, const QString& nombre) const;
  std::unique_ptr<QSettings> settings_;
};

// The program's store, created on first use.
TqvConfiguracion& qvConfiguracion();
// Keeps the program's store in the given file from now on (tests); an empty text goes back to
// the user's store.
void qvUsarConfiguracion(const QString& archivo);

// The system's window-text colour, in the 32-bit colour notation (high byte 0xFF: a system colour).
inline constexpr int clWindowText = int(0xFF000008u);

// Every setting of the program with its default.
namespace ajustes {

const Ajuste<bool> PrimerUso{"General", "PrimerUso", true};
// "PrimerUso" + the revision number: the release notes still to be shown.
Ajuste<bool> PrimerUsoRevision();
// "Novedades" + the revision number: written, never read.
Ajuste<bool> NovedadesRevision();
const Ajuste<bool> TipDelDia{"General", "TipDelDia", true};
const Ajuste<bool> VP_RecordarPosicion{"General", "VP_RecordarPosicion", false};
const Ajuste<bool> VP_RecordarMenu{"General", "VP_RecordarMenu", false};
const Ajuste<bool> Transparencias{"General", "Transparencias", false};
// 0 flat, 1 ultra-flat, 2 the desktop's theme, 3 standard, 4 the office look.
const Ajuste<int> E_EstiloVisual{"General", "E_EstiloVisual", 4};

const Ajuste<int> E_Fondo1{"VentanaPrincipal", "E_Fondo1", 14215660};
const Ajuste<int> E_Fondo2{"VentanaPrincipal", "E_Fondo2", 6582129};

const Ajuste<QString> Fuente{"Formulario", "Fuente", "Tahoma"};
const Ajuste<int> FuenteSize{"Formulario", "FuenteSize", 8};
const Ajuste<int> FuenteColor{"Formulario", "FuenteColor", clWindowText};
const Ajuste<int> Fondo{"Formulario", "Fondo", 14215660};
const Ajuste<int> AlturaCuadro{"Formulario", "AlturaCuadro", 46};
const Ajuste<bool> MostrarBloqueoE{"Formulario", "MostrarBloqueoE", true};
const Ajuste<bool> MostrarBloqueoB{"Formulario", "MostrarBloqueoB", true};

// 0..3.
const Ajuste<int> Compresion{"Red", "Compresion", 2};

const Ajuste<int> LineasLog{"BaseDatos", "LineasLog", 100};
const Ajuste<int> TimeoutConexion{"BaseDatos", "TimeoutConexion", 10};
const Ajuste<int> TimeoutQuery{"BaseDatos", "TimeoutQuery", 60};

const Ajuste<QString> Destino{"IniciarSesion", "Destino", ""};
const Ajuste<int> Puerto{"IniciarSesion", "Puerto", 16000};

// The login's destination history: entries "Equipo" + a number.
inline const QString SeccionEquipos = QStringLiteral("Equipos");
inline constexpr int MaximoEquipos = 14;

const Ajuste<int> ComplementosCantidad{"Complementos", "Cantidad", 0};
// Plug-in entry i (from 0): its menu caption and its command line.
Ajuste<QString> ComplementoNombre(int i);
Ajuste<QString> ComplementoRuta(int i);

const Ajuste<QDate> UltimaConsultaWeb{"Mantenimiento", "UltimaConsultaWeb", {}};

}  // namespace ajustes

}  // namespace qv
