// The teacher selection over a presentation's teachers on the server: its columns and headers,
// the province looked up by its key, the list it is given (not the current one), the chosen row.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>

#include "platform/db/DBGrids.h"
#include "session/qvControlador.h"
#include "shell/FfrmSeleccionarDocentes.h"
#include "shell/wdEstandarVista.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"

namespace {

// Each test starts with two teachers in the presentation's database. Teacher 7 has a CUIT and an
// address in an existing province. Teacher 8 has neither, so the grid shows filled and empty cells
// side by side.
class SeleccionarDocentes : public prueba::Presentacion {
 protected:
  SeleccionarDocentes() : Presentacion("USR_32_SD") {}
  void SetUp() override {
    Presentacion::SetUp();
    ASSERT_NE(lista.ModuloCuerpoAcademico(), nullptr);
    // MIN picks the key of some existing province, so the test does not depend on which provinces
    // the table holds. The name read next is the text the grid's Provincia column must show.
    idProvincia = valor(QStringLiteral("SELECT MIN(idProvincias) FROM SIS_MIRTEL.Provincias"));
    provincia = valor(QStringLiteral("SELECT Provincia FROM SIS_MIRTEL.Provincias WHERE "
                                     "idProvincias = %1")
                          .arg(idProvincia.toInt()))
                    .toString();
    // Address 50 ties teacher 7 to that province. Teacher 8 is inserted with a NULL idDomicilios,
    // so its street and province cells come out empty.
    base().Ejecutar(QStringLiteral("INSERT INTO Domicilios (idDomicilios, Calle, Localidad, "
                                   "idProvincias) VALUES (50, 'Belgrano', 'Salta', %1)")
                        .arg(idProvincia.toInt()));
    base().Ejecutar(QStringLiteral(
        "INSERT INTO Docentes (idDocentes, Apellido, Nombre, Cuit, idDomicilios) VALUES "
        "(7, 'Sosa', 'Ana', '27-1-2', 50), (8, 'Abate', 'Luis', NULL, NULL)"));
  }
  // This is the data set the dialog leaves on the chosen teacher. It is read through lista after
  // Ejecutar returns, to check which row was kept.
  TDataSet& docentes() {
    return dynamic_cast<TqvModuloDatos&>(*lista.ModuloCuerpoAcademico())
        .DataSet(QStringLiteral("nxqSeleccionarDocentes"));
  }

  QVariant idProvincia;
  QString provincia;
};

// Collects the display text of column c for every row, from top to bottom, so a whole column can
// be compared in one check.
QStringList celdas(const TDataSetModel& m, int c) {
  QStringList valores;
  for (int r = 0; r < m.rowCount(); ++r) valores << m.data(m.index(r, c)).toString();
  return valores;
}

TEST_F(SeleccionarDocentes, MuestraLosDocentesDeLaListaRecibidaYDejaElElegido) {
  ASSERT_FALSE(provincia.isEmpty());
  // Makes a new global list, with no modules, the current one. The dialog must still work on the
  // lista passed to Ejecutar, whose academic-body module holds the teachers.
  TqvListaModulos& otra = qvCrearListaModulosGlobal();  // the current list, without modules
  ASSERT_EQ(qvListaModulosActual(), &otra);
  QStringList encabezados;
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& v = dynamic_cast<TfrmSeleccionarDocentes&>(d);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Seleccionar docente"));
    EXPECT_EQ(v.lblTitulo->Titulo(),
              QStringLiteral("Seleccione el docente de la lista y haga clic en Aceptar."));
    const TDataSetModel& m = *v.grdDocentes->Model();
    for (int c = 0; c < m.columnCount(); ++c)
      encabezados << m.headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(v.grdDocentes->ReadOnly());
    // Rows come sorted by surname, "Abate" before "Sosa", so row 1 is teacher 7.
    EXPECT_EQ(celdas(m, 0), (QStringList{"Abate", "Sosa"}));
    // The province column is found by its header, not by a fixed index.
    const int cProvincia = int(encabezados.indexOf(QStringLiteral("Provincia")));
    EXPECT_EQ(celdas(m, cProvincia), (QStringList{"", provincia}));
    // Column 3 is "CUIT" in the header list checked below. Abate's NULL CUIT shows as an empty
    // cell.
    EXPECT_EQ(celdas(m, 3), (QStringList{"", "27-1-2"}));
    // Choosing row 1 (Sosa) and accepting should leave the data set on idDocentes 7, with the
    // province name filled in.
    v.grdDocentes->View()->setCurrentIndex(m.index(1, 0));
    v.btnAceptar->click();
  });
  EXPECT_TRUE(TfrmSeleccionarDocentes::Ejecutar(lista));
  qvLiberarListaModulosGlobal();
  EXPECT_EQ(
      encabezados,
      (QStringList{"Apellido", "Nombre", "Sexo", "CUIT", "Fecha de nacimiento", "Título", "Calle",
                   "Nro.", "Piso", "Depto.", "Localidad", "Cod. postal", "Teléfono", "País", "Fax",
                   "Correo electrónico", "Provincia", "Disciplina", "Subdisciplina"}));
  EXPECT_EQ(docentes().FieldByName(QStringLiteral("idDocentes"))->AsInteger(), 7);
  EXPECT_EQ(docentes().FieldByName(QStringLiteral("Provincia"))->AsString(), provincia);
}

// The data set is opened and placed on teacher 7 before the dialog runs. The dialog clicks without
// choosing a row, so both cancel and accept must leave it on 7. Ejecutar returns false on cancel
// and true on accept.
TEST_F(SeleccionarDocentes, UnaListaAbiertaSigueEnSuDocenteYCancelarDevuelveFalso) {
  TDataSet& d = docentes();
  d.Open();
  ASSERT_TRUE(d.Locate(QStringLiteral("idDocentes"), 7));
  for (const bool aceptar : {false, true}) {
    prueba::Dialogos dialogos([&](QDialog& dialogo) {
      auto& v = dynamic_cast<TfrmSeleccionarDocentes&>(dialogo);
      (aceptar ? v.btnAceptar : v.btnCancelar)->click();
    });
    EXPECT_EQ(TfrmSeleccionarDocentes::Ejecutar(lista), aceptar);
    EXPECT_EQ(d.FieldByName(QStringLiteral("idDocentes"))->AsInteger(), 7);
    EXPECT_EQ(d.FieldByName(QStringLiteral("Provincia"))->AsString(), provincia);
  }
}

}  // namespace
