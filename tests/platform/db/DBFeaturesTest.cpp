// Filters, Locate, master-detail, calculated and lookup fields, and in-memory transactions.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/platform/db/DBTestSupport.h"

namespace {

// Fixture with four careers, ids 1 to 4, where Completada is true for 1 and 3; the cursor starts
// on the first.
class Carreras : public ::testing::Test {
 protected:
  void SetUp() override {
    carreras.FieldDefs().Add("idCarreras", ftInteger);
    carreras.FieldDefs().Add("Nombre", ftString, 30);
    carreras.FieldDefs().Add("Completada", ftBoolean);
    carreras.Open();
    const std::tuple<int, const char*, bool> filas[] = {{1, "Medicina", true},
                                                        {2, "Enfermería", false},
                                                        {3, "Odontología", true},
                                                        {4, "Kinesiología", false}};
    for (auto [id, nombre, completada] : filas) {
      carreras.Append();
      carreras.FieldByName("idCarreras")->SetAsInteger(id);
      carreras.FieldByName("Nombre")->SetAsString(nombre);
      carreras.FieldByName("Completada")->SetAsBoolean(completada);
      carreras.Post();
    }
    carreras.First();
  }
  TDataSet carreras;
};

struct Filtro {
  const char* expresion;
  const char* nombres;  // the visible records, or nullptr when the expression must be refused
};

// Field names match in any case, and booleans compare as True or False in any case. AND, OR, NOT
// and parentheses combine terms. Fractional literals compare numerically: 3.5 matches nothing and
// 3.0 matches id 3. Comparing with NULL, or a string field with the integer field, matches
// nothing. An empty expression shows every record. Incomplete terms, unknown fields, a string
// against an integer, and unbalanced parentheses or quotes are refused.
const Filtro kFiltros[] = {
    {"idCarreras = 3", "Odontología"},
    {"IDCARRERAS = 3", "Odontología"},
    {"Completada = True", "Medicina Odontología"},
    {"completada = false", "Enfermería Kinesiología"},
    {"Nombre = 'Medicina'", "Medicina"},
    {"(Completada = True) AND (idCarreras = 3)", "Odontología"},
    {"Completada = True AND (idCarreras = 1 OR idCarreras = 2)", "Medicina"},
    {"NOT (Completada = True)", "Enfermería Kinesiología"},
    {"idCarreras >= 3", "Odontología Kinesiología"},
    {"idCarreras = 3.5", ""},
    {"idCarreras < 2.5", "Medicina Enfermería"},
    {"idCarreras = 3.0", "Odontología"},
    {"Nombre = idCarreras", ""},
    {"idCarreras <> 1 and idCarreras < 3", "Enfermería"},
    {"Nombre = 'Nadie'", ""},
    {"Nombre = NULL", ""},
    {"", "Medicina Enfermería Odontología Kinesiología"},
    {"idCarreras = ", nullptr},
    {"Inexistente = 1", nullptr},
    {"idCarreras = 'uno'", nullptr},
    {"(idCarreras = 1", nullptr},
    {"Nombre = 'sin cerrar", nullptr},
};

// Filtered stays on for every case, and each SetFilter replaces the previous expression. An
// accepted filter leaves the cursor on the first visible record, or at RecNo 0 when none is
// visible.
TEST_F(Carreras, FiltrosConLasExpresionesDeUso) {
  carreras.SetFiltered(true);
  for (const Filtro& caso : kFiltros) {
    SCOPED_TRACE(caso.expresion);
    if (!caso.nombres) {
      EXPECT_THROW(carreras.SetFilter(caso.expresion), EDatabaseError);
      continue;
    }
    carreras.SetFilter(caso.expresion);
    EXPECT_EQ(Columna(carreras, "Nombre").join(' '), QString::fromUtf8(caso.nombres));
    EXPECT_EQ(carreras.RecNo(), carreras.IsEmpty() ? 0 : 1);
  }
}

TEST_F(Carreras, FiltroInactivoYMayusculas) {
  // The filter text is stored but ignored until Filtered is on. Then 'MEDICINA' matches nothing
  // until foCaseInsensitive is set.
  carreras.SetFilter("Nombre = 'MEDICINA'");
  EXPECT_EQ(carreras.RecordCount(), 4) << "a filter counts only while Filtered";
  carreras.SetFiltered(true);
  EXPECT_EQ(carreras.RecordCount(), 0);
  carreras.SetFilterOptions(foCaseInsensitive);
  EXPECT_EQ(Columna(carreras, "Nombre"), QStringList({"Medicina"}));
  carreras.SetFiltered(false);
  EXPECT_EQ(carreras.RecordCount(), 4);
}

// Posting a record the filter no longer accepts drops it from view, and the cursor lands on the
// next visible record, Odontología. The appended Nutrición never sets Completada, so it is hidden
// too, which leaves 1 visible and 5 stored.
TEST_F(Carreras, UnRegistroGuardadoQueElFiltroNoTomaSaleDeLaVista) {
  carreras.SetFilter("Completada = True");
  carreras.SetFiltered(true);
  carreras.Edit();
  carreras.FieldByName("Completada")->SetAsBoolean(false);
  carreras.Post();
  EXPECT_EQ(Columna(carreras, "Nombre"), QStringList({"Odontología"}));
  EXPECT_EQ(carreras.FieldByName("Nombre")->AsString(), "Odontología");
  carreras.Append();
  carreras.FieldByName("Nombre")->SetAsString("Nutrición");
  carreras.Post();
  EXPECT_EQ(carreras.RecordCount(), 1);
  carreras.SetFiltered(false);
  EXPECT_EQ(carreras.RecordCount(), 5) << "the records are kept, only hidden";
}

// A filter set before Open applies once the set opens. An expression Open cannot resolve against
// the defined fields makes Open throw and leaves the data set inactive.
TEST_F(Carreras, FiltroFijadoAntesDeAbrir) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.SetFilter("Activo = True");
  ds.SetFiltered(true);
  ds.Open();
  AgregarPersona(ds, 1, "Ana", true);
  AgregarPersona(ds, 2, "Beto", false);
  ds.Close();
  ds.SetFilter("Apellido = 1");
  EXPECT_THROW(ds.Open(), EDatabaseError);
  EXPECT_FALSE(ds.Active());
}

TEST_F(Carreras, LocateUnoOVariosCamposConOpciones) {
  struct Caso {
    const char* campos;
    QVariant valores;
    TLocateOptions opciones;
    int recNo;  // 0 when nothing is found
  };
  // Values convert to the field type, so "3" finds id 3 while "tres" finds nothing without
  // throwing. Several fields are separated by ';' and take a QVariantList in the same order.
  // loPartialKey matches a prefix, and loCaseInsensitive ignores case.
  const Caso casos[] = {
      {"idCarreras", 3, {}, 3},
      {"idCarreras", QString("3"), {}, 3},
      {"idcarreras", 9, {}, 0},
      {"Nombre", QString("medicina"), {}, 0},
      {"Nombre", QString("medicina"), loCaseInsensitive, 1},
      {"Nombre", QString("Kine"), loPartialKey, 4},
      {"Completada;idCarreras", QVariantList{true, 3}, {}, 3},
      {"Completada;idCarreras", QVariantList{false, 3}, {}, 0},
      {"idCarreras", QString("tres"), {}, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.campos);
    // Every case starts on record 2, so a miss is visible as the cursor staying there.
    carreras.SetRecNo(2);
    EXPECT_EQ(carreras.Locate(caso.campos, caso.valores, caso.opciones), caso.recNo != 0);
    EXPECT_EQ(carreras.RecNo(), caso.recNo ? caso.recNo : 2)
        << "a failed search keeps the position";
  }
  // An unknown field name throws. Lookup returns the result field of the matching record without
  // moving the cursor, and returns null when no record matches.
  EXPECT_THROW(carreras.Locate("Otro", 1), EDatabaseError);
  EXPECT_EQ(carreras.Lookup("idCarreras", 3, "Nombre").toString(), "Odontología");
  EXPECT_EQ(carreras.RecNo(), 2);
  EXPECT_TRUE(carreras.Lookup("idCarreras", 8, "Nombre").isNull());
}

// Fixture where planes shows only the plans whose idCarreras equals the current career's, linked
// through ndsCarreras.
class MaestroDetalle : public Carreras {
 protected:
  void SetUp() override {
    Carreras::SetUp();
    ndsCarreras.SetDataSet(&carreras);
    planes.FieldDefs().Add("idPlanes", ftInteger);
    planes.FieldDefs().Add("idCarreras", ftInteger);
    planes.FieldDefs().Add("Plan", ftString, 20);
    planes.SetMasterSource(&ndsCarreras);
    planes.SetMasterFields("idCarreras");
    planes.SetDetailFields("idCarreras");
    planes.Open();
    // Detached while loading because an attached detail's Append takes the master's key. With the
    // master on Medicina, plan 3 would otherwise be stored under career 1 instead of 3.
    planes.SetMasterSource(nullptr);
    for (auto [id, carrera, plan] :
         {std::tuple{1, 1, "Med 2001"}, {2, 1, "Med 2010"}, {3, 3, "Odo 2005"}}) {
      planes.Append();
      planes.FieldByName("idPlanes")->SetAsInteger(id);
      planes.FieldByName("idCarreras")->SetAsInteger(carrera);
      planes.FieldByName("Plan")->SetAsString(plan);
      planes.Post();
    }
    // Reattached, so with the master on Medicina the detail shows that career's two plans.
    planes.SetMasterSource(&ndsCarreras);
  }
  TDataSource ndsCarreras;
  TDataSet planes;
};

TEST_F(MaestroDetalle, ElDetalleSigueAlRegistroDelMaestro) {
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Med 2001", "Med 2010"}));
  // Enfermería, id 2, has no plans.
  carreras.Next();
  EXPECT_TRUE(planes.IsEmpty());
  carreras.Locate("idCarreras", 3);
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Odo 2005"}));
  planes.Append();
  EXPECT_EQ(planes.FieldByName("idCarreras")->AsInteger(), 3)
      << "a new detail takes the master's key";
  planes.FieldByName("Plan")->SetAsString("Odo 2020");
  carreras.First();  // the master moving posts the detail's pending record
  EXPECT_EQ(planes.State(), dsBrowse);
  carreras.Locate("idCarreras", 3);
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Odo 2005", "Odo 2020"}));
}

TEST_F(MaestroDetalle, UnDetalleQueNoSePuedeGuardarRetieneAlMaestro) {
  // Bookmark of Odontología, taken before the master returns to its first record.
  const TBookmark odontologia = [&] {
    carreras.Locate("idCarreras", 3);
    const TBookmark marca = carreras.Bookmark();
    carreras.First();
    return marca;
  }();
  const struct {
    const char* movimiento;
    std::function<void()> mover;
  } movimientos[] = {
      {"Next", [&] { carreras.Next(); }},
      {"Last", [&] { carreras.Last(); }},
      {"SetRecNo", [&] { carreras.SetRecNo(3); }},
      {"Locate", [&] { carreras.Locate("idCarreras", 3); }},
      {"GotoBookmark", [&] { carreras.GotoBookmark(odontologia); }},
      {"Append", [&] { carreras.Append(); }},
      {"Delete", [&] { carreras.Delete(); }},
  };
  // For each master move, the detail holds an unsaved edit whose BeforePost throws. The move must
  // fail before the master changes: it stays on record 1, browsing, with 4 records. The detail
  // stays in edit and still shows the pending value in its first row.
  for (const auto& m : movimientos) {
    planes.BeforePost = [](TDataSet*) { throw EDatabaseError("plan rechazado"); };
    planes.Edit();
    planes.FieldByName("Plan")->SetAsString("Med 2020");
    EXPECT_THROW(m.mover(), EDatabaseError) << m.movimiento;
    EXPECT_EQ(carreras.RecNo(), 1) << m.movimiento;
    EXPECT_EQ(carreras.State(), dsBrowse) << m.movimiento;
    EXPECT_EQ(carreras.RecordCount(), 4) << m.movimiento;
    EXPECT_EQ(planes.State(), dsEdit) << m.movimiento;
    EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Med 2020", "Med 2010"})) << m.movimiento;
    EXPECT_EQ(Columna(planes, "idCarreras"), QStringList({"1", "1"})) << m.movimiento;
    planes.Cancel();
  }
  // Without the failing handler, the master's move posts the detail and goes ahead, and returning
  // to Medicina shows the saved value.
  planes.BeforePost = {};
  planes.Edit();
  planes.FieldByName("Plan")->SetAsString("Med 2020");
  carreras.Next();
  EXPECT_EQ(planes.State(), dsBrowse);
  carreras.First();
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Med 2020", "Med 2010"}));
}

// A new master record has no key yet, so no detail matches; Cancel brings Medicina's two plans
// back.
TEST_F(MaestroDetalle, UnMaestroNuevoSinClaveNoMuestraDetalles) {
  carreras.Append();
  EXPECT_TRUE(planes.IsEmpty());
  carreras.Cancel();
  EXPECT_EQ(planes.RecordCount(), 2);
}

TEST_F(MaestroDetalle, ListaDeDetallesDelMaestro) {
  TDataSet otro;
  otro.SetMasterSource(&ndsCarreras);
  TDataSource segunda;
  segunda.SetDataSet(&carreras);
  TDataSet tercero;
  tercero.SetMasterSource(&segunda);
  // Details linked through any source on the master are listed, here in the order they were
  // attached. Detaching one removes only that one.
  EXPECT_EQ(carreras.GetDetailDataSets(), (std::vector<TDataSet*>{&planes, &otro, &tercero}));
  otro.SetMasterSource(nullptr);
  EXPECT_EQ(carreras.GetDetailDataSets(), (std::vector<TDataSet*>{&planes, &tercero}));
  EXPECT_EQ(planes.MasterSource(), &ndsCarreras);
  EXPECT_TRUE(planes.GetDetailDataSets().empty());
}

TEST_F(MaestroDetalle, SinCamposDeDetalleNoSeRestringe) {
  // With no detail fields, the detail shows all 3 plans whatever the master's record.
  planes.SetDetailFields("");
  EXPECT_EQ(planes.RecordCount(), 3);
  carreras.Next();
  EXPECT_EQ(planes.RecordCount(), 3);
}

// While the master's controls are disabled, the detail keeps Medicina's plans; EnableControls
// refreshes it to the new master record.
TEST_F(MaestroDetalle, ControlesDesactivadosDemoranAlDetalle) {
  carreras.DisableControls();
  carreras.Locate("idCarreras", 3);
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Med 2001", "Med 2010"}));
  carreras.EnableControls();
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Odo 2005"}));
}

// A detail that reloads its rows from elsewhere whenever its master's key changes.
class DetalleRecargable : public TDataSet {
 public:
  // Rows to load for each master key. operator[] yields an empty list for a missing key, so such a
  // key loads no rows.
  std::map<int, std::vector<const char*>> planesPorCarrera;
  // Number of reloads performed by MasterChanged.
  int recargas = 0;

 protected:
  // Field definitions are rebuilt on each open as one Plan column before the base open runs.
  void InternalOpen() override {
    FieldDefs().Clear();
    FieldDefs().Add("Plan", ftString, 20);
    TDataSet::InternalOpen();
  }
  // Does nothing unless both sets are active and a master source is set. Otherwise it reads the
  // master's integer key from the field named by MasterFields, replaces every row with that key's
  // plans, and resyncs.
  void MasterChanged() override {
    if (!Active() || !MasterSource() || !MasterSource()->DataSet()->Active()) return;
    const int clave = MasterSource()->DataSet()->FieldByName(MasterFields())->AsInteger();
    ++recargas;
    ClearRows();
    for (const char* plan : planesPorCarrera[clave]) LoadRow({QString(plan)});
    ResyncAfterLoad();
  }
};

TEST_F(Carreras, UnaSubclasePuedeRecargarAlMoverseElMaestro) {
  TDataSource ndsCarreras;
  ndsCarreras.SetDataSet(&carreras);
  DetalleRecargable planes;
  planes.planesPorCarrera = {{1, {"Med 2001", "Med 2010"}}, {3, {"Odo 2005"}}};
  planes.SetMasterFields("idCarreras");
  planes.Open();
  int desplazamientos = 0;
  planes.AfterScroll = [&](TDataSet*) { ++desplazamientos; };
  // Opened before attaching the master, so the first load happens here. Key 1 loads two plans, key
  // 3 loads one, and key 4 has no entry and loads none.
  planes.SetMasterSource(&ndsCarreras);
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Med 2001", "Med 2010"}));
  carreras.Locate("idCarreras", 3);
  EXPECT_EQ(Columna(planes, "Plan"), QStringList({"Odo 2005"}));
  carreras.Next();
  EXPECT_TRUE(planes.IsEmpty());
  EXPECT_EQ(desplazamientos, 0) << "reloading fires no record events";
  EXPECT_EQ(carreras.GetDetailDataSets(), std::vector<TDataSet*>{&planes});
}

// OnCalcFields runs in dsCalcFields state and fills Total as Horas times Semanas. That gives 4
// times 10 = 40 while editing. After Semanas changes to 5 and the edit is cancelled, Total is back
// to 40, and setting Total directly throws.
TEST(CamposCalculados, SeCalculanAlCargarEditarYGuardar) {
  TDataSet ds;
  ds.AddField("Horas", ftInteger);
  ds.AddField("Semanas", ftInteger);
  TField* total = ds.AddField("Total", ftInteger, 0, fkCalculated);
  int llamadas = 0;
  ds.OnCalcFields = [&](TDataSet* d) {
    ++llamadas;
    EXPECT_EQ(d->State(), dsCalcFields);
    d->FieldByName("Total")->SetAsInteger(d->FieldByName("Horas")->AsInteger() *
                                          d->FieldByName("Semanas")->AsInteger());
  };
  ds.Open();
  ds.Append();
  ds.FieldByName("Horas")->SetAsInteger(4);
  ds.FieldByName("Semanas")->SetAsInteger(10);
  EXPECT_EQ(total->AsInteger(), 40) << "recalculated while editing";
  ds.Post();
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(total->AsInteger(), 40);
  ds.Edit();
  ds.FieldByName("Semanas")->SetAsInteger(5);
  ds.Cancel();
  EXPECT_EQ(total->AsInteger(), 40);
  EXPECT_THROW(total->SetAsInteger(1), EDatabaseError) << "only the calculation sets it";
  EXPECT_GT(llamadas, 0);
}

TEST_F(Carreras, CamposDeBusquedaMuestranElValorDeOtroConjunto) {
  TDataSet planes;
  planes.AddField("idCarreras", ftInteger);
  // Matches planes' idCarreras against carreras' idCarreras and shows that record's Nombre. It
  // stays null while the key is null, and key 2 gives Enfermería.
  TField* carrera = planes.AddLookupField("Carrera", ftString, 30, &carreras, "idCarreras",
                                          "idCarreras", "Nombre");
  planes.Open();
  planes.Append();
  EXPECT_TRUE(carrera->IsNull());
  planes.FieldByName("idCarreras")->SetAsInteger(2);
  EXPECT_EQ(carrera->AsString(), "Enfermería");
  planes.Post();
  // The looked-up value is also readable from the stored row, row 0. Reading it leaves carreras on
  // record 1, and writing the field throws.
  EXPECT_EQ(planes.FieldValueAt(0, carrera).toString(), "Enfermería");
  EXPECT_EQ(carreras.RecNo(), 1) << "the lookup does not move the other data set";
  EXPECT_THROW(carrera->SetAsString("x"), EDatabaseError);
}

class Transacciones : public Carreras {
 protected:
  // Visible names joined by commas; inicial is the fixture's order.
  QString Nombres() { return Columna(carreras, "Nombre").join(','); }
  const QString inicial = "Medicina,Enfermería,Odontología,Kinesiología";
};

// Level 1 renames Medicina. Level 2 deletes Kinesiología, appends Nutrición and renames again.
// Each Rollback undoes only its own level's changes, innermost first.
TEST_F(Transacciones, AnidadasCadaUnaDeshaceSoloLoSuyo) {
  carreras.StartTransaction();
  carreras.Edit();
  carreras.FieldByName("Nombre")->SetAsString("Medicina I");
  carreras.Post();

  carreras.StartTransaction();
  EXPECT_EQ(carreras.TransactionLevel(), 2);
  carreras.Last();
  carreras.Delete();
  carreras.Append();
  carreras.FieldByName("Nombre")->SetAsString("Nutrición");
  carreras.Post();
  carreras.First();
  carreras.Edit();
  carreras.FieldByName("Nombre")->SetAsString("Medicina II");
  carreras.Post();
  EXPECT_EQ(Nombres(), "Medicina II,Enfermería,Odontología,Nutrición");

  carreras.Rollback();
  EXPECT_EQ(Nombres(), "Medicina I,Enfermería,Odontología,Kinesiología");
  carreras.Rollback();
  EXPECT_EQ(Nombres(), inicial);
  EXPECT_FALSE(carreras.InTransaction());
}

// An inner Commit folds its changes into the outer level, so the outer Rollback still restores the
// deleted record; a Commit at the outermost level is final.
TEST_F(Transacciones, ConfirmarLaInternaLaDejaEnLaExterna) {
  carreras.StartTransaction();
  carreras.StartTransaction();
  carreras.Delete();
  carreras.Commit();
  EXPECT_EQ(carreras.RecordCount(), 3);
  carreras.Rollback();
  EXPECT_EQ(Nombres(), inicial) << "an outer rollback undoes an inner commit";

  carreras.StartTransaction();
  carreras.Delete();
  carreras.Commit();
  carreras.Rollback();
  EXPECT_EQ(carreras.RecordCount(), 3) << "a committed transaction stays";
}

// Commit and Rollback do nothing without an open transaction, so the delete made outside one stays
// and 3 records remain.
TEST_F(Transacciones, SinTransaccionAbiertaNoHaceNada) {
  carreras.Commit();
  carreras.Rollback();
  carreras.Delete();
  carreras.Rollback();
  EXPECT_EQ(carreras.RecordCount(), 3);
}

// Rolling back during an append drops the pending insert and returns to browse.
TEST_F(Transacciones, DeshacerDescartaLaEdicionEnCurso) {
  carreras.StartTransaction();
  carreras.Append();
  carreras.FieldByName("Nombre")->SetAsString("Nutrición");
  carreras.Rollback();
  EXPECT_EQ(carreras.State(), dsBrowse);
  EXPECT_EQ(Nombres(), inicial);
}

}  // namespace
