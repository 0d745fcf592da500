/*
 * Client data module: it builds the program's datasets from a table of names and SQL, each bound
 * to the management, model or teacher-record database, all three sharing one session over a remote
 * server engine and its transport. Conectar drives the sign-in: transport and server, then session
 * and databases, then the checks VerificarServidor, VerificarModelos and VerificarPrivilegios,
 * which end the sequence by throwing qv::EAbort through Rechazar, and finally the system queries.
 * The presentation listings are built as UNION ALL text over every accessible schema registered in
 * nxqEsquemas, and the careers listing is filtered to the academic unit selected in the units
 * listing. One instance is kept in the global dmCliente, created by CrearModuloCliente.
 */
#include "session/FdmCliente.h"

#include <QCoreApplication>
#include <tuple>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "platform/db/DB.h"
#include "session/qmtMemTable.h"
#include "session/qvModuloDatos.h"

// Set by CrearModuloCliente and cleared by the destructor of the instance it points to.
TdmCliente* dmCliente = nullptr;

namespace {

// Selects which of the three databases a dataset of kConsultas is bound to.
enum class Base { Gestion, Modelo, ModeloFD };

struct DefConsulta {
  const char* nombre;
  Base base;
  const char* sql;
  bool lista;  // a reference list with its data source for lookups
};

// The module's datasets. The presentation listings get their text when they are built.
const DefConsulta kConsultas[] = {
    {"nxtInformacion", Base::Gestion, "SELECT * FROM Informacion", false},
    {"nxqUsuarios", Base::Gestion, "SELECT * FROM qUsuarios;", false},
    {"nxqUsuariosModelos", Base::Gestion, "SELECT * FROM qUsuariosModelos;", false},
    {"nxqPermisosEsquemas", Base::Modelo, "SELECT * FROM PermisosEsquemas;", false},
    {"nxqEsquemas", Base::Gestion, "SELECT * FROM qEsquemas;", false},
    {"nxqModelos", Base::Gestion, "SELECT * FROM Modelos;", false},
    {"nxqSesiones", Base::Gestion, "SELECT * FROM qSesiones;", false},
    {"nxqGruposUsuarios", Base::Gestion, "SELECT * FROM qGruposUsuarios;", false},
    {"nxqTransferencias", Base::Gestion, "SELECT * FROM qTransferencias;", false},
    {"nxqListadoUAs", Base::Gestion, "", false},
    {"nxqListadoCarreras", Base::Gestion, "", false},
    {"nxqProvincias", Base::Gestion, "SELECT * FROM Provincias ORDER BY Provincia", true},
    {"nxqInstitucionesUniversitarias", Base::Gestion,
     "SELECT * FROM InstitucionesUniversitarias ORDER BY InstitucionUniversitaria", true},
    {"nxqDisciplinas", Base::Gestion,
     "SELECT D.*, A.AreaDisciplinaria FROM Disciplinas D\n"
     "LEFT JOIN AreasDisciplinarias A ON A.idAreasDisciplinarias = D.idAreasDisciplinarias",
     true},
    {"nxqSubdisciplinas", Base::Gestion, "SELECT * FROM Subdisciplinas", true},
    {"nxqTitulosTroncales", Base::Gestion, "SELECT * FROM TitulosTroncales", true},
    {"nxqAreasDisciplinarias", Base::Gestion, "SELECT * FROM AreasDisciplinarias", true},
    {"nxqTiposCarrera", Base::Gestion, "SELECT * FROM TiposCarrera", true},
    {"nxqFI_UnidadesAcademicasSIPI", Base::ModeloFD, "SELECT * FROM FI_UnidadesAcademicasSIPI",
     true},
    {"nxqFI_TiposCargo", Base::ModeloFD, "SELECT * FROM FI_TiposCargo", true},
    {"nxqFI_NominaTitulosGrado", Base::ModeloFD, "SELECT * FROM FI_NominaTitulosGrado", true},
    {"nxqFI_OrganismosInvestigacion", Base::ModeloFD, "SELECT * FROM FI_OrganismosInvestigacion",
     true},
    {"nxqFI_TiposCargoUniversidad", Base::ModeloFD, "SELECT * FROM FI_TiposCargoUniversidad", true},
    {"nxqOrganismos", Base::ModeloFD, "SELECT * FROM qOrganismos", true},
};

// The institution's general data: the one row of the model database that every presentation
// shares, written back by the institutional wizard (the server refuses a second row, and changes
// the row through its routine only).
const TqvDataSetDef kInstitucion[] = {
    {.nombre = "nxqInstitucionDatosGenerales",
     .sql = "SELECT I.idInstitucionDatosGenerales, I.idInstitucionesUniversitarias, I.Calle,\n"
            "  I.Numero, I.Piso, I.Departamento, I.Localidad, I.idProvincias, I.CodigoPostal,\n"
            "  I.Telefono, I.Fax, I.CorreoElectronico, I.MisionInstitucional,\n"
            "  I.OrganizacionInstitucional\n"
            "FROM InstitucionDatosGenerales I\n"
            "ORDER BY I.idInstitucionDatosGenerales",
     .campos = "idInstitucionDatosGenerales I; idInstitucionesUniversitarias I; Calle S55; "
               "Numero S5; Piso S5; Departamento S5; Localidad S40; idProvincias I; "
               "CodigoPostal S8; Telefono S40; Fax S40; CorreoElectronico S40; "
               "MisionInstitucional S1000; OrganizacionInstitucional S1000",
     .identity = "idInstitucionDatosGenerales",
     .insertar =
         "INSERT INTO InstitucionDatosGenerales\n"
         "(idInstitucionDatosGenerales, idInstitucionesUniversitarias, Calle, Numero, Piso,\n"
         "  Departamento, Localidad, idProvincias, CodigoPostal, Telefono, Fax,\n"
         "  CorreoElectronico, MisionInstitucional, OrganizacionInstitucional)\n"
         "VALUES (NULL, :idInstitucionesUniversitarias, :Calle, :Numero, :Piso,\n"
         "  :Departamento, :Localidad, :idProvincias, :CodigoPostal, :Telefono, :Fax,\n"
         "  :CorreoElectronico, :MisionInstitucional, :OrganizacionInstitucional)",
     .modificar = "SELECT * FROM veld.modificar_institucion(:OLD_idInstitucionDatosGenerales,\n"
                  "  :idInstitucionesUniversitarias, :Calle, :Numero, :Piso,\n"
                  "  :Departamento, :Localidad, :idProvincias, :CodigoPostal,\n"
                  "  :Telefono, :Fax, :CorreoElectronico,\n"
                  "  :MisionInstitucional, :OrganizacionInstitucional)",
     .eliminar = ""},
};

// The user name the session holds before the first sign-in; no password is ever kept.
const qv::Ajuste<QString> kUsuarioInicial{"IniciarSesion", "Administrador", ""};
// Where the search for servers is broadcast.
const qv::Ajuste<QString> kDifusion{"Red", "Difusion", "255.255.255.255"};

// Names of the server's Estado values 0 to 8, used only to word the refusal; VerificarServidor
// accepts state 6 ("iniciado") alone.
const char* const kEstados[] = {"inactivo",
                                "finalizando el servicio",
                                "inicializando el servicio",
                                "montando la estructura de datos",
                                "iniciado sin montar la estructura de datos",
                                "iniciado sin montar en forma interna",
                                "iniciado",
                                "iniciado en forma interna",
                                "pausado"};

// A plain function so it can be stored as the session's AlRegistrar callback.
void registrar(const QString& texto) {
  qv::qvRegistrarLog(texto);
}

// A text as an SQL string literal.
QString literal(QString texto) {
  // Doubles every single quote: O'Brien becomes 'O''Brien'.
  return '\'' + texto.replace('\'', QStringLiteral("''")) + '\'';
}

// Keeps a dataset's current record across a look-up that moves it.
class Marca {
 public:
  // An inactive dataset gets no bookmark, and the destructor then restores nothing.
  explicit Marca(TDataSet* d) : d_(d), marca_(d->Active() ? d->Bookmark() : nullptr) {}
  ~Marca() {
    // The bookmark is checked first because the record may have gone away during the look-up.
    if (marca_ && d_->BookmarkValid(marca_)) d_->GotoBookmark(marca_);
  }

 private:
  TDataSet* d_;
  TBookmark marca_;
};

}  // namespace

// Created once, as a child of the application object, so Qt deletes it when the application goes;
// later calls return the same instance.
TdmCliente& CrearModuloCliente() {
  if (!dmCliente) dmCliente = new TdmCliente(QCoreApplication::instance());
  return *dmCliente;
}

// Wiring order is transport, then remote server, then session, then the three databases bound to
// the session.
TdmCliente::TdmCliente(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmCliente"));
  nxsServidorRemoto.Transport = &nwsTransporteWinsock;
  nxsSesion.ServerEngine = &nxsServidorRemoto;
  nxsSesion.AlRegistrar = registrar;
  // Only the user name is read from the settings; the password is set at each Conectar.
  nxsSesion.UserName = qv::qvConfiguracion().Leer(kUsuarioInicial);
  ndbGestion.Session = &nxsSesion;
  ndbModelo.Session = &nxsSesion;
  ndbModeloFD.Session = &nxsSesion;
  ndbGestion.AliasName = QStringLiteral("SIS_MIRTEL");
  // The model database's alias depends on the model version the program carries.
  ndbModelo.AliasName = QStringLiteral("SIS_") + qv::qvVersionModelo();

  // Every dataset becomes a child QObject, which is how Consulta and Conectar find them later; a
  // reference list also gets a data source named from its own name with the three-letter prefix
  // replaced by "nds", as nxqProvincias gives ndsProvincias.
  for (const auto& def : kConsultas) {
    auto* consulta = new TdmClienteConsulta(this);
    consulta->SetName(QString::fromLatin1(def.nombre));
    consulta->SQL = QString::fromUtf8(def.sql);
    consulta->Database = def.base == Base::Gestion  ? &ndbGestion
                         : def.base == Base::Modelo ? &ndbModelo
                                                    : &ndbModeloFD;
    if (def.lista) {
      auto* fuente = new TDataSource(this);
      fuente->SetName(QStringLiteral("nds") + consulta->Name().mid(3));
      fuente->SetDataSet(consulta);
      listas_.emplace_back(consulta, fuente);
    }
  }
  // Each pointer is looked up by name and is null if the table above lacks that name; the two
  // listings start with empty SQL until TextosListados fills them.
  nxtInformacion = Consulta(QStringLiteral("nxtInformacion"));
  nxqUsuarios = Consulta(QStringLiteral("nxqUsuarios"));
  nxqUsuariosModelos = Consulta(QStringLiteral("nxqUsuariosModelos"));
  nxqPermisosEsquemas = Consulta(QStringLiteral("nxqPermisosEsquemas"));
  nxqEsquemas = Consulta(QStringLiteral("nxqEsquemas"));
  nxqModelos = Consulta(QStringLiteral("nxqModelos"));
  nxqSesiones = Consulta(QStringLiteral("nxqSesiones"));
  nxqGruposUsuarios = Consulta(QStringLiteral("nxqGruposUsuarios"));
  nxqTransferencias = Consulta(QStringLiteral("nxqTransferencias"));
  nxqListadoUAs = Consulta(QStringLiteral("nxqListadoUAs"));
  nxqListadoCarreras = Consulta(QStringLiteral("nxqListadoCarreras"));
  nxqTitulosTroncales = Consulta(QStringLiteral("nxqTitulosTroncales"));
  // The institution dataset is built apart from kConsultas because it carries insert and update
  // statements; the cast yields null if the component is not a TnxMemQuery.
  qvCrearDataSets(*this, kInstitucion);
  nxqInstitucionDatosGenerales = dynamic_cast<TnxMemQuery*>(
      qvComponente(*this, QStringLiteral("nxqInstitucionDatosGenerales")));
  nxqInstitucionDatosGenerales->Database = &ndbModelo;
  // A new row starts with both reference keys at 1.
  nxqInstitucionDatosGenerales->OnNewRecord = [](TDataSet* d) {
    d->FieldByName(QStringLiteral("idInstitucionesUniversitarias"))->SetAsInteger(1);
    d->FieldByName(QStringLiteral("idProvincias"))->SetAsInteger(1);
  };
  ndsUsuarios = new TDataSource(this);
  ndsUsuarios->SetName(QStringLiteral("ndsUsuarios"));
  ndsUsuarios->SetDataSet(nxqUsuarios);

  // A calculated field holding the schema's visible name, filled for each record and read by
  // TextosListados as the listings' display name.
  nxqEsquemas->AddField(QStringLiteral("cNombreEsquema"), ftString, 255, fkCalculated);
  nxqEsquemas->OnCalcFields = [](TDataSet* d) {
    const TField* esquema = d->FieldByName(QStringLiteral("Esquema"));
    if (!esquema->IsNull())
      d->FieldByName(QStringLiteral("cNombreEsquema"))
          ->SetAsString(qv::qvNombreVisibleEsquema(esquema->AsString()));
  };
  // Each move in the units listing refilters the careers listing to the unit's schema.
  nxqListadoUAs->AfterScroll = [this](TDataSet*) { FiltrarCarreras(); };

  // The handler captures this, so the destructor removes it before the object goes.
  qv::qvFijarManejadorExcepciones([this](std::exception_ptr error) { ManejarError(error); });
}

TdmCliente::~TdmCliente() {
  qv::qvFijarManejadorExcepciones({});
  if (dmCliente == this) dmCliente = nullptr;
}

// Linear search over the children, ignoring case; returns null when no dataset has the name.
TdmClienteConsulta* TdmCliente::Consulta(const QString& nombre) const {
  for (QObject* hijo : children())
    if (auto* c = dynamic_cast<TdmClienteConsulta*>(hijo);
        c && c->Name().compare(nombre, Qt::CaseInsensitive) == 0)
      return c;
  return nullptr;
}

// Only the data sources of reference lists are searched, not ndsUsuarios.
TDataSource* TdmCliente::Fuente(const QString& nombre) const {
  for (const auto& [consulta, fuente] : listas_)
    if (fuente->Name().compare(nombre, Qt::CaseInsensitive) == 0) return fuente;
  return nullptr;
}

// The transport is reconfigured on each call, so the broadcast address setting takes effect
// without restarting.
QList<TnxServidorEncontrado> TdmCliente::BuscarServidores(int puerto, int esperaMs) {
  nwsTransporteWinsock.Port = puerto;
  nwsTransporteWinsock.BroadcastAddress = qv::qvConfiguracion().Leer(kDifusion);
  return nwsTransporteWinsock.GetServerNames(esperaMs);
}

void TdmCliente::ConectarServidor() {
  registrar(
      QStringLiteral("TdmCliente.ConectarServidor: Iniciando la conexión al servidor remoto"));
  // The transport is switched off before the server is switched on, so the connection starts from
  // a fresh transport.
  nwsTransporteWinsock.SetActive(false);
  nxsServidorRemoto.SetActive(true);
}

void TdmCliente::Desconectar() {
  registrar(QStringLiteral("TdmCliente.Desconectar: Finalizando la conexión actual"));
  // The management database closes before the session it depends on, then the transport and
  // server.
  ndbGestion.Close();
  nxsSesion.Close();
  nwsTransporteWinsock.SetActive(false);
  nxsServidorRemoto.SetActive(false);
}

void TdmCliente::Conectar(const QString& usuario, const QString& contrasenia, int puerto,
                          const QString& servidor) {
  nxsServidorRemoto.SetActive(false);
  nwsTransporteWinsock.SetActive(false);

  const auto& configuracion = qv::qvConfiguracion();
  // Maps the setting 0..3 to a compression level, so setting 2 gives level 5; a value outside that
  // range leaves the level as it was.
  constexpr int kNiveles[] = {0, 1, 5, 9};
  const int compresion = configuracion.Leer(qv::ajustes::Compresion);
  if (compresion >= 0 && compresion <= 3)
    nwsTransporteWinsock.CompressionLevel = kNiveles[compresion];
  // Both timeouts are configured in seconds and applied in milliseconds, to every dataset and to
  // the mem-query default.
  nwsTransporteWinsock.Timeout = configuracion.Leer(qv::ajustes::TimeoutConexion) * 1000;
  const int timeoutConsultas = configuracion.Leer(qv::ajustes::TimeoutQuery) * 1000;
  for (QObject* hijo : children())
    if (auto* c = dynamic_cast<TdmClienteConsulta*>(hijo)) c->Timeout = timeoutConsultas;
  TnxMemQuery::FijarTimeoutConsulta(timeoutConsultas);

  if (servidor.contains('@'))
    nwsTransporteWinsock.ServerName = servidor;
  else if (!servidor.isEmpty())
    nwsTransporteWinsock.ServerName = QStringLiteral("VELD@") + servidor;
  else
    nwsTransporteWinsock.ServerName.clear();
  nwsTransporteWinsock.Port = puerto;
  nwsTransporteWinsock.BroadcastAddress = qv::qvConfiguracion().Leer(kDifusion);
  // Captured before connecting, because after a broadcast search the message below reads the found
  // server from ServerName, the part after '@'.
  const bool difusion = nwsTransporteWinsock.ServerName.isEmpty();

  ConectarServidor();
  if (difusion)
    qv::qvMensaje(
        QStringLiteral("Se ha realizado exitosamente la conexión al servidor ubicado en ") +
            nwsTransporteWinsock.ServerName.section('@', 1) + '.',
        qv::mtInformacion);

  registrar(QStringLiteral(
      "TdmCliente.Conectar: Iniciando componentes de conexión y obtención de datos"));
  // Every database and the session are closed before the credentials change, so none keeps a
  // sign-in of the previous user.
  ndbModeloFD.Close();
  ndbModelo.Close();
  ndbGestion.Close();
  nxsSesion.Close();
  nxsSesion.UserName = usuario;
  nxsSesion.Password = contrasenia;
  registrar(QStringLiteral("TdmCliente.Conectar: Iniciando el componente de sesión"));
  // The databases sign in with the session, at once; each takes its connection when it opens
  // below, and one not taken when the sequence ends (a check refused, a user without the
  // teacher-record model) is closed.
  struct Soltar {
    // The destructor runs on every exit, including a check's EAbort, releasing any anticipated
    // connection a database did not take.
    TnxDatabase* bases[3];
    ~Soltar() {
      for (TnxDatabase* base : bases) base->SoltarAdelantada();
    }
  } soltar{{&ndbGestion, &ndbModelo, &ndbModeloFD}};
  // The three databases sign in together with the session; each connection is taken when that
  // database opens.
  nxsSesion.AbrirJunto({&ndbGestion, &ndbModelo, &ndbModeloFD});

  ndbGestion.AliasName = QStringLiteral("SIS_MIRTEL");
  ndbModelo.AliasName = QStringLiteral("SIS_") + qv::qvVersionModelo();
  registrar(
      QStringLiteral("TdmCliente.Conectar: Iniciando el componente de acceso a datos de gestión"));
  ndbGestion.Open();

  // The checks need only the management database; the model database opens only after they pass.
  VerificarServidor();
  VerificarModelos();

  ndbModelo.Open();
  registrar(QStringLiteral("TdmCliente.Conectar: Cargando información de usuarios y modelos"));
  nxqUsuarios->Refresh();
  nxqUsuariosModelos->Refresh();
  VerificarPrivilegios(usuario);

  // The teacher-record database opens only when VerificarPrivilegios found the user's permission
  // on model 0; otherwise Soltar releases its connection.
  if (fichaDocente_) {
    ndbModeloFD.AliasName = QStringLiteral("SIS_1");
    ndbModeloFD.Open();
  }
  AbrirConsultasSistema();
}

// A check that refused: its message is shown, the operation ends silently. A refused
// reconnection has left the program without a connection, and the status says so first.
void TdmCliente::Rechazar(const QString& texto, bool privilegio) {
  // The status hook is optional and is called only when set and when this is a reconnection.
  if (reconexion_ && TdmClienteGanchos::EstadoVentanaPrincipal)
    TdmClienteGanchos::EstadoVentanaPrincipal(kEstadoSinConexion);
  if (privilegio)
    qv::qvCuadroMensaje(texto, QStringLiteral("Error"), qv::MB_OK | qv::MB_ICONERROR);
  else
    qv::qvMensaje(texto, qv::mtError);
  // EAbort ends the whole operation; callers see it as a silent stop after the message.
  throw qv::EAbort();
}

void TdmCliente::VerificarServidor() {
  nxtInformacion->Refresh();
  // The server must report CodeName "VELD" exactly; any other value ends the sign-in.
  const bool coincide =
      nxtInformacion->FieldByName(QStringLiteral("CodeName"))->AsString() == QLatin1String("VELD");
  registrar(
      QStringLiteral("Se ha verificado la coincidencia de versión entre el servidor y el "
                     "cliente. Resultado: ") +
      (coincide ? QStringLiteral("Hay coincidencia") : QStringLiteral("No hay coincidencia")) +
      '.');
  if (!coincide)
    Rechazar(QStringLiteral(
        "La versión del servidor a la que está intentando conectarse no es compatible o no es un "
        "servidor unificado. Seleccione otro servidor de destino o contáctese con el "
        "administrador para obtener mas información."));
  const int estado = nxtInformacion->FieldByName(QStringLiteral("Estado"))->AsInteger();
  if (estado != 6) {
    // A state outside 0..8 is shown by its number instead of a name.
    const QString nombre =
        estado >= 0 && estado <= 8 ? QString::fromUtf8(kEstados[estado]) : QString::number(estado);
    Rechazar(QStringLiteral("No se puede conectar al servidor debido a que el mismo está ") +
             nombre + QStringLiteral(". Ante cualquier duda, contáctese con el administrador."));
  }
}

void TdmCliente::VerificarModelos() {
  // Closes nxqModelos on every exit, including a refusal thrown below; AbrirConsultasSistema
  // refreshes it again later.
  struct Cerrar {
    TDataSet* d;
    ~Cerrar() { d->Close(); }
  } cerrar{nxqModelos};
  nxqModelos->Refresh();
  if (!nxqModelos->Locate(QStringLiteral("idConvocatorias"), 32))
    Rechazar(QStringLiteral("El servidor al que se ha conectado no tiene instalado el modelo ") +
             qv::qvTituloCompleto() +
             QStringLiteral(" necesario para iniciar este sistema. Seleccione otro servidor o "
                            "contáctese con el administrador para coordinar la instalación del "
                            "modelo necesario."));
  // Read on the row located for convocatoria 32, so a revision below 1 of that model refuses the
  // sign-in.
  if (nxqModelos->FieldByName(QStringLiteral("Revision"))->AsInteger() < 1)
    Rechazar(QStringLiteral(
        "La versión del modelo instalado en el servidor es incompatible con la versión del "
        "sistema. Deberá actualizarlo antes de poder iniciar sesión. Contáctese con el "
        "administrador para informarle este problema."));
  // Locate moves the cursor, so this check comes after the revision has been read from row 32.
  if (!nxqModelos->Locate(QStringLiteral("idConvocatorias"), 0))
    Rechazar(QStringLiteral(
        "El servidor al que se ha conectado no tiene instalado el modelo Ficha del Docente "
        "Unificada, el cual es necesario para iniciar este sistema. Seleccione otro servidor o "
        "contáctese con el administrador para coordinar la instalación del modelo necesario."));
}

void TdmCliente::VerificarPrivilegios(const QString& usuario) {
  // A refused check signs the session out: no connection stays open for a user who may not work.
  const auto rechazo = [this](const char* texto) {
    ndbModeloFD.Close();
    ndbModelo.Close();
    Desconectar();
    Rechazar(QString::fromUtf8(texto), true);
  };
  // Also positions nxqUsuarios on the user's row, which every derecho read below and the public
  // accessors rely on.
  if (!nxqUsuarios->Locate(QStringLiteral("Usuario"), usuario, loCaseInsensitive))
    rechazo(
        "No se pudo encontrar la información del usuario almacenada en el servidor. El usuario no "
        "podrá iniciar sesión en el sistema. Si el problema persiste consulte con el "
        "administrador.");
  const auto derecho = [this](const char* nombre) {
    return nxqUsuarios->FieldByName(QString::fromLatin1(nombre))->AsBoolean();
  };
  if (derecho("Bloqueado"))
    rechazo(
        "El usuario ingresado ha sido bloqueado por el administrador del sistema. No podrá "
        "iniciar sesión hasta que sea desbloqueado. Ante cualquier duda, consulte con el "
        "administrador.");
  if (!derecho("IniciarClientes"))
    rechazo(
        "El usuario ingresado no tiene privilegios suficientes para iniciar este sistema. Deberá "
        "tener asignado el permiso de inicio de clientes para poder ingresar. Ante cualquier "
        "duda, consulte con el administrador.");
  const QVariant id = nxqUsuarios->FieldByName(QStringLiteral("idUsuarios"))->AsVariant();
  // A missing row and a row with Permiso false both count as no permission.
  const auto permisoModelo = [&](int convocatoria) {
    return nxqUsuariosModelos->Locate(QStringLiteral("idUsuarios;idConvocatorias"),
                                      QVariantList{id, convocatoria}) &&
           nxqUsuariosModelos->FieldByName(QStringLiteral("Permiso"))->AsBoolean();
  };
  // A user with AdministrarClientes is admitted without the permission on model 32.
  if (!derecho("AdministrarClientes") && !permisoModelo(32))
    rechazo(
        "El usuario ingresado no tiene privilegios suficientes para trabajar con este sistema. "
        "Deberá tener asignado el permiso de acceso al modelo correspondiente. Ante cualquier "
        "duda, consulte con el administrador.");
  // Not a refusal: without permission on model 0 the teacher-record database simply stays closed.
  fichaDocente_ = permisoModelo(0);

  // When qvCodigoOculto is true the execution mode is left as it was; otherwise the first right
  // set wins, ModoDebug over ModoSeguro over ModoSilencioso.
  if (!qv::qvCodigoOculto())
    qv::qvFijarModoEjecucion(derecho("ModoDebug")        ? qv::meComprobador
                             : derecho("ModoSeguro")     ? qv::meSeguro
                             : derecho("ModoSilencioso") ? qv::meSilencioso
                                                         : qv::meNormal);
  // The notice follows the current mode, whether set just above or earlier.
  switch (qv::qvModoEjecucion()) {
    case qv::meComprobador:
      qv::qvMensaje(
          QStringLiteral("El sistema se iniciará desde el comprobador de errores. El mismo "
                         "permitirá diagnosticar problemas mas precisos, pero no se recomienda "
                         "trabajar normalmente en esta modalidad. Cuando haya terminado, reinicie "
                         "este sistema."),
          qv::mtInformacion);
      break;
    case qv::meSeguro:
      qv::qvMensaje(
          QStringLiteral("El sistema se iniciará en modo seguro. El mismo permitirá disminuír la "
                         "posibilidad de inestabilidad, pero no se recomienda trabajar normalmente "
                         "en esta modalidad. Cuando haya terminado, reinicie este sistema."),
          qv::mtInformacion);
      break;
    case qv::meSilencioso:
      qv::qvMensaje(
          QStringLiteral("El sistema se iniciará en modo silencioso. El mismo permite continuar "
                         "las operaciones interrumpidas por problemas, pero no se recomienda "
                         "trabajar normalmente en esta modalidad. Cuando haya terminado, reinicie "
                         "este sistema."),
          qv::mtInformacion);
      break;
    default:
      break;
  }
  registrar(QStringLiteral("TdmCliente.VerificarPrivilegios: Se han verificado los privilegios "
                           "para el usuario ") +
            usuario + '.');
}

void TdmCliente::AbrirConsultasSistema() {
  registrar(QStringLiteral("TdmCliente.AbrirConsultasSistema: Cargando información del servidor"));
  nxqSesiones->Refresh();
  nxqModelos->Refresh();
  nxqEsquemas->Refresh();
  nxqPermisosEsquemas->Refresh();
  // The query's SQL persists across reconnections, so the flag stops a second Conectar from
  // appending a second WHERE clause.
  if (!titulosRestringidos_) {
    nxqTitulosTroncales->SQL += QStringLiteral("\n WHERE idTitulosTroncales IN (19, 1000)");
    titulosRestringidos_ = true;
  }
}

QString TdmCliente::ObtenerUsuarioActual() const {
  // Reads the current row, which VerificarPrivilegios left on the signed-in user; empty while the
  // dataset is closed.
  return nxqUsuarios->Active() ? nxqUsuarios->FieldByName(QStringLiteral("Usuario"))->AsString()
                               : QString();
}

int TdmCliente::ObtenerAnioActual() {
  // Opened on demand; a year that is not a number converts to 0, since QString::toInt returns 0 on
  // failure.
  if (!nxtInformacion->Active()) nxtInformacion->Open();
  return nxtInformacion->FieldByName(QStringLiteral("AnioActual"))->AsString().toInt();
}

bool TdmCliente::AdministraClientes() const {
  return nxqUsuarios->FieldByName(QStringLiteral("AdministrarClientes"))->AsBoolean();
}

bool TdmCliente::AdministraClientesModelos() const {
  return nxqUsuarios->FieldByName(QStringLiteral("AdministrarClientesModelos"))->AsBoolean();
}

QString TdmCliente::PermisoEsquema(const QString& esquema) const {
  // Both Marca guards put the datasets back on their records when the method returns, so callers
  // iterating nxqEsquemas keep their place.
  Marca marcaEsquemas(nxqEsquemas);
  if (!nxqEsquemas->Locate(QStringLiteral("Esquema"), esquema, loCaseInsensitive))
    return QStringLiteral("E");
  const QVariant clave =
      QVariantList{nxqUsuarios->FieldByName(QStringLiteral("idUsuarios"))->AsVariant(),
                   nxqEsquemas->FieldByName(QStringLiteral("idEsquemas"))->AsVariant()};
  Marca marcaPermisos(nxqPermisosEsquemas);
  if (!nxqPermisosEsquemas->Locate(QStringLiteral("idUsuarios;idEsquemas"), clave))
    return QStringLiteral("E");
  return nxqPermisosEsquemas->FieldByName(QStringLiteral("Permiso"))->AsString();
}

void TdmCliente::CargarPresentaciones(bool soloCompletadas) {
  nxqEsquemas->Refresh();
  ConstruirListadoPresentaciones(soloCompletadas);
  // Empty text means no schema qualified, so the operation stops here with a message.
  if (nxqListadoUAs->SQL.isEmpty()) {
    qv::qvMensaje(QStringLiteral("No se puede continuar la operación porque no existen "
                                 "presentaciones cargadas."),
                  qv::mtInformacion);
    throw qv::EAbort();
  }
  // Careers open first so that both listings are active when the units listing opens and filtering
  // can work; the final call filters to the current unit.
  nxqListadoCarreras->Open();
  nxqListadoUAs->Open();
  FiltrarCarreras();
}

void TdmCliente::CerrarPresentaciones() {
  nxqListadoUAs->Close();
  nxqListadoCarreras->Close();
}

void TdmCliente::ConstruirListadoPresentaciones(bool soloCompletadas) {
  // Closed first because their SQL is replaced, and the flag is kept for ReabrirListadoCarreras.
  CerrarPresentaciones();
  soloCompletadas_ = soloCompletadas;
  std::tie(nxqListadoUAs->SQL, nxqListadoCarreras->SQL) = TextosListados(soloCompletadas);
  nxqListadoCarreras->SetFiltered(true);
}

void TdmCliente::ReabrirListadoCarreras() {
  nxqListadoCarreras->Close();
  nxqEsquemas->Refresh();
  nxqListadoCarreras->SQL = TextosListados(soloCompletadas_).second;
  // With no qualifying schema left the careers listing stays closed.
  if (nxqListadoCarreras->SQL.isEmpty()) return;
  nxqListadoCarreras->Open();
  FiltrarCarreras();
}

// Every name reaches the SQL text escaped: the alias as a literal, the schema behind it as an
// identifier taken from the server's register.
std::pair<QString, QString> TdmCliente::TextosListados(bool soloCompletadas) {
  struct Presentacion {
    QString esquema, nombre;
  };
  std::vector<Presentacion> tomadas;
  // Schemas are collected first so this scan is finished before PermisoEsquema searches the same
  // dataset.
  for (nxqEsquemas->First(); !nxqEsquemas->Eof(); nxqEsquemas->Next()) {
    const QString esquema = nxqEsquemas->FieldByName(QStringLiteral("Esquema"))->AsString();
    // Only schemas of type 2 that are not in quarantine are considered.
    if (nxqEsquemas->FieldByName(QStringLiteral("idTiposEsquemas"))->AsInteger() != 2 ||
        nxqEsquemas->FieldByName(QStringLiteral("Cuarentena"))->AsBoolean())
      continue;
    bool modelo = false;
    // A schema whose model cannot be read raises an exception and is left out instead of ending
    // the listing.
    try {
      modelo = qv::qvModeloEsquema(esquema) == qv::qvVersionModelo().toInt();
    } catch (const qv::Exception&) {
    }
    if (modelo)
      tomadas.push_back(
          {esquema, nxqEsquemas->FieldByName(QStringLiteral("cNombreEsquema"))->AsString()});
  }
  QStringList uas, carreras;
  for (const auto& p : tomadas) {
    // Only permission "D" excludes a schema; "E" from PermisoEsquema is still listed.
    if (PermisoEsquema(p.esquema) == QLatin1String("D")) continue;
    const QString identificador = nxsSesion.IdentificadorEsquema(p.esquema);
    if (!uas.isEmpty()) uas << QStringLiteral("UNION ALL");
    // Each schema adds one parenthesised SELECT, joined by UNION ALL: for two schemas the text
    // reads "(SELECT … FROM s1.UnidadesAcademicas UA)\nUNION ALL\n(SELECT … FROM
    // s2.UnidadesAcademicas UA)".
    uas << QStringLiteral(
               "(SELECT CAST(%1 AS VarChar(255)) AS Esquema, CAST(%2 AS VarChar(255)) AS "
               "cNombreEsquema, UA.UnidadAcademica FROM %3.UnidadesAcademicas UA)")
               .arg(literal(p.esquema), literal(p.nombre), identificador);
    if (!carreras.isEmpty()) carreras << QStringLiteral("UNION ALL");
    // Only careers of type 4 are listed; with soloCompletadas the WHERE becomes "C.Completada =
    // True AND  C.idTiposCarrera = 4".
    carreras << QStringLiteral(
                    "(SELECT CAST(%1 AS VarChar(255)) AS Esquema, C.idCarreras, C.Carrera, "
                    "C.Completada FROM %2.Carreras C WHERE %3C.idTiposCarrera = 4)")
                    .arg(literal(p.esquema), identificador,
                         soloCompletadas ? QStringLiteral("C.Completada = True AND  ") : QString());
  }
  // No qualifying schema gives two empty strings, which CargarPresentaciones and
  // ReabrirListadoCarreras take as nothing to open.
  return {uas.join('\n'), carreras.join('\n')};
}

void TdmCliente::FiltrarCarreras() {
  // Does nothing until both listings are open, so the scroll handler may fire during opening
  // without effect.
  if (!nxqListadoUAs->Active() || !nxqListadoCarreras->Active()) return;
  const QString esquema = nxqListadoUAs->FieldByName(QStringLiteral("Esquema"))->AsString();
  nxqListadoCarreras->SetFilter(QStringLiteral("Esquema = ") + literal(esquema));
}
