// The teacher-record module on a new presentation: teachers with their address, titles and the
// highest title, posts of each kind as their lists store them, publications and products,
// evaluation experience, postgraduate links with their weekly hours, and the module alone as
// the transfers use it.
#include <gtest/gtest.h>

#include "datamodel/FdmFichaDocente.h"
#include "platform/nx/nxDataSet.h"
#include "session/qmtMemTable.h"
#include "session/qvRevisionSQL.h"
#include "tests/datamodel/PresentacionPrueba.h"

namespace {

using prueba::Valores;

class FichaDocente : public prueba::Presentacion {
 protected:
  // The fixture opens the presentation under this user name, and every test here works on that
  // presentation's data.
  FichaDocente() : Presentacion("USR_32_FD") {}
  // The module is taken from the presentation's module list and must be a TdmFichaDocente. The
  // ASSERT is fatal, so when the cast fails gtest skips the test body instead of dereferencing a
  // null fd.
  void SetUp() override {
    Presentacion::SetUp();
    fd = dynamic_cast<TdmFichaDocente*>(lista.ModuloFichaDocente());
    ASSERT_NE(fd, nullptr);
  }
  // Looks a list up by its component name and returns a reference, so tests can call Append, Post
  // or Locate on it directly.
  TnxMemQuery& ds(const char* nombre) { return fd->DataSet(QLatin1String(nombre)); }
  // A new teacher through the teacher list, left current.
  QVariant agregarDocente(const char* apellido, Valores valores = {}) {
    TnxMemQuery& docentes = ds("nxqDocentes");
    abrir(docentes);
    docentes.Append();
    // The default surname and first name are set before the caller's values, so a caller passing
    // "Nombre" or "Apellido" in valores overrides them.
    fijar(docentes, {{"Apellido", apellido}, {"Nombre", "Ana"}});
    fijar(docentes, valores);
    docentes.Post();
    // The key is read after Post, while the new teacher is still the current row, which the detail
    // lists follow.
    return leer(docentes, "idDocentes");
  }
  // A stored row's columns as "a|b|c", NULL as "NULL".
  QString fila(const QString& tabla, const QString& clave, const QVariant& id,
               const QString& columnas) {
    // Builds one SELECT over the given columns. For "D.Calle, D.Localidad" and id 7 it reads
    // concat_ws('|', COALESCE(D.Calle::text, 'NULL'), COALESCE(D.Localidad::text, 'NULL')) FROM
    // ... WHERE T.idDocentes = 7. concat_ws drops NULL arguments, so the COALESCE keeps each value
    // in its position.
    QStringList partes;
    for (const QString& c : columnas.split(QLatin1Char(',')))
      partes << QStringLiteral("COALESCE(%1::text, 'NULL')").arg(c.trimmed());
    return valor(QStringLiteral("SELECT concat_ws('|', %1) FROM %2 WHERE %3 = %4")
                     .arg(partes.join(QStringLiteral(", ")), tabla, clave)
                     .arg(id.toInt()))
        .toString();
  }
  // A NULL idTiposTitulo reads as -1 here. Expecting 0 therefore means the column holds 0, not
  // that it is empty.
  int tituloGuardado(const QVariant& docente) {
    return contar(QStringLiteral("SELECT COALESCE(idTiposTitulo, -1) FROM Docentes WHERE "
                                 "idDocentes = %1")
                      .arg(docente.toInt()));
  }

  TdmFichaDocente* fd = nullptr;
};

TEST_F(FichaDocente, SusSentenciasSePreparanSobreLaPresentacion) {
  // qvRevisarModulo returns one text per problem found. Joined with newlines, an empty string
  // means none of the module's statements failed to prepare.
  EXPECT_EQ(qvRevisarModulo(base(), *fd).join(QLatin1Char('\n')), QString());
}

TEST_F(FichaDocente, CreadoConTodasSusListasCerradasYSusMaestrosPropios) {
  // Only children that are TnxDataSet are checked. Each must start inactive, and the failure
  // message names the offending list.
  for (const QObject* hijo : fd->children()) {
    if (const auto* d = dynamic_cast<const TnxDataSet*>(hijo)) {
      EXPECT_FALSE(d->Active()) << d->Name().toStdString();
    }
  }
  abrir(ds("nxqDocentes"));
  abrir(ds("nxqTiposDesignacion"));
  // Two lists are opened first so that CerrarConsultas has something open to close.
  fd->CerrarConsultas();
  EXPECT_FALSE(ds("nxqDocentes").Active());
  EXPECT_FALSE(ds("nxqTiposDesignacion").Active());
  // Each pair is a detail list and the name of the source it must take as master. The two
  // post-activity lists follow the current posts, not the teacher.
  const std::pair<const char*, const char*> maestros[] = {
      {"nxqTitulosGrado", "ndsDocentes"},
      {"sqlTituloMaximo", "ndsDocentes"},
      {"nxqCargosDocentesActividadesGrado", "ndsCargosDocentesActual"},
      {"nxqCargosDocentesActividadesPosgrado", "ndsCargosDocentesActual"}};
  for (const auto& [lista, maestro] : maestros)
    EXPECT_EQ(ds(lista).MasterSource(), &fd->Fuente(QLatin1String(maestro))) << lista;
  // The academic-staff module's list of presented posts must also hang from this module's teacher
  // source, so modules share masters across the list.
  TqvModuloDatos* ca = dynamic_cast<TqvModuloDatos*>(lista.ModuloCuerpoAcademico());
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(ca->DataSet(QStringLiteral("nxqCargosCarrerasPresentadas")).MasterSource(),
            &fd->Fuente(QStringLiteral("ndsDocentes")));
}

TEST_F(FichaDocente, ValoresInicialesDeCadaLista) {
  agregarDocente("Paz");
  // An empty current post gives the lists whose master is ndsCargosDocentesActual a row to follow
  // before they are appended to.
  agregar(ds("nxqCargosDocentesActual"), {});
  struct Caso {
    const char* lista;
    const char* campo;
    QVariant valor;
  };
  const Caso casos[] = {
      {"nxqDocentes", "Sexo", QStringLiteral("Masculino")},
      {"nxqDocentes", "idProvincias", 1},
      {"nxqDocentes", "idDisciplinas", 1},
      {"nxqDocentes", "idSubdisciplinas", 258},
      {"nxqDocentes", "idCategoriasIncentivos", 1},
      {"nxqDocentes", "idCategoriasCONICET", 1},
      {"nxqTitulosGrado", "idTiposTitulo", 1},
      {"nxqTitulosPosgrado", "idTiposTitulo", 2},
      {"nxqTitulosTerciarios", "idTiposTitulo", 5},
      {"nxqCargosDocentesPasado", "idSituacionesCargoDocente", 1},
      {"nxqCargosDocentesPasado", "idTiposDesignacion", 1},
      {"nxqCargosDocentesActual", "idDisciplinas", 1},
      {"nxqCargosDocentesActual", "idSubdisciplinas", 258},
      {"nxqCargosDocentesNoAcademicoActual", "idDisciplinas", 1},
      {"nxqCargosDocentesNoAcademicoPasado", "idSubdisciplinas", 258},
      {"nxqProyectosInvestigacion", "CaracterParticipacion", QStringLiteral("Director")},
      {"nxqReunionesCientificas", "idTiposParticipacion", 1},
      {"nxqExperienciasEvaluacion", "idTiposExperienciaDocente", 1},
      {"nxqCargosDocentesActividadesPosgrado", "VinculacionEstable", true},
  };
  for (const Caso& c : casos) {
    TnxMemQuery& d = ds(c.lista);
    abrir(d);
    d.Append();
    // Each value is read right after Append, before anything is set, so only the list's own
    // initial values can appear.
    EXPECT_EQ(leer(d, c.campo), c.valor) << c.lista << "." << c.campo;
    // Cancel discards the blank row, so no case stores anything the next case could see.
    d.Cancel();
  }
}

TEST_F(FichaDocente, DocenteConDomicilioYTextosDeSusCodigos) {
  const QVariant id = agregarDocente("Paz", {{"Calle", "Mitre"},
                                             {"Localidad", "Rosario"},
                                             {"idDisciplinas", 1000},
                                             {"OtraDisciplina", "Bioética"},
                                             {"idCategoriasCONICET", 2}});
  TnxMemQuery& docentes = ds("nxqDocentes");
  // The street and town typed on the teacher are written to a Domicilios row linked through
  // idDomicilios. The province column, though never set, stores 1.
  EXPECT_EQ(fila("Domicilios D JOIN Docentes T ON T.idDomicilios = D.idDomicilios", "T.idDocentes",
                 id, "D.Calle, D.Localidad, D.idProvincias"),
            QStringLiteral("Mitre|Rosario|1"));
  // ApellidoNombre upper-cases the surname: "Paz" and "Ana" show as "PAZ Ana".
  EXPECT_EQ(leer(docentes, "ApellidoNombre").toString(), QStringLiteral("PAZ Ana"));
  EXPECT_EQ(leer(docentes, "Provincia").toString(),
            QStringLiteral("Ciudad Autónoma de Buenos Aires"));
  EXPECT_EQ(leer(docentes, "Disciplina").toString(), QStringLiteral("Bioética"));
  EXPECT_EQ(leer(docentes, "CategoriaCONICET").toString(),
            QStringLiteral("Investigador Principal"));
  // Deleting the current teacher must also remove its address row. Only one Domicilios row is left
  // afterwards.
  docentes.Delete();
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Docentes")), 0);
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Domicilios")), 1);  // the unit's
}

// A teacher written elsewhere without an address or with codes the lists lack still shows, and
// is edited like any other.
TEST_F(FichaDocente, DocenteSinDomicilioNiCodigosConocidosSeMuestra) {
  // The row is written straight into the table with codes 999 and 99, which no lookup list has,
  // and with NULL codes. The module never sees it being added.
  base().Ejecutar(QStringLiteral(
      "INSERT INTO Docentes (idDocentes, Apellido, Nombre, idDisciplinas, idSubdisciplinas, "
      "idCategoriasCONICET, idCategoriasIncentivos) VALUES (7, 'Sosa', 'Eva', 999, NULL, 99, "
      "NULL)"));
  TnxMemQuery& docentes = ds("nxqDocentes");
  abrir(docentes);
  // The list must still return the row. It must not drop it because a join finds no match.
  ASSERT_EQ(docentes.RecordCount(), 1);
  EXPECT_EQ(leer(docentes, "idDocentes").toInt(), 7);
  EXPECT_EQ(leer(docentes, "ApellidoNombre").toString(), QStringLiteral("SOSA Eva"));
  // An unknown or NULL code leaves the looked-up text NULL rather than hiding the row.
  EXPECT_TRUE(leer(docentes, "Disciplina").isNull());
  EXPECT_TRUE(leer(docentes, "Provincia").isNull());
  // The address typed in for it is kept, in one address row of its own.
  editar(docentes, {{"Calle", "Mitre"}});
  editar(docentes, {{"Localidad", "Rosario"}});
  EXPECT_EQ(fila("Domicilios D JOIN Docentes T ON T.idDomicilios = D.idDomicilios", "T.idDocentes",
                 7, "D.Calle, D.Localidad"),
            QStringLiteral("Mitre|Rosario"));
  EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Domicilios")), 2);  // the unit's too
  EXPECT_EQ(leer(docentes, "Calle").toString(), QStringLiteral("Mitre"));
}

// Each case appends through one list with values that may contradict that list's fixed columns,
// then reads back the stored row.
TEST_F(FichaDocente, CadaListaGuardaSusConstantes) {
  agregarDocente("Paz");
  struct Caso {
    const char* lista;
    Valores valores;
    const char* tabla;
    const char* columnas;
    const char* guardado;  // after the insert
    const char* mostrado;  // the list's Institucion, where it has one
  };
  // These are the post columns compared for the post lists, in this order, for the "a|b|c|d"
  // strings below.
  const char* const cargo = "idTiposCargo, Actual, idInstitucionesUniversitarias, OtraInstitucion";
  // Institutions are overridden per list. In the first case the caller's 3 is stored as 1000, the
  // Institucion text goes to OtraInstitucion, and Actual is forced to true. The hospital list
  // likewise stores true despite Actual false.
  const Caso casos[] = {
      {"nxqCargosDocentesNoAcademicoActual",
       {{"Institucion", "Clínica Sur"}, {"idInstitucionesUniversitarias", 3}},
       "CargosDocentes",
       cargo,
       "3|true|1000|Clínica Sur",
       "Clínica Sur"},
      {"nxqCargosDocentesNoAcademicoPasado",
       {{"Institucion", "Clínica Norte"}},
       "CargosDocentes",
       cargo,
       "3|false|NULL|Clínica Norte",
       "Clínica Norte"},
      {"nxqCargosDocentesHospitalarioActual",
       {{"Institucion", "Hospital Escuela"}, {"Actual", false}},
       "CargosDocentes",
       cargo,
       "4|true|1000|Hospital Escuela",
       "Hospital Escuela"},
      {"nxqCargosDocentesPasado",
       {{"idInstitucionesUniversitarias", 1000}, {"OtraInstitucion", "Instituto"}},
       "CargosDocentes",
       cargo,
       "1|false|1000|Instituto",
       "Instituto"},
      {"nxqCargosDocentesActual",
       {{"idInstitucionesUniversitarias", 1}},
       "CargosDocentes",
       cargo,
       "1|true|1|NULL",
       "Universidad de Buenos Aires"},
      {"nxqCargosDocentesGestion",
       {{"idInstitucionesUniversitarias", 1}, {"Actual", true}},
       "CargosDocentes",
       cargo,
       "2|true|1|NULL",
       "Universidad de Buenos Aires"},
      {"nxqTitulosGrado", {{"idTiposTitulo", 3}}, "Titulos", "idTiposTitulo", "1", nullptr},
      {"nxqTitulosTerciarios", {{"idTiposTitulo", 3}}, "Titulos", "idTiposTitulo", "5", nullptr},
      {"nxqTitulosPosgrado", {{"idTiposTitulo", 4}}, "Titulos", "idTiposTitulo", "4", nullptr},
      {"nxqPublicacionesRevistasConArbitrajeD",
       {{"idTiposPublicacion", 7}},
       "Publicaciones",
       "idTiposPublicacion",
       "1",
       nullptr},
      {"nxqPublicacionesRevistasSinArbitrajeD",
       {},
       "Publicaciones",
       "idTiposPublicacion",
       "2",
       nullptr},
      {"nxqPublicacionesLibrosD", {}, "Publicaciones", "idTiposPublicacion", "3", nullptr},
      {"nxqPublicacionesLibrosCapD", {}, "Publicaciones", "idTiposPublicacion", "4", nullptr},
      {"nxqPublicacionesTrabajosD", {}, "Publicaciones", "idTiposPublicacion", "5", nullptr},
      {"nxqProductosProtegidosD",
       {{"Protegido", false}},
       "Productos",
       "Protegido",
       "true",
       nullptr},
      {"nxqProductosNoProtegidosD",
       {{"Protegido", true}},
       "Productos",
       "Protegido",
       "false",
       nullptr},
  };
  for (const Caso& c : casos) {
    TnxMemQuery& d = ds(c.lista);
    const QVariant id = agregar(d, c.valores);
    // Each list names its own key column, so one loop can compare posts, titles, publications and
    // products.
    const QString clave = d.IdentityField;
    EXPECT_EQ(fila(QLatin1String(c.tabla), clave, id, QLatin1String(c.columnas)),
              QString::fromUtf8(c.guardado))
        << c.lista;
    // The row belongs to its own list.
    d.Reabrir();
    EXPECT_TRUE(d.Locate(clave, id)) << c.lista;
    // Only the post lists carry an Institucion text. The title, publication and product cases pass
    // nullptr and skip this check.
    if (c.mostrado) {
      EXPECT_EQ(leer(d, "Institucion").toString(), QString::fromUtf8(c.mostrado)) << c.lista;
    }
  }
}

TEST_F(FichaDocente, LosCargosActualesVuelvenAGuardarLaInstitucionOtra) {
  agregarDocente("Paz");
  for (const char* nombre :
       {"nxqCargosDocentesNoAcademicoActual", "nxqCargosDocentesHospitalarioActual"}) {
    TnxMemQuery& d = ds(nombre);
    const QVariant id = agregar(d, {{"Institucion", "Clínica"}});
    // The institution code is changed behind the module's back. The next edit must write 1000 and
    // the new text again, whatever code the row held.
    base().Ejecutar(QStringLiteral("UPDATE CargosDocentes SET idInstitucionesUniversitarias = 3 "
                                   "WHERE idCargosDocentes = %1")
                        .arg(id.toInt()));
    editar(d, {{"Institucion", "Sanatorio"}});
    EXPECT_EQ(fila("CargosDocentes", "idCargosDocentes", id,
                   "idInstitucionesUniversitarias, OtraInstitucion"),
              QStringLiteral("1000|Sanatorio"))
        << nombre;
  }
}

TEST_F(FichaDocente, ElCargoDocenteActualSeAgregaSinFechas) {
  agregarDocente("Paz");
  TnxMemQuery& actual = ds("nxqCargosDocentesActual");
  // The dates are given on insert. The check below expects both stored as NULL while Cargo is
  // kept.
  const QVariant id = agregar(actual, {{"FechaInicio", QDate(2020, 3, 1)},
                                       {"FechaFinalizacion", QDate(2024, 12, 31)},
                                       {"Cargo", "Titular"}});
  EXPECT_EQ(fila("CargosDocentes", "idCargosDocentes", id, "Cargo, FechaInicio, FechaFinalizacion"),
            QStringLiteral("Titular|NULL|NULL"));
  // Once the post exists, an edited start date is stored as given.
  editar(actual, {{"FechaInicio", QDate(2020, 3, 1)}});
  EXPECT_EQ(fila("CargosDocentes", "idCargosDocentes", id, "FechaInicio"),
            QStringLiteral("2020-03-01"));
}

TEST_F(FichaDocente, TextosDeLosCodigosOtros) {
  agregarDocente("Paz");
  struct Caso {
    const char* lista;
    Valores valores;
    const char* campo;
    const char* texto;
  };
  // With code 1000 the typed "other" text shows. With a listed code such as 2 the lookup text
  // shows, and the typed text is ignored.
  const Caso casos[] = {
      {"nxqCargosDocentesPasado",
       {{"idSituacionesCargoDocente", 1000}, {"OtraSituacion", "Jubilado"}},
       "Situacion",
       "Jubilado"},
      {"nxqCargosDocentesPasado",
       {{"idSituacionesCargoDocente", 2}, {"OtraSituacion", "Jubilado"}},
       "Situacion",
       "Con licencia"},
      {"nxqCargosDocentesActual",
       {{"idDisciplinas", 1000},
        {"OtraDisciplina", "Bioética"},
        {"idSubdisciplinas", 1000},
        {"OtraSubdisciplina", "Clínica"}},
       "AreaDesempenio",
       "Bioética, Clínica"},
      {"nxqCargosDocentesPasado", {{"idTiposDesignacion", 2}}, "TipoDesignacion", "Interino"},
      {"nxqReunionesCientificas",
       {{"idTiposParticipacion", 1000}, {"OtroTipoParticipacion", "Relator"}},
       "TipoParticipacion",
       "Relator"},
      {"nxqExperienciasEvaluacion",
       {{"idTiposExperienciaDocente", 1000}, {"OtroTipoExperienciaDocente", "Tutoría"}},
       "TipoExperienciaDocente",
       "Tutoría"},
      {"nxqExperienciasEvaluacion",
       {{"idTiposExperienciaDocente", 1000}, {"OtroTipoExperienciaDocente", "Tutoría"}},
       "TED.TipoExperienciaDocente",
       "Otra"},
      {"nxqCarreraFormacionDocente",
       {{"idInstitucionesUniversitarias", 1000}, {"OtraInstitucion", "Instituto"}},
       "Institucion",
       "Instituto"},
  };
  for (const Caso& c : casos) {
    agregar(ds(c.lista), c.valores);
    EXPECT_EQ(leer(ds(c.lista), c.campo).toString(), QString::fromUtf8(c.texto))
        << c.lista << "." << c.campo;
  }
}

TEST_F(FichaDocente, TituloMaximoDelDocente) {
  struct Caso {
    // Each listed name adds one title through that list, and the same list may be named twice.
    std::vector<const char*> listas;  // one title in each
    int tipoPosgrado;
    int esperado;
    const char* texto;
  };
  const Caso casos[] = {
      {{"nxqTitulosGrado", "nxqTitulosTerciarios"}, 2, 1, "Grado"},
      {{"nxqTitulosTerciarios"}, 2, 5, "Terciario"},
      {{"nxqTitulosPosgrado", "nxqTitulosPosgrado"}, 2, 4, "Doctor"},
  };
  for (const Caso& c : casos) {
    // A new teacher is appended each time and stays current, so that case's titles attach only to
    // it.
    const QVariant docente = agregarDocente("Paz");
    // Successive postgraduate titles get types 2, then 4. In the third case the teacher ends with
    // titles 2 and 4, stores 4 and shows "Doctor".
    int posgrado = c.tipoPosgrado;
    for (const char* nombre : c.listas) {
      const bool esPosgrado = QLatin1String(nombre) == QLatin1String("nxqTitulosPosgrado");
      agregar(ds(nombre), esPosgrado ? Valores{{"idTiposTitulo", posgrado}} : Valores{});
      if (esPosgrado) posgrado += 2;
    }
    EXPECT_EQ(tituloGuardado(docente), c.esperado);
    // The teacher list is re-read before reading TituloMaximo, so the text comes from the stored
    // code and not from the row as it was before the titles were added.
    ds("nxqDocentes").Reabrir();
    ASSERT_TRUE(ds("nxqDocentes").Locate(QStringLiteral("idDocentes"), docente));
    EXPECT_EQ(leer(ds("nxqDocentes"), "TituloMaximo").toString(), QLatin1String(c.texto));
  }
  // The last title deleted leaves none.
  const QVariant docente = agregarDocente("Ruiz");
  TnxMemQuery& grado = ds("nxqTitulosGrado");
  agregar(grado, {});
  EXPECT_EQ(tituloGuardado(docente), 1);
  // Deleting the only title must store 0 for the teacher. A NULL would read as -1.
  grado.Delete();
  EXPECT_EQ(tituloGuardado(docente), 0);
}

// As the transfers write them: every row of a list, unlinked from the teacher list, which stays
// closed and keeps its highest title.
TEST_F(FichaDocente, SinListaDeDocentesLasListasNoTocanAlDocente) {
  // The teacher is inserted directly with highest title 3, so the test can tell whether a list
  // recomputes it.
  base().Ejecutar(QStringLiteral(
      "INSERT INTO Docentes (idDocentes, Apellido, Nombre, idTiposTitulo) VALUES (4, 'Paz', "
      "'Ana', 3)"));
  struct Caso {
    const char* lista;
    const char* tabla;
  };
  const Caso casos[] = {
      {"nxqTitulosGrado", "Titulos"},
      {"nxqExperienciasEvaluacion", "ExperienciasEvaluacion"},
      {"nxqVinculacionCarrerasPosgrado", "VinculacionCarrerasPosgrado"},
  };
  for (const Caso& c : casos) {
    TnxMemQuery& d = ds(c.lista);
    // With its master switched off, the list opens without opening the teacher list. The teacher
    // key is then set by hand, since no master supplies it.
    d.SetActivarMaestro(false);
    abrir(d);
    d.Append();
    fijar(d, {{"idDocentes", 4}});
    d.Post();
    EXPECT_FALSE(ds("nxqDocentes").Active()) << c.lista;
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE idDocentes = 4")
                         .arg(QLatin1String(c.tabla))),
              1)
        << c.lista;
  }
  // The grade title still stores its fixed type 1, but the teacher's highest title stays 3, so
  // inserting without the teacher list does not recompute it.
  EXPECT_EQ(fila("Titulos", "idDocentes", 4, "idTiposTitulo"), QStringLiteral("1"));
  EXPECT_EQ(tituloGuardado(4), 3);
}

TEST_F(FichaDocente, ExperienciasPorTipo) {
  agregarDocente("Paz");
  TnxMemQuery& resumen = ds("nxqExperienciasEvaluacionDocente");
  // Reads the summary flags E1 to E8 as their display texts, joined with spaces.
  const auto tipos = [&] {
    QStringList textos;
    for (int n = 1; n <= 8; ++n)
      textos << resumen.FieldByName(QStringLiteral("E%1").arg(n))->DisplayText();
    return textos.join(QLatin1Char(' '));
  };
  abrir(resumen);
  // The summary has no row yet, but each flag still displays "No".
  EXPECT_TRUE(resumen.IsEmpty());
  EXPECT_EQ(tipos(), QStringLiteral("No No No No No No No No"));
  TnxMemQuery& experiencias = ds("nxqExperienciasEvaluacion");
  // Types 1, 3 and 8 set E1, E3 and E8. Code 1000 sets no flag, and the second 3 leaves E3 as it
  // was.
  for (int tipo : {1, 3, 8, 1000, 3}) agregar(experiencias, {{"idTiposExperienciaDocente", tipo}});
  EXPECT_EQ(tipos(), QStringLiteral("Sí No Sí No No No No Sí"));
  // Locate makes the type-8 experience current, so Delete removes that row and E8 goes back to
  // "No".
  ASSERT_TRUE(experiencias.Locate(QStringLiteral("idTiposExperienciaDocente"), 8));
  experiencias.Delete();
  EXPECT_EQ(tipos(), QStringLiteral("Sí No Sí No No No No No"));
}

TEST_F(FichaDocente, HorasSemanalesDeUnaVinculacionDePosgrado) {
  agregarDocente("Paz");
  TnxMemQuery& vinculos = ds("nxqVinculacionCarrerasPosgrado");
  abrir(vinculos);
  vinculos.Append();
  fijar(vinculos, {{"HsDocencia", 10}, {"HsTutor", 5}});
  // The total stays 0 until the row is posted, and becomes 10 + 5 = 15 after Post.
  EXPECT_EQ(leer(vinculos, "TotalHsSemanales").toInt(), 0);  // not while inserting
  vinculos.Post();
  EXPECT_EQ(leer(vinculos, "TotalHsSemanales").toInt(), 15);
  // With no flags set the link shows "Invitado" and the modality "Semipresencial o a distancia".
  // Setting both flags to true turns them to "Estable" and "Presencial".
  EXPECT_EQ(leer(vinculos, "Vinculacion").toString(), QStringLiteral("Invitado"));
  EXPECT_EQ(leer(vinculos, "Modalidad").toString(), QStringLiteral("Semipresencial o a distancia"));
  vinculos.Edit();
  fijar(vinculos, {{"HsGestion", 4}});
  // During an edit the total follows each change at once: 15 + 4 = 19. Clearing HsDocencia counts
  // it as zero, giving 5 + 4 = 9.
  EXPECT_EQ(leer(vinculos, "TotalHsSemanales").toInt(), 19);
  fijar(vinculos, {{"HsDocencia", QVariant()}});
  EXPECT_EQ(leer(vinculos, "TotalHsSemanales").toInt(), 9);
  fijar(vinculos, {{"VinculacionEstable", true}, {"ModalidadDictado", true}});
  vinculos.Post();
  EXPECT_EQ(leer(vinculos, "TotalHsSemanales").toInt(), 9);
  EXPECT_EQ(leer(vinculos, "Vinculacion").toString(), QStringLiteral("Estable"));
  EXPECT_EQ(leer(vinculos, "Modalidad").toString(), QStringLiteral("Presencial"));
}

TEST_F(FichaDocente, LasListasDeVinculacionesSeReleenUnaALaOtra) {
  agregarDocente("Paz");
  // The current post is added first, because the post's activity list follows
  // ndsCargosDocentesActual.
  agregar(ds("nxqCargosDocentesActual"), {{"Cargo", "Titular"}});
  TnxMemQuery& delDocente = ds("nxqVinculacionCarrerasPosgrado");
  TnxMemQuery& delCargo = ds("nxqCargosDocentesActividadesPosgrado");
  abrir(delDocente);
  abrir(delCargo);
  // The link is added through the post's list. The teacher's list must show it at once with the
  // same Carrera, and the post's list must show the teacher's surname.
  agregar(delCargo, {{"Carrera", "Maestría en Salud"}});
  ASSERT_EQ(delDocente.RecordCount(), 1);
  EXPECT_EQ(leer(delDocente, "Carrera").toString(), QStringLiteral("Maestría en Salud"));
  EXPECT_EQ(leer(delCargo, "Apellido").toString(), QStringLiteral("Paz"));
  // An edit made through the teacher's list must also reach the post's list.
  editar(delDocente, {{"Carrera", "Doctorado"}});
  EXPECT_EQ(leer(delCargo, "Carrera").toString(), QStringLiteral("Doctorado"));
}

// Deleting a post of either list, or the teacher, from the sheet's lists leaves no grade activity
// without its post, also on a past post that holds some (as an older version could leave it).
TEST_F(FichaDocente, BorrarUnCargoOElDocenteNoDejaActividadesSinCargo) {
  // Each pass builds a fresh teacher with a current post holding one activity and a past post
  // holding another. It then deletes the current row of one list: the current post, the past post
  // or the teacher.
  for (const char* lista : {"nxqCargosDocentesActual", "nxqCargosDocentesPasado", "nxqDocentes"}) {
    SCOPED_TRACE(lista);
    agregarDocente("Paz");
    agregar(ds("nxqCargosDocentesActual"), {{"Cargo", "Titular"}});
    agregar(ds("nxqCargosDocentesActividadesGrado"), {{"ActividadCurricular", "Anatomía"}});
    const QVariant pasado = agregar(ds("nxqCargosDocentesPasado"), {{"Cargo", "Adjunto"}});
    // The activity on the past post is written directly, since no list adds grade activities to
    // past posts.
    base().Ejecutar(QStringLiteral("INSERT INTO CargosActividadesGrado (idCargosDocentes, "
                                   "ActividadCurricular) VALUES (%1, 'Histología')")
                        .arg(pasado.toInt()));
    ds(lista).Delete();
    // Counts grade activities whose post no longer exists. Any such row fails the pass named by
    // SCOPED_TRACE.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CargosActividadesGrado A WHERE NOT "
                                    "EXISTS (SELECT 1 FROM CargosDocentes C WHERE "
                                    "C.idCargosDocentes = A.idCargosDocentes)")),
              0);
  }
}

TEST_F(FichaDocente, ElModuloSoloParaLasTransferencias) {
  // A module list of its own, separate from the fixture's, creates only the modules the teacher
  // sheet needs.
  TqvListaModulos sola;
  sola.CrearModulosFichaDocente(alias);
  QStringList nombres;
  for (const QObject* m : sola.Modulos()) nombres << m->objectName();
  // Exactly the applications module and the teacher-sheet module are created, in that order.
  EXPECT_EQ(nombres, (QStringList{"dmSolicitudes", "dmFichaDocente"}));
  auto* modulo = dynamic_cast<TdmFichaDocente*>(sola.ModuloFichaDocente());
  ASSERT_NE(modulo, nullptr);
  // Even on their own, the title lists take the teacher source as master.
  EXPECT_EQ(modulo->DataSet(QStringLiteral("nxqTitulosPosgrado")).MasterSource(),
            &modulo->Fuente(QStringLiteral("ndsDocentes")));
  // The teacher list uses the applications module's ndbFormalia connection.
  EXPECT_EQ(modulo->DataSet(QStringLiteral("nxqDocentes")).Database,
            &sola.ModuloSolicitudes()->ndbFormalia);
  TnxMemQuery& docentes = modulo->DataSet(QStringLiteral("nxqDocentes"));
  const QVariant docente = agregar(docentes, {{"Apellido", "Paz"}});
  // A postgraduate title of type 3 added on the teacher updates the stored highest title to 3, as
  // it does within the full presentation.
  agregar(modulo->DataSet(QStringLiteral("nxqTitulosPosgrado")), {{"idTiposTitulo", 3}});
  EXPECT_EQ(tituloGuardado(docente), 3);
  // The modules are released explicitly before the local list goes out of scope.
  sola.LiberarModulos();
}

}  // namespace
