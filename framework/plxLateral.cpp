/*
 * Lateral components follow an administrator's hooks. SetAdministrador first drops the old
 * connections, then ties the administrator's open/close, view-change and activation hooks to the
 * matching virtual handlers, each run inside qvProteger, and finally calls AdministradorCambiado.
 * The connections use componente_ as their context object. When the administrator is destroyed,
 * the connections are dropped before AdministradorPerdido runs.
 */
#include "framework/plxLateral.h"

#include "core/qvAplicacion.h"
#include "framework/plxEdificador.h"

namespace plx {

// Yields null when there is no administrator.
TplxEdificador* plxEdificadorAbierto(const TplxAdministrador* administrador) {
  return administrador ? administrador->EdificadorActivo() : nullptr;
}

TplxComponenteLateral::~TplxComponenteLateral() {
  Desconectar();
}

void TplxComponenteLateral::SetActivo(bool activo) {
  activo_ = activo;
  // The notice comes on every call, even when the value did not change.
  ActivoCambiado();
}

TplxAdministrador* TplxComponenteLateral::GetAdministrador() const {
  return administrador_;
}

void TplxComponenteLateral::SetAdministrador(TplxAdministrador* administrador) {
  // Stops the previous administrator's hooks from still reaching this component.
  Desconectar();
  administrador_ = administrador;
  if (administrador) {
    using A = TplxAdministrador;
    QObject& c = componente_;
    conexiones_ = {QObject::connect(administrador, &A::GanchoAbrirCerrar, &c,
                                    [this](QObject*, int indice, bool abrir) {
                                      qv::qvProteger([&] { AbrirCerrar(indice, abrir); });
                                    }),
                   QObject::connect(administrador, &A::GanchoCambiarVista, &c,
                                    [this](QObject*, int vista) {
                                      qv::qvProteger([&] { CambiarVista(vista); });
                                    }),
                   QObject::connect(
                       administrador, &A::GanchoActivado, &c,
                       [this](QObject*, int indice) { qv::qvProteger([&] { Activado(indice); }); }),
                   QObject::connect(administrador, &QObject::destroyed, &c, [this] {
                     Desconectar();
                     qv::qvProteger([&] { AdministradorPerdido(); });
                   })};
  }
  // Also runs when the administrator is set to null.
  AdministradorCambiado();
}

QString TplxComponenteLateral::GetAVersion() const {
  return plxVersion();
}

TFicha* TplxComponenteLateral::FichaAbierta() const {
  TplxEdificador* abierto = Abierto();
  return abierto ? &abierto->GetPresentador().GetFicha() : nullptr;
}

void TplxComponenteLateral::Desconectar() {
  // Clearing the list afterwards lets the destructor and SetAdministrador call this again without
  // effect.
  for (const auto& conexion : conexiones_) QObject::disconnect(conexion);
  conexiones_.clear();
}

}  // namespace plx
