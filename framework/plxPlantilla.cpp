/*
 * Holds the template's style values and carries each change to the framework's globals and to the
 * open sheet. Every setter goes through Cambiar, which stores the value, copies it to the matching
 * global and calls one of the template's two refreshes; Cargado copies the loaded values to the
 * globals when loading ends. The refreshes reach the sheet through the administrator's open
 * builder and do nothing while none is open.
 */
#include "framework/plxPlantilla.h"

#include "framework/plxEdificador.h"
#include "framework/plxLateral.h"

namespace plx {

namespace {

// Stores a changed value, copies it to its global and refreshes; an equal value does nothing.
template <class T>
void Cambiar(T& guardado, const T& nuevo, T& global, const TPlantillaPLX& plantilla,
             void (TPlantillaPLX::*refrescar)() const) {
  // The early return means setting the same value again causes no restyle or recolouring.
  if (guardado == nuevo) return;
  guardado = nuevo;
  global = nuevo;
  (plantilla.*refrescar)();
}

}  // namespace

void TPlantillaMemo::SetAlto(int alto) {
  Cambiar(alto_, alto, plxMemoAlto, plantilla_, &TPlantillaPLX::RefrescarEstilo);
}

TPlantillaFuenteGeneral::TPlantillaFuenteGeneral(TPlantillaPLX& plantilla)
    : TPlantillaPropiedad(plantilla) {
  // The globals are written directly while nombre_ and size_ stay empty and 0, so a later
  // SetNombre("Tahoma") or SetSize(8) still counts as a change and refreshes.
  plxFuenteNombre = QStringLiteral("Tahoma");
  plxFuenteSize = 8;
}

void TPlantillaFuenteGeneral::SetNombre(const QString& nombre) {
  Cambiar(nombre_, nombre, plxFuenteNombre, plantilla_, &TPlantillaPLX::RefrescarEstilo);
}

void TPlantillaFuenteGeneral::SetSize(int size) {
  Cambiar(size_, size, plxFuenteSize, plantilla_, &TPlantillaPLX::RefrescarEstilo);
}

void TPlantillaFuenteGeneral::SetColor(TColor color) {
  Cambiar(color_, color, plxFuenteColor, plantilla_, &TPlantillaPLX::RefrescarEstilo);
}

TPlantillaPLX::TPlantillaPLX(QObject* parent)
    : QObject(parent), botonAyuda_(*this), memo_(*this), fuenteGeneral_(*this) {}

TplxAdministrador* TPlantillaPLX::GetAdministrador() const {
  return administrador_;
}

void TPlantillaPLX::SetAdministrador(TplxAdministrador* administrador) {
  administrador_ = administrador;
}

void TPlantillaPLX::SetColorFondo(TColor color) {
  Cambiar(colorFondo_, color, plxColorFondo, *this, &TPlantillaPLX::RefrescarColores);
}

void TPlantillaPLX::Cargado() {
  // The help button's size has no setter, so its fields reach the globals only here; the font
  // colour is not copied here and reaches plxFuenteColor only through SetColor.
  plxPlantillaActiva = true;
  plxBotonAyudaAlto = botonAyuda_.Alto;
  plxBotonAyudaAncho = botonAyuda_.Ancho;
  plxFuenteNombre = fuenteGeneral_.GetNombre();
  plxFuenteSize = fuenteGeneral_.GetSize();
  plxMemoAlto = memo_.GetAlto();
}

void TPlantillaPLX::RefrescarColores() const {
  if (TplxEdificador* abierto = plxEdificadorAbierto(administrador_))
    abierto->GetVistaFormulario().AplicarColores();
}

void TPlantillaPLX::RefrescarEstilo() const {
  if (TplxEdificador* abierto = plxEdificadorAbierto(administrador_))
    abierto->GetPresentador().AplicarPlantilla(1);
}

QString TPlantillaPLX::GetAVersion() const {
  return plxVersion();
}

}  // namespace plx
