// plxLateral.h — what the side components that follow an administrator (the sheet tree, the side
// bar and the header panel) share: their published Activo, Administrador and AVersion, and their
// handlers of the administrator's hooks.
#pragma once
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace plx {

class TplxAdministrador;
class TplxEdificador;
class TFicha;

// The administrator's open builder; none without an administrator or an open builder.
TplxEdificador* plxEdificadorAbierto(const TplxAdministrador* administrador);

// Keeps the component's administrator while it lives, with the hooks connected to the handlers
// below; giving another administrator or none disconnects them first. Each handler runs under
// the slot guard: an error goes to the program's handler, never back into the administrator's
// operation.
class TplxComponenteLateral {
 public:
  TplxComponenteLateral(const TplxComponenteLateral&) = delete;
  TplxComponenteLateral& operator=(const TplxComponenteLateral&) = delete;

  bool GetActivo() const { return activo_; }
  void SetActivo(bool activo);
  TplxAdministrador* GetAdministrador() const;
  void SetAdministrador(TplxAdministrador* administrador);
  // The framework's version, whatever is written.
  QString GetAVersion() const;
  void SetAVersion(const QString&) {}

 protected:
  explicit TplxComponenteLateral(QObject& componente) : componente_(componente) {}
  virtual ~TplxComponenteLateral();

  TplxEdificador* Abierto() const { return plxEdificadorAbierto(GetAdministrador()); }
  // The sheet of the open builder; none without one.
  TFicha* FichaAbierta() const;

  // What the component does after its activity or its administrator changed.
  virtual void ActivoCambiado() = 0;
  virtual void AdministradorCambiado() = 0;
  // The administrator's hooks: a builder closed or opened, the view changed, the opened builder
  // is active; and the administrator was destroyed (it is already forgotten).
  virtual void AbrirCerrar(int /*indice*/, bool /*abrir*/) {}
  virtual void CambiarVista(int /*vista*/) {}
  virtual void Activado(int /*indice*/) {}
  virtual void AdministradorPerdido() {}

  bool activo_ = false;

 private:
  void Desconectar();

  QObject& componente_;
  QPointer<TplxAdministrador> administrador_;
  std::vector<QMetaObject::Connection> conexiones_;
};

}  // namespace plx
