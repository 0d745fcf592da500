// The server browser: a running "veld serve" found on loopback with its description and
// compatibility, without signing in, and the status texts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "shell/FfrmServidores.h"
#include "tests/session/ClienteServidor.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/Respondedor.h"

namespace {

// Searches until a server answers (at most three times: a search now and then hears nothing).
void buscar(TfrmServidores& d) {
  // Stops as soon as one server is listed, so a first answer costs a single click. At most three
  // searches are made.
  for (int vez = 0; vez < 3 && d.lstServidores->topLevelItemCount() == 0; ++vez)
    d.btnActualizar->click();
}

// With no search made, OK stays disabled and the status label says no server is chosen.
TEST(FfrmServidores, SinSeleccionLoDice) {
  prueba::prepararCliente();
  TfrmServidores d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Seleccionar servidor"));
  EXPECT_FALSE(d.btnAceptar->isEnabled());
  // 65535 is the highest port, so the spin box must accept it unclamped.
  d.edtPuerto->setValue(65535);  // every port a server may listen on
  EXPECT_EQ(d.edtPuerto->value(), 65535);
  d.MostrarEstado();
  EXPECT_EQ(d.lblEstado->text(), QStringLiteral("No hay un servidor seleccionado."));
}

// Each case changes the shared server's Modelos table, then checks the single listed row's
// compatibility text, icon and, when given, status text. Revision 1 is plain "Sí", 2 is newer and
// 0 is another revision. Moving model 1 from convocatoria 32 to 99 makes it "modelo no instalado".
TEST(FfrmServidores, EncuentraAlServidorConSuDescripcionYCompatibilidad) {
  prueba::prepararCliente();
  auto& s = prueba::servidorCompartido();
  prueba::Difusion difusion;
  struct Caso {
    int revision;
    const char* compatibilidad;
    int icono;
    const char* estado;
  };
  const Caso casos[] = {
      {1, "Sí", TfrmServidores::icCompatible,
       "El servidor es válido y compatible. Su estado parece correcto para conectarse al mismo."},
      {2, "Sí (mayor revisión)", TfrmServidores::icCompatible, nullptr},
      {0, "Sí (otra revisión)", TfrmServidores::icCompatible, nullptr},
      {-1, "No (modelo no instalado)", TfrmServidores::icActualizar,
       "No hay un servidor seleccionado."},
  };
  for (const auto& c : casos) {
    // A negative revision marks the case that moves model 1 to idConvocatorias 99 instead of
    // setting Revision.
    s.consultar(c.revision < 0 ? std::string("UPDATE sis_mirtel.Modelos SET idConvocatorias = 99 "
                                             "WHERE idModelos = 1")
                               : "UPDATE sis_mirtel.Modelos SET Revision = " +
                                     std::to_string(c.revision) + " WHERE idConvocatorias = 32");
    TfrmServidores d;
    d.edtPuerto->setValue(difusion.puerto);
    d.edtTimeOut->setValue(5);
    d.show();
    buscar(d);
    // Prints the case's revision on failure, since the loop runs four cases with one assertion
    // site.
    ASSERT_EQ(d.lstServidores->topLevelItemCount(), 1) << c.revision;
    const QTreeWidgetItem* fila = d.lstServidores->topLevelItem(0);
    EXPECT_EQ(fila->text(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fila->text(1), QStringLiteral("Formalia - Galenia"));
    EXPECT_EQ(fila->text(2), QString::fromUtf8(c.compatibilidad));
    EXPECT_EQ(d.IconoFila(0), c.icono);
    EXPECT_TRUE(d.btnAceptar->isEnabled());
    // A null estado means the status text is not checked for that case.
    if (c.estado) {
      EXPECT_EQ(d.lblEstado->text(), QString::fromUtf8(c.estado));
    }
  }
  // Puts back Revision 1 and convocatoria 32, so later tests on the shared server find the state
  // the first case expects.
  s.consultar(
      "UPDATE sis_mirtel.Modelos SET Revision = 1, idConvocatorias = 32 WHERE idModelos = 1");
}

// Every answer is listed, whatever kind of server sent it and whatever it could tell.
TEST(FfrmServidores, CadaRespuestaConSusTextos) {
  prueba::prepararCliente();
  struct Caso {
    const char* respuesta;
    const char *descripcion, *compatibilidad;
    int icono;
    bool seleccionada;
  };
  // Each reply is a kind line followed by key=value lines. "OTRO" is listed as unknown and not
  // unified. A VELD reply with no Sistema still gets "Sí" from Revision=1, with "(Error al
  // acceder)" as description. With no Revision the compatibility is "(Error al acceder)", and an
  // empty Revision means not installed. Lowercase "veld" is accepted, and only rows with the
  // compatible icon become the current item.
  const Caso casos[] = {
      {"OTRO\nNombre=x\nPuerto=16000\n", "Desconocido", "No (no es unificado)",
       TfrmServidores::icDesconocido, false},
      {"VELD\nNombre=x\nPuerto=16000\nRevision=1\n", "(Error al acceder)", "Sí",
       TfrmServidores::icCompatible, true},
      {"VELD\nNombre=x\nPuerto=16000\nSistema=Formalia\n", "Formalia", "(Error al acceder)",
       TfrmServidores::icDesconocido, false},
      {"VELD\nNombre=x\nPuerto=16000\nSistema=Formalia\nRevision=0\n", "Formalia",
       "Sí (otra revisión)", TfrmServidores::icCompatible, true},
      {"VELD\nNombre=x\nPuerto=16000\nSistema=Formalia\nRevision=\n", "Formalia",
       "No (modelo no instalado)", TfrmServidores::icActualizar, false},
      {"veld\nNombre=x\nPuerto=16000\nSistema=Formalia\nRevision=3\n", "Formalia",
       "Sí (mayor revisión)", TfrmServidores::icCompatible, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    // The responder points searches at loopback and answers every one with c.respuesta from its
    // own ephemeral port.
    prueba::Respondedor servidor(c.respuesta);
    TfrmServidores d;
    d.edtPuerto->setValue(servidor.puerto);
    // A one-second timeout keeps each of the six cases short.
    d.edtTimeOut->setValue(1);
    d.show();
    buscar(d);
    ASSERT_EQ(d.lstServidores->topLevelItemCount(), 1);
    const QTreeWidgetItem* fila = d.lstServidores->topLevelItem(0);
    EXPECT_EQ(fila->text(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fila->text(1), QString::fromUtf8(c.descripcion));
    EXPECT_EQ(fila->text(2), QString::fromUtf8(c.compatibilidad));
    EXPECT_EQ(d.IconoFila(0), c.icono);
    // Checks whether the single row became the current item. Per the table, that is so exactly in
    // the cases with the compatible icon.
    EXPECT_EQ(d.lstServidores->currentItem() == fila, c.seleccionada);
  }
}

// An answer whose port no server may listen on is no server's: it is not listed. The ends of the
// range are ports still.
TEST(FfrmServidores, UnaRespuestaConUnPuertoFueraDeRangoNoSeLista) {
  prueba::prepararCliente();
  struct Caso {
    const char* puerto;  // the answer's "Puerto=" line, or none
    bool listada;
  };
  // 1 and 65535 are the ends of the range and are listed. 0, 65536, -1, a value that overflows, a
  // value with trailing text and a missing line are not listed.
  const Caso casos[] = {
      {"Puerto=1\n", true},       {"Puerto=65535\n", true},
      {"Puerto=0\n", false},      {"Puerto=65536\n", false},
      {"Puerto=-1\n", false},     {"Puerto=99999999999\n", false},
      {"Puerto=16000x\n", false}, {"", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.puerto);
    prueba::Respondedor servidor(QByteArray("VELD\nNombre=x\n") + c.puerto +
                                 "Sistema=Formalia\nRevision=1\n");
    TfrmServidores d;
    d.edtPuerto->setValue(servidor.puerto);
    d.edtTimeOut->setValue(1);
    d.show();
    // Cases that should not be listed click once. buscar would search three times while the list
    // stays empty, tripling the wait.
    if (c.listada)
      buscar(d);
    else
      d.btnActualizar->click();  // the search asks again and again within its second
    EXPECT_EQ(d.lstServidores->topLevelItemCount(), c.listada ? 1 : 0);
  }
}

// Runs the dialog end to end. Seleccionar returns true, writes the found server's address and
// port, and shows no message.
TEST(FfrmServidores, SeleccionDevuelveDireccionYPuerto) {
  prueba::prepararCliente();
  prueba::servidorCompartido();
  prueba::Difusion difusion;
  prueba::Dialogos dialogos([&](QDialog& dialogo) {
    // The only dialog run here is the server browser, so the cast is static.
    auto& d = static_cast<TfrmServidores&>(dialogo);
    d.edtPuerto->setValue(difusion.puerto);
    d.edtTimeOut->setValue(5);
    buscar(d);
    d.btnAceptar->click();
  });
  QString servidor;
  // Starts at 0, so matching difusion.puerto afterwards shows Seleccionar wrote the port.
  int puerto = 0;
  prueba::Mensajes mensajes;
  EXPECT_TRUE(TfrmServidores::Seleccionar(servidor, puerto));
  // On failure, prints the first message's text.
  EXPECT_TRUE(mensajes.vistos.isEmpty()) << mensajes.vistos.value(0).texto.toStdString();
  EXPECT_EQ(servidor, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(puerto, difusion.puerto);
}

}  // namespace
