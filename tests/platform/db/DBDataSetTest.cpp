// Data-set states, editing, navigation, field definitions and the hooks subclasses build on.
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/db/DBTestSupport.h"

namespace {

// Fixture: each test starts with an open data set holding three records with ids 1 to 3 and the
// names Ana, Beto and Carla, in that order.
class Personas : public ::testing::Test {
 protected:
  void SetUp() override {
    // Definitions come first because Open builds the fields from them, and Open comes before the
    // records because Append on an inactive data set throws, as the first test checks.
    DefinePersonas(ds);
    ds.Open();
    for (auto [id, nombre] : {std::pair{1, "Ana"}, {2, "Beto"}, {3, "Carla"}})
      AgregarPersona(ds, id, nombre);
    // First puts the cursor on record 1, where the navigation test expects Bof true, Eof false and
    // RecNo 1.
    ds.First();
  }
  // Reads the current record's Nombre; in edit or insert state it gives the value being edited, as
  // the Cancel and Post checks rely on.
  QString Nombre() { return ds.FieldByName("Nombre")->AsString(); }
  TDataSet ds;
};

// Walks the states in order: inactive refuses Append, Open browses, Edit on an empty set becomes
// an insert, Post returns to browse, Cancel restores the stored value, and Close leaves fields
// with no value.
TEST(TDataSet, EstadosDeAbrirEditarYCerrar) {
  TDataSet ds;
  DefinePersonas(ds);
  EXPECT_EQ(ds.State(), dsInactive);
  EXPECT_THROW(ds.Append(), EDatabaseError);
  ds.Open();
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Bof() && ds.Eof());
  ds.Edit();
  EXPECT_EQ(ds.State(), dsInsert) << "editing an empty data set inserts";
  ds.FieldByName("Nombre")->SetAsString("Ana");
  ds.Post();
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.RecordCount(), 1);
  ds.Edit();
  EXPECT_EQ(ds.State(), dsEdit);
  ds.FieldByName("Nombre")->SetAsString("Eva");
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");
  // After Cancel the state is browse again, so a Post has nothing to write and throws.
  EXPECT_THROW(ds.Post(), EDatabaseError) << "posting needs edit or insert state";
  ds.Close();
  EXPECT_EQ(ds.State(), dsInactive);
  // A closed data set has no current record, so the field reads null rather than the last value
  // shown.
  EXPECT_TRUE(ds.FieldByName("Nombre")->IsNull());
}

// Eof becomes true only when Next is tried on the last record, so the loop reads all three names
// and RecNo stays 3; Prior on record 1 sets Bof without moving.
TEST_F(Personas, NavegacionConBofEofYRecNo) {
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
  QStringList recorridos;
  while (!ds.Eof()) {
    recorridos << Nombre();
    ds.Next();
  }
  EXPECT_EQ(recorridos, QStringList({"Ana", "Beto", "Carla"}));
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Prior();
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(Nombre(), "Beto");
  ds.SetRecNo(1);
  EXPECT_EQ(Nombre(), "Ana");
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(Nombre(), "Ana");
  // Last sets Eof at once, unlike reaching the last record with Next.
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(Nombre(), "Carla");
  // MoveBy returns the distance actually moved: from record 3, asking for -5 can move only 2
  // places, so it returns -2 and sets Bof.
  EXPECT_EQ(ds.MoveBy(-5), -2);
  EXPECT_TRUE(ds.Bof());
}

// Insert puts the new record before the current one, so on Beto (record 2) the new record takes
// position 2 and Beto moves to 3; Append always adds after the last, and RecNo follows the posted
// record.
TEST_F(Personas, InsertarQuedaAntesDelActualYAgregarAlFinal) {
  ds.Next();
  ds.Insert();
  ds.FieldByName("Nombre")->SetAsString("Nuevo");
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 2);
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("Último");
  ds.Post();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Ana", "Nuevo", "Beto", "Carla", "Último"}));
  EXPECT_EQ(ds.RecNo(), 5);
}

// Moving off a record in edit state posts it, returning to browse.
TEST_F(Personas, MoverseDeUnRegistroModificadoLoGuarda) {
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anita");
  ds.Next();
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(Columna(ds, "Nombre").front(), "Anita");

  ds.Append();  // a new record nobody typed into is dropped when moving away
  ds.First();
  EXPECT_EQ(ds.RecordCount(), 3);

  // Setting a field marks the appended record as changed, so moving away posts it and the count
  // goes from 3 to 4.
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("Dora");
  ds.First();
  EXPECT_EQ(ds.RecordCount(), 4);
}

// Deleting Beto (record 2) makes Carla, formerly record 3, current; deleting the last record makes
// the new last current; Delete on an empty set throws.
TEST_F(Personas, BorrarDejaElSiguienteComoActual) {
  ds.Next();
  ds.Delete();
  EXPECT_EQ(Nombre(), "Carla");
  ds.Delete();
  EXPECT_EQ(Nombre(), "Ana") << "deleting the last record moves to the new last one";
  ds.Delete();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_THROW(ds.Delete(), EDatabaseError);
}

// Delete during an insert drops the unposted record instead of a stored one, so the count stays 3.
TEST_F(Personas, BorrarDuranteUnaInsercionLaCancela) {
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("Dora");
  ds.Delete();
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.RecordCount(), 3);
}

// A bookmark still finds its record after that record is edited; OldValue gives the stored value
// while editing and the new one once posted; an appended record has no old value.
TEST_F(Personas, MarcadoresYValoresAnteriores) {
  ds.Next();
  const TBookmark beto = ds.Bookmark();
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Bernardo");
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "Beto");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "Bernardo");
  ds.Last();
  ds.GotoBookmark(beto);
  EXPECT_EQ(Nombre(), "Bernardo");
  ds.Append();
  EXPECT_TRUE(ds.FieldByName("Nombre")->OldValue().isNull());
}

// Post first writes the text a bound control still holds into its field; a conversion error from
// that text propagates and the record stays in edit state.
TEST_F(Personas, PostTomaPrimeroElTextoPendienteDelControl) {
  TDataSource fuente;
  fuente.SetDataSet(&ds);
  EnlaceDePrueba enlace;
  enlace.SetDataSource(&fuente);
  ds.Edit();
  // With these two members set on the link, Post writes "Tecleado" into Nombre before storing, as
  // the next check shows.
  enlace.campoPendiente = ds.FieldByName("Nombre");
  enlace.textoPendiente = QString("Tecleado");
  ds.Post();
  EXPECT_EQ(Nombre(), "Tecleado");

  ds.Edit();
  // "uno" cannot become the integer key, so Post throws EConvertError before storing.
  enlace.campoPendiente = ds.FieldByName("idPersonas");
  enlace.textoPendiente = QString("uno");
  EXPECT_THROW(ds.Post(), EConvertError);
  EXPECT_EQ(ds.State(), dsEdit) << "a refused value keeps the record being edited";
}

// Definitions can be changed between DefinePersonas and Open: Find matches "nombre" to Nombre, the
// size 3 truncates "Alejandra" to "Ale", and the ftLargeint type reaches the created field.
TEST(TDataSet, DefinicionesAjustadasAntesDeAbrir) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.FieldDefs().Find("nombre")->Size = 3;
  ds.FieldDefs()[0].DataType = ftLargeint;
  ds.Open();
  EXPECT_EQ(ds.FieldByName("Nombre")->Size(), 3);
  EXPECT_EQ(ds.FieldByName("idPersonas")->DataType(), ftLargeint);
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("Alejandra");
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ale");
  // Fields cannot be added while the data set is open.
  EXPECT_THROW(ds.AddField("Otro", ftString, 5), EDatabaseError);
  ds.Cancel();
  // Reopening reuses the three fields created on the first Open rather than adding more.
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.FieldCount(), 3) << "fields are kept across close and open";
}

// A name is a field's once, whatever its case, given one by one or in a plan; the refused one
// leaves the fields before it. A plan shared by data sets gives each its own fields.
TEST(TDataSet, CampoRepetidoSinImportarMayusculasSeRechaza) {
  TDataSet ds;
  // AddField returns the created field, so FindField can be checked to give this same pointer for
  // any case of the name.
  TField* nombre = ds.AddField("Nombre", ftString, 10);
  for (const char* repetido : {"NOMBRE", "nombre"})
    EXPECT_THROW(ds.AddField(repetido, ftInteger), EDatabaseError) << repetido;
  EXPECT_EQ(ds.FieldCount(), 1);
  EXPECT_EQ(ds.FindField("nOMBRE"), nombre);

  // The plan lists name, type, size and kind; AddFields creates fresh fields from it in each data
  // set, and fkCalculated makes Calculated() true.
  TFieldPlan plan;
  plan.Add("idPersonas", ftInteger);
  plan.Add("Apellido", ftString, 30);
  plan.Add("Edad", ftInteger, 0, fkCalculated);
  TDataSet uno, otro;
  uno.AddFields(plan);
  otro.AddFields(plan);
  for (TDataSet* d : {&uno, &otro}) {
    ASSERT_EQ(d->FieldCount(), 3);
    EXPECT_EQ(d->FindField("APELLIDO"), d->Fields(1));
    EXPECT_EQ(d->Fields(1)->Size(), 30);
    EXPECT_TRUE(d->Fields(2)->Calculated());
    EXPECT_EQ(d->FindField("Nombre"), nullptr);
  }
  // Each data set has its own field objects, though both came from one plan.
  EXPECT_NE(uno.Fields(0), otro.Fields(0));
  uno.AddField("Nombre", ftString, 10);
  EXPECT_EQ(uno.FindField("nombre"), uno.Fields(3));
  EXPECT_EQ(otro.FindField("nombre"), nullptr) << "the plan's index is not the data set's";

  TFieldPlan repetido;
  repetido.Add("Codigo", ftInteger);
  // Two names differing only in case: AddFields creates Codigo, then throws on CODIGO, leaving one
  // field.
  repetido.Add("CODIGO", ftString, 5);
  TDataSet tercero;
  EXPECT_THROW(tercero.AddFields(repetido), EDatabaseError);
  EXPECT_EQ(tercero.FieldCount(), 1);
  ds.AddFields(plan);  // after fields of its own
  // ds had Nombre, and the plan's three fields follow it, so Edad lands at index 3.
  EXPECT_EQ(ds.FieldCount(), 4);
  EXPECT_EQ(ds.FindField("edad"), ds.Fields(3));
}

// Fields declared before Open take precedence: Open keeps the declared idPersonas instead of
// creating one and builds definitions only from declared data fields, so the calculated Total adds
// none and has DataIndex -1.
TEST(TDataSet, CamposDeclaradosMandanSobreLasDefiniciones) {
  TDataSet ds;
  TField* declarado = ds.AddField("idPersonas", ftInteger);
  ds.AddField("Total", ftFloat, 0, fkCalculated);
  ds.Open();
  EXPECT_EQ(ds.FieldCount(), 2);
  EXPECT_EQ(ds.FieldByName("IDPERSONAS"), declarado);
  EXPECT_EQ(ds.FieldDefs().Count(), 1) << "definitions follow the declared data fields";
  EXPECT_EQ(ds.FieldByName("Total")->DataIndex(), -1);

  // With a calculated field first, Index counts every field (Horas is 1) but DataIndex counts only
  // data fields (Horas is 0).
  TDataSet mezclado;
  mezclado.AddField("Total", ftFloat, 0, fkCalculated);
  mezclado.AddField("Horas", ftInteger);
  mezclado.Open();
  EXPECT_EQ(mezclado.FieldByName("Horas")->Index(), 1);
  EXPECT_EQ(mezclado.FieldByName("Horas")->DataIndex(), 0) << "a loaded row holds data fields only";
}

// RecalculateFields reruns OnCalcFields for the record being edited and for stored records, so
// values from outside the data set (saludo going from Hola to Chau) reach every record; the test
// only finishes if the handler's nested call does not loop.
TEST(TDataSet, CalcularDeNuevoTomaLosValoresDeFueraEnCadaRegistroYEnLaEdicion) {
  TDataSet ds;
  DefinePersonas(ds);
  ds.AddField("Saludo", ftString, 20, fkCalculated);
  QString saludo = "Hola";
  ds.OnCalcFields = [&](TDataSet* d) {
    d->RecalculateFields();  // as a handler that reads another data set may make it do
    d->FieldByName("Saludo")->SetAsString(saludo + ' ' + d->FieldByName("Nombre")->AsString());
  };
  ds.Open();
  AgregarPersona(ds, 1, "Ana");
  AgregarPersona(ds, 2, "Beto");
  ds.First();
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  TDataSource fuente;
  fuente.SetDataSet(&ds);
  int avisos = 0;
  // A null field in OnDataChange means a whole-record change; only those are counted, and one is
  // expected from RecalculateFields.
  fuente.OnDataChange = [&](TDataSource*, TField* f) { avisos += f ? 0 : 1; };
  saludo = "Chau";
  ds.RecalculateFields();
  EXPECT_EQ(avisos, 1) << "the bound controls are told";
  // Recalculating neither posts nor cancels the edit in progress.
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("Saludo")->AsString(), "Chau Anabel");
  // FieldValueAt counts records from 0, so index 1 reads Beto without moving, showing stored
  // records were recalculated too.
  EXPECT_EQ(ds.FieldValueAt(1, ds.FieldByName("Saludo")).toString(), "Chau Beto");
}

// A data set that loads its rows when it opens and writes every change somewhere else first.
class Remota : public TDataSet {
 public:
  // Rows loaded on Open and by Recargar, in field order: id, Nombre, Activo, then any extra
  // integer columns.
  std::vector<std::vector<QVariant>> filas;
  // When true, ApplyPost and ApplyDelete throw, so the tests can check what a refused write leaves
  // behind.
  bool rechazar = false;
  int columnasDeMas = 0;  // integer fields after the three of a person
  // Each applied write in order, compared whole by the write tests.
  QStringList escritos;

  // ClearRows drops the records, LoadRow adds each row without events, and ResyncAfterLoad follows
  // the loads; afterwards the cursor is on record 1, as CargaFilasAlAbrirSinEventos checks.
  void Recargar() {
    ClearRows();
    for (const auto& fila : filas) LoadRow(fila);
    ResyncAfterLoad();
  }
  // RefreshRecord writes the given values into the current record in place, changing its old
  // values too, without moving or leaving insert state (see RefrescaUnRegistroEnSuLugar).
  void Refrescar(const QString& campo, const QVariant& valor) {
    RefreshRecord({{FieldByName(campo), valor}});
  }
  // NewRow gives an array sized to the data fields with every value null, and may take it from
  // arrays kept from released records.
  std::vector<QVariant> FilaNueva() { return NewRow(); }
  void CargarSola(std::vector<QVariant> fila) {
    ClearRows();
    LoadRow(std::move(fila));
    ResyncAfterLoad();
  }
  // Loads the rows as a server load does: each in an array the data set hands out.
  void CargarNuevas(int filas) {
    ClearRows();
    for (int i = 0; i < filas; ++i) {
      // Taking each row from NewRow lets the load reuse the kept arrays of this width; only the
      // key is set.
      std::vector<QVariant> fila = NewRow();
      fila[0] = i;
      LoadRow(std::move(fila));
    }
    ResyncAfterLoad();
  }
  // Shared by all data sets, since it is read through a static call and compared across separate
  // instances.
  static size_t Guardados() { return KeptRowValues(); }

 protected:
  // Definitions are rebuilt on each Open so columnasDeMas sets the row width; the base
  // InternalOpen creates the fields, and rows are loaded only after it.
  void InternalOpen() override {
    FieldDefs().Clear();
    DefinePersonas(*this);
    for (int i = 0; i < columnasDeMas; ++i)
      FieldDefs().Add(QStringLiteral("Otro%1").arg(i), ftInteger);
    TDataSet::InternalOpen();
    // Rows loaded here fire no AfterPost, AfterInsert or AfterScroll, as the first subclass test
    // counts.
    for (const auto& fila : filas) LoadRow(fila);
  }
  // Called by Post before the record is stored, with insertando telling an insert from an edit;
  // fields give the new values and OldValue the stored ones, empty for an insert. A throw here
  // leaves the record in edit or insert state.
  void ApplyPost(bool insertando) override {
    if (rechazar) throw EDatabaseError("el servidor rechazó el cambio");
    escritos << QString("%1 %2 (antes %3)")
                    .arg(insertando ? "alta" : "cambio", FieldByName("Nombre")->AsString(),
                         FieldByName("Nombre")->OldValue().toString());
  }
  // Called by Delete while the record is still current, so its name can be logged; a throw keeps
  // the record.
  void ApplyDelete() override {
    if (rechazar) throw EDatabaseError("el servidor rechazó la baja");
    escritos << "baja " + FieldByName("Nombre")->AsString();
  }
};

// Loaded values take the field's type and size: "2" becomes the integer 2 and the 14-character
// name is cut to 10, "Beto muy l".
TEST(SubclaseDeTDataSet, CargaFilasAlAbrirSinEventos) {
  Remota ds;
  ds.filas = {{1, QString("Ana"), true}, {QString("2"), QString("Beto muy largo"), QVariant()}};
  int eventos = 0;
  // The chained assignment gives all three events one counting handler.
  ds.AfterPost = ds.AfterInsert = ds.AfterScroll = [&](TDataSet*) { ++eventos; };
  ds.Open();
  EXPECT_EQ(eventos, 0);
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");
  ds.Next();
  EXPECT_EQ(ds.FieldByName("idPersonas")->AsVariant(), QVariant(2))
      << "loaded values take the field's type";
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Beto muy l");
  EXPECT_TRUE(ds.escritos.isEmpty());

  // Reloading one row leaves one record, the cursor on record 1, and again no events.
  ds.filas.pop_back();
  eventos = 0;
  ds.Recargar();
  EXPECT_EQ(eventos, 0);
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.RecNo(), 1);
}

// Released records keep their arrays for later loads; a fresh NewRow must hand one out with every
// value null, not the old Ana or Beto values.
TEST(SubclaseDeTDataSet, UnaFilaNuevaNoGuardaValoresDeRegistrosLiberados) {
  {
    Remota vieja;
    vieja.filas = {{1, QString("Ana"), true}, {2, QString("Beto"), false}};
    vieja.Open();
  }
  const size_t guardados = Remota::Guardados();
  // Two released records of three fields each give the bound of 6.
  ASSERT_GE(guardados, 6u) << "released records keep their arrays for the next loads";
  Remota nueva;
  nueva.Open();
  std::vector<QVariant> fila = nueva.FilaNueva();
  // The count drops, showing the new row came from the kept arrays.
  EXPECT_LT(Remota::Guardados(), guardados) << "the row takes a kept array";
  ASSERT_EQ(fila.size(), 3u);
  for (const QVariant& valor : fila) EXPECT_TRUE(valor.isNull());
  fila[0] = 3;
  nueva.CargarSola(std::move(fila));
  EXPECT_EQ(nueva.FieldByName("idPersonas")->AsInteger(), 3);
  EXPECT_TRUE(nueva.FieldByName("Nombre")->IsNull());
  EXPECT_TRUE(nueva.FieldByName("Activo")->IsNull());
}

TEST(SubclaseDeTDataSet, LosRegistrosLiberadosDeOtroAnchoNoSeAcumulan) {
  // Two lists of different widths open side by side, as a sheet's lists are; the narrow one is
  // released last, so its arrays are the last kept when the wide one loads again.
  std::vector<size_t> guardados;
  // Each round opens a 7-field and a 3-field set, loads 200 rows into each and closes both; the
  // kept count after round 3 must equal round 2's, so repeated rounds do not grow it.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    Remota angosta, ancha;
    ancha.columnasDeMas = 4;
    ancha.Open();
    ancha.CargarNuevas(200);
    angosta.Open();
    angosta.CargarNuevas(200);
    ancha.Close();
    angosta.Close();
    guardados.push_back(Remota::Guardados());
  }
  EXPECT_EQ(guardados[2], guardados[1])
      << "each load takes back the arrays its own width left, whatever was released last";
}

// Each write sees new and old values: the edit logs old Ana, the insert an empty old name, and the
// delete the current name.
TEST(SubclaseDeTDataSet, LaEscrituraVeValoresNuevosYAnteriores) {
  Remota ds;
  ds.filas = {{1, QString("Ana"), true}};
  ds.Open();
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  ds.Post();
  // AgregarPersona posts through ApplyPost as an insert, logging "alta Beto".
  AgregarPersona(ds, 2, "Beto");
  ds.First();
  ds.Delete();
  EXPECT_EQ(ds.escritos,
            QStringList({"cambio Anabel (antes Ana)", "alta Beto (antes )", "baja Anabel"}));
}

// A refused write stores nothing: Post keeps the state, the user's value and the old value; moving
// off throws too; a refused delete keeps the record.
TEST(SubclaseDeTDataSet, UnaEscrituraRechazadaNoMuestraNadaComoGuardado) {
  Remota ds;
  ds.filas = {{1, QString("Ana"), true}};
  ds.Open();
  ds.rechazar = true;

  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Anabel") << "the user's value stays";
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "Ana");
  // Moving off tries to post again, which ApplyPost refuses again.
  EXPECT_THROW(ds.Next(), EDatabaseError) << "moving off cannot drop or save the change";
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");

  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("Beto");
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_EQ(ds.State(), dsInsert);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Beto");
  ds.Cancel();
  // Cancel drops the refused insert, so the count stays 1.
  EXPECT_EQ(ds.RecordCount(), 1);

  EXPECT_THROW(ds.Delete(), EDatabaseError);
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");
}

// Bookmarks name records, not positions: after a reload replaces the records the old ones are
// invalid and GotoBookmark throws, leaving the cursor on record 1, while a fresh bookmark is
// valid.
TEST(SubclaseDeTDataSet, UnMarcadorNoSobreviveAUnaRecarga) {
  Remota ds;
  ds.filas = {{1, QString("Ana"), true}, {2, QString("Beto"), true}};
  ds.Open();
  const TBookmark ana = ds.Bookmark();
  ds.Last();
  const TBookmark beto = ds.Bookmark();
  ds.Recargar();
  for (const TBookmark marca : {ana, beto}) {
    EXPECT_FALSE(ds.BookmarkValid(marca));
    EXPECT_THROW(ds.GotoBookmark(marca), EDatabaseError);
    EXPECT_EQ(ds.RecNo(), 1);
  }
  EXPECT_TRUE(ds.BookmarkValid(ds.Bookmark()));
}

// Transactions nest, each StartTransaction saving a point Rollback returns to, reloads included:
// the inner Rollback undoes the second reload and Dora, leaving Carla; the outer undoes the first
// reload and the Anabel post, giving Ana and Beto.
TEST(SubclaseDeTDataSet, DeshacerVuelveALasFilasDeAntesDeUnaRecarga) {
  Remota ds;
  ds.filas = {{1, QString("Ana"), true}, {2, QString("Beto"), true}};
  ds.Open();
  ds.StartTransaction();
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  ds.Post();
  ds.filas = {{3, QString("Carla"), true}};
  ds.Recargar();
  ds.StartTransaction();
  ds.Recargar();
  AgregarPersona(ds, 4, "Dora");
  ds.Rollback();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList{"Carla"});
  ds.Rollback();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Ana", "Beto"}));
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");

  ds.StartTransaction();
  ds.Recargar();
  // After Commit the reload cannot be undone, so the following Rollback leaves Carla.
  ds.Commit();
  ds.Rollback();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList{"Carla"}) << "a committed reload stays";
}

// RefreshRecord changes the current record in place: in browse both the value and OldValue become
// Roberto and RecNo stays 2; during an insert the state stays dsInsert and shows the new key.
TEST(SubclaseDeTDataSet, RefrescaUnRegistroEnSuLugar) {
  Remota ds;
  ds.filas = {{1, QString("Ana"), true}, {2, QString("Beto"), true}};
  ds.Open();
  ds.Next();
  ds.Refrescar("Nombre", QString("Roberto"));
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Roberto");
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "Roberto");
  EXPECT_EQ(ds.RecNo(), 2);
  ds.Append();
  ds.Refrescar("idPersonas", 99);
  EXPECT_EQ(ds.State(), dsInsert);
  EXPECT_EQ(ds.FieldByName("idPersonas")->AsInteger(), 99);
}

// Rows kept as read, counting the rows whose values were taken.
class FilasGuardadas : public TRowSource {
 public:
  // Value counts each read in leidas and IsNull counts none, so tests can tell which values were
  // converted.
  explicit FilasGuardadas(std::vector<std::vector<QVariant>> filas) : filas_(std::move(filas)) {}
  QVariant Value(int fila, int campo) const override {
    // Mutable because Value is const.
    ++leidas;
    return filas_[fila][campo];
  }
  bool IsNull(int fila, int campo) const override { return filas_[fila][campo].isNull(); }
  mutable int leidas = 0;

 private:
  std::vector<std::vector<QVariant>> filas_;
};

// A data set that keeps its loaded rows in their source until each is read.
class Diferida : public TDataSet {
 public:
  // The test's handle on the current source; a weak_ptr copy shows when no record needs it any
  // more.
  std::shared_ptr<FilasGuardadas> fuente;
  void Cargar(std::vector<std::vector<QVariant>> filas) {
    // The count is taken before the rows are moved into the source; LoadRows then adds that many
    // records without reading a value.
    const int cuantas = static_cast<int>(filas.size());
    fuente = std::make_shared<FilasGuardadas>(std::move(filas));
    ClearRows();
    LoadRows(fuente, cuantas);
    ResyncAfterLoad();
  }

 protected:
  void InternalOpen() override {
    // Definitions are added only when none exist, so a test that defines fields and calculated
    // ones itself keeps them.
    if (FieldDefs().Count() == 0) DefinePersonas(*this);
    TDataSet::InternalOpen();
  }
};

// The second row has a string key, a name longer than 10 and a null Activo, to check conversion,
// truncation and null.
const std::vector<std::vector<QVariant>> kTresPersonas = {
    {1, QString("Ana"), true},
    {QString("2"), QString("Beto muy largo"), QVariant()},
    {3, QString("Carla"), false}};

// Rows from a TRowSource are read as used: RecordCount reads nothing, each field read converts one
// value, with the same conversion and truncation as LoadRow; undoing a reload brings back the
// earlier rows, and after Close nothing holds the first source.
TEST(SubclaseDeTDataSet, LasFilasGuardadasSeLeenAlUsarseComoLasCargadas) {
  Diferida ds;
  ds.Open();
  ds.Cargar(kTresPersonas);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.fuente->leidas, 0) << "no value is read before it is used";
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Ana");
  EXPECT_EQ(ds.fuente->leidas, 1) << "only the value asked for is read";
  ds.Next();
  EXPECT_EQ(ds.FieldByName("idPersonas")->AsVariant(), QVariant(2))
      << "a kept row's values take the field's type";
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Beto muy l");
  EXPECT_TRUE(ds.FieldByName("Activo")->IsNull());

  // An edit of a kept row, its undo, and a reload whose undo gives the kept rows back.
  ds.StartTransaction();
  ds.Last();
  ds.Edit();
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Carla");
  ds.FieldByName("Nombre")->SetAsString("Carolina");
  ds.Post();
  const std::weak_ptr<FilasGuardadas> primera = ds.fuente;
  // ds.fuente now points at the new source, so only the undo data and records still hold the first
  // one.
  ds.Cargar({{7, QString("Dora"), true}, {8, QString("Eva"), true}, {9, QString("Flor"), true}});
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Dora", "Eva", "Flor"}));
  ds.Rollback();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Ana", "Beto muy l", "Carla"}));
  ds.Close();
  EXPECT_TRUE(primera.expired()) << "the rows go with the last record that needed them";
}

// IsNull on a kept row asks the source's IsNull, which reads nothing; during an edit the edited
// value answers for the changed field and the source for the rest; Cancel goes back to the
// source's null.
TEST(SubclaseDeTDataSet, IsNullDeUnaFilaGuardadaNoConvierteSusValores) {
  Diferida ds;
  ds.Open();
  ds.Cargar(kTresPersonas);
  ds.Next();
  TField* activo = ds.FieldByName("Activo");
  EXPECT_TRUE(activo->IsNull());
  EXPECT_FALSE(ds.FieldByName("Nombre")->IsNull());
  EXPECT_EQ(ds.fuente->leidas, 0) << "the null flags come from the kept row";
  ds.Edit();
  activo->SetAsBoolean(true);
  EXPECT_FALSE(activo->IsNull()) << "while editing, the value being edited answers";
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Beto muy l") << "the others, the kept row";
  ds.Cancel();
  EXPECT_TRUE(activo->IsNull());
  ds.Next();
  // Carla's Activo is false, not null; the single counted read is the Nombre read during the edit.
  EXPECT_FALSE(activo->IsNull());
  EXPECT_EQ(ds.fuente->leidas, 1) << "an edit reads only the values it uses";
}

// A data set whose writes read the record back from where they were written, as a row kept as
// read: the server's values of each post (its key, its form of the name).
class Releida : public Diferida {
 public:
  // The last read-back source, kept so tests can count its reads.
  std::shared_ptr<FilasGuardadas> releida;
  // Wraps the row in a one-row source and refreshes the current record from it, so its values are
  // converted only when used.
  void Releer(std::vector<QVariant> fila) {
    releida = std::make_shared<FilasGuardadas>(std::vector<std::vector<QVariant>>{std::move(fila)});
    RefreshRecord(releida, 0);
  }

 protected:
  // Gives a null key 10 and uppercases Nombre, then refreshes the record from that row, so after
  // Post the record shows those values.
  void ApplyPost(bool) override {
    Releer({FieldByName("idPersonas")->IsNull() ? QVariant(10)
                                                : FieldByName("idPersonas")->AsVariant(),
            FieldByName("Nombre")->AsString().toUpper(), FieldByName("Activo")->AsVariant()});
  }
};

// A read-back Post tells the link its events in the listed order, computes calculated fields from
// the read-back values before AfterPost, sets OldValue to them, and Rollback removes the posted
// changes.
TEST(SubclaseDeTDataSet, UnRegistroReleidoGuardaSuFilaYLaLeeAlUsarse) {
  Releida ds;
  DefinePersonas(ds);
  ds.AddField("Saludo", ftString, 20, fkCalculated);
  ds.OnCalcFields = [](TDataSet* d) {
    d->FieldByName("Saludo")->SetAsString("Hola " + d->FieldByName("Nombre")->AsString());
  };
  TDataSource fuente;
  fuente.SetDataSet(&ds);
  EnlaceDePrueba enlace;
  enlace.SetDataSource(&fuente);
  ds.Open();
  ds.Cargar(kTresPersonas);
  ds.StartTransaction();
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  // Cleared so only Post's notifications are compared.
  enlace.eventos.clear();
  QStringList vistos;
  ds.AfterPost = [&](TDataSet* d) { vistos << d->FieldByName("Saludo")->AsString(); };
  ds.Post();
  EXPECT_EQ(enlace.eventos, QStringList({"actualizar", "registro", "sin editar", "conjunto"}));
  EXPECT_EQ(vistos, QStringList{"Hola ANABEL"}) << "calculated from the values read back";
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "ANABEL");
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "ANABEL");
  // Key 0 is not null, so it stays; the Append below has no key and gets 10.
  AgregarPersona(ds, 0, "dora");
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("eva");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("idPersonas")->AsInteger(), 10) << "the key the server gave";
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"ANABEL", "Beto muy l", "Carla", "DORA", "EVA"}));
  ds.Rollback();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"Ana", "Beto muy l", "Carla"}));
  EXPECT_EQ(ds.FieldByName("Saludo")->AsString(), "Hola Ana");
}

// After eva is posted with no key, the read-back key 10 makes the lookup find "Evi" and the detail
// show "Griego".
TEST(SubclaseDeTDataSet, LaClaveReleidaLlegaAlDetalleYALaBusqueda) {
  TDataSet apodos;
  apodos.FieldDefs().Add("id", ftInteger);
  apodos.FieldDefs().Add("Apodo", ftString, 10);
  apodos.Open();
  TDataSet materias;
  materias.FieldDefs().Add("idPersona", ftInteger);
  materias.FieldDefs().Add("Materia", ftString, 10);
  materias.Open();
  // Both sets get rows with ids 1 and 10; apodos holds the lookup text and materias its second
  // string per id.
  for (const auto& [id, texto] : {std::pair{1, "Anita"}, {10, "Evi"}}) {
    for (TDataSet* d : {&apodos, &materias}) {
      d->Append();
      d->Fields(0)->SetAsInteger(id);
      d->Fields(1)->SetAsString(d == &apodos ? texto : id == 1 ? "Latín" : "Griego");
      d->Post();
    }
  }
  Releida ds;
  DefinePersonas(ds);
  // Apodo matches ds's idPersonas to apodos' id and shows apodos' Apodo.
  ds.AddLookupField("Apodo", ftString, 10, &apodos, "idPersonas", "id", "Apodo");
  TDataSource fuente;
  fuente.SetDataSet(&ds);
  // materias shows only rows whose idPersona equals the current ds record's idPersonas, here 1
  // after loading.
  materias.SetMasterSource(&fuente);
  materias.SetMasterFields("idPersonas");
  materias.SetDetailFields("idPersona");
  ds.Open();
  ds.Cargar(kTresPersonas);
  EXPECT_EQ(Columna(materias, "Materia"), QStringList{"Latín"});
  ds.Append();
  ds.FieldByName("Nombre")->SetAsString("eva");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("Apodo")->AsString(), "Evi") << "looked up by the key read back";
  EXPECT_EQ(Columna(materias, "Materia"), QStringList{"Griego"});
}

// Without calculated fields Post reads no read-back value, each use reads one, Cancel keeps the
// row read, a refresh while browsing stays in place, and a refresh during an edit keeps the later
// change.
TEST(SubclaseDeTDataSet, UnaReleidaSinCamposCalculadosLeeSoloLoQueSeUsa) {
  Releida ds;
  ds.Open();
  ds.Cargar(kTresPersonas);
  ds.Edit();
  ds.FieldByName("Nombre")->SetAsString("Anabel");
  ds.Post();
  EXPECT_EQ(ds.releida->leidas, 0) << "a post reads none of the values read back";
  EXPECT_FALSE(ds.FieldByName("Nombre")->IsNull());
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "ANABEL");
  EXPECT_EQ(ds.releida->leidas, 1);
  EXPECT_EQ(ds.FieldValueAt(0, ds.FieldByName("idPersonas")), QVariant(1));
  ds.Edit();
  ds.FieldByName("Activo")->SetAsBoolean(false);
  ds.Cancel();
  EXPECT_TRUE(ds.FieldByName("Activo")->AsBoolean()) << "a cancelled edit keeps the row read";

  ds.Next();
  // Refreshing in browse replaces Beto's values with Roberto's without entering edit state.
  ds.Releer({2, QString("Roberto"), QVariant()});
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Roberto") << "refreshed in place, browsing";
  EXPECT_EQ(ds.RecNo(), 2);
  ds.Edit();
  // The refresh replaces the edit's base values; the key change goes on top, and Post uppercases
  // the refreshed name.
  ds.Releer({2, QString("Beto"), true});
  ds.FieldByName("idPersonas")->SetAsInteger(5);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "Beto") << "a change keeps the other values";
  ds.Post();
  EXPECT_EQ(ds.FieldByName("idPersonas")->AsInteger(), 5);
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "BETO");

  // A plain edit of the row read back: the changed value and the kept others are posted.
  ds.StartTransaction();
  ds.Edit();
  // During the edit OldValue is the read-back BETO, before and after the change.
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "BETO");
  ds.FieldByName("Nombre")->SetAsString("Bruno");
  EXPECT_EQ(ds.FieldByName("Nombre")->OldValue().toString(), "BETO");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("Nombre")->AsString(), "BRUNO");
  EXPECT_EQ(ds.FieldByName("idPersonas")->AsInteger(), 5);
  // Rollback undoes only the Bruno post, since ANABEL and BETO with key 5 were posted before
  // StartTransaction.
  ds.Rollback();
  EXPECT_EQ(Columna(ds, "Nombre"), QStringList({"ANABEL", "BETO", "Carla"}));
}

// Kept rows also feed calculated fields and the master filter: only rows whose Activo equals the
// master's show, so Ana (true) first, then Carla (false); Beto's null Activo matches neither.
TEST(SubclaseDeTDataSet, LasFilasGuardadasCalculanYSiguenAlMaestro) {
  TDataSet maestro;
  maestro.FieldDefs().Add("Activo", ftBoolean);
  maestro.Open();
  maestro.Append();
  maestro.FieldByName("Activo")->SetAsBoolean(true);
  maestro.Post();
  TDataSource fuenteMaestro;
  fuenteMaestro.SetDataSet(&maestro);

  Diferida ds;
  DefinePersonas(ds);
  ds.AddField("Saludo", ftString, 20, fkCalculated);
  ds.OnCalcFields = [](TDataSet* d) {
    d->FieldByName("Saludo")->SetAsString("Hola " + d->FieldByName("Nombre")->AsString());
  };
  ds.SetMasterSource(&fuenteMaestro);
  ds.SetMasterFields("Activo");
  ds.SetDetailFields("Activo");
  ds.Open();
  ds.Cargar(kTresPersonas);
  EXPECT_EQ(Columna(ds, "Saludo"), QStringList{"Hola Ana"});
  maestro.Edit();
  maestro.FieldByName("Activo")->SetAsBoolean(false);
  maestro.Post();
  EXPECT_EQ(Columna(ds, "Saludo"), QStringList{"Hola Carla"});
}

}  // namespace
