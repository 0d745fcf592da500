// UnidadAbierta.h — the program as the shell's benchmarks run it: a work folder holding the
// definition files and the settings, messages to the error stream, a large filled unit on a
// scratch server, and the main window shown, ready to open the unit's presentation windows.
#pragma once
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/ServidorMedida.h"
#include "bench/shell/PresentacionLlena.h"
#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvMensaje.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvArranque.h"

namespace bch {

class TUnidadAbierta {
 public:
  // The unit of so many teachers and curricular activities under the alias; nombre names the
  // scratch database's group and user.
  TUnidadAbierta(const std::string& nombre, const QString& aliasUnidad, int docentes,
                 int actividades)
      : alias(aliasUnidad) {
    qv::qvFijarCarpetaTrabajo(trabajo_.path());
    qv::qvCrearTemporal();
    qv::qvUsarConfiguracion(trabajo_.filePath(QStringLiteral("config.ini")));
    qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, false);
    QDir().mkpath(qv::qvCarpetaPLX());
    for (const QFileInfo& plx : QDir(QStringLiteral(FORMALIA_PLX)).entryInfoList({"*.plx"}))
      QFile::copy(plx.filePath(), qv::qvCarpetaPLX() + plx.fileName());
    qv::qvFijarPresentadorMensajes([](const QString& texto, const QString& titulo, int) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
      return qv::IDOK;
    });
    presentacionLlena(servidor_, cliente_, nombre, alias,
                      llenadoPresentacion(docentes, actividades).toUtf8().constData());
    qvConectarVentanas();
    TfrmPrincipal::AsistenteInstitucional = {};
    principal_ = std::make_unique<TfrmPrincipal>();
    principal_->show();
  }
  ~TUnidadAbierta() {
    principal_->CerrarSinPreguntar();
    principal_.reset();
    cliente_.nxsSesion.DeleteAlias(alias);
    dmCliente = nullptr;
  }
  TUnidadAbierta(const TUnidadAbierta&) = delete;
  TUnidadAbierta& operator=(const TUnidadAbierta&) = delete;

  const QString alias;

 private:
  QTemporaryDir trabajo_;
  prueba::ServidorPrueba servidor_;
  TdmCliente cliente_;
  std::unique_ptr<TfrmPrincipal> principal_;
};

}  // namespace bch
