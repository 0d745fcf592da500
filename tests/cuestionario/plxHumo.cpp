/*
 * Checks a built view for data-aware controls that are not bound to an open data set and an
 * existing field, and walks the detail dialogs a builder opens. TRecorridoDialogos hooks two
 * things: the builder's detail-start event, which records the announced point, and the
 * application's dialog executor. The executor shows each dialog, takes the pending announcement,
 * lists its unbound controls, clicks its own openers up to a fixed depth and then rejects it. The
 * destructor puts both hooks back. Two setup helpers copy the sheet files into the work folder and
 * run an SQL file.
 */
#include "tests/cuestionario/plxHumo.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "core/qvAplicacion.h"
#include "core/qvCarpetas.h"
#include "framework/plxCelda.h"
#include "framework/plxControl.h"
#include "framework/plxEdificador.h"
#include "framework/plxFunciones.h"
#include "framework/plxNavegador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/nx/nxDatabase.h"

namespace plx {

namespace {

using P = Propiedad;

// The button kinds of an item button.
constexpr int kAgregar = 1, kModificar = 2;
// The number of the button that the host's glue answers with a detail point.
constexpr int kBotonAnfitrion = 500;
// Dialogs inside dialogs are walked this deep.
constexpr int kProfundidad = 4;

// With an item, the fault is named by its line, which is the item ID plus one, so "punto 7" with
// ID 4 gives "punto 7, línea 5". Without an item, the control's class name is used.
QString Nombre(const QString& donde, const QWidget* control, const TItem& item) {
  const QString linea = item ? QStringLiteral("línea %1").arg(item->GetID() + 1)
                             : QString::fromLatin1(control->metaObject()->className());
  return donde + QLatin1String(", ") + linea;
}

// Why a data set of a source cannot be shown; empty when it can.
QString Fuente(const TDataSource* fuente) {
  if (!fuente || !fuente->DataSet()) return QStringLiteral("sin fuente de datos");
  if (!fuente->DataSet()->Active()) return fuente->Name() + QStringLiteral(" no está abierta");
  return {};
}

// The source check runs first, so a closed set gives its own reason. An empty field name gives "%1
// no es un campo de %2" with an empty first part.
QString Campo(const TDataSource* fuente, const QString& campo) {
  if (QString falta = Fuente(fuente); !falta.isEmpty()) return falta;
  if (campo.isEmpty() || !fuente->DataSet()->FindField(campo))
    return QStringLiteral("%1 no es un campo de %2").arg(campo, fuente->Name());
  return {};
}

bool Interno(const QWidget* control) {
  return control->objectName().startsWith(QLatin1String("CuadroInterno")) ||
         control->objectName().startsWith(QLatin1String("ListaInterna"));
}

// A control anywhere under a navigator is skipped, because the navigator's own source check
// already covers it.
bool EnNavegador(const QWidget* control) {
  for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
    if (dynamic_cast<const TPanelNavegador*>(w)) return true;
  return false;
}

// The item of a control: its own record's, else its cell's.
TItem ItemDe(const QWidget* control) {
  if (const TplxDatosControl* datos = plxDatosControl(control)) return datos->Item;
  if (auto* celda = dynamic_cast<const TvfCelda*>(control)) return celda->Item();
  return nullptr;
}

}  // namespace

QStringList plxControlesSinEnlace(QWidget* raiz, const QString& donde) {
  QStringList faltas;
  // An empty reason means the check passed, so it adds nothing.
  const auto falta = [&](const QWidget* control, const QString& motivo) {
    if (!motivo.isEmpty()) faltas << Nombre(donde, control, ItemDe(control)) + ": " + motivo;
  };
  // The search is recursive, and only the first matching kind below applies, since every branch
  // ends in continue.
  for (QWidget* control : raiz->findChildren<QWidget*>()) {
    if (auto* navegador = dynamic_cast<TPanelNavegador*>(control)) {
      falta(control, Fuente(navegador->DataSource()));
      continue;
    }
    // A grid over a closed set reports once for itself and once per column: with three columns,
    // that is four identical reasons.
    if (auto* grilla = dynamic_cast<TDBGrid*>(control)) {
      falta(control, Fuente(grilla->DataSource()));
      for (const TDBGridColumn& columna : grilla->Model()->Columns())
        falta(control, Campo(grilla->DataSource(), columna.FieldName));
      continue;
    }
    if (auto* celda = dynamic_cast<TvfCelda*>(control)) {
      // A cell with no field is left unchecked.
      if (!celda->DataField().isEmpty())
        falta(control, Campo(celda->DataSource(), celda->DataField()));
      continue;
    }
    auto* datos = dynamic_cast<TDBControl*>(control);
    if (!datos || EnNavegador(control)) continue;
    if (Interno(control) && datos->DataField().isEmpty()) continue;
    falta(control, Campo(datos->DataSource(), datos->DataField()));
    // A lookup's list field and key field are both looked up in its list source, not its data
    // source.
    if (auto* lista = dynamic_cast<TDBLookupComboBox*>(control)) {
      falta(control, Campo(lista->ListSource(), lista->ListField()));
      falta(control, Campo(lista->ListSource(), lista->KeyField()));
    }
  }
  return faltas;
}

// anunciado holds the point of the last detail start until the next shown dialog takes it.
// profundidad counts the nested walks, and mostrados counts the dialogs shown so far.
struct TRecorridoDialogos::Privado {
  Privado(TplxEdificador& e, TplxDetalleIniciarEvento anterior)
      : edificador(e), anteriorIniciar(std::move(anterior)) {}
  TplxEdificador& edificador;
  TplxDetalleIniciarEvento anteriorIniciar;
  qv::EjecutorDialogos anteriorEjecutor;
  std::optional<int> anunciado;
  int profundidad = 0;
  int mostrados = 0;  // dialogs shown so far
};

void TRecorridoDialogos::PulsarAbridores(QWidget* raiz) {
  // Guarded: an opener may rebuild the view it sits in.
  QList<QPointer<QWidget>> abridores;
  // All openers are collected before any is clicked, and QPointer turns null for one that a click
  // destroyed.
  for (QWidget* control : raiz->findChildren<QWidget*>()) {
    const TplxDatosControl* datos = plxDatosControl(control);
    if (!datos || !datos->Item) continue;
    const TItem& item = datos->Item;
    if (qobject_cast<QPushButton*>(control)) {
      const int tipo = item->Entero(P::BotonTipo);
      // A button counts as an opener for kind 1 or 2, event 500, or any point other than kind 3.
      if (tipo == kAgregar || tipo == kModificar || item->Entero(P::EventoID) == kBotonAnfitrion ||
          (datos->Punto > 0 && tipo != 3))
        abridores << control;
    } else if (qobject_cast<QLabel*>(control) && datos->Punto > 0) {
      abridores << control;
    } else if (dynamic_cast<TDBButtonEdit*>(control) && item->Entero(P::Punto) > 0) {
      abridores << control;
    }
  }
  for (const QPointer<QWidget>& abridor : abridores) {
    if (!abridor) continue;
    if (auto* boton = qobject_cast<QPushButton*>(abridor.data())) {
      const TItem item = plxDatosControl(boton)->Item;
      const TItemPuntoCompuesto* grilla = item->GetPadre();
      const bool modificar = item->Entero(P::BotonTipo) == kModificar && grilla &&
                             plxTipoComponente(*grilla) == tiGrillaABM;
      // If the count grows during the click, a dialog showed synchronously: 3 before and 4 after
      // marks the grid as modified.
      const int mostrados = d_->mostrados;
      boton->click();
      if (modificar) {
        grillas.insert(grilla->GetID() + 1);
        if (d_->mostrados > mostrados) modificadas.insert(grilla->GetID() + 1);
      }
    } else if (auto* cuadro = dynamic_cast<TDBButtonEdit*>(abridor.data()))
      cuadro->Button()->click();
    else
      QTest::mouseClick(abridor.data(), Qt::LeftButton);
  }
}

TRecorridoDialogos::TRecorridoDialogos(TplxEdificador& edificador)
    : d_(std::make_unique<Privado>(edificador, edificador.AlDetalleIniciar)) {
  // The previous handler is still called, so the builder's own start behaviour is kept.
  edificador.AlDetalleIniciar = [this](TplxPuntoInformacion punto) {
    d_->anunciado = punto.Punto;
    if (d_->anteriorIniciar) d_->anteriorIniciar(punto);
  };
  d_->anteriorEjecutor = qv::qvFijarEjecutorDialogos([this](QDialog& dialogo) {
    dialogo.show();
    // The announcement is cleared as it is taken, so each announcement serves exactly one dialog.
    const std::optional<int> punto = std::exchange(d_->anunciado, std::nullopt);
    if (!punto) {
      inesperados << dialogo.windowTitle();
      dialogo.hide();
      return int(QDialog::Rejected);
    }
    abiertos.insert(*punto);
    ++d_->mostrados;
    // When AlDialogo returns false, the check and the walk are skipped, but the dialog is still
    // closed.
    if (!AlDialogo || AlDialogo(dialogo, *punto)) {
      sinEnlace << plxControlesSinEnlace(&dialogo, QStringLiteral("punto %1").arg(*punto));
      // The depth limit stops endless recursion when dialogs open one another.
      if (d_->profundidad < kProfundidad) {
        ++d_->profundidad;
        PulsarAbridores(&dialogo);
        --d_->profundidad;
      }
    }
    if (dialogo.isVisible()) dialogo.reject();
    // If reject left the dialog visible, Rejected is reported; otherwise the dialog's own result
    // is returned.
    const int resultado = dialogo.isVisible() ? int(QDialog::Rejected) : dialogo.result();
    dialogo.hide();
    return resultado;
  });
}

// The builder is held by reference and written here, so it must outlive the walk.
TRecorridoDialogos::~TRecorridoDialogos() {
  qv::qvFijarEjecutorDialogos(d_->anteriorEjecutor);
  d_->edificador.AlDetalleIniciar = d_->anteriorIniciar;
}

bool plxInstalarHojas(const QString& origen) {
  const QDir plx(qv::qvCarpetaTrabajo() + QStringLiteral("PLX"));
  QDir().mkpath(plx.path());
  for (const QString& nombre : QDir(origen).entryList({"*.plx"}, QDir::Files)) {
    // The old copy is removed first because QFile::copy does not overwrite. A failure stops the
    // loop, and files copied before it stay in place.
    QFile::remove(plx.filePath(nombre));
    if (!QFile::copy(QDir(origen).filePath(nombre), plx.filePath(nombre))) return false;
  }
  return true;
}

bool plxEjecutarArchivo(TnxDatabase& base, const QString& archivo) {
  QFile sql(archivo);
  if (!sql.open(QIODevice::ReadOnly)) return false;
  // The whole file goes to the database as UTF-8 text in one call. The result reflects only
  // whether the file could be opened.
  base.EjecutarTexto(QString::fromUtf8(sql.readAll()));
  return true;
}

}  // namespace plx
