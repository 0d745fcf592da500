// plxBarraLateral.h — the side bar: one group per category of the builders of the administrator's
// current view, one large button per builder; a click opens that builder.
#pragma once
#include "framework/plxEstilo.h"
#include "framework/plxLateral.h"

#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QToolBox>

namespace plx {

// A large button: its icon above its caption, which wraps to the button's width. A class of its
// own to Qt, so that finding the bar's buttons by it never yields the bar's group tabs.
class TBotonLateral : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TBotonLateral(QWidget* parent = nullptr);
  int GetTag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int ancho) const override;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  QRect AreaTexto(int ancho) const;

  int tag_ = 0;
};

// A group's page: the buttons from the top, over the bar's gradient.
class TGrupoLateral : public QWidget {
 public:
  explicit TGrupoLateral(QWidget* parent = nullptr);
  void Agregar(TBotonLateral* boton);

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

// Groups are named "mxHeader_cat" and the first four characters of their category, so categories
// that share them share a group, captioned after the last builder placed in it; buttons are named
// "mxButton_cat", the same four characters and the builder's number, which is also their tag.
class TBarraLateralPLX : public QToolBox, public TplxComponenteLateral {
  Q_OBJECT
 public:
  static constexpr TColor kDegradadoInicio = 0x00FFEFE3;
  static constexpr TColor kDegradadoFin = 0x00E4AD87;

  explicit TBarraLateralPLX(QWidget* parent = nullptr);
  ~TBarraLateralPLX() override;

  // Image 0 heads the groups, image 1 is every button's.
  void SetImagenes(const QList<QIcon>& imagenes) { imagenes_ = imagenes; }

  // Removes every group and places the current view's builders; a builder whose category is not
  // one of the administrator's raises EplxError, leaving the groups placed before it.
  void Reconstruir();
  // What a button's click does: unless its builder is the open one, raises the administrator's
  // AlBloquearPLX (which may refuse with the silent abort) and opens the builder, with the bar
  // disabled meanwhile.
  void Pulsar(int tag);

 protected:
  // Any change of activity or administrator rebuilds; so does a change of view, and an opening
  // while the bar is empty.
  void ActivoCambiado() override { Reconstruir(); }
  void AdministradorCambiado() override { Reconstruir(); }
  void AbrirCerrar(int, bool) override;
  void CambiarVista(int) override { Reconstruir(); }
  void AdministradorPerdido() override { Reconstruir(); }

 private:
  void Vaciar();
  TGrupoLateral* Grupo(const QString& nombre);

  QList<QIcon> imagenes_;
};

}  // namespace plx
