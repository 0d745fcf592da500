/*
 * Registers data module factories, builds the lists of created modules and binds each list's data
 * sets to the presentation's database and to their masters. A presentation is built by freeing the
 * old modules, adding dmSolicitudes first and then the registered modules in a fixed order, and
 * binding them: a data set not on a client database is moved to dmSolicitudes' ndbFormalia, and
 * each query's Maestro name is resolved through a component index shared by one binding pass.
 * Hooks set once let the client module reach the current list.
 */
#include "session/qvControlador.h"

#include <QCoreApplication>
#include <QHash>
#include <map>

#include "core/qvFunciones.h"
#include "platform/nx/nxDataSet.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvModuloDatos.h"

namespace {

const QString kConvocatoria = QStringLiteral("dmConvocatoria");

// Factories are keyed by the lower-cased name, so registering and creating ignore case;
// registering a name again replaces its factory.
std::map<QString, TqvCrearModulo>& registro() {
  static std::map<QString, TqvCrearModulo> modulos;
  return modulos;
}

TqvListaModulos*& listaGlobal() {
  static TqvListaModulos* lista = nullptr;
  return lista;
}

bool mismoNombre(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A module's name equals the name or holds it followed by "_" (a second instance: "dmX_1").
bool nombraModulo(const QObject* modulo, const QString& nombre) {
  // Sought as "dmFichaDocente", a module named "dmFichaDocente_1" matches, as does any name
  // holding "dmFichaDocente_" anywhere.
  const QString propio = modulo->objectName();
  return mismoNombre(propio, nombre) ||
         propio.contains(nombre + QLatin1Char('_'), Qt::CaseInsensitive);
}

// A name as the component index compares it: ignoring case, as QString compares, without making a
// folded copy. The hash folds each character as the comparison does and leaves out the halves of
// a pair, which the comparison folds as one character.
struct NombreSinCaso {
  QString texto;
  friend bool operator==(const NombreSinCaso& a, const NombreSinCaso& b) {
    return mismoNombre(a.texto, b.texto);
  }
  friend size_t qHash(const NombreSinCaso& n, size_t semilla) {
    size_t h = semilla;
    for (const QChar c : n.texto)
      if (!c.isSurrogate()) h = h * 31 + c.toCaseFolded().unicode();
    return h;
  }
};

}  // namespace

// The components of the list's modules by name, ignoring case (the first child of each name), each
// module's children indexed the first time a name is sought in it: binding the masters of all the
// modules looks each name up once instead of walking every module's children.
class TqvIndiceComponentes {
 public:
  TDataSource* Fuente(const QObject* modulo, const QString& nombre) {
    if (!modulo) return nullptr;
    auto it = porModulo_.find(modulo);
    // A module is indexed at its first lookup; every later lookup in it, for any name, uses the
    // stored table.
    if (it == porModulo_.end()) it = porModulo_.insert(modulo, indexar(*modulo));
    // A missing name gives null, and so does a child of that name that is not a data source.
    return dynamic_cast<TDataSource*>(it->value(NombreSinCaso{nombre}));
  }

 private:
  static QHash<NombreSinCaso, QObject*> indexar(const QObject& modulo) {
    QHash<NombreSinCaso, QObject*> porNombre;
    porNombre.reserve(modulo.children().size());
    const QObjectList& hijos = modulo.children();
    // Inserting from last to first lets each earlier child replace a later one of the same name.
    for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)  // the first of a name stays
      porNombre.insert(NombreSinCaso{(*it)->objectName()}, *it);
    return porNombre;
  }
  QHash<const QObject*, QHash<NombreSinCaso, QObject*>> porModulo_;
};

namespace {

bool esBaseDe(const TdmCliente* cliente, const TnxDatabase* base) {
  // Only the client module's three databases count; a null client matches none.
  return cliente && (base == &cliente->ndbGestion || base == &cliente->ndbModelo ||
                     base == &cliente->ndbModeloFD);
}

TdmSolicitudes* solicitudesActual() {
  TqvListaModulos* lista = qvListaModulosActual();
  return lista ? lista->ModuloSolicitudes() : nullptr;
}

// The session module's hooks that need an open presentation reach it through the current list.
void enlazarGanchos() {
  static bool enlazados = false;
  if (enlazados) return;
  enlazados = true;
  TdmClienteGanchos::LiberarListaModulos = qvLiberarListaModulosGlobal;
  TdmClienteGanchos::EsquemaActual = []() -> TnxDatabase* {
    TdmSolicitudes* dm = solicitudesActual();
    return dm ? &dm->ndbFormalia : nullptr;
  };
  // Nothing happens without a current list, or when its convocatoria module does not offer the
  // report state.
  TdmClienteGanchos::CerrarEstadoReportes = [] {
    TqvListaModulos* lista = qvListaModulosActual();
    if (auto* estado =
            lista ? dynamic_cast<IqvEstadoReportes*>(lista->ModuloConvocatoria()) : nullptr)
      estado->CerrarEstadoReportes();
  };
  qv::qvFijarFuenteAnioPresentacion([]() -> std::optional<int> {
    TdmSolicitudes* dm = solicitudesActual();
    return dm ? dm->AnioPresentacion() : std::nullopt;
  });
}

}  // namespace

void qvRegistrarModulo(const QString& nombre, TqvCrearModulo crear) {
  registro()[nombre.toLower()] = std::move(crear);
}

const QStringList& qvOrdenModulos() {
  static const QStringList orden{QStringLiteral("dmConvocatoria"),
                                 QStringLiteral("dmEstructuraGobierno"),
                                 QStringLiteral("dmActividadesInvestigacionTransferencia"),
                                 QStringLiteral("dmAlumnosGraduados"),
                                 QStringLiteral("dmFichaDocente"),
                                 QStringLiteral("dmCuerpoAcademico"),
                                 QStringLiteral("dmFinanciamiento"),
                                 QStringLiteral("dmInfraestructuraEquipamiento"),
                                 QStringLiteral("dmPlanesEstudio"),
                                 QStringLiteral("dmIndicadores")};
  return orden;
}

QObject* qvCrearModulo(const QString& nombre, QObject* owner) {
  const auto it = registro().find(nombre.toLower());
  return it == registro().end() ? nullptr : it->second(owner);
}

TqvListaModulos::TqvListaModulos() {
  enlazarGanchos();
}

TqvListaModulos::~TqvListaModulos() {
  // Only modules still pointing at this list are detached, so a module linked to another list
  // keeps that link.
  for (QObject* modulo : modulos_)
    if (auto* dm = dynamic_cast<TqvModuloDatos*>(modulo); dm && dm->ListaModulos == this)
      dm->ListaModulos = nullptr;
}

void TqvListaModulos::Agregar(QObject* modulo) {
  modulos_.append(modulo);
  // A module keeps the first list it was added to; a later list holds it without becoming its
  // list.
  if (auto* dm = dynamic_cast<TqvModuloDatos*>(modulo); dm && !dm->ListaModulos)
    dm->ListaModulos = this;
}

void TqvListaModulos::Quitar(QObject* modulo) {
  modulos_.removeAll(modulo);
}

QObject* TqvListaModulos::BuscarModulo(const QString& nombre) const {
  // The first match in order of addition is returned.
  for (QObject* modulo : modulos_)
    if (nombraModulo(modulo, nombre)) return modulo;
  return nullptr;
}

TdmSolicitudes* TqvListaModulos::ModuloSolicitudes() const {
  return dynamic_cast<TdmSolicitudes*>(BuscarModulo(QStringLiteral("dmSolicitudes")));
}

void TqvListaModulos::CrearModulosPresentacion(const QString& base) {
  // Old modules are freed first, and dmSolicitudes goes in before the rest because binding takes
  // its database.
  LiberarModulos();
  Agregar(TdmSolicitudes::CrearConectado(dmCliente ? &dmCliente->nxsSesion : nullptr, base));
  for (const QString& nombre : qvOrdenModulos())
    if (QObject* modulo = qvCrearModulo(nombre, QCoreApplication::instance())) Agregar(modulo);
  EnlazarModulos();
  // The units and careers queries are opened only after binding, so they read from the
  // presentation's database with their masters set.
  if (QObject* estructura = ModuloEstructuraGobierno())
    for (const char* nombre : {"nxqUnidadesAcademicas", "nxqCarreras"})
      if (auto* q = dynamic_cast<TnxMemQuery*>(qvComponente(*estructura, QLatin1String(nombre))))
        q->Open();
}

void TqvListaModulos::CrearModulosFichaDocente(const QString& base) {
  LiberarModulos();
  // Only an unopened dmSolicitudes and dmFichaDocente are made; nothing is opened here.
  Agregar(TdmSolicitudes::CrearSinAbrir(dmCliente ? &dmCliente->nxsSesion : nullptr, base));
  if (QObject* modulo =
          qvCrearModulo(QStringLiteral("dmFichaDocente"), QCoreApplication::instance()))
    Agregar(modulo);
  EnlazarModulos();
}

void TqvListaModulos::EnlazarModulos() {
  TqvIndiceComponentes componentes;
  // Walking a copy keeps additions or removals during binding from disturbing the loop; one index
  // serves every module of the pass.
  for (QObject* modulo : QList<QObject*>(modulos_)) EnlazarModulo(modulo, componentes);
}

bool TqvListaModulos::EsBaseDelCliente(const TnxDatabase* base) const {
  if (esBaseDe(dmCliente, base)) return true;
  for (const QObject* modulo : modulos_)
    if (esBaseDe(dynamic_cast<const TdmCliente*>(modulo), base)) return true;
  return false;
}

void TqvListaModulos::EnlazarModulo(QObject* modulo) {
  TqvIndiceComponentes componentes;
  EnlazarModulo(modulo, componentes);
}

void TqvListaModulos::EnlazarModulo(QObject* modulo, TqvIndiceComponentes& componentes) {
  TdmSolicitudes* solicitudes = ModuloSolicitudes();
  TnxDatabase* base = solicitudes ? &solicitudes->ndbFormalia : nullptr;
  for (QObject* componente : modulo->children()) {
    if (auto* q = dynamic_cast<TnxMemQuery*>(componente)) {
      // Without dmSolicitudes nothing is moved, and a data set already on a client database keeps
      // it.
      if (base && !EsBaseDelCliente(q->Database)) q->Database = base;
      // A TnxMemQuery is also a TnxDataSet, so it is tested first to get its master resolved as
      // well.
      if (!q->Maestro.isEmpty()) ResolverMaestro(*q, componentes);
    } else if (auto* d = dynamic_cast<TnxDataSet*>(componente)) {
      if (base && !EsBaseDelCliente(d->Database)) d->Database = base;
    }
  }
}

void TqvListaModulos::ResolverMaestro(TnxMemQuery& q, TqvIndiceComponentes& componentes) {
  const qsizetype punto = q.Maestro.indexOf(QLatin1Char('.'));
  // A plain name takes the first module, in order of addition, having a data source of that name;
  // when none has it, the master stays as it was.
  if (punto < 0) {
    for (QObject* modulo : modulos_)
      if (TDataSource* fuente = componentes.Fuente(modulo, q.Maestro)) {
        q.SetMasterSource(fuente);
        return;
      }
    return;
  }
  const QString nombreModulo = q.Maestro.left(punto);
  const QString nombreFuente = q.Maestro.mid(punto + 1);
  // With "dmX.dsY", dsY is sought first in the module ModuloConvocatoria returns, whatever the
  // name before the dot.
  if (TDataSource* fuente = componentes.Fuente(ModuloConvocatoria(), nombreFuente)) {
    q.SetMasterSource(fuente);
    return;
  }
  if (QObject* modulo = BuscarModulo(nombreModulo))
    q.SetMasterSource(componentes.Fuente(modulo, nombreFuente));
}

void TqvListaModulos::LiberarModulos() {
  // The list is emptied before anything is deleted, and deletion runs from the last module added
  // to the first.
  const QList<QObject*> modulos = modulos_;
  modulos_.clear();
  for (auto it = modulos.crbegin(); it != modulos.crend(); ++it)
    if (!dynamic_cast<TdmCliente*>(*it)) delete *it;
}

TqvListaModulos* qvListaModulosGlobal() {
  return listaGlobal();
}

TqvListaModulos& qvCrearListaModulosGlobal() {
  if (!listaGlobal()) listaGlobal() = new TqvListaModulos;
  return *listaGlobal();
}

void qvLiberarListaModulosGlobal() {
  // The global pointer is cleared before the delete, so code run by the destructor finds no global
  // list.
  delete std::exchange(listaGlobal(), nullptr);
}

TqvListaModulos* qvListaModulosActual() {
  // The active presentation's list comes first; without that hook, or when it returns null, the
  // global list is used.
  if (qvPresentacionActiva)
    if (TqvListaModulos* lista = qvPresentacionActiva()) return lista;
  return listaGlobal();
}
