// Declared data modules: the write statements the declarations give, taken from the table
// registry the build reads from the schema, and the declarations refused.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/db/DB.h"
#include "session/qmtMemTable.h"
#include "session/qvModuloDatos.h"
#include "session/qvRegistroTablas.h"
#include "tests/core/Prueba.h"

namespace {

// For each case the table must be found, its key text must match exactly (Fichas has a two-part
// key joined by ';'), and the named column must be listed with the given size.
TEST(RegistroTablas, LeeLasTablasDeLaPresentacionYLasDelModeloDocente) {
  struct Caso {
    const char* tabla;
    const char* clave;
    const char* columna;
    int tamanio;
  };
  const Caso casos[] = {
      {"carreras", "idCarreras", "Carrera", 170},
      {"Domicilios", "idDomicilios", "Calle", 55},  // laid out by the teacher-record procedure
      {"Fichas", "idFichas;idTiposFicha", "idTiposFicha", 0},
      {"PermisosUA", "idUsuarios", "Punto24", 1},
  };
  for (const Caso& c : casos) {
    // ASSERT_NE returns from the whole test on a missing table, so the dereference on the next
    // line never sees null.
    const TqvTablaRegistro* t = qvTablaRegistro(QString::fromLatin1(c.tabla));
    ASSERT_NE(t, nullptr) << c.tabla;
    EXPECT_STREQ(t->clave, c.clave);
    bool hallada = false;
    // Names compare case-sensitively after Latin-1 conversion; every matching column has its size
    // checked, and hallada records that at least one matched.
    for (const TqvColumnaRegistro& col : qvColumnasRegistro(*t))
      if (QString::fromLatin1(col.nombre) == QLatin1String(c.columna)) {
        hallada = true;
        EXPECT_EQ(col.tamanio, c.tamanio) << c.tabla << "." << c.columna;
      }
    EXPECT_TRUE(hallada) << c.tabla << "." << c.columna;
  }
  // An unknown table gives null rather than throwing.
  EXPECT_EQ(qvTablaRegistro(QStringLiteral("NoExiste")), nullptr);
}

// Each case pairs one declaration with the insert, update and delete texts expected from it. Only
// the columns in the expected texts are written, so Extra (marked calculado) and
// DocenteResponsable are dropped. The key is inserted as NULL, and updates find the row by the key
// with an OLD_ prefix. Constants are written as literals ahead of the other columns. With
// domicilio, a Domicilios statement comes first, joined by ";\n", and the main insert takes
// veld.ultima_clave(). Column spelling follows the registry, as the lower-case
// idunidadesacademicas shows.
TEST(ModuloDatos, SentenciasUsualesSoloConLosCamposDeclarados) {
  struct Caso {
    TqvDataSetDef def;
    const char* insertar;
    const char* modificar;
    const char* eliminar;
  };
  const Caso casos[] = {
      {{.nombre = "nxqComisiones",
        .sql = "SELECT * FROM ComisionesCarreras",
        .campos = "idComisionesCarreras I; idCarreras I; Comision S100; Extra S5 calculado; "
                  "DocenteResponsable S76",
        .tabla = "ComisionesCarreras"},
       "INSERT INTO ComisionesCarreras\n(idComisionesCarreras, idCarreras, Comision)\n"
       "VALUES (NULL, :idCarreras, :Comision)",
       "UPDATE ComisionesCarreras SET\n  idCarreras = :idCarreras,\n  Comision = :Comision\n"
       "WHERE idComisionesCarreras = :OLD_idComisionesCarreras",
       "DELETE FROM ComisionesCarreras\nWHERE idComisionesCarreras = :idComisionesCarreras"},
      {{.nombre = "nxqIntermedias",
        .sql = "SELECT * FROM Carreras",
        .campos = "idCarreras I; Carrera S170; idTiposCarrera I",
        .tabla = "Carreras",
        .constantes = "idTiposCarrera 5; idUnidadesAcademicas 1"},
       "INSERT INTO Carreras\n(idCarreras, idTiposCarrera, idUnidadesAcademicas, Carrera)\n"
       "VALUES (NULL, 5, 1, :Carrera)",
       "UPDATE Carreras SET\n  idTiposCarrera = 5,\n  idUnidadesAcademicas = 1,\n"
       "  Carrera = :Carrera\nWHERE idCarreras = :OLD_idCarreras",
       "DELETE FROM Carreras\nWHERE idCarreras = :idCarreras"},
      {{.nombre = "nxqUnidad",
        .sql = "SELECT * FROM UnidadesAcademicas",
        .campos = "idUnidadesAcademicas I; UnidadAcademica S150; idDomicilios I; Calle S55",
        .tabla = "UnidadesAcademicas",
        .constantes = "idUnidadesAcademicas 1",
        .domicilio = true},
       "INSERT INTO Domicilios\n(idDomicilios, Calle)\nVALUES (NULL, :Calle);\n"
       "INSERT INTO UnidadesAcademicas\n(idunidadesacademicas, idDomicilios, Unidadacademica)\n"
       "VALUES (1, veld.ultima_clave(), :Unidadacademica)",
       "UPDATE Domicilios SET\n  Calle = :Calle\nWHERE idDomicilios = :OLD_idDomicilios;\n"
       "UPDATE UnidadesAcademicas SET\n  Unidadacademica = :Unidadacademica\n"
       "WHERE idunidadesacademicas = :OLD_idunidadesacademicas",
       "DELETE FROM Domicilios\nWHERE idDomicilios = :idDomicilios;\n"
       "DELETE FROM UnidadesAcademicas\nWHERE idunidadesacademicas = :idunidadesacademicas"},
      {{.nombre = "nxqAnio",
        .sql = "SELECT * FROM InformacionPresentacion",
        .campos = "idInformacionPresentacion I; AnioPresentacion I",
        .tabla = "InformacionPresentacion",
        .insertar = "INSERT INTO InformacionPresentacion (AnioPresentacion) VALUES (2000)",
        .eliminar = ""},
       "INSERT INTO InformacionPresentacion (AnioPresentacion) VALUES (2000)",
       "UPDATE InformacionPresentacion SET\n  AnioPresentacion = :AnioPresentacion\n"
       "WHERE idInformacionPresentacion = :OLD_idInformacionPresentacion",
       ""},
      {{.nombre = "nxqLectura", .sql = "SELECT * FROM Carreras", .campos = "idCarreras I"},
       "",
       "",
       ""},
  };
  for (const Caso& c : casos) {
    // nxqAnio shows an explicit insertar used verbatim and an empty eliminar kept empty while the
    // update is still derived; nxqLectura, with no tabla, gets all three empty.
    const TqvSentencias s = qvSentencias(c.def);
    EXPECT_EQ(s.insertar, QString::fromUtf8(c.insertar)) << c.def.nombre;
    EXPECT_EQ(s.modificar, QString::fromUtf8(c.modificar)) << c.def.nombre;
    EXPECT_EQ(s.eliminar, QString::fromUtf8(c.eliminar)) << c.def.nombre;
  }
}

// Builds a module from one declaration and checks the data set it made: the SQL and delete text
// split into lines on '\n', identity, master link, field types from their letter codes, size and
// calculated flag, plus the data source bound to it.
TEST(ModuloDatos, CreaDataSetsCamposYFuentes) {
  prueba::aplicacion();
  const TqvDataSetDef defs[] = {
      {.nombre = "nxqCarreras",
       .sql = "SELECT C.*\nFROM Carreras C\nWHERE\n  (C.idCarreras = :idCarreras)",
       .campos = "idCarreras I; Carrera S170; Monto C; Fecha D; Alta DT; Anexo BL; Nota M; "
                 "Docentes.idDocentes I; Ciclo B calculado",
       .tabla = "Carreras",
       .identity = "idCarreras",
       .maestro = "dmOtro.ndsUnidades",
       .campoMaestro = "idUnidadesAcademicas",
       .campoDetalle = "idUnidad"},
  };
  TqvModuloDatos dm(nullptr, QStringLiteral("dmPrueba"), defs);
  // The upper-case name still finds nxqCarreras, so lookup ignores case.
  TnxMemQuery& q = dm.DataSet(QStringLiteral("NXQCARRERAS"));
  EXPECT_EQ(q.SQL, (QStringList{"SELECT C.*", "FROM Carreras C", "WHERE",
                                "  (C.idCarreras = :idCarreras)"}));
  EXPECT_EQ(q.SQLDelete, (QStringList{"DELETE FROM Carreras", "WHERE idCarreras = :idCarreras"}));
  EXPECT_EQ(q.IdentityField, QStringLiteral("idCarreras"));
  EXPECT_EQ(q.Maestro, QStringLiteral("dmOtro.ndsUnidades"));
  EXPECT_EQ(q.MasterFields(), QStringLiteral("idUnidadesAcademicas"));
  EXPECT_EQ(q.DetailFields(), QStringLiteral("idUnidad"));
  const std::pair<const char*, TFieldType> tipos[] = {
      {"Carrera", ftString}, {"Monto", ftCurrency},
      {"Fecha", ftDate},     {"Alta", ftDateTime},
      {"Anexo", ftBlob},     {"Nota", ftMemo},
      {"Ciclo", ftBoolean},  {"Docentes.idDocentes", ftInteger}};
  for (const auto& [nombre, tipo] : tipos)
    EXPECT_EQ(q.FieldByName(QLatin1String(nombre))->DataType(), tipo) << nombre;
  EXPECT_EQ(q.FieldByName(QStringLiteral("Carrera"))->Size(), 170);
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Ciclo"))->Calculated());
  // The source is looked up under the data set's name with nds in place of nxq.
  TDataSource& fuente = dm.Fuente(QStringLiteral("ndsCarreras"));
  EXPECT_EQ(fuente.DataSet(), &q);
  EXPECT_FALSE(fuente.AutoEdit);
}

// Each declaration is worked out once and kept; one whose texts changed where they lie (as a
// declaration made on the stack may leave its places to another's) is worked out anew.
TEST(ModuloDatos, DeclaracionRehechaEnElMismoLugarDaLoQueDiceAhora) {
  prueba::aplicacion();
  // The buffers stay at the same addresses every round while their texts change, so a plan kept
  // only by where the texts lie would come back stale.
  char sql[64], campos[64], tabla[32];
  const TqvDataSetDef def{.nombre = "nxqRehecha", .sql = sql, .campos = campos, .tabla = tabla};
  struct Version {
    const char *sql, *campos, *tabla, *eliminar;
    std::vector<std::pair<const char*, TFieldType>> campos_;
  };
  const Version versiones[] = {
      {"SELECT * FROM Carreras",
       "idCarreras I; Carrera S170",
       "Carreras",
       "DELETE FROM Carreras",
       {{"idCarreras", ftInteger}, {"Carrera", ftString}}},
      {"SELECT * FROM Anexos",
       "idAnexos I; Anexo BL; Extra F calculado",
       "Anexos",
       "DELETE FROM Anexos",
       {{"idAnexos", ftInteger}, {"Anexo", ftBlob}, {"Extra", ftFloat}}},
  };
  // Rounds 0, 1, 2 use versions 0, 1, 0, so the last round finds the first texts back in buffers
  // that held the second.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {  // the first again last: its kept plan
    const Version& v = versiones[vuelta % 2];
    // snprintf truncates to the buffer; every text here fits its 64 or 32 bytes.
    std::snprintf(sql, sizeof sql, "%s", v.sql);
    std::snprintf(campos, sizeof campos, "%s", v.campos);
    std::snprintf(tabla, sizeof tabla, "%s", v.tabla);
    // A fresh parent each round keeps earlier rounds' data sets out of findChild.
    QObject dm;
    qvCrearDataSets(dm, std::span(&def, 1));
    auto* q = dm.findChild<TnxMemQuery*>(QStringLiteral("nxqRehecha"));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->SQL, QStringList{QLatin1String(v.sql)}) << vuelta;
    // value(0) yields an empty string instead of failing when no delete text exists.
    EXPECT_EQ(q->SQLDelete.value(0), QLatin1String(v.eliminar)) << vuelta;
    // ASSERT stops the round before the loop below could index past campos_.
    ASSERT_EQ(q->FieldCount(), int(v.campos_.size())) << vuelta;
    for (int i = 0; i < q->FieldCount(); ++i) {
      EXPECT_EQ(q->Fields(i)->FieldName(), QLatin1String(v.campos_[i].first)) << vuelta;
      EXPECT_EQ(q->Fields(i)->DataType(), v.campos_[i].second) << vuelta;
    }
  }
}

// Rejections tried: an unknown type code, a missing code, a misspelt calculado word, a table
// absent from the registry and a table whose key has two parts. Each throws EqvDeclaracion naming
// the data set first.
TEST(ModuloDatos, DeclaracionesRechazadasNombranElDataSet) {
  prueba::aplicacion();
  struct Caso {
    TqvDataSetDef def;
    const char* error;
  };
  const Caso casos[] = {
      {{.nombre = "nxqA", .sql = "", .campos = "idA X"},
       "nxqA: el campo \"idA X\" está mal declarado."},
      {{.nombre = "nxqB", .sql = "", .campos = "idB"},
       "nxqB: el campo \"idB\" está mal declarado."},
      {{.nombre = "nxqC", .sql = "", .campos = "idC I calculo"},
       "nxqC: el campo \"idC I calculo\" está mal declarado."},
      {{.nombre = "nxqD", .sql = "", .campos = "idD I", .tabla = "NoExiste"},
       "nxqD: la tabla NoExiste no existe en la presentación."},
      {{.nombre = "nxqE", .sql = "", .campos = "idFichas I", .tabla = "Fichas"},
       "nxqE: la tabla Fichas no tiene una clave simple."},
  };
  for (const Caso& c : casos) {
    QObject dm;
    try {
      qvCrearDataSets(dm, std::span(&c.def, 1));
      // Reached only when the declaration was accepted.
      ADD_FAILURE() << c.def.nombre;
    } catch (const EqvDeclaracion& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
    }
  }
  // A module with no declarations: every lookup throws rather than returning null.
  TqvModuloDatos dm(nullptr, QStringLiteral("dmVacio"));
  for (const auto& buscar : std::vector<std::function<void()>>{
           [&] { dm.DataSet(QStringLiteral("nxqNada")); },
           [&] { dm.Fuente(QStringLiteral("ndsNada")); },
           [&] { dm.DataSetDe(QStringLiteral("dmOtro"), QStringLiteral("nxqNada")); }})
    EXPECT_THROW(buscar(), EqvDeclaracion);
}

}  // namespace
