// captura_fichas — pictures of the questionnaire's sheets: the program's own start-up on the screen
// it is given (the virtual desktop of scripts/escritorio), signed in as a scratch user of a scratch
// server database; a presentation filled by the questionnaire's fixture is opened in its window, on
// the academic unit and then on the fixture's first programme, and every sheet is opened from the
// side bar and saved as it opens (its header and first point) as "<nn>-<sheet>.png" in the folder
// given, with the item dialog of its first "Agregar" button, where it has one, as the screen shows
// it. Exits 0 when every sheet opened and its pictures were saved with something drawn on their
// view.
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "core/qvAplicacion.h"
#include "core/qvFinalizar.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxBarraLateral.h"
#include "session/FdmCliente.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "tests/display/Pantalla.h"
#include "tests/support/Dibujo.h"

namespace {

// The fixture's programme with a common cycle, whose window shows the programme's sheets.
constexpr int kCarrera = 901;

}  // namespace

int main(int argc, char* argv[]) {
  qv::TqvAplicacion app(argc, argv);
  if (argc != 2) return 2;
  const QDir carpeta(QString::fromLocal8Bit(argv[1]));
  QFile fixture(QStringLiteral(FORMALIA_FIXTURE_FICHAS));
  if (!fixture.open(QIODevice::ReadOnly)) {
    prueba::Pantalla::Escribir(QStringLiteral("FALTA: ") + fixture.fileName());
    return 2;
  }
  const QString sql = QString::fromUtf8(fixture.readAll());
  prueba::Pantalla pantalla("Fichas");
  const QString alias = QStringLiteral("USR_32_Fichas");
  const auto escribir = &prueba::Pantalla::Escribir;

  // The unit's sheets first, in one window; then the programme's, in another.
  const auto& edificadores = qvConfiguracionConvocatoria().edificadores;
  std::vector<int> orden;
  for (const int vista : {1, 0})
    for (int i = 0; i < int(edificadores.size()); ++i)
      if (edificadores[size_t(i)].vista == vista) orden.push_back(i);
  size_t siguiente = 0;
  int fallidas = 0;
  QPointer<TfrmPresentacion> ventana;

  const auto nombre = [&](int indice) {
    return QString::fromLatin1(edificadores[size_t(indice)].archivo)
        .section(QLatin1Char('\\'), -1)
        .section(QLatin1Char('.'), 0, 0);
  };
  const auto fallar = [&](int indice, const QString& motivo) {
    ++fallidas;
    escribir(QStringLiteral("FICHA %1: %2").arg(nombre(indice), motivo));
  };
  // The open sheet's picture, read back from its file to see that its view shows something.
  const auto capturar = [&](int indice) {
    if (!ventana) return fallar(indice, QStringLiteral("la ventana se cerró"));
    const QString archivo = carpeta.filePath(
        QStringLiteral("%1-%2.png").arg(indice, 2, 10, QLatin1Char('0')).arg(nombre(indice)));
    if (!ventana->grab().save(archivo, "PNG"))
      return fallar(indice, QStringLiteral("no se guardó ") + archivo);
    const QRect zona(ventana->pnlVista->mapTo(ventana.data(), QPoint()), ventana->pnlVista->size());
    if (!prueba::ConDibujo(QImage(archivo), zona))
      return fallar(indice, QStringLiteral("en blanco ") + archivo);
    escribir(QStringLiteral("FICHA %1: %2").arg(nombre(indice), archivo));
  };
  // The item dialog of the sheet's first "Agregar" button, as the screen shows it once it has
  // come, as "<nn>-<sheet>-detalle.png"; then it is cancelled. A sheet without one has none.
  const auto capturarDetalle = [&](int indice) {
    if (!ventana) return;
    QAbstractButton* agregar = nullptr;
    for (QAbstractButton* b : ventana->pnlVista->findChildren<QAbstractButton*>())
      if (!agregar && b->isVisible() && b->isEnabled() &&
          QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Agregar"))
        agregar = b;
    if (!agregar) return;
    const QString archivo = carpeta.filePath(QStringLiteral("%1-%2-detalle.png")
                                                 .arg(indice, 2, 10, QLatin1Char('0'))
                                                 .arg(nombre(indice)));
    bool visto = false;
    const auto anterior = qv::qvFijarEjecutorDialogos([&](QDialog& dialogo) {
      visto = true;
      dialogo.show();
      QTest::qWaitForWindowExposed(&dialogo, 5000);
      QTest::qWait(300);
      const QImage pantalla = QApplication::primaryScreen()->grabWindow(0).toImage();
      if (!pantalla.save(archivo, "PNG"))
        fallar(indice, QStringLiteral("no se guardó ") + archivo);
      else if (!prueba::ConDibujo(pantalla, dialogo.geometry()))
        fallar(indice, QStringLiteral("en blanco ") + archivo);
      else
        escribir(QStringLiteral("DETALLE %1: %2").arg(nombre(indice), archivo));
      dialogo.hide();
      return int(QDialog::Rejected);
    });
    agregar->click();
    qv::qvFijarEjecutorDialogos(anterior);
    if (!visto) fallar(indice, QStringLiteral("\"Agregar\" no abrió su diálogo"));
  };
  const auto terminar = [&] {
    if (frmPrincipal) frmPrincipal->CerrarVentanas(false);
    if (dmCliente) qv::qvProteger([&] { dmCliente->nxsSesion.DeleteAlias(alias); });
    qv::qvFinalizarAplicacion();
  };
  // Opens the next sheet (and its window when the view changes); its picture comes once what it
  // shows has been laid out and painted.
  std::function<void()> paso = [&] {
    if (siguiente == orden.size()) return terminar();
    const int indice = orden[siguiente++];
    const int carrera = edificadores[size_t(indice)].vista == 0 ? kCarrera : 0;
    try {
      if (!ventana || ventana->Carrera() != carrera) {
        frmPrincipal->CerrarVentanas(false);
        ventana = TfrmPresentacion::Abrir(alias, carrera, false);
        ventana->showMaximized();
      }
      ventana->plxBarraLateral->Pulsar(indice);
      if (ventana->Administrador()->IndiceAbierto() != indice) {
        fallar(indice, QStringLiteral("no se abrió"));
        return paso();
      }
    } catch (const std::exception& e) {
      fallar(indice, QStringLiteral("error ") + QString::fromUtf8(e.what()));
      return paso();
    }
    QTimer::singleShot(300, [&, indice] {
      capturar(indice);
      qv::qvProteger([&] { capturarDetalle(indice); });
      paso();
    });
  };

  QDir().mkpath(carpeta.path());
  const int codigo = pantalla.Ejecutar(
      [&] {
        try {
          prueba::Pantalla::CrearPresentacion(alias, QStringLiteral("Facultad de las Fichas"), sql);
        } catch (const std::exception& e) {
          escribir(QStringLiteral("PRESENTACION: error ") + QString::fromUtf8(e.what()));
          return terminar();
        }
        paso();
      },
      300000);
  escribir(QStringLiteral("FICHAS: %1 de %2 guardadas")
               .arg(int(orden.size()) - fallidas)
               .arg(orden.size()));
  return codigo == 0 && fallidas == 0 && siguiente == orden.size() ? 0 : 1;
}
