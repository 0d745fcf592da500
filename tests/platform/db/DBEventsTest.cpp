// Data-set events: their order, silent aborts from before-events, and handlers replaced at run
// time.
#include <gtest/gtest.h>

#include "tests/platform/db/DBTestSupport.h"

namespace {

// Fixture with two Personas records (ids 1 and 2) and the cursor on the first. Each of ten events
// appends its own name to vistos, so a test reads the firing order by joining that list with
// spaces.
class Eventos : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinePersonas(ds);
    ds.Open();
    AgregarPersona(ds, 1, "Ana");
    AgregarPersona(ds, 2, "Beto");
    ds.First();
    // Each pair ties an event slot to the name it records. Events not listed here set no handler
    // and so never appear in the expected strings.
    const std::pair<TDataSetNotifyEvent*, const char*> eventos[] = {
        {&ds.BeforeInsert, "BeforeInsert"}, {&ds.AfterInsert, "AfterInsert"},
        {&ds.OnNewRecord, "OnNewRecord"},   {&ds.AfterEdit, "AfterEdit"},
        {&ds.BeforePost, "BeforePost"},     {&ds.AfterPost, "AfterPost"},
        {&ds.BeforeDelete, "BeforeDelete"}, {&ds.AfterDelete, "AfterDelete"},
        {&ds.BeforeScroll, "BeforeScroll"}, {&ds.AfterScroll, "AfterScroll"}};
    // Each handler captures its name as its own QString and appends to the fixture's list through
    // this.
    for (auto [evento, nombre] : eventos)
      *evento = [this, n = QString(nombre)](TDataSet*) { vistos << n; };
  }
  TDataSet ds;
  QStringList vistos;
};

// One row of an ordered table: a label attached to failure messages, an action on the shared data
// set, and the space-separated events that action must fire.
struct Paso {
  const char* nombre;
  std::function<void(TDataSet&)> hacer;
  const char* esperados;
};

TEST_F(Eventos, CadaOperacionDisparaSusEventosEnOrden) {
  // The steps share one data set and run in order, so each starts where the previous left it. For
  // example, append leaves a new record in insert state, post stores it as record 3, and edit
  // reopens that same record.
  const Paso pasos[] = {
      {"append", [](TDataSet& d) { d.Append(); },
       "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"},
      {"post", [](TDataSet& d) { d.Post(); }, "BeforePost AfterPost"},
      {"edit", [](TDataSet& d) { d.Edit(); }, "AfterEdit"},
      {"next with changes",
       [](TDataSet& d) {
         // A field changed during edit makes the following move post first, so the post pair comes
         // before the scroll pair.
         d.FieldByName("Nombre")->SetAsString("X");
         d.Prior();
       },
       "BeforePost AfterPost BeforeScroll AfterScroll"},
      {"delete", [](TDataSet& d) { d.Delete(); },
       "BeforeDelete BeforeScroll AfterDelete AfterScroll"},
      {"first", [](TDataSet& d) { d.First(); }, "BeforeScroll AfterScroll"},
      {"locate", [](TDataSet& d) { d.Locate("Nombre", "X"); }, "BeforeScroll AfterScroll"},
      {"cancel", [](TDataSet& d) { d.Edit(), d.Cancel(); }, "AfterEdit"},
  };
  // The list is cleared before every step, so each comparison covers only that step's events.
  for (const Paso& paso : pasos) {
    vistos.clear();
    paso.hacer(ds);
    EXPECT_EQ(vistos.join(' '), paso.esperados) << paso.nombre;
  }
}

// Abort throws EAbort out of the operation; each check asserts the data set is left as it was
// before that step.
TEST_F(Eventos, UnAbortoSilenciosoEnUnEventoPrevioCancelaElPaso) {
  ds.BeforeInsert = [](TDataSet*) { Abort(); };
  EXPECT_THROW(ds.Append(), EAbort);
  EXPECT_EQ(ds.State(), dsBrowse);

  ds.BeforeScroll = [](TDataSet*) { Abort(); };
  EXPECT_THROW(ds.Next(), EAbort);
  // The refused scroll leaves the cursor on record 1.
  EXPECT_EQ(ds.RecNo(), 1);
  // Cleared so the later steps are not stopped by this handler.
  ds.BeforeScroll = nullptr;

  ds.BeforePost = [](TDataSet*) { Abort(); };
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  EXPECT_THROW(ds.Post(), EAbort);
  // A refused post keeps edit state and the typed value, so the caller can correct and retry;
  // Cancel leaves edit before the delete check.
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Anabel");
  ds.Cancel();

  ds.BeforeDelete = [](TDataSet*) { Abort(); };
  EXPECT_THROW(ds.Delete(), EAbort);
  EXPECT_EQ(ds.RecordCount(), 2);

  // A non-abort exception from OnNewRecord also backs out the append: state returns to browse and
  // no record is added. BeforeInsert is cleared so the append reaches OnNewRecord.
  ds.OnNewRecord = [](TDataSet*) { throw EDatabaseError("sin valores por omisión"); };
  ds.BeforeInsert = nullptr;
  EXPECT_THROW(ds.Append(), EDatabaseError);
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_F(Eventos, LosManejadoresSeGuardanReemplazanYRestauran) {
  // Keeps the fixture's handler so the wrapper can call it first and later restore it.
  const TDataSetNotifyEvent propio = ds.BeforePost;
  ds.BeforePost = [&, propio](TDataSet* d) {
    if (propio) propio(d);
    vistos << "gancho";
  };
  ds.Edit();
  vistos.clear();
  ds.Post();
  EXPECT_EQ(vistos.join(' '), "BeforePost gancho AfterPost");

  ds.BeforePost = propio;
  ds.Edit();
  vistos.clear();
  ds.Post();
  EXPECT_EQ(vistos.join(' '), "BeforePost AfterPost");

  // This handler clears itself on its first call, so it runs for Next but not for Prior, while
  // BeforeScroll still fires for both moves.
  ds.AfterScroll = [&](TDataSet* d) {
    d->AfterScroll = nullptr;  // a handler may remove itself while it runs
    vistos << "una vez";
  };
  vistos.clear();
  ds.Next();
  ds.Prior();
  EXPECT_EQ(vistos.join(' '), "BeforeScroll una vez BeforeScroll");
}

// Values set in OnNewRecord do not mark the record modified, and leaving such a record with First
// discards it, so the count stays 2.
TEST_F(Eventos, OnNewRecordPoneValoresSinMarcarElRegistroComoModificado) {
  ds.OnNewRecord = [](TDataSet* d) { d->FieldByName("Activo")->SetAsBoolean(false); };
  ds.Append();
  EXPECT_FALSE(ds.FieldByName("Activo")->AsBoolean());
  EXPECT_FALSE(ds.Modified());
  ds.First();
  EXPECT_EQ(ds.RecordCount(), 2) << "a record with only its defaults is dropped when left";
}

TEST(NotificacionesDeLaFuente, EstadoRegistroYCampo) {
  TDataSet ds;
  DefinePersonas(ds);
  TDataSource fuente;
  fuente.SetDataSet(&ds);
  EnlaceDePrueba enlace;
  enlace.SetDataSource(&fuente);
  QStringList estados, datos;
  fuente.OnStateChange = [&](TDataSource* f) { estados << QString::number(f->State()); };
  // A null field means a whole-record change, which is recorded as "*".
  fuente.OnDataChange = [&](TDataSource*, TField* f) { datos << (f ? f->FieldName() : "*"); };

  ds.Open();
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("Ana");
  ds.Post();
  EXPECT_EQ(estados, QStringList({QString::number(dsBrowse), QString::number(dsInsert),
                                  QString::number(dsBrowse)}));
  EXPECT_TRUE(datos.contains("Nombre"));
  EXPECT_EQ(enlace.eventos.mid(0, 3), QStringList({"activo", "conjunto", "editando"}));
  EXPECT_TRUE(enlace.eventos.contains("campo Nombre"));

  enlace.eventos.clear();
  // While controls are disabled, edit and post reach no link, and ControlsDisabled stays true;
  // EnableControls then delivers a single "conjunto" notification.
  ds.DisableControls();
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Eva");
  ds.Post();
  EXPECT_TRUE(ds.ControlsDisabled());
  EXPECT_TRUE(enlace.eventos.isEmpty()) << "disabled controls hear nothing";
  ds.EnableControls();
  EXPECT_EQ(enlace.eventos, QStringList({"conjunto"}));

  // Disabling the source makes it report inactive and deactivates the link; closing the data set
  // does the same.
  fuente.SetEnabled(false);
  EXPECT_EQ(fuente.State(), dsInactive);
  EXPECT_FALSE(enlace.Active());
  fuente.SetEnabled(true);
  EXPECT_TRUE(enlace.Active());
  ds.Close();
  EXPECT_FALSE(enlace.Active());
}

TEST(NotificacionesDeLaFuente, AutoEditDecideSiUnControlPuedeEditar) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.Open();
  AgregarPersona(ds, 1, "Ana");
  TDataSource fuente;
  fuente.SetDataSet(&ds);
  EnlaceDePrueba enlace;
  enlace.SetDataSource(&fuente);
  // With AutoEdit off, the link's Edit returns false and leaves the data set browsing. With it on,
  // the same call puts the data set into edit.
  fuente.AutoEdit = false;
  EXPECT_FALSE(enlace.Edit());
  EXPECT_EQ(ds.State(), dsBrowse);
  fuente.AutoEdit = true;
  EXPECT_TRUE(enlace.Edit());
  EXPECT_EQ(ds.State(), dsEdit);
}

TEST(NotificacionesDeLaFuente, DestruirCualquieraDeLasPartesDesengancha) {
  auto ds = std::make_unique<TDataSet>();
  DefinePersonas(*ds);
  ds->Open();
  auto fuente = std::make_unique<TDataSource>();
  fuente->SetDataSet(ds.get());
  EnlaceDePrueba enlace;
  enlace.SetDataSource(fuente.get());
  // Destroying the data set clears the source's pointer and deactivates the link; destroying the
  // source then clears the link's DataSource.
  ds.reset();
  EXPECT_EQ(fuente->DataSet(), nullptr);
  EXPECT_FALSE(enlace.Active());
  fuente.reset();
  EXPECT_EQ(enlace.DataSource(), nullptr);
}

}  // namespace
