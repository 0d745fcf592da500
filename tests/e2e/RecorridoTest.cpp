// The program walked as a user walks it, from its own start-up against a scratch server
// database to the submission file and a restored copy. Each step checks the screen and the
// server; the first step that fails ends the walk and names itself.
#include <QApplication>
#include <QTimer>

#include "core/qvFinalizar.h"
#include "shell/FfrmPrincipal.h"
#include "shell/qvArranque.h"
#include "tests/e2e/Recorrido.h"

namespace recorrido {

TEST_F(Recorrido, DelInicioDeSesionALaCopiaRestaurada) {
  servidor().consultar("DELETE FROM sis_32.InstitucionDatosGenerales");

  const auto login = c.AlAparecer(
      QStringLiteral("el inicio de sesión"), titulado(QStringLiteral("Iniciar sesión")),
      [&](QDialog& d) { c.Paso(QStringLiteral("1 inicio de sesión"), [&] { IniciarSesion(d); }); });
  const auto institucion = c.AlAparecer(
      QStringLiteral("el asistente institucional del primer inicio"),
      titulado(QStringLiteral("Información de la Institución Universitaria")), [&](QDialog& d) {
        c.Paso(QStringLiteral("1 asistente institucional"),
               [&] { LlenarInstitucion(dynamic_cast<QWizard&>(d)); });
      });

  // The walk in order; the first step that fails ends it.
  const std::pair<const char*, void (Recorrido::*)()> pasos[] = {
      {"1 institución guardada", &Recorrido::PasoInstitucionGuardada},
      {"2 nueva unidad académica", &Recorrido::PasoNuevaUnidad},
      {"3 carrera completada", &Recorrido::PasoCarreraCompleta},
      {"4 portada de la unidad", &Recorrido::PasoPortada},
      {"4 gobierno y comisiones", &Recorrido::PasoGobierno},
      {"4 cuerpo académico", &Recorrido::PasoCuerpoAcademico},
      {"4 ficha docente", &Recorrido::PasoFichaDocente},
      {"4 ingresantes de la carrera", &Recorrido::PasoIngresantes},
      {"5 segunda sesión", &Recorrido::PasoSegundaSesion},
      {"6 reporte en PDF", &Recorrido::PasoImprimir},
      {"7 discos generados", &Recorrido::PasoDiscos},
      {"8 copia de la unidad académica", &Recorrido::PasoCopia},
      {"8 copia en sus hojas", &Recorrido::PasoCopiaEnSusHojas},
      {"9 presentaciones eliminadas", &Recorrido::PasoEliminarPresentaciones},
      {"9 salida", &Recorrido::PasoSalir},
  };
  const auto recorrer = [&] {
    for (const auto& [nombre, paso] : pasos)
      if (!c.Paso(QString::fromUtf8(nombre), [&] { (this->*paso)(); })) break;
  };

  // The walk starts once the main window stands alone after the first start's wizard; it ends
  // the program whatever happened.
  bool empezado = false;
  std::function<void()> esperarPrincipal = [&] {
    if (frmPrincipal && frmPrincipal->isVisible() && institucion.Atendido() &&
        !QApplication::activeModalWidget()) {
      empezado = true;
      recorrer();
      // The walk leaves through "Salir"; one cut short ends the program here. A closed main
      // window must end the program by itself.
      if (frmPrincipal && frmPrincipal->isVisible()) {
        frmPrincipal->CerrarVentanas(false);
        qv::qvFinalizarAplicacion();
      } else {
        QTimer::singleShot(30000, [] {
          ADD_FAILURE() << "el programa siguió abierto tras cerrar la ventana principal";
          qv::qvFinalizarAplicacion();
        });
      }
      return;
    }
    QTimer::singleShot(50, esperarPrincipal);
  };
  QTimer::singleShot(0, esperarPrincipal);
  QTimer::singleShot(600000, [&] {
    if (empezado) return;
    ADD_FAILURE() << "la ventana principal no quedó libre tras el asistente institucional";
    qv::qvFinalizarAplicacion();
  });
  EXPECT_EQ(qvEjecutarPrograma({QStringLiteral("formalia")}), 0);
  EXPECT_TRUE(login.Atendido()) << "no apareció el inicio de sesión";
  EXPECT_TRUE(institucion.Atendido()) << "no apareció el asistente institucional";
  EXPECT_TRUE(empezado);
}

}  // namespace recorrido
