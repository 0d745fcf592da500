// plxPlantilla.h — the template: the style values (font, colours, memo height, help-button size)
// that every control of every view takes, written to the framework's style globals, and the
// refresh of the open sheet when one of them changes.
#pragma once
#include "framework/plxEstilo.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plx {

class TplxAdministrador;
class TPlantillaPLX;

// A group of the template's values; it keeps the template that owns it.
class TPlantillaPropiedad {
 public:
  explicit TPlantillaPropiedad(TPlantillaPLX& plantilla) : plantilla_(plantilla) {}
  TPlantillaPLX& Plantilla() const { return plantilla_; }

 protected:
  TPlantillaPLX& plantilla_;
};

// The help button's size; the globals take it only when loading ends.
class TPlantillaBotonAyuda : public TPlantillaPropiedad {
 public:
  using TPlantillaPropiedad::TPlantillaPropiedad;
  int Ancho = 0;
  int Alto = 0;
};

class TPlantillaMemo : public TPlantillaPropiedad {
 public:
  using TPlantillaPropiedad::TPlantillaPropiedad;
  int GetAlto() const { return alto_; }
  void SetAlto(int alto);

 private:
  int alto_ = 0;
};

// Its construction sets the globals' font to Tahoma 8; its own values start empty and 0.
class TPlantillaFuenteGeneral : public TPlantillaPropiedad {
 public:
  explicit TPlantillaFuenteGeneral(TPlantillaPLX& plantilla);
  const QString& GetNombre() const { return nombre_; }
  void SetNombre(const QString& nombre);
  int GetSize() const { return size_; }
  void SetSize(int size);
  TColor GetColor() const { return color_; }
  void SetColor(TColor color);

 private:
  QString nombre_;
  int size_ = 0;
  TColor color_ = 0;
};

// Each setter acts only on a change: it stores the value, copies it to its global and refreshes
// the administrator's open sheet (the background through the view's colours, the rest through
// the presenter's restyle that keeps the containers).
class TPlantillaPLX : public QObject {
  Q_OBJECT
 public:
  explicit TPlantillaPLX(QObject* parent = nullptr);

  TplxAdministrador* GetAdministrador() const;
  // Cleared when the administrator is destroyed.
  void SetAdministrador(TplxAdministrador* administrador);
  TPlantillaBotonAyuda& BotonAyuda() { return botonAyuda_; }
  TPlantillaMemo& Memo() { return memo_; }
  TPlantillaFuenteGeneral& FuenteGeneral() { return fuenteGeneral_; }
  TColor GetColorFondo() const { return colorFondo_; }
  void SetColorFondo(TColor color);
  // The framework's version, whatever is written.
  QString GetAVersion() const;
  void SetAVersion(const QString&) {}

  // The end of the host's loading: the template becomes active and the globals take the help
  // button's size, the font's name and size and the memo height.
  void Cargado();

  // The open sheet takes the new background colour, or restyles its controls.
  void RefrescarColores() const;
  void RefrescarEstilo() const;

 private:
  QPointer<TplxAdministrador> administrador_;
  TPlantillaBotonAyuda botonAyuda_;
  TPlantillaMemo memo_;
  TPlantillaFuenteGeneral fuenteGeneral_;
  TColor colorFondo_ = 0;
};

}  // namespace plx
