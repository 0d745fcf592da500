/*
 * Tests the MVP presenter against the Docentes.plx fixture sheet, a recording test view and test
 * data modules. The fixture creates one data source per name, makes ndsGrados a detail of
 * ndsDocentes, and makes the ndsOculta query throw when it opens. Most tests open and analyse the
 * sheet first, then check one presenter operation against what the view, the journal or the
 * callbacks record. The operations are building the table list, loading and closing tables,
 * selecting points, error messages, enabling, scrolling and condition evaluation. One test runs on
 * a small-stack thread, so a recursive walk over a long chain of points would end the program.
 */
#include "framework/plxPresentador.h"

#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxCondiciones.h"
#include "framework/plxFunciones.h"
#include "plxPilaChica.h"
#include "plxVistaDePrueba.h"
#include "plxPruebaDatos.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMap>
#include <gtest/gtest.h>

using namespace plx;

namespace {

// String-literal concatenation, so FORMALIA_FIXTURES must expand to a literal at compile time.
const QString kFicha = FORMALIA_FIXTURES "/plx/Docentes.plx";

// The sheet's data sources; ndsGrados depends on ndsDocentes and ndsOculta cannot open.
class Presentador : public ::testing::Test {
 protected:
  // Members are built in declaration order, so vista already exists when its address is passed
  // here. presentador is destroyed before vista and datos.
  Presentador() : presentador(std::make_shared<TItemPuntoCompuesto>(), &vista) {
    // Each call makes "nds"+name over the query "nxq"+name. With no module given, all six go into
    // the single module the first call creates.
    for (const char* nombre :
         {"Instituciones", "Titulos", "Docentes", "Grados", "Cargos", "Oculta"})
      fuentes[nombre] = datos.Fuente(nombre);
    // This master link is why the load journal shows nxqDocentes opened before nxqGrados, although
    // ndsGrados comes first in the table list.
    fuentes["Grados"]->DataSet()->SetMasterSource(fuentes["Docentes"]);
    // The query's InternalOpen then throws before writing to the journal, so this source never
    // becomes active.
    TModulosDePrueba::Consulta(fuentes["Oculta"])->fallar = true;
    // Hands the presenter the modules holding all six sources, before any sheet is opened.
    presentador.GetModulos() = datos.modulos;
  }

  // Abrir reads the file's lines and Analizar parses them. A test below fills the lines by hand
  // and calls only Analizar.
  void AbrirFicha() {
    presentador.Abrir(kFicha);
    presentador.Analizar();
  }

  // The source names in the order of GetTablas, so tests compare order as well as membership.
  QStringList NombresTablas() {
    QStringList nombres;
    for (TDataSource* fuente : presentador.GetTablas()) nombres << fuente->Name();
    return nombres;
  }

  TModulosDePrueba datos;
  QMap<QString, TDataSource*> fuentes;
  TVistaDePrueba vista;
  TComponentePresentadorMVP presentador;
};

}  // namespace

// Constructing the presenter links the view both ways. One model notification makes the view
// rebuild exactly once.
TEST_F(Presentador, LaVistaConoceASuPresentadorYObservaElModelo) {
  EXPECT_EQ(vista.presentador, &presentador);
  ASSERT_TRUE(vista.eventos.AlSeleccionar);
  presentador.GetModelo()->Sujeto().Notificar();
  EXPECT_EQ(vista.llamadas, QStringList{"reconstruir"});
  presentador.DesconectarVista();
  EXPECT_EQ(vista.presentador, nullptr);
}

TEST_F(Presentador, LaListaDeTablasSeArmaEnTresPasadas) {
  AbrirFicha();
  // Visible points 0 and 1, then the points they refer to: 3 (from 0) and 2 (from 1); lookup
  // sources first, then selection sources, then plain ones; a blank lookup is ignored and a
  // source is listed once, under the first point that names it.
  EXPECT_EQ(NombresTablas(), (QStringList{"ndsGrados", "ndsInstituciones", "ndsDocentes",
                                          "ndsCargos", "ndsOculta", "ndsTitulos"}));
  // Parallel to the table list: one point number per source, in the same order.
  EXPECT_EQ(presentador.GetPuntosTablas(), (QStringList{"1", "1", "0", "0", "0", "1"}));

  // The flag is a global read by other code and tests, so it is cleared before any assertion runs.
  plxVerificandoRequeridos = true;
  // Clearing first makes the empty result show that ArmarListaTablas added nothing while the flag
  // was set.
  presentador.GetTablas().clear();
  presentador.ArmarListaTablas();
  plxVerificandoRequeridos = false;
  EXPECT_TRUE(presentador.GetTablas().isEmpty());
}

// Each of 1,700 points refers to the next; only the first is visible.
TEST(ListaDeTablas, SigueCadenasLargasDePuntosSinRecursion) {
  // datos lives on the test thread's stack. EnPilaChica waits for the worker, so the reference
  // captured below stays valid.
  TModulosDePrueba datos;
  for (int i = 0; i < 7; ++i) datos.Fuente(QString::number(i));
  // The body runs on a 128 KiB stack. Following the 1,700-point chain by recursion would overflow
  // it and end the test program instead of failing.
  EnPilaChica([&datos] {
    TComponentePresentadorMVP presentador(std::make_shared<TItemPuntoCompuesto>(), nullptr);
    presentador.GetModulos() = datos.modulos;
    presentador.Abrir(FORMALIA_FIXTURES "/plx/semillas/PuntosEncadenados.plx");
    presentador.Analizar();
    QStringList nombres;
    for (TDataSource* fuente : presentador.GetTablas()) nombres << fuente->Name();
    EXPECT_EQ(nombres, (QStringList{"nds0", "nds1", "nds2", "nds3", "nds4", "nds5", "nds6"}));
    // Each source is listed under the point of the same number, 0 to 6.
    EXPECT_EQ(presentador.GetPuntosTablas(), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
  });
}

TEST_F(Presentador, CargarTablasAbreCadaFuenteTrasSusMaestros) {
  AbrirFicha();
  std::vector<int> progreso;
  QStringList etapas;
  presentador.AlProgreso = [&](int posicion) { progreso.push_back(posicion); };
  presentador.AlEstadoCarga = [&](TplxPuntoInformacion punto, TplxAbrirOperacion operacion) {
    etapas << QStringLiteral("%1,%2:%3").arg(punto.Punto).arg(punto.SubPunto).arg(operacion);
  };
  // Cleared so the comparison covers only what CargarTablas writes.
  datos.diario.clear();
  presentador.CargarTablas();
  // One progress value per listed source, in list order, starting at 0.
  EXPECT_EQ(progreso, (std::vector<int>{0, 8, 16, 25, 33, 41}));
  // One stage per source, carrying that source's point from GetPuntosTablas and SubPunto -1.
  EXPECT_EQ(etapas, (QStringList{"1,-1:6", "1,-1:6", "0,-1:6", "0,-1:6", "0,-1:6", "1,-1:6"}));
  // nxqDocentes appears once: it is opened for its detail and not opened again at its own turn.
  // nxqOculta's failure is absent and does not stop the sources after it.
  EXPECT_EQ(datos.diario,
            (QStringList{"open nxqDocentes", "open nxqGrados", "open nxqInstituciones",
                         "open nxqCargos", "open nxqTitulos"}));
  EXPECT_FALSE(fuentes["Oculta"]->DataSet()->Active());

  // Every source ends inactive, including ndsOculta, which never opened.
  presentador.CerrarTablas();
  for (TDataSource* fuente : fuentes) EXPECT_FALSE(fuente->DataSet()->Active());
}

// The first stage callback throws before any progress is reported. The presenter reports -1 and
// then lets the exception out of CargarTablas.
TEST_F(Presentador, UnaFallaAjenaALasTablasInformaProgresoMenosUno) {
  AbrirFicha();
  std::vector<int> progreso;
  presentador.AlProgreso = [&](int posicion) { progreso.push_back(posicion); };
  presentador.AlEstadoCarga = [](TplxPuntoInformacion, TplxAbrirOperacion) {
    throw std::runtime_error("fallo del receptor");
  };
  EXPECT_THROW(presentador.CargarTablas(), std::runtime_error);
  EXPECT_EQ(progreso, std::vector<int>{-1});
}

TEST_F(Presentador, SeleccionarPuntoLeeLosItemsYAvisaUnaVezALaVista) {
  AbrirFicha();
  QStringList etapas;
  int mostrados = 0;
  // QGuiApplication keeps a reference to argc, so it must be a variable that outlives the
  // application. The application is needed for the override cursor.
  int argc = 0;
  QGuiApplication aplicacion(argc, nullptr);
  // True only while a wait cursor is overriding. Each stage callback checks it, and a later check
  // requires the override to be gone afterwards.
  const auto relojArena = [] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
  };
  presentador.AlEstadoCarga = [&](TplxPuntoInformacion punto, TplxAbrirOperacion operacion) {
    etapas << QStringLiteral("%1,%2:%3").arg(punto.Punto).arg(punto.SubPunto).arg(operacion);
    EXPECT_TRUE(relojArena());
  };
  presentador.AlPuntoMostrado = [&](TComponentePresentadorMVP* p) {
    EXPECT_EQ(p, &presentador);
    ++mostrados;
  };
  presentador.SeleccionarPunto(0, 0);
  EXPECT_EQ(etapas, (QStringList{"0,0:1", "0,0:1", "0,0:6", "0,0:3"}));
  EXPECT_EQ(vista.llamadas, (QStringList{"liberar", "reconstruir"}));
  EXPECT_EQ(mostrados, 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Selecting sub-point 0.0 loads only its items: item 8 is found and item 3 is not.
  ASSERT_EQ(presentador.GetModelo()->Cantidad(), 1);
  EXPECT_EQ(presentador.BuscarItem(8)->Texto(Propiedad::Nombre), "GrillaABM1");
  EXPECT_EQ(presentador.BuscarItem(3), nullptr);

  vista.llamadas.clear();
  // Point -1, -1 rebuilds the view twice around a release and makes item 3 findable.
  presentador.SeleccionarPunto(-1, -1);
  EXPECT_EQ(vista.llamadas, (QStringList{"reconstruir", "liberar", "reconstruir"}));
  EXPECT_EQ(presentador.GetModelo()->Cantidad(), 1);
  EXPECT_NE(presentador.BuscarItem(3), nullptr);

  // Closing empties the model, so no item is found any more.
  presentador.Cerrar();
  EXPECT_EQ(presentador.GetModelo()->Cantidad(), 0);
  EXPECT_EQ(presentador.BuscarItem(3), nullptr);
}

TEST_F(Presentador, LaSeleccionDeLaVistaLlegaAlModelo) {
  AbrirFicha();
  // The selection made through the view's handler is cleared when the same point is selected
  // again.
  presentador.SeleccionarPunto(1, -1);
  const TItem item = presentador.BuscarItem(17);
  vista.eventos.AlSeleccionar(item, true);
  EXPECT_EQ(presentador.GetModelo()->GetSeleccion().Cantidad(), 1);
  vista.eventos.AlSeleccionar(item, false);
  EXPECT_EQ(presentador.GetModelo()->GetSeleccion().Cantidad(), 0);
  presentador.SeleccionarPunto(1, -1);
  EXPECT_EQ(presentador.GetModelo()->GetSeleccion().Cantidad(), 0);
}

TEST_F(Presentador, UnArchivoMalFormadoMuestraSusMensajesYTerminaEnSilencio) {
  QStringList mensajes;
  // Replaces the message presenter with a recorder that answers OK. The previous one is restored
  // at the end so later tests get it back.
  const auto anterior = qv::qvFijarPresentadorMensajes(
      [&](const QString& texto, const QString& titulo, int banderas) {
        mensajes << titulo + "|" + texto + "|" + QString::number(banderas);
        return qv::IDOK;
      });
  const QString icono = QString::number(qv::MB_OK | qv::MB_ICONERROR);
  auto& archivo = presentador.GetArchivo();
  // Only the file name shows in the second message, without its directory.
  archivo.SetNombreArchivo("C:\\PLX\\Punto5.plx");
  archivo.Lineas() = {QString::fromUtf16(kDeclaracion),
                      "<Ficha Nombre=\"F\">",
                      "<Punto Visible=\"1\">",
                      "<Item Tipo=\"30\">",
                      "</Item>",
                      "</Punto>",
                      "</Ficha>"};
  // Parsing accepts the type. The failure comes when SeleccionarPunto builds the point: two
  // messages, then a silent EAbort, and the model stays empty.
  presentador.Analizar();
  EXPECT_THROW(presentador.SeleccionarPunto(0, -1), qv::EAbort);
  EXPECT_EQ(mensajes,
            (QStringList{"Error|Error de formato PLX. No existe el tipo de componente "
                         "especificado.\r\n\r\nEn línea: 4|" +
                             icono,
                         "Error|El archivo Punto5.plx no pudo ser procesado correctamente. Es "
                         "posible que esté corrompido o que su versión sea distinta a la de esta "
                         "aplicación.|" +
                             icono}));
  EXPECT_EQ(presentador.GetModelo()->Cantidad(), 0);

  mensajes.clear();
  TComponentePresentadorMVP otro(std::make_shared<TItemPuntoCompuesto>(), nullptr);
  // Without a declaration line, Analizar itself aborts, after a single message.
  otro.GetArchivo().Lineas() = {"sin declaración", "<Ficha>", "</Ficha>"};
  EXPECT_THROW(otro.Analizar(), qv::EAbort);
  EXPECT_EQ(mensajes, QStringList{"Error|Error de formato PLX. El archivo no es válido o está "
                                  "corrupto.|" +
                                  icono});
  mensajes.clear();
  // A file that does not exist raises EplxError and shows no message.
  EXPECT_THROW(otro.Abrir("/no/existe/Punto5.plx"), EplxError);
  EXPECT_TRUE(mensajes.isEmpty());
  qv::qvFijarPresentadorMensajes(anterior);
}

TEST_F(Presentador, HabilitarRespetaLaVistaOcupadaYLaPlantillaSegunElModo) {
  // Enabling reaches the view as "habilitar" and "enlazar". Once the view reports itself busy, the
  // second Habilitar adds nothing.
  presentador.Habilitar();
  presentador.Deshabilitar();
  vista.ocupada = true;
  presentador.Habilitar();
  EXPECT_TRUE(presentador.VistaOcupada());
  // Templates 1 and 3 are forwarded to the view by number, while template 2 makes the view
  // rebuild.
  presentador.AplicarPlantilla(1);
  presentador.AplicarPlantilla(3);
  presentador.AplicarPlantilla(2);
  EXPECT_EQ(vista.llamadas, (QStringList{"habilitar", "enlazar", "deshabilitar", "plantilla 1",
                                         "plantilla 3", "reconstruir"}));
}

TEST_F(Presentador, NotificarEtapaLlevaElPuntoActual) {
  AbrirFicha();
  presentador.SeleccionarPunto(0, 1);
  std::vector<TplxAbrirOperacion> operaciones;
  presentador.AlEstadoCarga = [&](TplxPuntoInformacion punto, TplxAbrirOperacion operacion) {
    EXPECT_EQ(punto, (TplxPuntoInformacion{0, 1}));
    operaciones.push_back(operacion);
  };
  // Five stage numbers give four notifications, all carrying the current point {0, 1}.
  for (int etapa : {0, 1, 2, 3, 4}) presentador.NotificarEtapa(etapa);
  EXPECT_EQ(operaciones, (std::vector<TplxAbrirOperacion>{fcoInicializar, fcoLimpiarSistema,
                                                          fcoGenerarVista, fcoFinalizar}));
}

TEST_F(Presentador, IrAPuntoDesplazaHastaSuPrimerItem) {
  AbrirFicha();
  // Item number to the scroll position the test view reports for it. Items without an entry are
  // not in this table.
  vista.posiciones = {{8, 340}, {17, 900}};
  presentador.IrAPunto(-1, -1);
  presentador.IrAPunto(0, 0);  // sub-point 1.1 starts at line 7: its first item is 8
  presentador.IrAPunto(1, -1);
  presentador.IrAPunto(2, -1);  // no container shows its first item
  presentador.IrAPunto(4, -1);  // past the last point
  EXPECT_EQ(vista.llamadas, (QStringList{"desplazar 0", "desplazar 0", "desplazar 340",
                                         "desplazar 0", "desplazar 900"}));
}

TEST_F(Presentador, ElPuntoDeUnItemNoSeBuscaConUnDialogoAbierto) {
  AbrirFicha();
  presentador.SeleccionarPunto(0, -1);
  const TItem item = presentador.BuscarItem(8);
  EXPECT_EQ(presentador.PuntoDeItem(*item), presentador.GetPunto(0)->GetSubPunto(0));
  TComponentePresentadorMVP detalle(std::make_shared<TItemPuntoCompuesto>(), nullptr);
  // With a detail presenter set, PuntoDeItem finds nothing for the same item.
  presentador.SetPresentadorDetalle(&detalle);
  EXPECT_EQ(presentador.PuntoDeItem(*item), nullptr);
  // Reset before detalle, declared later, is destroyed, so the presenter keeps no pointer to it.
  presentador.SetPresentadorDetalle(nullptr);
}

TEST_F(Presentador, LasCondicionesLeenLosDatosDeLosModulos) {
  AbrirFicha();
  auto* docentes = fuentes["Docentes"]->DataSet();
  // Set before the data set opens, because InternalOpen loads filas only when opening.
  TModulosDePrueba::Consulta(fuentes["Docentes"])->filas = {{1, "Titular"}};
  auto& archivo = presentador.GetArchivo();
  // Condition lines are separated by CRLF. The point stays visible with the lowercase value
  // against the row's "Titular" and a line on the absent ndsFalta.
  archivo.GetPunto(1)->Condicion = "ndsDocentes.Valor=titular\r\nndsFalta.Valor=1";
  EvaluarCondiciones(archivo, plxValorEnModulos(presentador.GetModulos()));
  EXPECT_TRUE(docentes->Active());  // a closed data set is opened to be read
  EXPECT_TRUE(archivo.GetPunto(1)->Visible);
  archivo.GetPunto(1)->Condicion = "ndsDocentes.Valor=Adjunto\r\nndsDocentes.Falta=1";
  EvaluarCondiciones(archivo, plxValorEnModulos(presentador.GetModulos()));
  EXPECT_FALSE(archivo.GetPunto(1)->Visible);
}
