// HojasPresentacion.h — the fixture sheets of the presentation window's tests, installed in the
// work folder.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/qvCarpetas.h"
#include "datamodel/FdmConvocatoria.h"

namespace prueba {

// Every builder's definition file in the work folder: the fixture of its name, else a sheet of
// one title.
inline void instalarHojasPresentacion() {
  const QString hojas = FORMALIA_FIXTURES "/plx/presentacion/";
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

}  // namespace prueba
