// FdmCliente.h — the session data module: the program's one link to the database server, its
// management datasets, the user's rights and run mode, the presentation listings, the databases'
// operations and the central handler of unhandled exceptions.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <utility>

#include "platform/nx/nxDatabase.h"
#include "platform/nx/nxSesion.h"
#include "platform/nx/nxTransporte.h"
#include "session/FdmClienteConsulta.h"
#include "session/qmtMemTable.h"

class TDataSource;

// Named hooks into windows that later units own; a hook left empty is skipped.
struct TdmClienteGanchos {
  // True when the main window exists.
  static inline std::function<bool()> VentanaPrincipalExiste;
  static inline std::function<void()> OcultarSplash;
  // Frees the report-status window of the current module list's main topic module, if open.
  static inline std::function<void()> CerrarEstadoReportes;
  // Closes the main window's child windows (their module lists go with them), posting nothing;
  // true when one dropped values the user had entered.
  static inline std::function<bool()> CerrarVentanasHijas;
  // Closes the modal dialogs (a reconnection's first step), but those that close by themselves;
  // the captions of those that dropped values the user had entered.
  static inline std::function<QStringList()> CerrarDialogos;
  // Once signed in again, opens anew the dialogs the reconnection closed that keep what the user
  // had entered in them.
  static inline std::function<void()> ReabrirDialogos;
  // The main window's status text.
  static inline std::function<void(const QString& texto)> EstadoVentanaPrincipal;
  // Frees the global module list.
  static inline std::function<void()> LiberarListaModulos;
  // Removes the main window's close confirmation and closes it.
  static inline std::function<void()> CerrarVentanaPrincipal;
  // The current presentation database: the current module list's per-presentation database.
  static inline std::function<TnxDatabase*()> EsquemaActual;
  // The error dialogs: the exception dialog (class name, details) and the general-error dialog
  // (message, kind text).
  static inline std::function<bool(const QString& clase, const QString& detalles)> MostrarExcepcion;
  static inline std::function<bool(const QString& mensaje, const QString& tipo)>
      MostrarErrorGeneral;
};

// The main window's status while the program has no connection to the server.
inline const QString kEstadoSinConexion = QStringLiteral("Sin conexión con el servidor");

// Progress of a long operation: a text and a percentage.
using TProgresoEsquema = std::function<void(const QString& texto, int porcentaje)>;

class TdmCliente : public QObject {
 public:
  // Installs ManejarError as the application's handler of unhandled exceptions.
  explicit TdmCliente(QObject* owner = nullptr);
  ~TdmCliente() override;

  TnxWinsockTransport nwsTransporteWinsock;
  TnxRemoteServerEngine nxsServidorRemoto;
  TnxSession nxsSesion;
  TnxDatabase ndbGestion;
  TnxDatabase ndbModelo;
  TnxDatabase ndbModeloFD;

  // The management and model datasets, by the names the rest of the program looks up.
  TdmClienteConsulta* nxtInformacion;
  TdmClienteConsulta* nxqUsuarios;
  TdmClienteConsulta* nxqUsuariosModelos;
  TdmClienteConsulta* nxqPermisosEsquemas;
  TdmClienteConsulta* nxqEsquemas;
  TdmClienteConsulta* nxqModelos;
  TdmClienteConsulta* nxqSesiones;
  TdmClienteConsulta* nxqGruposUsuarios;
  TdmClienteConsulta* nxqTransferencias;
  TdmClienteConsulta* nxqListadoUAs;
  TdmClienteConsulta* nxqListadoCarreras;
  TdmClienteConsulta* nxqTitulosTroncales;
  // The institution's general data on the model database, written back row by row; its data
  // source is ndsInstitucionDatosGenerales.
  TnxMemQuery* nxqInstitucionDatosGenerales;
  // The signed-in user: nxqUsuarios stays on the user's row from the sign-in on.
  TDataSource* ndsUsuarios;

  // A dataset of the module by name, ignoring case; nullptr when none.
  TdmClienteConsulta* Consulta(const QString& nombre) const;
  // The data source of a reference list ("nds" + the list's name without "nxq").
  TDataSource* Fuente(const QString& nombre) const;

  // Signs in and checks the server, its models and the user; a refused check shows its message
  // and ends in a silent abort. An empty server searches by broadcast.
  void Conectar(const QString& usuario, const QString& contrasenia, int puerto,
                const QString& servidor);
  void Desconectar();
  void ConectarServidor();
  // The servers that answer a search broadcast to the port within the wait (ms).
  QList<TnxServidorEncontrado> BuscarServidores(int puerto, int esperaMs);

  // Signed in: false once a lost link was given up or a reconnection was refused, until the next
  // sign-in.
  bool Conectado() const { return nxsSesion.Active(); }
  // Raises the lost link (11277) when the program is not signed in: a command that needs the
  // server offers to reconnect instead of working on what it could not read.
  void ExigirConexion() { nxsSesion.Conexion(); }

  QString ObtenerUsuarioActual() const;
  int ObtenerAnioActual();
  bool AdministraClientes() const;
  bool AdministraClientesModelos() const;
  // The user may use the teacher-record model.
  bool FichaDocente() const { return fichaDocente_; }
  // The user's letter on a database: "E" unless a permission row says otherwise.
  QString PermisoEsquema(const QString& esquema) const;

  // Refreshes the databases and opens both listings; with none to list, a message and a silent
  // abort.
  void CargarPresentaciones(bool soloCompletadas);
  void CerrarPresentaciones();
  // Opens the programme listing again, its text built anew over the databases the server holds
  // now, in the mode the listings were loaded with: a database deleted since they were loaded
  // (by another user, a refused or abandoned import) no longer breaks it. The academic-unit
  // listing stays as it is, and the programme listing follows its current row.
  void ReabrirListadoCarreras();

  // Databases and transfers.
  QString CrearEsquemaTemporal();
  QString CrearEsquemaTemporalFD();
  // Removes the temporary databases that sessions now gone left behind (a wizard whose program
  // was killed or whose link was cut); those of live sessions stay, and so do those the user may
  // not delete.
  void LiberarTemporalesAbandonados();
  void RenombrarEsquema(const QString& nuevoNombre);
  // An empty name deletes the current presentation database.
  void EliminarEsquema(const QString& nombre = {});
  void OptimizarEsquema(const QString& esquema, const TProgresoEsquema& progreso = {});
  // Packs a database; its archive (the one this request produced) arrives as ArchivoEsquema.
  // Raises an error when the server produced none.
  bool CompactarEsquema(const QString& esquema);
  bool DescompactarEsquema(const QString& archivo, const QString& esquema);
  // "Temporales/" + the trimmed name, each "/" as "_", + ".EsquemaVeld".
  static QString ArchivoEsquema(const QString& esquema);

  void IniciarTransaccion();
  void AceptarTransaccion();
  void CancelarTransaccion();

  // The central handler: words the error, honours the run modes, offers to reconnect after a
  // lost link, and picks the dialog.
  void ManejarError(std::exception_ptr error);

 private:
  [[noreturn]] void Rechazar(const QString& texto, bool privilegio = false);
  void VerificarServidor();
  void VerificarModelos();
  void VerificarPrivilegios(const QString& usuario);
  void AbrirConsultasSistema();
  void ConstruirListadoPresentaciones(bool soloCompletadas);
  // The two listings' texts over the databases of nxqEsquemas that the user may see.
  std::pair<QString, QString> TextosListados(bool soloCompletadas);
  void FiltrarCarreras();
  bool ErrorServidor(std::exception_ptr error, QString& texto, int& codigo);
  void ReconectarDespues(int esperaMs = 0);
  void Reconectar();
  void Finalizar();

  // Set while the offer to reconnect is shown, the reconnection waits or runs: one offer at a
  // time.
  bool reconexion_ = false;
  // The captions of the dialogs that the waiting reconnection closed with values entered.
  QStringList dialogosDescartados_;
  bool fichaDocente_ = false;
  bool titulosRestringidos_ = false;
  bool soloCompletadas_ = false;  // the mode the listings were last built in
  std::vector<std::pair<TdmClienteConsulta*, TDataSource*>> listas_;
};

// The one session module; nullptr until the first login attempt creates it.
extern TdmCliente* dmCliente;
// Creates the session module, owned by the application, unless it exists.
TdmCliente& CrearModuloCliente();
