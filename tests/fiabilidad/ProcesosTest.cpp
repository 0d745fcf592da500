// Sessions in processes of their own against the real server: one killed while it edits, and
// twenty editing side by side on their own points and on one they share.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "core/qvCarpetas.h"
#include "core/qvInicio.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/fiabilidad/SesionHija.h"
#include "tests/support/VentanaPresentacionPrueba.h"

namespace {

using prueba::q;
using prueba::SesionHija;

class Procesos : public prueba::Presentacion {
 protected:
  Procesos() : Presentacion("USR_32_PR") {}

  QStringList credenciales() const {
    return {alias, q(u->administrador), QStringLiteral("clave"),
            QString::number(prueba::servidorCompartido().puerto())};
  }
  // Whether this test's own session can take the point's lock (it lets it go at once).
  bool bloquea(int punto) {
    return prueba::puedeBloquear(*lista.ModuloSolicitudes()->nxtPuntos, punto);
  }
};

// The single-instance lock file and the work folders of the next start, in a folder of the test.
class InicioEn {
 public:
  InicioEn(const QString& trabajo, const QString& runtime)
      : trabajo_(qv::qvCarpetaTrabajo()), runtime_(qgetenv("XDG_RUNTIME_DIR")) {
    qv::qvFijarCarpetaTrabajo(trabajo);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    unidades_ = std::make_unique<qv::TqvUnidades>(QSize(1024, 768));
  }
  ~InicioEn() {
    unidades_.reset();
    qv::qvFijarCarpetaTrabajo(trabajo_);
    qputenv("XDG_RUNTIME_DIR", runtime_);
  }
  bool unica() const { return unidades_->InstanciaUnica(); }

 private:
  QString trabajo_;
  QByteArray runtime_;
  std::unique_ptr<qv::TqvUnidades> unidades_;
};

QStringList contenido(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

TEST_F(Procesos, UnaSesionMuertaSueltaSuPuntoNoGuardaNadaYElInicioSiguienteLimpia) {
  constexpr int kPunto = 9;
  QTemporaryDir trabajo, runtime;
  SesionHija hija(QStringList{QStringLiteral("editar"), trabajo.path()} + credenciales() +
                      QStringList{QString::number(kPunto)},
                  runtime.path());
  ASSERT_TRUE(hija.esperar("EDITANDO")) << hija.salida();
  EXPECT_TRUE(QFileInfo::exists(trabajo.filePath("Temporales/trabajo.tmp")));
  EXPECT_TRUE(QFileInfo::exists(trabajo.filePath("PLX/Punto1.plx")));
  EXPECT_FALSE(bloquea(kPunto)) << "the child holds its point";
  const QString fantasma =
      QStringLiteral("SELECT count(*) FROM Carreras WHERE Carrera = 'Fantasma'");
  EXPECT_EQ(contar(fantasma), 0) << "not committed yet";

  hija.matar();

  // The server notices the dead link and lets the lock go; each attempt waits half a second.
  const QDeadlineTimer limite(90000);
  bool libre = false;
  while (!libre && !limite.hasExpired()) libre = bloquea(kPunto);
  EXPECT_TRUE(libre);
  EXPECT_EQ(contar(fantasma), 0);

  const InicioEn inicio(trabajo.path(), runtime.path());
  ASSERT_TRUE(inicio.unica()) << "the dead instance's lock is stale";
  EXPECT_EQ(contenido(trabajo.filePath("Temporales")), QStringList());
  EXPECT_EQ(contenido(trabajo.filePath("PLX")), QStringList());
}

TEST_F(Procesos, VeinteSesionesEditanSusPuntosYUnoCompartidoSinPerderNada) {
  constexpr int kSesiones = 20, kEdiciones = 50, kCompartido = 7;
  editar(eg->DataSet(QStringLiteral("nxqUnidadesAcademicas")), {{"UnidadAcademica", "0"}});
  std::vector<int> puntos, carreras;
  for (int p = 0; int(puntos.size()) < kSesiones; ++p)
    if (p != kCompartido) puntos.push_back(p);
  for (int i = 0; i < kSesiones; ++i)
    carreras.push_back(agregarCarrera(("Carrera " + std::to_string(i)).c_str()).toInt());

  std::vector<std::unique_ptr<SesionHija>> hijas;
  for (int i = 0; i < kSesiones; ++i)
    hijas.push_back(std::make_unique<SesionHija>(
        QStringList{QStringLiteral("carga")} + credenciales() +
        QStringList{QString::number(puntos[i]), QString::number(carreras[i]),
                    QString::number(kCompartido), QString::number(kEdiciones)}));
  for (auto& h : hijas) ASSERT_TRUE(h->esperar("LISTO")) << h->salida();

  // One holds the shared point; every other is refused.
  hijas[0]->ordenar("tomar");
  ASSERT_TRUE(hijas[0]->esperar("")) << hijas[0]->salida();
  ASSERT_EQ(hijas[0]->ultima(), QStringLiteral("TOMADO"));
  for (int i = 1; i < kSesiones; ++i) hijas[i]->ordenar("probar");
  for (int i = 1; i < kSesiones; ++i) {
    ASSERT_TRUE(hijas[i]->esperar("")) << i << hijas[i]->salida();
    EXPECT_EQ(hijas[i]->ultima(), QStringLiteral("RECHAZADO")) << i;
  }

  for (auto& h : hijas) h->ordenar("editar");
  int compartidas = 0;
  for (int i = 0; i < kSesiones; ++i) {
    SesionHija& h = *hijas[i];
    ASSERT_TRUE(h.esperar("FIN")) << i << h.salida();
    const QStringList fin = h.ultima().split(' ');
    EXPECT_EQ(fin.value(3), QStringLiteral("0")) << "every write reads back: " << i;
    compartidas += fin.value(1).toInt();
    EXPECT_TRUE(h.terminar()) << i << h.salida();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Carrera FROM Carreras WHERE idCarreras = %1").arg(carreras[i]))
            .toString(),
        QStringLiteral("Carrera %1-%2").arg(puntos[i]).arg(kEdiciones));
  }
  EXPECT_GT(compartidas, 0);
  EXPECT_EQ(valor(QStringLiteral("SELECT UnidadAcademica FROM UnidadesAcademicas")).toString(),
            QString::number(compartidas))
      << "each edit of the shared point counted once: none lost";
  EXPECT_TRUE(bloquea(kCompartido));
  // The students' rows that follow the programmes: the common cycle's row once.
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM AlumnosCarrerasUA WHERE idCarreras = 0")),
            1);
}

}  // namespace
