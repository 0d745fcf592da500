// The record navigator of multi-record sheets and the pictures its buttons carry.
#include "framework/plxGlifos.h"

#include <gtest/gtest.h>

namespace {

TEST(plxGlifos, CadaNombreConocidoTienePinturaYLosDemasNinguna) {
  for (const char* nombre :
       {"AGREGAR", "MODIFICAR", "ELIMINAR", "AYUDARAPIDA", "VISUALIZAR", "PRIMERO", "ANTERIOR",
        "SIGUIENTE", "ULTIMO", "RZCOMMON_OK", "RZCOMMON_CANCEL"}) {
    const QIcon icono = plx::plxGlifo(QString::fromLatin1(nombre));
    ASSERT_FALSE(icono.isNull()) << nombre;
    EXPECT_FALSE(icono.pixmap(16, 16).toImage().isNull()) << nombre;
  }
  for (const char* nombre : {"", "OTRO", "../agregar", "agregar.png"})
    EXPECT_TRUE(plx::plxGlifo(QString::fromLatin1(nombre)).isNull()) << nombre;
}

}  // namespace
