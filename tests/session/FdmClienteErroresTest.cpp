// The central handler: each error class to its dialog and text, the run modes, and the
// reconnection after a session ended by the server or a link cut under it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/qvExcepciones.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "core/qvNexusErrorDescripcion.h"
#include "framework/plxClasses.h"
#include "platform/db/DBErrors.h"
#include "platform/nx/nxErrores.h"
#include "session/FdmCliente.h"
#include "tests/session/ClienteServidor.h"

namespace {

using prueba::q;

// What the handler showed: the dialogs through their hooks, the boxes through the message seam.
struct Vistos {
  // dialogo records which hook fired, "excepción" or "general". MostrarErrorGeneral passes the
  // message first and the title second, so its arguments are stored crosswise: the title goes to
  // clase and the message to detalles.
  QString dialogo, clase, detalles;
  // Both hooks capture this, so a Vistos has to stay alive for as long as any handler call in its
  // scope can reach the hooks.
  Vistos() {
    TdmClienteGanchos::MostrarExcepcion = [this](const QString& c, const QString& d) {
      dialogo = QStringLiteral("excepción");
      clase = c;
      detalles = d;
      return true;
    };
    TdmClienteGanchos::MostrarErrorGeneral = [this](const QString& m, const QString& t) {
      dialogo = QStringLiteral("general");
      clase = t;
      detalles = m;
      return true;
    };
  }
  // Clears the global hooks, so a later handler call never reaches a Vistos that has already been
  // destroyed.
  ~Vistos() {
    TdmClienteGanchos::MostrarExcepcion = nullptr;
    TdmClienteGanchos::MostrarErrorGeneral = nullptr;
  }
};

// The run mode is process-wide state that some tests below change. Fixing it to normal in both
// SetUp and TearDown keeps one test's mode from leaking into the next.
class ManejarError : public ::testing::Test {
 protected:
  void SetUp() override { qv::qvFijarModoEjecucion(qv::meNormal); }
  void TearDown() override { qv::qvFijarModoEjecucion(qv::meNormal); }
  // listo_ is declared before cliente, and members initialise in declaration order, so
  // prepararCliente runs before TdmCliente is constructed. The comma expression exists only for
  // that side effect.
  const bool listo_ = (prueba::prepararCliente(), true);
  TdmCliente cliente;
};

// Every dialog of kind "excepción" or "general" is expected to contain this marker in its details.
const QString kDireccion = QStringLiteral(" (Dirección: ");
// Fixed closing sentence of the reconnection question. It is appended after a blank line
// ("\r\n\r\n") to the reason for the loss.
const QString kReintentar = QStringLiteral(
    "Presione Reintentar para tratar de reconectarse o Cancelar para finalizar la aplicación.");

// Table-driven: each case sends one exception type to the handler and names where it must surface.
// That is a message box caught by prueba::Mensajes, one of the two dialog hooks, or nowhere at
// all.
TEST_F(ManejarError, CadaClaseASuDialogo) {
  struct Caso {
    const char* nombre;
    std::exception_ptr error;
    const char* dialogo;  // "excepción", "general", "mensaje" or "" (nothing shown)
    QString comienzo;     // of the text shown
    QString clase;        // of the dialog
  };
  // Code 0 on EnxDatabaseError falls back to the general dialog with the raw text appended after
  // "Error original". For EnxDatabaseError with 15521, the expected box splices the raw message in
  // after the code. For EnxBaseException with the same code, the expected box holds only the plain
  // description. The mail and abort cases expect nothing shown.
  const Caso casos[] = {
      {"servidor con código",
       std::make_exception_ptr(EnxDatabaseError(10036, "x")),
       "mensaje",
       qv::qvNexusErrorDescripcion(10036),
       {}},
      {"servidor sin código", std::make_exception_ptr(EnxDatabaseError(0, "Falla de NexusDB")),
       "general",
       qv::qvNexusErrorDescripcion(0) + QStringLiteral("\r\n\r\nError original: Falla de VELD"),
       QStringLiteral("Error desconocido: EnxDatabaseError")},
      {"servidor 15521",
       std::make_exception_ptr(EnxDatabaseError(15521, "NexusDB: fallo")),
       "mensaje",
       QStringLiteral("El servidor ha generado una excepción desconocida en la operación actual: "
                      " (15521)\r\n\r\nVELD: fallo"),
       {}},
      {"otro error del servidor",
       std::make_exception_ptr(EnxBaseException(15521, "fallo")),
       "mensaje",
       qv::qvNexusErrorDescripcion(15521),
       {}},
      {"conjunto de datos", std::make_exception_ptr(EDatabaseError(QStringLiteral("Campo"))),
       "general",
       QStringLiteral("Si está ingresando información, verifique que corresponda el tipo de "
                      "información ingresada.\r\n\r\nError original: Campo (Dirección: "),
       QStringLiteral("Error desconocido: EDatabaseError")},
      // a value typed that its field does not take: the field's own message names the range
      {"valor que el campo no admite",
       std::make_exception_ptr(EConvertError(QStringLiteral(
           "El valor 99999999999 está fuera del rango permitido (-2147483648 a 2147483647)."))),
       "general",
       QStringLiteral("Si está ingresando información, verifique que corresponda el tipo de "
                      "información ingresada.\r\n\r\nError original: El valor 99999999999 está "
                      "fuera del rango permitido (-2147483648 a 2147483647). (Dirección: "),
       QStringLiteral("Error desconocido: EConvertError")},
      {"acceso a memoria", std::make_exception_ptr(std::out_of_range("índice")), "general",
       QStringLiteral("Ha ocurrido un error de acceso a memoria protegida. Se recomienda "
                      "reiniciar la aplicación"),
       QStringLiteral("Error desconocido: out_of_range")},
      {"formularios", std::make_exception_ptr(plx::EplxError(QStringLiteral("Sin hoja"), 7)),
       "excepción", QStringLiteral("Sin hoja (Dirección: "), QStringLiteral("EplxError")},
      {"archivo",
       std::make_exception_ptr(qv::EInOutError(QStringLiteral("disco"))),
       "mensaje",
       QStringLiteral("No se pudo leer o escribir en el archivo. Verifique que el disco sea "
                      "válido y vuelva a intentar la operación. (21)"),
       {}},
      {"desconocida", std::make_exception_ptr(std::runtime_error("rara")), "excepción",
       QStringLiteral("rara (Dirección: "), QStringLiteral("runtime_error")},
      {"correo",
       std::make_exception_ptr(qv::EMapiError(QStringLiteral("sin cliente"))),
       "",
       {},
       {}},
      {"aborto", std::make_exception_ptr(qv::EAbort()), "", {}, {}},
  };
  // Vistos is rebuilt for each case, so the previous case's record never leaks into this one.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Vistos vistos;
    prueba::Mensajes mensajes;
    cliente.ManejarError(c.error);
    // An empty dialogo takes the else branch. There no box, no hook and empty detalles and clase
    // are expected, because startsWith of an empty QString is true and clase compares equal to {}.
    const QString dialogo = QString::fromUtf8(c.dialogo);
    if (dialogo == QLatin1String("mensaje")) {
      ASSERT_EQ(mensajes.vistos.size(), 1);
      EXPECT_TRUE(mensajes.vistos[0].texto.startsWith(c.comienzo))
          << mensajes.vistos[0].texto.toStdString();
      // The server's raw product name must never reach a box. The same holds in the code-0 case,
      // whose expected dialog text has that name already replaced.
      EXPECT_FALSE(mensajes.vistos[0].texto.contains(QLatin1String("NexusDB")));
      EXPECT_TRUE(vistos.dialogo.isEmpty());
    } else {
      EXPECT_TRUE(mensajes.vistos.isEmpty());
      EXPECT_EQ(vistos.dialogo, dialogo);
      EXPECT_TRUE(vistos.detalles.startsWith(c.comienzo)) << vistos.detalles.toStdString();
      EXPECT_EQ(vistos.clase, c.clase);
      // The address marker is checked only when a dialog was actually shown.
      if (!dialogo.isEmpty()) {
        EXPECT_TRUE(vistos.detalles.contains(kDireccion));
      }
    }
  }
}

// In checker mode one server error yields two boxes. The first logs the original server text
// ("existe") with the handler's name; the second is the usual description for the code.
TEST_F(ManejarError, ComprobadorMuestraPrimeroLaExcepcionOriginal) {
  qv::qvFijarModoEjecucion(qv::meComprobador);
  Vistos vistos;
  prueba::Mensajes mensajes;
  cliente.ManejarError(std::make_exception_ptr(EnxDatabaseError(10009, "existe")));
  // ASSERT rather than EXPECT, so that index 1 is never read when fewer boxes appeared.
  ASSERT_EQ(mensajes.vistos.size(), 2);
  EXPECT_EQ(mensajes.vistos[0].texto,
            QStringLiteral("dmCliente.ManejarError: El sistema se ha iniciado desde el "
                           "comprobador de errores. Se registra la excepción original: existe"));
  EXPECT_EQ(mensajes.vistos[1].texto, qv::qvNexusErrorDescripcion(10009));
}

// Silent mode swallows both a server error and an unknown exception. A lost-link code still raises
// its question.
TEST_F(ManejarError, SilenciosoIgnoraTodoSalvoElEnlacePerdido) {
  qv::qvFijarModoEjecucion(qv::meSilencioso);
  Vistos vistos;
  {
    prueba::Mensajes mensajes;
    cliente.ManejarError(std::make_exception_ptr(EnxDatabaseError(10036, "x")));
    cliente.ManejarError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(mensajes.vistos.isEmpty());
    EXPECT_TRUE(vistos.dialogo.isEmpty());
  }
  // Answering Cancel keeps any reconnection from starting; only the number of boxes is checked.
  prueba::Mensajes mensajes(qv::IDCANCEL);
  cliente.ManejarError(std::make_exception_ptr(EnxDatabaseError(11277, "caído")));
  EXPECT_EQ(mensajes.vistos.size(), 1) << "a lost link still asks";
}

// Codes 9990, 11276 and 11277 all lead to the same retry-or-cancel box. 9990 gives the
// remote-termination sentence, and the other two give the lost-link sentence.
TEST_F(ManejarError, EnlacePerdidoOfreceReconectarOCancelarTermina) {
  struct Caso {
    int codigo;
    QString pregunta;
  };
  const QString perdida =
      QStringLiteral("Se ha finalizado inesperadamente la conexión al servidor remoto.");
  const Caso casos[] = {
      {9990, QStringLiteral("Su sesión ha sido finalizada en forma remota por el administrador "
                            "del sistema.")},
      {11276, perdida},
      {11277, perdida},
  };
  // The main-window hook answers true for every case and is cleared after the loop.
  TdmClienteGanchos::VentanaPrincipalExiste = [] { return true; };
  for (const auto& c : casos) {
    // qvIniciarFinalizacion runs before every case and once more after the loop. It brackets the
    // finalization state that is read at the end of each case.
    qv::qvIniciarFinalizacion();
    Vistos vistos;
    prueba::Mensajes mensajes(qv::IDCANCEL);
    cliente.ManejarError(std::make_exception_ptr(EnxDatabaseError(c.codigo, "caído")));
    ASSERT_EQ(mensajes.vistos.size(), 1) << c.codigo;
    EXPECT_EQ(mensajes.vistos[0].texto, c.pregunta + QStringLiteral("\r\n\r\n") + kReintentar);
    // The box flags are compared as a raw integer and must be the same for all three codes.
    EXPECT_EQ(mensajes.vistos[0].banderas, 21);
    EXPECT_TRUE(vistos.dialogo.isEmpty());
    EXPECT_TRUE(qv::qvFinalizacionSolicitada()) << "Cancel ends the program";
  }
  qv::qvIniciarFinalizacion();
  TdmClienteGanchos::VentanaPrincipalExiste = nullptr;
}

// Signed in, with every request of the session able to fail as the server or the network
// decides.
class Reconexion : public ManejarError {
 protected:
  // The base SetUp runs first, so the run mode is normal. Then the client's transport is pointed
  // at the shared server's database.
  void SetUp() override {
    ManejarError::SetUp();
    u = &prueba::usuarios();
    cliente.nwsTransporteWinsock.Base = q(prueba::servidorCompartido().base());
  }
  // A management request that meets the broken link and goes to the handler, as an unhandled
  // exception would; then the event loop, where an accepted offer reconnects.
  void pedirAlServidor() {
    // Catching everything and passing current_exception follows the same path an unhandled
    // exception would. processEvents afterwards lets work the handler queued, such as the
    // reconnection, run before the caller checks anything.
    try {
      cliente.nxqSesiones->Refresh();
      // FAIL returns only from this helper, so the calling test still runs its own checks.
      FAIL() << "the request should have failed";
    } catch (...) {
      cliente.ManejarError(std::current_exception());
    }
    QCoreApplication::processEvents();
  }
  // Signs in, then the server ends every connection of the user.
  void conectarYTerminarSesion() {
    // Signs in as the client user on the shared server's port. Each call opens a fresh session.
    cliente.Conectar(q(u->cliente), QStringLiteral("clave"),
                     prueba::servidorCompartido().puerto(), prueba::destinoServidor());
    // Ends every server backend whose role matches the user name in lower case. The next request
    // then finds its session ended by the server.
    prueba::servidorCompartido().consultar(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = lower('" +
        u->cliente + "')");
  }
  // Set in SetUp from the shared user table.
  const prueba::Usuarios* u = nullptr;
};

// The windows close first; the status leaves "Intentando reconectar..." once signed in again, and
// each window or dialog that dropped what the user had entered has a notice say so after the
// offer: the dialogs by their captions, then the field; the dialogs that kept it open last.
TEST_F(Reconexion, SesionFinalizadaDesdeElServidorReconecta) {
  const QString noGuardado = QStringLiteral(
      "El valor ingresado en el campo que estaba editando no fue guardado porque se perdió la "
      "conexión con el servidor. Vuelva a ingresarlo.");
  // Builds the notice for one dialog closed with unsaved input, quoting its caption.
  const auto dialogoNoGuardado = [](const char* titulo) {
    return QStringLiteral(
               "La información ingresada en \"%1\" no fue guardada porque se perdió "
               "la conexión con el servidor. Vuelva a ingresarla.")
        .arg(QString::fromUtf8(titulo));
  };
  struct Caso {
    const char* nombre;
    bool campo;            // a window dropped a value typed in a field
    QStringList dialogos;  // the captions of the dialogs closed with values entered
    QStringList avisos;
  };
  const Caso casos[] = {
      {"nothing dropped", false, {}, {}},
      {"a field's value dropped", true, {}, {noGuardado}},
      {"dialogs and a field dropped",
       true,
       {QStringLiteral("Agregar Sistema de información"), QStringLiteral("Modificar Convenio")},
       {dialogoNoGuardado("Agregar Sistema de información"),
        dialogoNoGuardado("Modificar Convenio"), noGuardado}},
  };
  // Each case signs in again, because the previous case ended by reconnecting.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    conectarYTerminarSesion();
    std::vector<QString> pasos;
    // These hooks capture this iteration's locals by reference. They are replaced on the next
    // iteration and cleared after the loop, before any of them can be called again.
    TdmClienteGanchos::VentanaPrincipalExiste = [] { return true; };
    TdmClienteGanchos::CerrarDialogos = [&] { return c.dialogos; };
    TdmClienteGanchos::CerrarVentanasHijas = [&] {
      pasos.push_back(QStringLiteral("hijas"));
      return c.campo;
    };
    TdmClienteGanchos::EstadoVentanaPrincipal = [&](const QString& t) { pasos.push_back(t); };
    TdmClienteGanchos::LiberarListaModulos = [&] { pasos.push_back(QStringLiteral("lista")); };
    prueba::Mensajes mensajes(qv::IDRETRY);
    // Records how many notices preceded the reopening. Subtracting 1 removes the offer box from
    // the count. In the third case, three notices come before it, so the step reads "reabrir tras
    // 3 avisos", which shows that reopening comes after every notice.
    TdmClienteGanchos::ReabrirDialogos = [&] {
      pasos.push_back(QStringLiteral("reabrir tras %1 avisos").arg(mensajes.vistos.size() - 1));
    };
    pedirAlServidor();
    // One offer box, plus one notice for each item that was dropped.
    ASSERT_EQ(mensajes.vistos.size(), 1 + c.avisos.size());
    EXPECT_TRUE(mensajes.vistos[0].texto.startsWith(QStringLiteral(
        "Su sesión ha sido finalizada en forma remota por el administrador del sistema.")))
        << mensajes.vistos[0].texto.toStdString();
    EXPECT_TRUE(mensajes.vistos[0].texto.endsWith(kReintentar))
        << mensajes.vistos[0].texto.toStdString();
    for (qsizetype i = 0; i < c.avisos.size(); ++i)
      EXPECT_EQ(mensajes.vistos[i + 1].texto, c.avisos[i]);
    // Expected order: child windows closed, status "Invalidando conexión...", module list
    // released, "Intentando reconectar...", "Listo", then dialogs reopened. CerrarDialogos records
    // nothing here, so it does not appear in the list.
    EXPECT_EQ(pasos, (std::vector<QString>{
                         QStringLiteral("hijas"), QStringLiteral("Invalidando conexión..."),
                         QStringLiteral("lista"), QStringLiteral("Intentando reconectar..."),
                         QStringLiteral("Listo"),
                         QStringLiteral("reabrir tras %1 avisos").arg(c.avisos.size())}));
    // The request that failed now succeeds, and the same user is signed in again.
    EXPECT_NO_THROW(cliente.nxqSesiones->Refresh());
    EXPECT_EQ(cliente.ObtenerUsuarioActual(), q(u->cliente));
  }
  TdmClienteGanchos::VentanaPrincipalExiste = nullptr;
  TdmClienteGanchos::CerrarDialogos = nullptr;
  TdmClienteGanchos::CerrarVentanasHijas = nullptr;
  TdmClienteGanchos::EstadoVentanaPrincipal = nullptr;
  TdmClienteGanchos::LiberarListaModulos = nullptr;
  TdmClienteGanchos::ReabrirDialogos = nullptr;
}

// Errors of the lost link that arrive while the offer is up or the reconnection runs (a timer, a
// second control) are logged, not offered again.
TEST_F(Reconexion, UnaSolaOfertaALaVez) {
  conectarYTerminarSesion();
  // Raises a second lost-link error. It fires once while the offer box is up and once while the
  // child windows close during the reconnection.
  const auto otraPerdida = [this] {
    cliente.ManejarError(std::make_exception_ptr(EnxDatabaseError(11277, "caído")));
  };
  TdmClienteGanchos::VentanaPrincipalExiste = [] { return true; };
  int cierres = 0;
  TdmClienteGanchos::CerrarVentanasHijas = [&] {
    if (++cierres == 1) otraPerdida();
    return false;
  };
  QStringList vistos;
  // The presenter records each text and always answers Retry. The previous presenter is put back
  // right after the request.
  const qv::PresentadorMensajes anterior =
      qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString&, int) {
        vistos << texto;
        if (vistos.size() == 1) otraPerdida();
        return qv::IDRETRY;
      });
  pedirAlServidor();
  qv::qvFijarPresentadorMensajes(anterior);
  TdmClienteGanchos::VentanaPrincipalExiste = nullptr;
  TdmClienteGanchos::CerrarVentanasHijas = nullptr;
  // Exactly one box, even though two more lost-link errors arrived during the offer and the
  // reconnection.
  EXPECT_EQ(vistos.size(), 1) << vistos.join('\n').toStdString();
  EXPECT_NO_THROW(cliente.nxqSesiones->Refresh());
}

// "Reintentar" closes the modal dialogs at once; the windows close and the session signs in again
// only from the event loop, once the handler and whatever called it (a dialog's button, a
// control's event) have returned.
TEST_F(Reconexion, LaReconexionCorreDesdeElBucleDeEventos) {
  conectarYTerminarSesion();
  QStringList pasos;
  TdmClienteGanchos::VentanaPrincipalExiste = [] { return true; };
  TdmClienteGanchos::CerrarDialogos = [&] {
    pasos << QStringLiteral("diálogos");
    return QStringList();
  };
  TdmClienteGanchos::CerrarVentanasHijas = [&] {
    pasos << QStringLiteral("ventanas");
    return false;
  };
  prueba::Mensajes mensajes(qv::IDRETRY);
  try {
    cliente.nxqSesiones->Refresh();
  } catch (...) {
    cliente.ManejarError(std::current_exception());
  }
  // Right after the handler returns, only the modal dialogs have been closed. The windows are
  // still open.
  EXPECT_EQ(pasos, QStringList{"diálogos"});
  // Running the event loop executes the queued reconnection, and that is when the windows close.
  QCoreApplication::processEvents();
  TdmClienteGanchos::VentanaPrincipalExiste = nullptr;
  TdmClienteGanchos::CerrarDialogos = nullptr;
  TdmClienteGanchos::CerrarVentanasHijas = nullptr;
  EXPECT_EQ(pasos, (QStringList{"diálogos", "ventanas"}));
  EXPECT_NO_THROW(cliente.nxqSesiones->Refresh());
}

TEST_F(Reconexion, EnlaceCortadoReconectaAlMismoDestino) {
  // A proxy sits between the client and the server, so the link can be cut without stopping the
  // server.
  prueba::Proxy proxy(prueba::servidorCompartido().puerto());
  cliente.Conectar(q(u->cliente), QStringLiteral("clave"), proxy.puerto, prueba::destinoServidor());
  proxy.Cortar();
  prueba::Mensajes mensajes(qv::IDRETRY);
  pedirAlServidor();
  ASSERT_EQ(mensajes.vistos.size(), 1);
  EXPECT_TRUE(mensajes.vistos[0].texto.startsWith(
      QStringLiteral("Se ha finalizado inesperadamente la conexión al servidor remoto.")));
  // After reconnecting, the transport still points at the proxy port. The working Refresh shows
  // the proxy still forwards new connections after the cut.
  EXPECT_EQ(cliente.nwsTransporteWinsock.Port, proxy.puerto);
  EXPECT_NO_THROW(cliente.nxqSesiones->Refresh());
  EXPECT_TRUE(cliente.ndbGestion.Active());
}

// A reconnection that fails, for want of the server or because the user was blocked meanwhile,
// comes back to the handler, which shows its reason; nothing says it was done: no notice of what
// was dropped, no "Listo", no dialog opened again.
TEST_F(Reconexion, ReconexionFallidaVuelveAlManejadorSinDarlaPorHecha) {
  // Declared outside the cases so the lambdas can create and destroy the proxy.
  std::unique_ptr<prueba::Proxy> proxy;
  struct Caso {
    const char* nombre;
    std::function<void()> cortar;  // signs in and takes the way back away
    QString motivo;
  };
  const Caso casos[] = {
      {"the server is gone",
       [&] {
         proxy = std::make_unique<prueba::Proxy>(prueba::servidorCompartido().puerto());
         cliente.Conectar(q(u->cliente), QStringLiteral("clave"), proxy->puerto,
                          prueba::destinoServidor());
         // Destroying the proxy removes both the open link and the port, so the reconnection finds
         // no server.
         proxy.reset();  // the link and the way to the server are gone
       },
       qv::qvNexusErrorDescripcion(11278)},
      {"the user was blocked",
       [&] {
         conectarYTerminarSesion();
         prueba::servidorCompartido().consultar(
             "UPDATE sis_mirtel.Usuarios SET Bloqueado = true WHERE lower(Usuario) = lower('" +
             u->cliente + "')");
       },
       QStringLiteral("El usuario ingresado ha sido bloqueado por el administrador del sistema. "
                      "No podrá iniciar sesión hasta que sea desbloqueado. Ante cualquier duda, "
                      "consulte con el administrador.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.cortar();
    QStringList pasos;
    TdmClienteGanchos::VentanaPrincipalExiste = [] { return true; };
    TdmClienteGanchos::CerrarDialogos = [] {
      return QStringList{QStringLiteral("Agregar Sistema de información")};
    };
    TdmClienteGanchos::CerrarVentanasHijas = [] { return true; };
    TdmClienteGanchos::EstadoVentanaPrincipal = [&](const QString& t) { pasos << t; };
    TdmClienteGanchos::ReabrirDialogos = [&] { pasos << QStringLiteral("reabrir"); };
    QStringList vistos;
    const qv::PresentadorMensajes anterior =
        qv::qvFijarPresentadorMensajes([&](const QString& texto, const QString&, int) {
          vistos << texto;
          // The first box, the offer, is answered with Retry. The second, the failure reason, is
          // answered with OK, so the handler stops there.
          return vistos.size() == 1 ? qv::IDRETRY : qv::IDOK;
        });
    pedirAlServidor();
    qv::qvFijarPresentadorMensajes(anterior);
    ASSERT_EQ(vistos.size(), 2) << vistos.join('\n').toStdString();
    EXPECT_TRUE(vistos[0].endsWith(kReintentar)) << vistos[0].toStdString();
    EXPECT_EQ(vistos[1], c.motivo);
    // value(size - 1) returns an empty QString when the list is empty. An empty list then fails
    // the comparison instead of reading out of range.
    EXPECT_EQ(pasos.value(pasos.size() - 1), QStringLiteral("Sin conexión con el servidor"))
        << pasos.join('|').toStdString();
    EXPECT_FALSE(pasos.contains(QStringLiteral("Listo")));
    EXPECT_FALSE(pasos.contains(QStringLiteral("reabrir")));
  }
  TdmClienteGanchos::VentanaPrincipalExiste = nullptr;
  TdmClienteGanchos::CerrarDialogos = nullptr;
  TdmClienteGanchos::CerrarVentanasHijas = nullptr;
  TdmClienteGanchos::EstadoVentanaPrincipal = nullptr;
  TdmClienteGanchos::ReabrirDialogos = nullptr;
}

}  // namespace
