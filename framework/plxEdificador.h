// plxEdificador.h — the builders, one per definition file, each showing its sheet in a form view
// on the host, and the administrator that holds them, opens one at a time, switches between the
// presentation's views and runs the required-information check over a view.
#pragma once
#include "framework/plxEdificadorInterfaces.h"
#include "framework/plxPresentador.h"
#include "framework/plxVista.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace plx {

class TplxAdministrador;

using TplxIndiceEstadoCargaEvento =
    std::function<void(int AIndice, TplxPuntoInformacion APunto, TplxAbrirOperacion AOperacion)>;
using TplxCambiarVistaEvento = std::function<void(QObject* Sender, int AVista)>;
// A handler refuses the opening by throwing qv::EAbort.
using TplxBloquearPLXEvento = std::function<void(QObject* Sender, int AIndice)>;
using TplxAbrirCerrarPLXEvento = std::function<void(QObject* Sender, int AIndice, bool AAbrir)>;
using TplxMostrarPuntoEvento = std::function<void(
    TplxPuntoInformacion APuntoAnterior, TplxPuntoInformacion APuntoNuevo, bool& AMostrar)>;
using TplxDetalleIniciarEvento = TplxDetalleEvento;
using TplxNotificacion = std::function<void(QObject* Sender)>;

// The framework's version text, "5.30".
QString plxVersion();

// One definition file: its presenter and form view, the check presenter, and the data source that
// follows the data set of a sheet of many records. The form view's widgets are made when the view
// is first needed (its first opening, or a caller asking for it), so that a builder that never
// opens costs none.
class TplxEdificador {
 public:
  explicit TplxEdificador(TplxAdministrador& administrador);
  ~TplxEdificador();
  TplxEdificador(const TplxEdificador&) = delete;
  TplxEdificador& operator=(const TplxEdificador&) = delete;

  const QString& Archivo() const { return archivo_; }
  void SetArchivo(const QString& archivo) { archivo_ = archivo; }
  // The data source, among those of the definition, of a sheet with one page per record.
  const QString& Fuente() const { return fuente_; }
  void SetFuente(const QString& fuente) { fuente_ = fuente; }
  // Stored only.
  int Borde() const { return borde_; }
  void SetBorde(int borde) { borde_ = borde; }
  // The side bar's group: an index into the administrator's Categorias.
  int Categoria() const { return categoria_; }
  void SetCategoria(int categoria) { categoria_ = categoria; }
  // An index into the administrator's Vistas.
  int Vista() const { return vista_; }
  void SetVista(int vista) { vista_ = vista; }
  // The form view's read-only state.
  bool SoloLectura() const;
  void SetSoloLectura(bool soloLectura);

  TplxNotificacion AlActivar;  // stored; nothing raises it
  // Asked for each point and sub-point while the conditions are evaluated.
  TplxMostrarPuntoEvento AlMostrarPunto;
  TplxControlEvento AlControlEvento;
  TplxDetalleIniciarEvento AlDetalleIniciar;
  TplxDetalleCerrarEvento AlDetalleCerrar;

  TplxAdministrador& Administrador() const { return administrador_; }
  // The position in the administrator's builders.
  int Indice() const;
  TComponentePresentadorMVP& GetPresentador() { return *presentador_; }
  TComponentePresentadorMVP& GetPresentadorVerificacion() { return *verificacion_; }
  // Made on the host (or a widget of its own) at the first call.
  TVistaFormulario& GetVistaFormulario();
  // The own data source that follows the Fuente data set while it is linked.
  TDataSource& GetFuenteDatos() { return *fuenteDatos_; }
  // The result of the last required-information check; none before one.
  IArbolCamposFaltantes* GetArbol() const { return arbol_.get(); }
  bool Activo() const { return activo_; }
  // "Sin archivo", or the file name without its folder, followed by " (Fuente)" when there is one.
  QString NombreMostrado() const;
  // The existing file that Archivo stands for: taken as it is when it names one, else in the work
  // folder ("\" and case resolved); empty when there is none.
  QString ArchivoExistente() const;

  // Reads and parses the definition (Archivo becomes the file found) and builds the table list;
  // EplxError when there is no such file.
  void Inicializar();
  // Activating opens the tables, evaluates the conditions and shows the whole sheet; deactivating
  // frees the controls and closes the tables. The host's window updates are held meanwhile.
  void Activar(bool activo);
  void EvaluarCondiciones();
  void EvaluarCondicion(int punto, int subPunto, bool& mostrar);
  // Follows the Fuente data set: its emptiness disables or enables the sheet.
  void EnlazarFuente();
  void DesenlazarFuente();
  // Runs the required-information check over the definition and marks its result on the view.
  void PrepararVerificacion();
  // Prints the sheet, with every record of the Fuente data set when todasLasFichas.
  void Imprimir(bool incluirDatos, const QString& fuente, bool todasLasFichas, int tamanio);

 private:
  friend class TplxAdministrador;
  void Estado(TplxPuntoInformacion punto, TplxAbrirOperacion operacion);
  void VerificarVacio();
  void LiberarControles();
  void SetPariente(QWidget* pariente);
  // The Fuente data set: the linked one, else the one of that name in the table list.
  TDataSet* DatosFuente() const;
  // Reads the definition into the check presenter and runs the check over it; with
  // informarEtapas the check presenter reports its load stages as this builder's.
  std::shared_ptr<IArbolCamposFaltantes> Verificar(const TListaModulos& modulos,
                                                   bool informarEtapas);

  TplxAdministrador& administrador_;
  QString archivo_;
  QString fuente_;
  int borde_ = 4;
  int categoria_ = 0;
  int vista_ = 0;
  bool activo_ = false;
  bool fuenteVacia_ = false;
  std::unique_ptr<QWidget> reserva_;  // hosts the view while the administrator has no host
  std::unique_ptr<TDataSource> fuenteDatos_;
  std::unique_ptr<TVistaFormulario> vistaFormulario_;
  std::unique_ptr<TComponentePresentadorMVP> presentador_;
  std::unique_ptr<TComponentePresentadorMVP> verificacion_;
  std::shared_ptr<IArbolCamposFaltantes> arbol_;
};

class TplxEdificadores {
 public:
  explicit TplxEdificadores(TplxAdministrador& administrador) : administrador_(administrador) {}
  int Count() const { return int(items_.size()); }
  TplxEdificador& GetItem(int i) const { return *items_.at(size_t(i)); }
  TplxEdificador& operator[](int i) const { return GetItem(i); }
  TplxEdificador& Agregar();
  // The builder's position, -1 when it is not one of these.
  int IndiceDe(const TplxEdificador* edificador) const;
  void Limpiar();

 private:
  TplxAdministrador& administrador_;
  std::vector<std::unique_ptr<TplxEdificador>> items_;
};

// Held by a data module ("plxAdministrador"); opens one builder at a time on the host.
class TplxAdministrador : public QObject {
  Q_OBJECT

 public:
  explicit TplxAdministrador(QObject* modulo);
  ~TplxAdministrador() override;

  // When set, the end of loading prepares every builder and opens builder 0.
  bool Automatico() const { return automatico_; }
  void SetAutomatico(bool automatico) { automatico_ = automatico; }
  TplxEdificadores& Edificadores() { return edificadores_; }
  // The open builder; none for index -1 or past the end.
  TplxEdificador* EdificadorActivo() const;
  int IndiceAbierto() const { return indiceAbierto_; }
  // -1 until a view is activated.
  int VistaActual() const { return vistaActual_; }
  // The side bar's group names and the view names.
  QStringList& Categorias() { return categorias_; }
  QStringList& Vistas() { return vistas_; }
  // The host of the builders' views.
  QWidget* Pariente() const { return pariente_; }
  void SetPariente(QWidget* pariente);
  // Marks missing required values when a builder opens; a change reopens the open builder.
  bool MostrarRequeridos() const { return mostrarRequeridos_; }
  void SetMostrarRequeridos(bool mostrar);
  // Always the framework's version.
  QString Version() const { return plxVersion(); }
  // The data modules in which every name of a definition is resolved.
  TListaModulos& Modulos() { return modulos_; }

  // The end of loading, called by the host: the host defaults to the owner when it is a widget,
  // and Automatico acts.
  void Cargado();
  void InicializarEdificadores();
  // Closes the open builder and opens this one; nothing when the index is out of range or its
  // definition file does not exist.
  void AbrirEdificador(int indice);
  // None closes the open builder without events.
  void SetEdificadorActivo(TplxEdificador* edificador);
  // Switches to the view and opens its first builder, asking AlBloquearPLX first; a refusal leaves
  // no builder open. Without a builder in the view, a message says so.
  void ActivarVista(int vista);
  // The required-information check of every builder of the view; the messages go to mensajes.
  void VerificarRequeridos(int vista, QStringList& mensajes);

  TplxAbrirCerrarPLXEvento AlAbrirCerrarPLX;
  TplxBloquearPLXEvento AlBloquearPLX;
  TplxCambiarVistaEvento AlCambiarVista;
  TplxIndiceEstadoCargaEvento AlEstado;
  TplxProgresoEvento AlProgreso;
  TplxRequeridoEvento AlRequerido;

 signals:
  // Raised before AlAbrirCerrarPLX.
  void GanchoAbrirCerrar(QObject* sender, int indice, bool abrir);
  // Raised before AlCambiarVista.
  void GanchoCambiarVista(QObject* sender, int vista);
  // Raised once the opened builder is active: its conditions are this activation's.
  void GanchoActivado(QObject* sender, int indice);

 private:
  friend class TplxEdificador;
  // Closes the open builder and opens the one at indice; with bloquear, AlBloquearPLX is asked
  // between the two, and a refusal leaves none open.
  void Abrir(int indice, bool bloquear);
  // Asks AlBloquearPLX about the builder, with none open meanwhile and no hourglass over the
  // handler's notices; a silent abort refuses it.
  bool Permitido(int indice);
  void Cerrar();
  void Progreso(int posicion) const;

  bool automatico_ = false;
  TplxEdificadores edificadores_;
  int indiceAbierto_ = -1;
  int vistaActual_ = -1;
  QStringList categorias_{QStringLiteral("Fichas")};
  QStringList vistas_{QStringLiteral("Vista única")};
  QPointer<QWidget> pariente_;
  bool mostrarRequeridos_ = false;
  TListaModulos modulos_;
};

}  // namespace plx
