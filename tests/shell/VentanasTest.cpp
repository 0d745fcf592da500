// The small windows: the splash, the first-use window, the release notes, the tip of the day, the
// about box and the point notices, with their texts, settings and rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/qvConfiguracion.h"
#include "core/qvCorreo.h"
#include "core/qvFunciones.h"
#include "core/qvShell.h"
#include "shell/FfrmAcercaDe.h"
#include "shell/FfrmNovedades.h"
#include "shell/FfrmPrimerUso.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmPuntoBloqueo.h"
#include "shell/FfrmSplash.h"
#include "shell/FfrmTipDelDia.h"
#include "shell/qvTraducciones.h"
#include "shell/wdEstandarVista.h"
#include "tests/shell/Dialogos.h"

namespace {

// A program folder and a settings store of the test's own.
class Ventanas : public ::testing::Test {
 protected:
  // Points the program folder and the settings file at a temporary folder. Images, Revisiones.desc
  // and settings written by the tests stay inside it. TearDown resets both with empty values so
  // later tests start from the defaults.
  void SetUp() override {
    qv::qvFijarCarpetaSistema(sistema.path());
    qv::qvUsarConfiguracion(sistema.filePath(QStringLiteral("ajustes.conf")));
  }
  void TearDown() override {
    qv::qvFijarCarpetaSistema({});
    qv::qvUsarConfiguracion({});
  }
  // Writes a file into the program folder. An ASSERT in this void helper ends only the helper, not
  // the test.
  void escribir(const QString& nombre, const QByteArray& contenido) {
    QFile f(sistema.filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
  }

  QTemporaryDir sistema;
  // The work folder where the splash must leave its copy of the image under Temporales.
  prueba::CarpetaTrabajo trabajo;
  prueba::Mensajes mensajes;
};

// ---- Splash

TEST_F(Ventanas, ElSplashMuestraSuImagenVersionYEstado) {
  // A 50x30 JPG is written under the program folder's image name. The splash is still expected at
  // 500x300, so the window's size does not follow the image's.
  QImage imagen(50, 30, QImage::Format_RGB32);
  imagen.fill(Qt::darkBlue);
  ASSERT_TRUE(imagen.save(sistema.filePath(QStringLiteral("32.img.base")), "JPG"));
  TfrmSplash::Mostrar(Qt::white, Qt::yellow);
  ASSERT_NE(frmSplash, nullptr);
  EXPECT_TRUE(TfrmSplash::Visible());
  EXPECT_EQ(frmSplash->size(), QSize(500, 300));
  EXPECT_EQ(frmSplash->lblVersion->text(), QStringLiteral("Revisión 1"));
  EXPECT_EQ(frmSplash->lblEstado->text(), QStringLiteral("Inicializando la aplicación..."));
  EXPECT_EQ(frmSplash->lblEstado->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(frmSplash->lblProceso->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(frmSplash->lblVersion->palette().color(QPalette::WindowText), QColor(Qt::yellow));
  EXPECT_TRUE(QFile::exists(trabajo.ruta() + QStringLiteral("Temporales/32.jpg")));
  EXPECT_FALSE(frmSplash->imgSplash->pixmap().isNull());
  EXPECT_EQ(frmSplash->cursor().shape(), Qt::WaitCursor);

  // Each tuple holds the two texts passed to Estado and the two label texts expected. A non-empty
  // first text gains "...", an empty one stays empty, and the second text passes as is.
  const std::tuple<const char*, const char*, const char*, const char*> estados[] = {
      {"Abriendo la presentación", "Cargando", "Abriendo la presentación...", "Cargando"},
      {"", "", "", ""},
      {"Iniciando sesión", "", "Iniciando sesión...", ""}};
  for (const auto& [texto, segunda, linea1, linea2] : estados) {
    TfrmSplash::Estado(QString::fromUtf8(texto), QString::fromUtf8(segunda));
    EXPECT_EQ(frmSplash->lblEstado->text(), QString::fromUtf8(linea1));
    EXPECT_EQ(frmSplash->lblProceso->text(), QString::fromUtf8(linea2));
  }

  // close() returns false: the splash refuses to close and stays until Ocultar.
  EXPECT_FALSE(frmSplash->close()) << "the user cannot close it";
  EXPECT_TRUE(TfrmSplash::Visible());
  // Ocultar sets frmSplash back to null. Estado and a second Ocultar with no splash must then do
  // nothing.
  TfrmSplash::Ocultar();
  EXPECT_EQ(frmSplash, nullptr);
  EXPECT_FALSE(TfrmSplash::Visible());
  TfrmSplash::Estado(QStringLiteral("Sin splash"));
  TfrmSplash::Ocultar();
}

// With no image file, the splash still opens with a null pixmap and shows no message.
TEST_F(Ventanas, SinSuImagenElSplashSeMuestraIgual) {
  TfrmSplash::Mostrar(Qt::white, Qt::white);
  ASSERT_NE(frmSplash, nullptr);
  EXPECT_TRUE(TfrmSplash::Visible());
  EXPECT_TRUE(frmSplash->imgSplash->pixmap().isNull());
  EXPECT_TRUE(mensajes.vistos.isEmpty());
  TfrmSplash::Ocultar();
}

// While the splash shows, every dialog run stays on top as it does: none opens under it.
TEST_F(Ventanas, MientrasSeMuestraElSplashLosDialogosQuedanEncima) {
  // Records each dialog's title and whether it carries the stay-on-top flag. Only the run made
  // while the splash shows may carry it.
  QStringList vistos;
  prueba::Dialogos dialogos([&](QDialog& d) {
    vistos << QStringLiteral("%1 %2")
                  .arg(d.windowTitle())
                  .arg(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? "encima" : "normal");
    d.accept();
  });
  // A plain QDialog run through qvEjecutarDialogo, so any stay-on-top flag comes from that call
  // and not from a dialog class.
  const auto ejecutar = [](const char* titulo) {
    QDialog dialogo;
    dialogo.setWindowTitle(QString::fromLatin1(titulo));
    qv::qvEjecutarDialogo(dialogo);
  };
  ejecutar("antes");
  TfrmSplash::Mostrar(Qt::white, Qt::white);
  ejecutar("con splash");
  TfrmSplash::Ocultar();
  ejecutar("despues");
  EXPECT_EQ(vistos, (QStringList{"antes normal", "con splash encima", "despues normal"}));
}

// ---- First use

TEST_F(Ventanas, PrimerUsoMuestraSusTextosYAbreLaAyuda) {
  // The help launcher is replaced by a counter so no manual opens. It is reset to empty after
  // Ejecutar so later tests get the default.
  int ayudas = 0;
  TfrmPrimerUso::AbrirAyuda = [&ayudas] { ++ayudas; };
  QStringList textos;
  QString titulo;
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& v = dynamic_cast<TfrmPrimerUso&>(d);
    titulo = v.windowTitle();
    // Collects every non-empty label text, so the checks do not depend on which label holds which
    // text.
    for (const QLabel* l : v.findChildren<QLabel*>())
      if (!l->text().isEmpty()) textos << l->text();
    EXPECT_EQ(v.btnAyuda->text(), QStringLiteral("&Iniciar el manual de ayuda del sistema"));
    EXPECT_TRUE(v.btnAyuda->font().bold());
    EXPECT_TRUE(v.btnContinuar->isDefault());
    // Help first, then Continuar: the window survives the help click, and the counts below expect
    // one dialog run and one help opened.
    v.btnAyuda->click();
    EXPECT_TRUE(v.isVisible()) << "the help leaves the window open";
    v.btnContinuar->click();
  });
  TfrmPrimerUso::Ejecutar();
  TfrmPrimerUso::AbrirAyuda = {};
  EXPECT_EQ(dialogos.ejecutados, 1);
  EXPECT_EQ(ayudas, 1);
  EXPECT_EQ(titulo, QStringLiteral("Bienvenido"));
  EXPECT_TRUE(textos.contains(QStringLiteral("Bienvenido al sistema MIRTEL - Formalia.")));
  EXPECT_TRUE(textos.contains(QStringLiteral(
      "Bienvenido a MIRTEL - Formalia, el sistema de carga de información para la confección de "
      "presentaciones para solicitudes de acreditación.\n\n\nLe recomendamos que inicie el manual "
      "de ayuda del sistema antes de comenzar la carga de la información.\n\n\nAnte cualquier "
      "duda, contáctese con el Soporte Técnico de la MIRTEL. El manual de ayuda incluye toda la "
      "información de contacto telefónico y por correo electrónico.")));
}

// ---- Release notes

const QByteArray kNotas =
    "[Revision1]\r\nCaracter=Inicial\r\nFecha=01/03/2026\r\nMejoras=Primera, con comas; y "
    "puntos\r\nCorrecciones=Ninguna\r\nOtros=Nada\r\n"
    "[Revision2]\r\nCaracter=Menor\r\n"
    "[Revision4]\r\nCaracter=Mayor\r\nFecha=02/04/2026\r\n";

// A snapshot of the release notes window: its six fields and whether each arrow is enabled. The
// defaulted == compares it whole.
struct Pantalla {
  QString revision, caracter, fecha, mejoras, correcciones, otros;
  bool anterior, siguiente;
  bool operator==(const Pantalla&) const = default;
};

// Reads the fields in the order Pantalla declares them, so aggregate initialisation lines up with
// the members.
Pantalla pantalla(const TfrmNovedades& v) {
  return {v.edtRevision->text(),
          v.edtCaracter->text(),
          v.edtFecha->text(),
          v.edtMejoras->toPlainText(),
          v.edtCorrecciones->toPlainText(),
          v.edtOtros->toPlainText(),
          v.btnAnterior->isEnabled(),
          v.btnSiguiente->isEnabled()};
}

// Ejecutar with no argument opens on revision 1, the program's revision. Both arrows are off here
// even though sections 2 and 4 exist, unlike the window built on revision 4 below.
TEST_F(Ventanas, NovedadesDeLaRevisionDelPrograma) {
  escribir(QStringLiteral("Revisiones.desc"), kNotas);
  QString titulo, franja;
  Pantalla vista;
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& v = dynamic_cast<TfrmNovedades&>(d);
    titulo = v.windowTitle();
    franja = v.lblTitulo->Titulo();
    vista = pantalla(v);
    v.btnCerrar->click();
  });
  EXPECT_TRUE(TfrmNovedades::Ejecutar());
  EXPECT_EQ(titulo, QStringLiteral("Novedades"));
  EXPECT_EQ(franja, QStringLiteral("Novedades de las revisiones del sistema"));
  EXPECT_EQ(vista, (Pantalla{"1", "Inicial", "01/03/2026", "Primera, con comas; y puntos",
                             "Ninguna", "Nada", false, false}));
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

TEST_F(Ventanas, NovedadesRecorrenLasRevisionesQueExisten) {
  escribir(QStringLiteral("Revisiones.desc"), kNotas);
  // Built on revision 4, Anterior skips the missing section 3 to reach 2, then 1. Siguiente goes
  // back 1, 2, 4. Keys a section lacks show "-", so revision 2 shows dashes in five fields.
  TfrmNovedades v(4);
  const Pantalla r4{"4", "Mayor", "02/04/2026", "-", "-", "-", true, false};
  const Pantalla r2{"2", "Menor", "-", "-", "-", "-", true, true};
  const Pantalla r1{"1",       "Inicial", "01/03/2026", "Primera, con comas; y puntos",
                    "Ninguna", "Nada",    false,        true};
  EXPECT_EQ(pantalla(v), r4);
  // Each step is a button and the screen expected after clicking it.
  const std::pair<QPushButton*, Pantalla> pasos[] = {
      {v.btnAnterior, r2}, {v.btnAnterior, r1}, {v.btnSiguiente, r2}, {v.btnSiguiente, r4}};
  for (const auto& [boton, esperada] : pasos) {
    boton->click();
    EXPECT_EQ(pantalla(v), esperada) << boton->text().toStdString();
  }
  EXPECT_TRUE(mensajes.vistos.isEmpty());
}

TEST_F(Ventanas, NovedadesSinLaSeccionDeLaRevisionAvisanYMuestranGuiones) {
  const QString texto = QStringLiteral(
      "No se pudo obtener la información sobre la revisión. Es posible que falte algún archivo de "
      "sistema. La reinstalación de la aplicación puede solucionar el problema.");
  // Two notes with no Revision1 section, one holding only another revision and one empty. Each
  // gives exactly one message, dashes in every field and both arrows off.
  for (const QByteArray& notas : {QByteArray("[Revision2]\r\nCaracter=Otra\r\n"), QByteArray()}) {
    escribir(QStringLiteral("Revisiones.desc"), notas);
    // Clearing between passes lets each pass expect exactly one message.
    mensajes.vistos.clear();
    TfrmNovedades v(1);
    EXPECT_EQ(pantalla(v), (Pantalla{"1", "-", "-", "-", "-", "-", false, false}));
    ASSERT_EQ(mensajes.vistos.size(), 1);
    EXPECT_EQ(mensajes.vistos[0].texto, texto);
  }
}

// ---- Tip of the day

TEST_F(Ventanas, LosNueveConsejos) {
  // Exactly nine tips. The first, the fourth and the last are compared word for word.
  const QStringList consejos = TfrmTipDelDia::Consejos();
  ASSERT_EQ(consejos.size(), 9);
  EXPECT_EQ(consejos.first(),
            QStringLiteral("En el diálogo de Abrir Presentación, las carreras creadas están "
                           "diferenciadas por un ícono que informa si fue creada la presentación "
                           "para la misma."));
  EXPECT_EQ(consejos[3],
            QStringLiteral("¿No le gusta el Microsoft Office? ¡Vaya al menú Opciones > "
                           "Preferencias y cambie el estilo de la aplicación por el que "
                           "prefiera!"));
  EXPECT_EQ(consejos.last(),
            QStringLiteral("Puede importar Fichas de Docentes a una Unidad Académica "
                           "seleccionando la operación en el menú Institución > Importar > "
                           "Fichas de Docentes."));
}

// Run 60 times with 8, the last index of the nine tips. The opening index varies between runs but
// is never 8. Siguiente then walks forward until it is disabled, which must happen at 8 with
// Anterior still on.
TEST_F(Ventanas, ElConsejoDelDiaNuncaAbreEnElUltimoYSiguienteLoAlcanza) {
  const QStringList consejos = TfrmTipDelDia::Consejos();
  QSet<int> iniciales;
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& v = dynamic_cast<TfrmTipDelDia&>(d);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Consejo del día - Formalia"));
    iniciales << v.Indice();
    EXPECT_EQ(v.lblConsejo->text(), consejos[v.Indice()]);
    while (v.btnSiguiente->isEnabled()) v.btnSiguiente->click();
    EXPECT_EQ(v.Indice(), 8);
    EXPECT_EQ(v.lblConsejo->text(), consejos[8]);
    EXPECT_TRUE(v.btnAnterior->isEnabled());
    v.btnCerrar->click();
  });
  for (int i = 0; i < 60; ++i) TfrmTipDelDia::Ejecutar(consejos, 8);
  EXPECT_FALSE(iniciales.contains(8));
  EXPECT_GT(iniciales.size(), 1) << "chosen at random";
}

TEST_F(Ventanas, AnteriorYSiguienteSeHabilitanEnLosExtremos) {
  // Starts on index 1, as the single Anterior click landing on 0 shows. At 0 Anterior is off and
  // Siguiente on.
  TfrmTipDelDia v(TfrmTipDelDia::Consejos(), 8, 1);
  EXPECT_TRUE(v.btnAnterior->isEnabled());
  v.btnAnterior->click();
  EXPECT_EQ(v.Indice(), 0);
  EXPECT_FALSE(v.btnAnterior->isEnabled());
  EXPECT_TRUE(v.btnSiguiente->isEnabled());
  v.btnSiguiente->click();
  EXPECT_EQ(v.Indice(), 1);
  EXPECT_EQ(v.lblConsejo->text(), TfrmTipDelDia::Consejos()[1]);
}

// The box opens as the negation of the saved setting, and Ejecutar returns the negation of the box
// at closing. For example, saved false opens the box ticked. Clicking it unticks it, so true is
// returned.
TEST_F(Ventanas, LaCasillaDelConsejoSigueElAjusteYDevuelveSuNegacion) {
  struct Caso {
    bool guardado, tildar;
    bool marcadaAlAbrir, devuelto;
  };
  const Caso casos[] = {
      {true, false, false, true},
      {true, true, false, false},
      {false, false, true, false},
      {false, true, true, true},  // unticked: the tips come back
  };
  for (const Caso& c : casos) {
    qv::qvConfiguracion().Escribir(qv::ajustes::TipDelDia, c.guardado);
    bool marcada = false;
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<TfrmTipDelDia&>(d);
      marcada = v.chkMostrar->isChecked();
      if (c.tildar) v.chkMostrar->setChecked(!marcada);
      v.btnCerrar->click();
    });
    EXPECT_EQ(TfrmTipDelDia::Ejecutar(TfrmTipDelDia::Consejos(), 8), c.devuelto);
    EXPECT_EQ(marcada, c.marcadaAlAbrir);
  }
}

// ---- About box

TEST_F(Ventanas, AcercaDeMuestraLosDatosYEscribeAlSoporte) {
  // The desktop's launcher is replaced by a function that records the arguments and reports
  // success, so the support button launches nothing. The previous launcher is restored after
  // Mostrar.
  QStringList argumentos;
  const qv::Escritorio anterior =
      qv::qvFijarEscritorio({.abrir = {}, .ejecutar = [&](const QString&, const QStringList& a) {
                               argumentos = a;
                               return true;
                             }});
  escribir(QStringLiteral("Revisiones.desc"), kNotas);
  QPixmap fondo(40, 20);
  fondo.fill(Qt::red);
  QStringList abiertos;
  // The Historial button opens the release notes from inside the about box. The handler closes
  // them and records the title, so the order shows the notes opened after the about box.
  prueba::Dialogos dialogos([&](QDialog& d) {
    if (auto* notas = dynamic_cast<TfrmNovedades*>(&d)) {
      abiertos << notas->windowTitle();
      notas->btnCerrar->click();
      return;
    }
    auto& v = dynamic_cast<TfrmAcercaDe&>(d);
    abiertos << v.windowTitle();
    EXPECT_EQ(v.lblNombre->text(), QStringLiteral("Formalia - Galenia"));
    EXPECT_EQ(v.lblVersion->text(), QStringLiteral("Revisión 1"));
    EXPECT_EQ(v.lblInformacion->text(), QStringLiteral("Información"));
    EXPECT_EQ(v.lblUsuario->text(), TfrmAcercaDe::UsuarioAutorizado());
    EXPECT_TRUE(v.lblUsuario->text().contains(qv::qvNombreEquipo()));
    EXPECT_FALSE(v.imgFondo->pixmap().isNull());
    v.btnSoporte->click();
    v.btnHistorial->click();
    v.btnAceptar->click();
  });
  TfrmAcercaDe::Mostrar(QStringLiteral("Formalia - Galenia"), qv::qvRevision(), fondo,
                        QStringLiteral("Información"));
  qv::qvFijarEscritorio(anterior);
  EXPECT_EQ(abiertos, (QStringList{"Acerca de Formalia - Galenia", "Novedades"}));
  // At least five arguments are needed for the checks below. The third is "Soporte técnico", the
  // fifth starts with exactly three CRLF pairs and not four, and the last is the support address.
  ASSERT_GE(argumentos.size(), 5);
  EXPECT_EQ(argumentos[2], QStringLiteral("Soporte técnico"));
  EXPECT_TRUE(argumentos[4].startsWith(QStringLiteral("\r\n\r\n\r\n")));
  EXPECT_FALSE(argumentos[4].startsWith(QStringLiteral("\r\n\r\n\r\n\r\n")));
  EXPECT_EQ(argumentos.last(), qv::qvCorreoSoporte());
}

// ---- Point notices

struct Aviso {
  // One row per point notice: how to show it, the setting that can silence it and the texts
  // expected. A null ajuste means the notice has no "show again" box.
  const char* nombre;
  std::function<void(bool consultar)> mostrar;
  const qv::Ajuste<bool>* ajuste;
  const char *caption, *punto, *accion;
  // A pointer to member names the one image label that should be visible for this notice.
  QLabel* TfrmPuntoBloqueo::*imagen;
};

// "denegado" ignores the consultar flag and has no setting. The other two pass the flag and name
// their own setting.
const Aviso kAvisos[] = {
    {"denegado", [](bool) { TfrmPuntoBloqueo::MostrarDenegado("Docentes", "abrir"); }, nullptr,
     "Permisos - acción denegada", "Docentes - Acción denegada",
     "Usted no posee permiso para abrir este punto.", &TfrmPuntoBloqueo::imgDenegado},
    {"solo lectura", [](bool c) { TfrmPuntoBloqueo::MostrarSoloLectura("Docentes", c, "abrir"); },
     &qv::ajustes::MostrarBloqueoE, "Permisos - solo lectura", "Docentes - Solo lectura",
     "Usted no tiene permiso para abrir este punto.", &TfrmPuntoBloqueo::imgSoloLectura},
    {"bloqueado", [](bool c) { TfrmPuntoBloqueo::MostrarBloqueado("Docentes", c, "abrir"); },
     &qv::ajustes::MostrarBloqueoB, "Punto bloqueado - solo lectura", "Docentes - Solo lectura",
     "El punto está siendo modificado por otro usuario.", &TfrmPuntoBloqueo::imgBloqueado},
};

TEST_F(Ventanas, CadaAvisoDePuntoConSusTextosEImagen) {
  for (const Aviso& a : kAvisos) {
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<TfrmPuntoBloqueo&>(d);
      EXPECT_EQ(v.windowTitle(), QString::fromUtf8(a.caption));
      EXPECT_EQ(v.lblPunto->text(), QString::fromUtf8(a.punto));
      EXPECT_EQ(v.lblAccion->text(), QString::fromUtf8(a.accion));
      EXPECT_EQ(v.chkMostrar->isVisible(), a.ajuste != nullptr) << a.nombre;
      // All three image labels hold a pixmap in every notice, but only the notice's own is
      // visible.
      for (QLabel* TfrmPuntoBloqueo::*imagen :
           {&TfrmPuntoBloqueo::imgDenegado, &TfrmPuntoBloqueo::imgSoloLectura,
            &TfrmPuntoBloqueo::imgBloqueado}) {
        EXPECT_EQ((v.*imagen)->isVisible(), imagen == a.imagen) << a.nombre;
        EXPECT_FALSE((v.*imagen)->pixmap().isNull()) << a.nombre;
      }
      v.btnAceptar->click();
    });
    // Shown with consultar true; each notice must run exactly one dialog.
    a.mostrar(true);
    EXPECT_EQ(dialogos.ejecutados, 1) << a.nombre;
  }
}

// With consultar true, the notice shows only when the setting is true. With false it always shows,
// and the box then opens ticked when the setting is false. The setting afterwards is the negation
// of the box. For example, in row 5 the saved value is false, the box opens ticked, a click
// unticks it and the setting becomes true.
TEST_F(Ventanas, LosAvisosQueSeApaganSiguenSuAjusteYLoEscriben) {
  struct Caso {
    bool guardado, consultar;
    bool mostrado, marcadaAlAbrir;
    bool tildar;
    bool despues;
  };
  const Caso casos[] = {
      {true, true, true, false, false, true},
      {true, true, true, false, true, false},  // ticked: no more notices that consult it
      {false, true, false, false, false, false},
      {false, false, true, true, false, false},  // the status icons show it anyway
      {false, false, true, true, true, true},
  };
  for (const Aviso& a : kAvisos) {
    // Skips "denegado", which has no setting to follow.
    if (!a.ajuste) continue;
    for (const Caso& c : casos) {
      qv::qvConfiguracion().Escribir(*a.ajuste, c.guardado);
      bool marcada = false;
      prueba::Dialogos dialogos([&](QDialog& d) {
        auto& v = dynamic_cast<TfrmPuntoBloqueo&>(d);
        marcada = v.chkMostrar->isChecked();
        if (c.tildar) v.chkMostrar->setChecked(!marcada);
        v.btnAceptar->click();
      });
      a.mostrar(c.consultar);
      EXPECT_EQ(dialogos.ejecutados == 1, c.mostrado) << a.nombre;
      if (c.mostrado) {
        EXPECT_EQ(marcada, c.marcadaAlAbrir) << a.nombre;
      }
      EXPECT_EQ(qv::qvConfiguracion().Leer(*a.ajuste), c.despues) << a.nombre;
    }
  }
}

// With both settings off and consultar false, both notices still show, each titled "<name> - Solo
// lectura".
TEST_F(Ventanas, LosIconosDeEstadoMuestranElAvisoApagado) {
  qv::qvConfiguracion().Escribir(qv::ajustes::MostrarBloqueoB, false);
  qv::qvConfiguracion().Escribir(qv::ajustes::MostrarBloqueoE, false);
  QStringList puntos;
  prueba::Dialogos dialogos([&](QDialog& d) {
    puntos << dynamic_cast<TfrmPuntoBloqueo&>(d).lblPunto->text();
    d.accept();
  });
  TfrmPuntoBloqueo::MostrarBloqueado(QStringLiteral("Ficha bloqueada"), false,
                                     QStringLiteral("abrir"));
  TfrmPuntoBloqueo::MostrarSoloLectura(QStringLiteral("Permisos"), false, QStringLiteral("abrir"));
  EXPECT_EQ(puntos, (QStringList{"Ficha bloqueada - Solo lectura", "Permisos - Solo lectura"}));
}

}  // namespace

// ---- Balloon hints

// The balloon of a help button goes on a click anywhere, on a key, when the page that holds its
// button changes and when its window closes.
TEST_F(Ventanas, ElGloboSeCierraConUnClicUnaTeclaOtraPaginaYSuVentana) {
  // Each case builds a window with a page holding the help button and another button outside the
  // page. The balloon is shown on the help button, then a single action must hide it.
  struct Caso {
    const char* que;
    std::function<void(QWidget& ventana, QWidget& pagina, QPushButton& otro)> accion;
  };
  const Caso casos[] = {
      {"un clic en otro control",
       [](QWidget&, QWidget&, QPushButton& otro) { QTest::mouseClick(&otro, Qt::LeftButton); }},
      {"una tecla",
       [](QWidget&, QWidget&, QPushButton& otro) { QTest::keyClick(&otro, Qt::Key_A); }},
      {"otra página", [](QWidget&, QWidget& pagina, QPushButton&) { pagina.hide(); }},
      {"su ventana se cierra", [](QWidget& ventana, QWidget&, QPushButton&) { ventana.close(); }},
  };
  for (const auto& [que, accion] : casos) {
    SCOPED_TRACE(que);
    // The window owns every widget built in the loop, so each case starts fresh. globo is declared
    // after the window and is destroyed first.
    QWidget ventana;
    auto* pagina = new QWidget(&ventana);
    auto* ayuda = new QPushButton(QStringLiteral("?"), pagina);
    auto* otro = new QPushButton(QStringLiteral("Otro"), &ventana);
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->addWidget(pagina);
    disposicion->addWidget(otro);
    ventana.show();
    TGloboMensaje globo;
    globo.Mostrar(ayuda, QStringLiteral("Ayuda"));
    ASSERT_TRUE(globo.isVisible());
    accion(ventana, *pagina, *otro);
    EXPECT_FALSE(globo.isVisible());
  }
}

// ---- The toolkit's texts

// A file dialog's list names the column and a folder's type in Spanish.
TEST_F(Ventanas, LosDialogosDeArchivoDicenElTipoEnCastellano) {
  // Installs the translations before the dialog is built, so its texts come out in Spanish.
  qvInstalarTraducciones();
  QTemporaryDir carpeta;
  ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("Anexos")));
  QFileDialog dialogo(nullptr, QStringLiteral("Seleccionar archivo"), carpeta.path());
  // Qt's own dialog is used because a native one has no treeView child to inspect.
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setViewMode(QFileDialog::Detail);
  dialogo.show();
  // "treeView" is the object name of the list in Qt's file dialog.
  auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(lista, nullptr);
  QAbstractItemModel& modelo = *lista->model();
  // Finds the "Anexos" row and returns its column 2 text. The result is empty while that row is
  // not loaded yet.
  const auto tipo = [&] {
    const QModelIndex raiz = lista->rootIndex();
    for (int fila = 0; fila < modelo.rowCount(raiz); ++fila)
      if (modelo.index(fila, 0, raiz).data().toString() == QLatin1String("Anexos"))
        return modelo.index(fila, 2, raiz).data().toString();
    return QString();
  };
  // The file model fills in asynchronously, so this waits up to ten seconds for the type to
  // appear.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tipo().isEmpty(); }, 10000));
  EXPECT_EQ(tipo(), QStringLiteral("Carpeta"));
  EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
}
