// VentanaPresentacionPrueba.h — what the tests of an open presentation window share: their
// settings store, the fixture sheets in the work folder, opening and finding the window, the edit
// box of a field on the open sheet, typing into a control, and whether a session can take a
// point's lock. A test program that takes it defines FORMALIA_FIXTURES.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "datamodel/FdmConvocatoria.h"
#include "platform/db/DBCtrls.h"
#include "platform/nx/nxErrores.h"
#include "platform/nx/nxTable.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"

namespace prueba {

// The settings store in the folder, with the tip of the day off.
inline void usarAjustes(const QTemporaryDir& carpeta) {
  qv::qvUsarConfiguracion(carpeta.filePath(QStringLiteral("config.ini")));
  qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, false);
}

// Every builder's definition file in the work folder's "PLX": the fixture sheet of its name,
// else "Hoja.plx" (a sheet of one title).
inline void instalarHojas() {
  const QString hojas = QStringLiteral(FORMALIA_FIXTURES "/plx/presentacion/");
  const QDir plx(qv::qvCarpetaTrabajo() + QStringLiteral("PLX"));
  QDir().mkpath(plx.path());
  for (const TdmEdificadorDef& e : qvConfiguracionConvocatoria().edificadores) {
    const QString nombre = QString::fromLatin1(e.archivo).section(QLatin1Char('\\'), -1);
    const QString fuente =
        QFile::exists(hojas + nombre) ? hojas + nombre : hojas + QStringLiteral("Hoja.plx");
    QFile::remove(plx.filePath(nombre));
    ASSERT_TRUE(QFile::copy(fuente, plx.filePath(nombre))) << nombre.toStdString();
  }
}

// The presentation window opened last in the main window; nullptr when none is open.
inline TfrmPresentacion* ultimaVentana(TfrmPrincipal& principal) {
  const QList<QMdiSubWindow*> ventanas = principal.mdiArea->subWindowList();
  return ventanas.isEmpty() ? nullptr : dynamic_cast<TfrmPresentacion*>(ventanas.last());
}

// Opens the presentation's academic unit in the main window: its window.
inline TfrmPresentacion& abrirUnidad(TfrmPrincipal& principal, const QString& alias) {
  principal.AbrirUnidadAcademica(alias);
  TfrmPresentacion* v = ultimaVentana(principal);
  EXPECT_NE(v, nullptr);
  return *v;
}

// The edit box bound to the field on the window's open sheet; nullptr when there is none.
inline TDBEdit* cuadroDe(TfrmPresentacion& v, const QString& campo) {
  for (TDBEdit* e : v.pnlVista->findChildren<TDBEdit*>())
    if (e->Field() && e->Field()->FieldName() == campo) return e;
  return nullptr;
}

// Types the text into the control in place of what it held; the control takes the focus in its
// active window.
inline void escribir(QWidget* control, const QString& texto) {
  control->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(control->window()));
  control->setFocus();
  QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(control, texto);
}

// Whether the session of the point table can take the point's lock; it lets it go at once.
inline bool puedeBloquear(TnxTable& puntos, int punto) {
  puntos.Refresh();
  EXPECT_TRUE(puntos.Locate(QStringLiteral("idPuntos"), punto));
  try {
    puntos.Edit();
  } catch (const EnxDatabaseError&) {
    return false;
  }
  puntos.Cancel();
  return true;
}

}  // namespace prueba
