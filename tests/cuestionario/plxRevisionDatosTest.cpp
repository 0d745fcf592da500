// The questionnaire's definition files against the data modules of a new presentation, listed as
// the presentation window lists them (the session module last); and broken copies, each caught
// with its file, line and attribute.
#include "tests/cuestionario/plxRevisionDatos.h"
#include "tests/cuestionario/plxCopiaRota.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "datamodel/FdmConvocatoria.h"
#include "framework/plxTexto.h"
#include "platform/db/DB.h"
#include "session/FdmCliente.h"
#include "session/qvControlador.h"
#include "tests/session/ClienteServidor.h"

using namespace plx;

namespace {

// The fixture shares one signed-in client and one module list across every test of the suite. Both
// are static, so they are built once in SetUpTestSuite and torn down once in TearDownTestSuite.
class RevisionDatos : public testing::Test {
 protected:
  // The order matters. The client connects first and is published as dmCliente. The alias is then
  // registered, and only after that are the presentation modules created for it. The session
  // module is appended last, so the list holds the modules in the order the presentation window
  // lists them.
  static void SetUpTestSuite() {
    prueba::prepararCliente();
    const prueba::Usuarios& u = prueba::usuarios();
    cliente = new TdmCliente;
    cliente->Conectar(prueba::q(u.administrador), QStringLiteral("clave"),
                      prueba::servidorCompartido().puerto(), prueba::destinoServidor());
    dmCliente = cliente;
    cliente->nxsSesion.AddAlias(kAlias, QStringLiteral("a"));
    lista = new TqvListaModulos;
    lista->CrearModulosPresentacion(kAlias);
    // Agregar comes after CrearModulosPresentacion. This keeps the session module at the end of
    // the list, and plxRevisarDatos reads the modules in list order.
    lista->Agregar(cliente);
    // The session module's lists (and the institution the window opens) are open; its other
    // data sets stay as the sign-in left them.
    for (QObject* hijo : cliente->children())
      if (auto* fuente = dynamic_cast<TDataSource*>(hijo);
          fuente && fuente->DataSet() && !fuente->DataSet()->Active())
        fuente->DataSet()->Open();
  }
  // Teardown undoes the setup in reverse order. The client leaves the list before the list frees
  // its modules. The alias is dropped and the global pointer cleared before the client itself is
  // deleted.
  static void TearDownTestSuite() {
    lista->Quitar(cliente);
    lista->LiberarModulos();
    delete lista;
    cliente->nxsSesion.DeleteAlias(kAlias);
    dmCliente = nullptr;
    delete cliente;
  }

  // The builder's data source of the file; empty for a sheet of one record.
  static QString Fuente(const QString& archivo) {
    // The file is matched against the configured builders by a trailing backslash plus the file
    // name. The backslash keeps "Punto1.plx" from matching "UAPunto1.plx". A builder with a null
    // fuente, or no matching builder, yields an empty source.
    for (const TdmEdificadorDef& def : qvConfiguracionConvocatoria().edificadores)
      if (QString::fromLatin1(def.archivo).endsWith(QLatin1Char('\\') + archivo))
        return QString::fromLatin1(def.fuente ? def.fuente : "");
    return {};
  }
  static QStringList Revisar(const QString& ruta) {
    // Only the file name is used to find the builder. A broken copy named like the original is
    // therefore checked with that sheet's builder source.
    return plxRevisarDatos(ruta, lista->Modulos(), Fuente(QFileInfo(ruta).fileName()));
  }

  // The alias name is specific to this suite. It is added in setup and deleted in teardown.
  static inline const QString kAlias = QStringLiteral("USR_32_RevisionDatos");
  static inline TdmCliente* cliente = nullptr;
  static inline TqvListaModulos* lista = nullptr;
};

TEST_F(RevisionDatos, LasFichasSeEnlazanConLosModulos) {
  const QStringList archivos = QDir(FORMALIA_PLX).entryList({"*.plx"}, QDir::Files, QDir::Name);
  // Without this assertion, an empty or misplaced directory would let the loop pass without
  // checking anything.
  ASSERT_FALSE(archivos.isEmpty());
  for (const QString& archivo : archivos) {
    SCOPED_TRACE(archivo.toStdString());
    // Joining the faults into one string makes a failure print every fault of the file at once. A
    // file that passes yields the empty string.
    EXPECT_EQ(Revisar(QDir(FORMALIA_PLX).filePath(archivo)).join('\n'), QString());
  }
}

TEST_F(RevisionDatos, UnaCopiaRotaSeReconoceConSuArchivoLineaYAtributo) {
  struct Caso {
    const char* nombre;
    const char* archivo;
    QString donde, buscar, poner;
    // This is only the start of the fault text after the file and line. For example, the first
    // case pins "Tipo: " and nothing after it.
    const char* falta;  // attribute and reason
  };
  // Each case hands donde, buscar and poner to TCopiaRota. That gives a broken copy's path and the
  // line changed, and the fault is expected on that line.
  const Caso casos[] = {
      {"a kind the format does not know", "Punto2.plx", "Campo=\"ObjetivosCarrera\"", "Tipo=\"1\"",
       "Tipo=\"99\"", "Tipo: "},
      {"unknown source", "Punto2.plx", "Campo=\"ObjetivosCarrera\"", "Tabla=\"ndsPlanesEstudio\"",
       "Tabla=\"ndsPlanesEstudo\"", "Tabla: ndsPlanesEstudo no es una fuente de datos"},
      {"unknown field", "Punto2.plx", "Campo=\"ObjetivosCarrera\"", "Campo=\"ObjetivosCarrera\"",
       "Campo=\"ObjetivosCarera\"", "Campo: ObjetivosCarera no es un campo de ndsPlanesEstudio"},
      {"unknown grid column", "Punto1.plx", "Tipo=\"10\"", "Campos=\"", "Campos=\"Nada&#13;&#10;",
       "Campos: Nada no es un campo"},
      {"unknown lookup source", "UAPunto0.plx", "Tipo=\"16\"", "TablaLookup=\"nds",
       "TablaLookup=\"xnds", "TablaLookup: xnds"},
      {"lookup key of another type", "UAPunto0.plx", "Tipo=\"16\"", "CampoClave=\"idTiposCarrera\"",
       "CampoClave=\"TipoCarrera\"",
       "CampoClave: idTiposCarrera y TipoCarrera son de tipos distintos"},
      {"unknown selection field", "Actividades.plx", "Tipo=\"17\"", "CampoSeleccion=\"",
       "CampoSeleccion=\"x", "CampoSeleccion: x"},
      {"a key copied into an unknown field", "FichaDocente.plx", "CampoABM=\"id",
       "CampoABM=\"idActividadesPlanesEstudio\"", "CampoABM=\"idNada\"",
       "CampoABM: idNada no es un campo de ndsDocentesACurriculares"},
      {"condition on an unknown field", "Punto4.plx", "Condicion=\"ndsCarreras",
       "CicloInicialComun", "CicloComun", "Condicion: CicloComun no es un campo de ndsCarreras"},
      {"editing a computed cell", "PlanesEstudio.plx", "Tipo=\"12\"", "calc$CargaTeorica1Obl",
       "CargaTeorica1Obl", "Campos: el control edita CargaTeorica1Obl"},
      {"a date list on text", "Convenios.plx", "Campo=\"FechaInicio\"", "Campo=\"FechaInicio\"",
       "Campo=\"Convenio\"", "Campo: Convenio no es una fecha"},
      {"a check box on text", "Laboratorios.plx", "Campo=\"Lunes\"", "Campo=\"Lunes\"",
       "Campo=\"Horario\"", "Campo: Horario no es lógico"},
      {"an option value the field cannot take", "UAPunto3.plx", "Tipo=\"9\"", "Valores=\"True",
       "Valores=\"Quizás", "Valores: Quizás no es un valor"},
      {"an ABM source outside the table list", "Punto1.plx", "Tipo=\"10\"", "TablaABM=\"",
       "TablaABM=\"ndsProvincias&#13;&#10;", "TablaABM: ndsProvincias no está en la lista"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TCopiaRota copia(c.archivo, c.donde, c.buscar, c.poner);
    // A zero or negative line means the case did not locate its line. The expected text would then
    // name a line that does not exist.
    ASSERT_GT(copia.linea, 0);
    // The expected prefix looks like "Punto2.plx, línea N, Tabla: ndsPlanesEstudo no es una fuente
    // de datos". startsWith lets the message continue past the part the case pins.
    const QString esperada = QStringLiteral("%1, línea %2, %3")
                                 .arg(c.archivo)
                                 .arg(copia.linea)
                                 .arg(QString::fromUtf8(c.falta));
    const QStringList faltas = Revisar(copia.ruta);
    // The copy may raise other faults too, so one matching fault is enough. On failure, both the
    // expected prefix and the whole list are printed.
    EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(),
                            [&](const QString& f) { return f.startsWith(esperada); }))
        << esperada.toStdString() << "\n"
        << faltas.join('\n').toStdString();
  }
}

TEST_F(RevisionDatos, LaFuenteDelEdificadorEstaEnLaListaDeTablas) {
  const QString ruta = QDir(FORMALIA_PLX).filePath(QStringLiteral("Punto2.plx"));
  EXPECT_EQ(
      plxRevisarDatos(ruta, lista->Modulos(), QStringLiteral("ndsDocentes")),
      QStringList{QStringLiteral(
          "Punto2.plx, línea 1, Fuente: ndsDocentes no está en la lista de tablas de la ficha")});
}

// The kind lookup of a postgraduate programme offers the postgraduate kinds only: grado or an
// intermediate title would move the programme out of its list.
TEST_F(RevisionDatos, ElTipoDeCarreraDePosgradoOfreceSoloLosTiposDePosgrado) {
  // The source is looked up by name across all the modules. It must belong to the
  // government-structure module.
  TDataSource* fuente =
      plxBuscarFuente(lista->Modulos(), QStringLiteral("ndsTiposCarreraPosgrado"));
  ASSERT_NE(fuente, nullptr);
  EXPECT_EQ(fuente->parent(), lista->ModuloEstructuraGobierno());
  TDataSet& tipos = *fuente->DataSet();
  // The data set is opened for the read and closed afterwards.
  tipos.Open();
  QStringList filas;
  // Each row becomes "id:name". The list is compared in full and in order, so an extra kind or a
  // different order fails.
  for (tipos.First(); !tipos.Eof(); tipos.Next())
    filas << tipos.FieldByName(QStringLiteral("idTiposCarrera"))->AsString() + ':' +
                 tipos.FieldByName(QStringLiteral("TipoCarrera"))->AsString();
  tipos.Close();
  EXPECT_EQ(filas, (QStringList{QStringLiteral("1:Especialización"), QStringLiteral("2:Maestría"),
                                QStringLiteral("3:Doctorado")}));
}

}  // namespace
