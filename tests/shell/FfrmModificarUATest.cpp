// The academic-unit dialog on real widgets over a scratch presentation: the name, the programmes
// through their dialog, the common-initial-cycle flag and the year with its question, all inside
// the presentation's transaction; cancelling rolls everything back; a completed programme stays.
// Also the main window's command that opens it on the global module list.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "platform/db/DBText.h"
#include "session/FdmCliente.h"
#include "session/qvControlador.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "shell/FfrmModificarUA.h"
#include "shell/FfrmPrincipal.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/Teclado.h"
#include "tests/support/VentanaFalsa.h"

namespace {

using D = TfrmModificarUA;
using C = TfrmCarrerasGradoAgregarModificar;
using prueba::escribir;

const QString kAtencion = QStringLiteral(
    "Confirmación: Atención: Al modificar el año de la presentación ante MIRTEL, deberá revisar "
    "los cuadros históricos (como los cuadros de alumnos y financiamiento). \nLos cuadros más "
    "importantes podrán ser encontrados en los puntos 7, 8 y 10 de la presentación institucional "
    "y en los puntos 1 y 4 de la presentación por carrera.\n\n¿Desea continuar la operación?");
const QString kCancelar =
    QStringLiteral("Confirmación: ¿Está seguro que desea cancelar los cambios?");

class ModificarUA : public prueba::Presentacion {
 protected:
  ModificarUA() : Presentacion("USR_32_MU") {}
  void SetUp() override {
    Presentacion::SetUp();
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return respuestas.isEmpty() ? qv::IDYES : respuestas.takeFirst();
    });
    TnxMemQuery& unidades = eg->DataSet(QStringLiteral("nxqUnidadesAcademicas"));
    editar(unidades, {{"UnidadAcademica", "Facultad Norte"}});
    base().Ejecutar(QStringLiteral(
        "INSERT INTO InformacionPresentacion (idInformacionPresentacion, AnioPresentacion) "
        "VALUES (1, 2026)"));
    lista.ModuloSolicitudes()->nxqInformacionPresentacion->Reabrir();
    medicina = agregarCarrera("Medicina");
  }

  // Runs the dialog; the step acts on it, the programme dialog takes carrera.
  bool ejecutar(const std::function<void(D&)>& paso) {
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* c = dynamic_cast<C*>(&d))
        carrera(*c);
      else
        paso(dynamic_cast<D&>(d));
    });
    return D::Ejecutar(lista);
  }
  QString unidad() {
    return valor(QStringLiteral("SELECT UnidadAcademica FROM UnidadesAcademicas")).toString();
  }
  int anio() {
    return contar(QStringLiteral("SELECT AnioPresentacion FROM InformacionPresentacion"));
  }
  // "name/start year/common cycle" of the stored programmes, by name.
  QStringList carreras() {
    const QVariant filas = valor(QStringLiteral(
        "SELECT string_agg(Carrera || '/' || COALESCE(AnioInicio::text, '') || '/' || "
        "COALESCE(CicloInicialComun::text, ''), ',' ORDER BY Carrera) FROM Carreras"));
    return filas.toString().split(',', Qt::SkipEmptyParts);
  }
  bool cicIdentificado() {
    return valor(QStringLiteral("SELECT IdentificacionCICCarrera FROM InformacionInstitucional"))
        .toBool();
  }

  // Makes the programme the grid's current row.
  static void elegir(D& d, const char* carrera) {
    const TDataSetModel& m = *d.grdCarreras->Model();
    for (int r = 0; r < m.rowCount(); ++r)
      if (m.data(m.index(r, 0)).toString() == QString::fromUtf8(carrera))
        d.grdCarreras->View()->setCurrentIndex(m.index(r, 0));
    ASSERT_EQ(leer(*d.grdCarreras->DataSource()->DataSet(), "Carrera").toString(),
              QString::fromUtf8(carrera));
  }

  QVariant medicina;
  QList<int> respuestas;
  std::function<void(C&)> carrera = [](C& c) { c.btnCancelar->click(); };
};

// Aceptar stores the name, a programme added through its dialog, the flag and a new year, after
// the year's question; the transaction is committed.
TEST_F(ModificarUA, AceptarGuardaNombreCarrerasIndicadorYAnio) {
  carrera = [](C& c) {
    escribir(c.edtDenominacion, QStringLiteral("Enfermería"));
    escribir(c.edtAnioInicio, QStringLiteral("1999"));
    c.chkCicloInicialComun->click();
    c.btnAceptar->click();
  };
  EXPECT_TRUE(ejecutar([&](D& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Modificar Unidad Académica"));
    EXPECT_EQ(d.edtDenominacion->text(), QStringLiteral("Facultad Norte"));
    EXPECT_EQ(d.edtAnioPresentacion->text(), QStringLiteral("2026"));
    d.btnAgregarCarrerasGrado->click();
    escribir(d.edtDenominacion, QStringLiteral("Facultad Sur"));
    d.chkIdentificacionCIC->click();
    escribir(d.edtAnioPresentacion, QStringLiteral("2027"));
    d.btnAceptar->click();
  }));
  EXPECT_EQ(mensajes, QStringList{kAtencion});
  EXPECT_FALSE(base().InTransaction());
  EXPECT_EQ(unidad(), QStringLiteral("Facultad Sur"));
  EXPECT_EQ(anio(), 2027);
  EXPECT_TRUE(cicIdentificado());
  EXPECT_EQ(carreras(), (QStringList{"Enfermería/1999/true", "Medicina/2026/false"}));
}

// The year's question only when the year changed; No keeps the dialog open with nothing
// stored; an empty name is refused.
TEST_F(ModificarUA, ElAnioPreguntaSoloSiCambiaYElNombreEsRequerido) {
  struct Caso {
    const char* anio;
    const char* nombre;
    QList<int> respuestas;
    QStringList mensajes;
    bool cierra;
  };
  const QString sinNombre =
      QStringLiteral("Información: Debe especificar una denominación para la Unidad Académica.");
  const Caso casos[] = {
      {"2026", "Facultad Este", {}, {}, true},
      {"2030", "Facultad Este", {qv::IDNO}, {kAtencion}, false},
      {"2026", "", {}, {sinNombre}, false},
      {"2026", "   ", {}, {sinNombre}, false},
  };
  for (const Caso& c : casos) {
    mensajes.clear();
    respuestas = c.respuestas;
    bool abierto = false;
    const bool aceptado = ejecutar([&](D& d) {
      escribir(d.edtDenominacion, QString::fromUtf8(c.nombre));
      escribir(d.edtAnioPresentacion, QString::fromUtf8(c.anio));
      d.btnAceptar->click();
      abierto = d.isVisible();
      if (abierto) {
        respuestas = {qv::IDYES};
        d.btnCancelar->click();
      }
    });
    EXPECT_EQ(aceptado, c.cierra) << c.anio << c.nombre;
    EXPECT_EQ(abierto, !c.cierra);
    EXPECT_EQ(mensajes.mid(0, c.mensajes.size()), c.mensajes) << c.anio << c.nombre;
    EXPECT_EQ(anio(), 2026);
    EXPECT_EQ(unidad(),
              c.cierra ? QStringLiteral("Facultad Este") : QStringLiteral("Facultad Norte"));
    if (c.cierra)
      editar(eg->DataSet(QStringLiteral("nxqUnidadesAcademicas")),
             {{"UnidadAcademica", "Facultad Norte"}});
  }
}

// Programmes added, edited and deleted, then Cancelar: no question (the unit's row is unchanged)
// and everything is rolled back.
TEST_F(ModificarUA, CancelarTrasCambiarCarrerasDeshaceTodoSinPreguntar) {
  agregarCarrera("Kinesiología");
  carrera = [](C& c) {
    escribir(c.edtDenominacion, QStringLiteral("Odontología"));
    escribir(c.edtAnioInicio, QStringLiteral("2001"));
    c.btnAceptar->click();
  };
  EXPECT_FALSE(ejecutar([&](D& d) {
    d.btnAgregarCarrerasGrado->click();
    elegir(d, "Kinesiología");
    carrera = [](C& c) {
      escribir(c.edtAnioInicio, QStringLiteral("1980"));
      c.btnAceptar->click();
    };
    d.btnModificarCarrerasGrado->click();
    elegir(d, "Medicina");
    d.btnEliminarCarrerasGrado->click();
    EXPECT_EQ(carreras(), (QStringList{"Kinesiología/1980/false", "Odontología/2001/false"}));
    d.btnCancelar->click();
  }));
  EXPECT_EQ(mensajes,
            QStringList{QStringLiteral(
                "Confirmación: ¿Está seguro que desea eliminar la carrera seleccionada?")});
  EXPECT_EQ(carreras(), (QStringList{"Kinesiología/2026/false", "Medicina/2026/false"}));
  EXPECT_FALSE(base().InTransaction());
  // No edit is left behind either.
  for (const char* d : {"nxqUnidadesAcademicas", "nxqInformacionInstitucional"})
    EXPECT_EQ(eg->DataSet(QLatin1String(d)).State(), dsBrowse) << d;
  EXPECT_EQ(lista.ModuloSolicitudes()->nxqInformacionPresentacion->State(), dsBrowse);
}

// A changed name asks before cancelling; No keeps the dialog open.
TEST_F(ModificarUA, CancelarConElNombreCambiadoPregunta) {
  respuestas = {qv::IDNO, qv::IDYES};
  EXPECT_FALSE(ejecutar([&](D& d) {
    escribir(d.edtDenominacion, QStringLiteral("Facultad Oeste"));
    d.btnCancelar->click();
    EXPECT_TRUE(d.isVisible());
    d.btnCancelar->click();
  }));
  EXPECT_EQ(mensajes, QStringList(2, kCancelar));
  EXPECT_EQ(unidad(), QStringLiteral("Facultad Norte"));
}

// A completed programme is not deleted; another one is, after the question (No keeps it).
TEST_F(ModificarUA, UnaCarreraCompletadaNoSeElimina) {
  base().Ejecutar(QStringLiteral("UPDATE Carreras SET Completada = true"));
  eg->DataSet(QStringLiteral("nxqCarreras")).Reabrir();
  agregarCarrera("Nutrición");
  respuestas = {qv::IDOK, qv::IDNO, qv::IDYES};
  EXPECT_TRUE(ejecutar([&](D& d) {
    for (const char* nombre : {"Medicina", "Nutrición", "Nutrición"}) {
      elegir(d, nombre);
      d.btnEliminarCarrerasGrado->click();
    }
    d.btnAceptar->click();
  }));
  const QString eliminar =
      QStringLiteral("Confirmación: ¿Está seguro que desea eliminar la carrera seleccionada?");
  EXPECT_EQ(mensajes,
            (QStringList{QStringLiteral("Información: La carrera seleccionada tiene creada una "
                                        "presentación. Para eliminarla, cierre este cuadro de "
                                        "diálogo y elíminela desde el menú Institución > "
                                        "Eliminar > Carrera."),
                         eliminar, eliminar}));
  EXPECT_EQ(carreras(), QStringList{"Medicina/2026/false"});
}

// The name takes at most the field's 150 characters: nothing typed beyond is lost silently.
TEST_F(ModificarUA, ElNombreTomaElLargoDelCampo) {
  ejecutar([&](D& d) {
    EXPECT_EQ(TextLimit(*d.edtDenominacion), 150);
    d.btnCancelar->click();
  });
}

// The main window's command: the chooser picks the unit, the dialog opens on the global list
// with the unit, and afterwards the global list and the listings are gone; cancelled in the
// chooser or with the presentation open, no dialog, the same clean-up.
TEST_F(ModificarUA, LaOrdenDeLaVentanaPrincipalAbreElDialogoOLoRehusa) {
  TfrmPrincipal principal;
  struct Caso {
    bool elegir, abierta;
    const char* nombre;  // the dialog's unit; nullptr: no dialog
  };
  const Caso casos[] = {
      {true, false, "Facultad Norte"}, {false, false, nullptr}, {true, true, nullptr}};
  for (const Caso& c : casos) {
    prueba::VentanaFalsa* ventana = nullptr;
    if (c.abierta) {
      ventana = new prueba::VentanaFalsa(alias);
      principal.mdiArea->addSubWindow(ventana);
      ventana->show();
    }
    mensajes.clear();
    QString nombre;
    bool global = false;
    {
      prueba::Dialogos dialogos([&](QDialog& d) {
        if (auto* a = dynamic_cast<TfrmAbrirPresentacionUA*>(&d)) {
          if (c.elegir) a->btnModificarUA->click();
          return;
        }
        auto& m = dynamic_cast<D&>(d);
        nombre = m.edtDenominacion->text();
        global = qvListaModulosGlobal() != nullptr;
        m.btnCancelar->click();
      });
      principal.ModificarUnidadAcademica();
    }
    EXPECT_EQ(nombre, c.nombre ? QString::fromUtf8(c.nombre) : QString());
    EXPECT_EQ(global, c.nombre != nullptr);
    EXPECT_EQ(qvListaModulosGlobal(), nullptr);
    EXPECT_FALSE(dmCliente->nxqListadoUAs->Active());
    EXPECT_EQ(mensajes, c.abierta ? QStringList{QStringLiteral(
                                        "Información: La presentación seleccionada ya se "
                                        "encuentra abierta. Es necesario cerrarla para continuar.")}
                                  : QStringList());
    delete ventana;
  }
}

}  // namespace
