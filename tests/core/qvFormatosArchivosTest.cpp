// The transfer files' extensions and dialog filters, and their conversion to Qt's filter form.
#include <gtest/gtest.h>

#include "core/qvFormatosArchivos.h"

namespace {

using namespace qv;

TEST(FormatosArchivos, ExtensionesYFiltrosDeCadaClase) {
  // Filters use the pipe form, a description and then patterns joined by semicolons; the old unit
  // extension is accepted alongside the current one.
  const std::pair<QString, const char*> casos[] = {
      {qvExtensionCarrera(), "fgc32"},
      {qvFiltroCarrera(), "Archivos de carreras|*.fgc32"},
      {qvExtensionUA(), "fgu32"},
      {qvFiltroUA(), "Archivos de Unidades Académicas|*.fgu32;*.fgu39gal"},
      {qvExtensionUAAntigua(), "fgu39gal"},
      {qvExtensionFicha(), "fd06"},
      {qvFiltroFichaExportar(), "Fichas del docente 2006|*.fd06"},
      {qvFiltroFichaImportar(), "Fichas del docente compatibles|*.fd06;*.fdqv"},
  };
  for (const auto& [valor, esperado] : casos) EXPECT_EQ(valor, QString::fromUtf8(esperado));
}

TEST(FormatosArchivos, FiltroEnLaFormaDeQt) {
  // qvFiltroQt turns each description|patterns pair into "description (patterns)", with semicolons
  // becoming spaces and pairs joined by ";;".
  EXPECT_EQ(qvFiltroQt(qvFiltroUA()),
            QStringLiteral("Archivos de Unidades Académicas (*.fgu32 *.fgu39gal)"));
  EXPECT_EQ(qvFiltroQt(qvFiltroCarrera() + QStringLiteral("|Todos|*.*")),
            QStringLiteral("Archivos de carreras (*.fgc32);;Todos (*.*)"));
}

TEST(FormatosArchivos, ArchivoAntiguoEnCualquierCaja) {
  // Only a name whose final extension is fgu39gal, in any letter case, counts as old; the bare
  // word as a file name, or an extra suffix after it, does not.
  const std::pair<const char*, bool> casos[] = {
      {"/d/Facultad.fgu39gal", true}, {"/d/F.FGU39GAL", true}, {"/d/F.Fgu39Gal", true},
      {"/d/F.fgu32", false},          {"/d/fgu39gal", false},  {"/d/F.fgu39gal.txt", false},
  };
  for (const auto& [archivo, antiguo] : casos)
    EXPECT_EQ(qvEsArchivoUAAntiguo(QString::fromUtf8(archivo)), antiguo) << archivo;
}

}  // namespace
