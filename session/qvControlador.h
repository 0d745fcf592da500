// qvControlador.h — the module list of an open presentation: its per-presentation module, the
// topic modules in their fixed order and, while a window shows it, the session module. It creates
// them, re-points their data sets to the presentation's database, binds their masters by name,
// finds them by name and frees them.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class TdmSolicitudes;
class TnxDatabase;
class TnxMemQuery;
class TqvIndiceComponentes;

// A topic module's creation routine: the new module, owned by the given owner.
using TqvCrearModulo = std::function<QObject*(QObject* owner)>;

// Registers the creation routine of the topic module of that name (the data model does this for
// each of its modules). A module of the presentation's order without a routine is not created.
void qvRegistrarModulo(const QString& nombre, TqvCrearModulo crear);
// The topic modules of a presentation, in the order the list creates them.
const QStringList& qvOrdenModulos();
// Creates the registered module of that name; nullptr when none is registered.
QObject* qvCrearModulo(const QString& nombre, QObject* owner);

class TqvListaModulos {
 public:
  TqvListaModulos();
  // Frees the list only (LiberarModulos frees the modules); its modules forget it.
  ~TqvListaModulos();
  TqvListaModulos(const TqvListaModulos&) = default;
  TqvListaModulos& operator=(const TqvListaModulos&) = default;

  void Agregar(QObject* modulo);
  // Takes a module out without freeing it.
  void Quitar(QObject* modulo);
  const QList<QObject*>& Modulos() const { return modulos_; }
  int Count() const { return static_cast<int>(modulos_.size()); }

  // The first module, in list order, whose name equals the name or contains it followed by "_",
  // ignoring case; nullptr when none.
  QObject* BuscarModulo(const QString& nombre) const;
  TdmSolicitudes* ModuloSolicitudes() const;
  QObject* ModuloConvocatoria() const { return BuscarModulo(QStringLiteral("dmConvocatoria")); }
  QObject* ModuloEstructuraGobierno() const {
    return BuscarModulo(QStringLiteral("dmEstructuraGobierno"));
  }
  QObject* ModuloAlumnosGraduados() const {
    return BuscarModulo(QStringLiteral("dmAlumnosGraduados"));
  }
  QObject* ModuloCuerpoAcademico() const {
    return BuscarModulo(QStringLiteral("dmCuerpoAcademico"));
  }
  QObject* ModuloFinanciamiento() const { return BuscarModulo(QStringLiteral("dmFinanciamiento")); }
  QObject* ModuloInfraestructuraEquipamiento() const {
    return BuscarModulo(QStringLiteral("dmInfraestructuraEquipamiento"));
  }
  QObject* ModuloPlanesEstudio() const { return BuscarModulo(QStringLiteral("dmPlanesEstudio")); }
  QObject* ModuloIndicadores() const { return BuscarModulo(QStringLiteral("dmIndicadores")); }
  QObject* ModuloFichaDocente() const { return BuscarModulo(QStringLiteral("dmFichaDocente")); }

  // Frees the current modules, then creates the per-presentation module connected to the
  // database with its tables open and the registered topic modules in order, links them, and
  // opens the academic unit and its programmes.
  void CrearModulosPresentacion(const QString& base);
  // The per-presentation module (tables closed) and the teacher-record module, linked.
  void CrearModulosFichaDocente(const QString& base);
  void EnlazarModulos();
  // Re-points the module's server data sets to the per-presentation database (never those on a
  // database of the session module) and binds each Maestro by name.
  void EnlazarModulo(QObject* modulo);
  // Frees the modules from the last to the first and empties the list; the session module is only
  // taken out, never freed.
  void LiberarModulos();

 private:
  // Re-points and binds with the module components found by name so far, shared by the modules
  // one call links.
  void EnlazarModulo(QObject* modulo, TqvIndiceComponentes& componentes);
  void ResolverMaestro(TnxMemQuery& q, TqvIndiceComponentes& componentes);
  // A database of the session module (the global one or one in this list).
  bool EsBaseDelCliente(const TnxDatabase* base) const;
  QList<QObject*> modulos_;
};

// The global list of the wizards and transfers; nullptr until created.
TqvListaModulos* qvListaModulosGlobal();
TqvListaModulos& qvCrearListaModulosGlobal();
// Frees the global list; its modules stay.
void qvLiberarListaModulosGlobal();
// The active presentation window's list, else the global one.
TqvListaModulos* qvListaModulosActual();

// Named hook for the main window: the module list of its active presentation window, nullptr
// when no presentation window is active or it has no list.
inline std::function<TqvListaModulos*()> qvPresentacionActiva;

// Implemented by the main topic module, which shows the report-status window while a sheet's
// records scroll: the session module's error handler has it freed.
class IqvEstadoReportes {
 public:
  virtual ~IqvEstadoReportes() = default;
  virtual void CerrarEstadoReportes() = 0;
};
