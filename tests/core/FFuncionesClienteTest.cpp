#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/FFuncionesCliente.h"
#include "core/qvCarpetas.h"
#include "tests/core/Prueba.h"

namespace {

class Auditoria : public ::testing::Test {
 protected:
  prueba::CarpetaTrabajo trabajo;
  QString archivo = trabajo.ruta() + "Registro/UsuarioLog.txt";

  void SetUp() override {
    qv::qvIniciarRegistroUsuario();
    qv::FijarLineasLogUsuario(100);
  }

  void escribir(int lineas) {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 1; i <= lineas; ++i) f.write(QString("linea %1\r\n").arg(i).toUtf8());
  }

  QStringList lineas() {
    QFile f(archivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
};

TEST_F(Auditoria, LineaConFechaUsuarioYTexto) {
  qv::RegistrarAccionUsuario("ana", "El usuario ha eliminado el esquema \"USR_32_X\"");
  const QStringList l = lineas();
  ASSERT_EQ(l.size(), 1);
  EXPECT_TRUE(
      QRegularExpression(
          R"(^.+ \d{1,2}:\d{2}:\d{2} - Usuario ana - El usuario ha eliminado el esquema "USR_32_X"\.$)")
          .match(l[0])
          .hasMatch())
      << l[0].toStdString();
}

TEST_F(Auditoria, CortaAlTopeAntesDeAgregar) {
  struct Caso {
    int previas;
    int tope;
    bool separador;
    int total;
    const char* primera;
  };
  const Caso casos[] = {{150, 100, false, 101, "linea 51"},
                        {150, 100, true, 102, "linea 51"},
                        {3, 100, true, 5, "linea 1"},
                        {10, 4, false, 5, "linea 7"}};
  for (const auto& c : casos) {
    escribir(c.previas);
    qv::FijarLineasLogUsuario(c.tope);
    qv::RegistrarAccionUsuario("ana", "agregó", c.separador);
    const QStringList l = lineas();
    ASSERT_EQ(l.size(), c.total) << c.previas << "/" << c.tope;
    EXPECT_EQ(l.first(), c.primera);
    EXPECT_EQ(l.last() == QString(73, '-'), c.separador);
  }
}

TEST_F(Auditoria, TextoVacioConSeparadorEscribeSoloElSeparador) {
  escribir(2);
  qv::RegistrarAccionUsuario("ana", "", true);
  EXPECT_EQ(lineas(), QStringList({"linea 1", "linea 2", QString(73, '-')}));
}

TEST_F(Auditoria, ArchivoBorradoRecuperaLasLineasDeLaEscrituraAnterior) {
  qv::RegistrarAccionUsuario("ana", "uno");
  QFile::remove(archivo);
  qv::RegistrarAccionUsuario("ana", "dos");
  const QStringList l = lineas();
  ASSERT_EQ(l.size(), 2);
  EXPECT_TRUE(l[0].endsWith(" - uno."));
}

TEST_F(Auditoria, ArchivoIlegibleNoSeToca) {
  QFile::remove(archivo);
  QDir().mkpath(archivo);  // a folder where the file should be
  qv::RegistrarAccionUsuario("ana", "uno");
  EXPECT_TRUE(QFileInfo(archivo).isDir());
}

}  // namespace
