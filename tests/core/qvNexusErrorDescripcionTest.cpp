// Server error texts: each code's own text with the code in parentheses, the shared text of the
// lost link, the general text for any other code, and the log line of every request.
#include <gtest/gtest.h>

#include "core/qvLog.h"
#include "core/qvNexusErrorDescripcion.h"
#include "tests/core/Prueba.h"

namespace {

using qv::qvNexusErrorDescripcion;

TEST(qvNexusErrorDescripcion, TextoDelCodigoSeguidoDelCodigo) {
  struct Caso {
    int codigo;
    const char* comienzo;
  };
  // Each known code's text begins with its own sentence and ends with a space and the code in
  // parentheses.
  const Caso casos[] = {
      {10036,
       "El nombre de usuario o la contraseña son incorrectos. Por favor intente nuevamente."},
      {10015, "La contraseña ingresada es incorrecta. Por favor reintente la operación."},
      {9489, "e alcanzó el límite de esquemas abiertos posibles."},
      {11278, "No se pudo localizar un servidor en el destino que ha especificado."},
      {12039, "El servidor al que desea conectarse utiliza una versión incompatible"},
      {15521, "El servidor ha generado una excepción desconocida en la operación actual: "},
      {10249, "Se alcanzó el tiempo máximo de espera para acceder a un registro bloqueado"},
  };
  for (const auto& c : casos) {
    const QString texto = qvNexusErrorDescripcion(c.codigo);
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.comienzo))) << c.codigo;
    EXPECT_TRUE(texto.endsWith(QStringLiteral(" (%1)").arg(c.codigo))) << c.codigo;
  }
  // For 10009 the whole text is compared, code suffix included.
  EXPECT_EQ(qvNexusErrorDescripcion(10009),
            QStringLiteral("El nombre ingresado ya existe. Por favor ingrese un nombre distinto. "
                           "(10009)"));
}

TEST(qvNexusErrorDescripcion, SesionFinalizadaYEnlacePerdidoCompartenTexto) {
  // 9990 and 11276 share one text about the lost connection.
  const QString finalizada = qvNexusErrorDescripcion(9990);
  const QString perdida = qvNexusErrorDescripcion(11276);
  EXPECT_TRUE(finalizada.startsWith(
      QStringLiteral("Se ha finalizado inesperadamente la conexión al servidor. Deberá")));
  // Removing the code suffix, 7 characters in " (9990)" and 8 in " (11276)", leaves the same text
  // for both codes.
  EXPECT_EQ(finalizada.chopped(7), perdida.chopped(8));
}

TEST(qvNexusErrorDescripcion, CodigoDesconocidoDaElTextoGeneral) {
  const QString general = QStringLiteral(
      "Se ha producido un error general de base de datos. Se recomienda reiniciar la aplicación "
      "y volver a intentar la operación. Si el problema persiste, contáctese con el "
      "administrador.");
  // Codes next to known ones, such as 11277 and 15520, and 0 get the general text with the code
  // appended.
  for (int codigo : {0, 11277, 15520, 42})
    EXPECT_EQ(qvNexusErrorDescripcion(codigo), general + QStringLiteral(" (%1)").arg(codigo));
}

TEST(qvNexusErrorDescripcion, RegistraCadaPedido) {
  // Every call logs the requested code under qvFunciones.qvNexusErrorDescripcion, so the last log
  // line names it.
  qvNexusErrorDescripcion(10014);
  EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith(QStringLiteral(
      "qvFunciones.qvNexusErrorDescripcion: Obteniendo la descripción del código 10014")));
}

}  // namespace
