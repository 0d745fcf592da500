// The application's handler of unhandled exceptions: the default box, an installed handler, the
// guard of slots, exceptions leaving an event handler, the exception's class name and address,
// and the seam of modal dialogs.
#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "tests/core/Prueba.h"

namespace {

// The test program's application object is the program's own.
qv::TqvAplicacion& aplicacion() {
  // Function-local statics build the application on the first call and keep argc and argv alive
  // for its whole life, since Qt holds on to the references it is given.
  static int argc = 1;
  static char nombre[] = "prueba";
  static char* argv[] = {nombre, nullptr};
  static qv::TqvAplicacion app(argc, argv);
  return app;
}

// Installs a handler that records each exception's message for the test's lifetime, and puts the
// previous handler back on destruction so later tests see the original one.
struct Manejador {
  Manejador()
      : anterior(qv::qvFijarManejadorExcepciones(
            [this](std::exception_ptr e) { recibidas.push_back(qv::qvMensajeExcepcion(e)); })) {}
  ~Manejador() { qv::qvFijarManejadorExcepciones(anterior); }
  qv::ManejadorExcepciones anterior;
  std::vector<QString> recibidas;
};

// An object whose event handler raises.
class Lanzador : public QObject {
 public:
  bool event(QEvent* e) override {
    // Only QEvent::User raises; every other event falls through, so Qt's own events still get
    // normal handling.
    if (e->type() == QEvent::User) throw qv::EInOutError(QStringLiteral("desde un evento"));
    return QObject::event(e);
  }
};

TEST(qvAplicacion, CuadroPorDefectoIgnoraAbortoSilencioso) {
  prueba::Mensajes mensajes;
  // EAbort is the silent case: the default handler shows no box for it, as the empty list right
  // after shows.
  qv::qvManejarExcepcion(std::make_exception_ptr(qv::EAbort()));
  EXPECT_TRUE(mensajes.vistos.isEmpty());
  qv::qvManejarExcepcion(std::make_exception_ptr(qv::Exception(QStringLiteral("Falló"))));
  ASSERT_EQ(mensajes.vistos.size(), 1);
  EXPECT_EQ(mensajes.vistos[0].texto, QStringLiteral("Falló"));
  EXPECT_EQ(mensajes.vistos[0].banderas, qv::MB_OK | qv::MB_ICONERROR);
}

TEST(qvAplicacion, ProtegerEntregaAlManejadorInstalado) {
  Manejador m;
  EXPECT_TRUE(qv::qvProteger([] {}));
  // qvProteger returns true when the callable finishes and false when it throws, handing the
  // exception to the installed handler instead of letting it propagate.
  EXPECT_FALSE(qv::qvProteger([] { throw std::runtime_error("roto"); }));
  ASSERT_EQ(m.recibidas.size(), 1u);
  EXPECT_EQ(m.recibidas[0], QStringLiteral("roto"));
}

TEST(qvAplicacion, ExcepcionQueSaleDeUnEventoLlegaAlManejador) {
  Manejador m;
  aplicacion();
  Lanzador lanzador;
  QEvent evento(QEvent::User);
  // The exception is caught on its way out of event dispatch and passed to the handler, and
  // sendEvent then reports false.
  EXPECT_FALSE(QCoreApplication::sendEvent(&lanzador, &evento));
  ASSERT_EQ(m.recibidas.size(), 1u);
  EXPECT_EQ(m.recibidas[0], QStringLiteral("desde un evento"));
}

TEST(qvAplicacion, NombreDeClaseSinEspacioDeNombresYDireccionEnHexadecimal) {
  const auto error = std::make_exception_ptr(qv::EInOutError(QStringLiteral("x")));
  EXPECT_EQ(qv::qvNombreClase(error), QStringLiteral("EInOutError"));
  EXPECT_EQ(qv::qvNombreClase(std::make_exception_ptr(std::out_of_range("i"))),
            QStringLiteral("out_of_range"));
  // A thrown value that is not of an exception class, here an int, is named "Exception".
  EXPECT_EQ(qv::qvNombreClase(std::make_exception_ptr(7)), QStringLiteral("Exception"));
  const QString direccion = qv::qvDireccionExcepcion(error);
  EXPECT_EQ(direccion.size(), 8);
  bool hexadecimal = false;
  direccion.toUInt(&hexadecimal, 16);
  EXPECT_TRUE(hexadecimal) << direccion.toStdString();
  EXPECT_EQ(direccion, qv::qvDireccionExcepcion(error)) << "the same exception, the same address";
}

TEST(qvAplicacion, EjecutorDeDialogosReemplazable) {
  aplicacion();
  // Swapping the executor lets a dialog run without a modal loop; the previous executor is
  // restored at the end so other tests get the real one.
  const auto anterior = qv::qvFijarEjecutorDialogos([](QDialog& d) {
    d.setWindowTitle(QStringLiteral("visto"));
    return int(QDialog::Accepted);
  });
  QDialog dialogo;
  EXPECT_EQ(qv::qvEjecutarDialogo(dialogo), QDialog::Accepted);
  EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("visto"));
  qv::qvFijarEjecutorDialogos(anterior);
}

}  // namespace
