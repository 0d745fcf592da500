// PresentacionTest.cpp — the tables, keys and sheet rows of new presentation and teacher-record
// databases, and queries over several presentations.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/schema/BasesPrueba.h"

namespace prueba {
namespace {

// Trims only spaces, not tabs, at both ends. "  Carrera S255 " becomes "Carrera S255", and text
// that is empty or all spaces gives "".
std::string recortar(const std::string& texto) {
  const auto desde = texto.find_first_not_of(' ');
  if (desde == std::string::npos) return "";
  return texto.substr(desde, texto.find_last_not_of(' ') - desde + 1);
}

// Lowercases byte by byte. Unquoted names are folded to lower case by the server, so fixture names
// are compared in this form.
std::string minusculas(std::string texto) {
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return texto;
}

// A column as the fixture lists it: the type letter of the client's field.
struct Columna {
  // tabla is the table as written in the fixture, nombre one column name after expansion, and tipo
  // the type word, such as "I" or "S255".
  std::string tabla, nombre, tipo;
};

// Splits at commas outside braces.
std::vector<std::string> nombresDeGrupo(const std::string& texto) {
  // Starts with one empty name, so text without commas gives a single entry and empty text gives
  // one empty name. nivel counts open braces, so "A{1,2},B" splits into "A{1,2}" and "B".
  std::vector<std::string> nombres(1);
  int nivel = 0;
  for (char c : texto) {
    nivel += c == '{' ? 1 : c == '}' ? -1 : 0;
    if (c == ',' && nivel == 0)
      nombres.emplace_back();
    else
      nombres.back() += c;
  }
  return nombres;
}

// Reads lines of the form "Table: names TYPE; names TYPE", skipping empty lines and those starting
// with '#'. For example, "Carreras: idCarreras AI; Nombre{A,B} S50" gives Carreras/idCarreras/AI,
// Carreras/NombreA/S50 and Carreras/NombreB/S50. A missing file yields an empty list.
std::vector<Columna> columnasEsperadas() {
  std::ifstream archivo(std::string(FORMALIA_FIXTURES) + "/schema/presentacion.txt");
  std::vector<Columna> columnas;
  for (std::string linea; std::getline(archivo, linea);) {
    if (linea.empty() || linea[0] == '#') continue;
    const auto dosPuntos = linea.find(':');
    const auto tabla = linea.substr(0, dosPuntos);
    std::stringstream grupos(linea.substr(dosPuntos + 1));
    for (std::string grupo; std::getline(grupos, grupo, ';');) {
      grupo = recortar(grupo);
      // The type is the last word of each trimmed group, and everything before it is the comma
      // list of names or families.
      const auto espacio = grupo.rfind(' ');
      const auto tipo = grupo.substr(espacio + 1);
      for (const auto& familia : nombresDeGrupo(grupo.substr(0, espacio)))
        for (const auto& nombre : expandirFamilia(recortar(familia)))
          columnas.push_back({tabla, nombre, tipo});
    }
  }
  return columnas;
}

// The server's type for a client type letter: data_type and, for text, its size.
std::string tipoServidor(const std::string& tipo) {
  // "I" and "AI" both map to integer, matching the text that format_type gives.
  static const std::map<std::string, std::string> kTipos = {{"I", "integer"},
                                                            {"AI", "integer"},
                                                            {"F", "double precision"},
                                                            {"C", "numeric(19,4)"},
                                                            {"B", "boolean"},
                                                            {"D", "date"},
                                                            {"DT", "timestamp without time zone"},
                                                            {"BL", "bytea"}};
  // Text types carry their size, so "S50" becomes "character varying(50)". A letter absent from
  // the map makes at() throw std::out_of_range, which fails the test.
  if (tipo[0] == 'S') return "character varying(" + tipo.substr(1) + ")";
  return kTipos.at(tipo);
}

class Presentacion : public ::testing::Test {
 protected:
  // One schema is made for the whole suite, and its tests share its rows. They therefore compare
  // against keys they obtained themselves, never against fixed numbers.
  static void SetUpTestSuite() { esquema_ = new std::string(crearBase("USR_32_Tablas")); }
  static void TearDownTestSuite() { delete esquema_; }
  static std::string* esquema_;
};
std::string* Presentacion::esquema_ = nullptr;

// Braces hold comma-separated alternatives or ranges written with an en dash. A letter prefix
// applies to both ends of a range, so "P9–P10" gives P9 and P10, and text after the braces is
// appended to every name.
TEST(Familias, SeExpandenEnSusNombres) {
  struct Caso {
    const char* familia;
    std::vector<std::string> nombres;
  };
  const Caso casos[] = {
      {"Carrera", {"Carrera"}},
      {"Alumnos{A,P1–P3}", {"AlumnosA", "AlumnosP1", "AlumnosP2", "AlumnosP3"}},
      {"AlumnosInscriptos{A,P1–P2}1ra",
       {"AlumnosInscriptosA1ra", "AlumnosInscriptosP11ra", "AlumnosInscriptosP21ra"}},
      {"OtrosD{9–10,20}", {"OtrosD9", "OtrosD10", "OtrosD20"}},
      {"CantidadDocentesG{P9–P10,P20}",
       {"CantidadDocentesGP9", "CantidadDocentesGP10", "CantidadDocentesGP20"}},
  };
  for (const auto& caso : casos) EXPECT_EQ(expandirFamilia(caso.familia), caso.nombres);
}

TEST_F(Presentacion, TieneCadaTablaYColumnaConSuTipo) {
  // Maps table to column to a pair of formatted type and default text. format_type with atttypmod
  // keeps sizes such as "(255)", and a column without a default gets "".
  std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> reales;
  for (const auto& f :
       enBase(*esquema_,
              "SELECT table_name, column_name, format_type(a.atttypid, a.atttypmod),"
              " coalesce(column_default, '') FROM information_schema.columns c"
              " JOIN pg_attribute a ON a.attrelid = format('%I.%I', table_schema,"
              " table_name)::regclass AND a.attname = c.column_name"
              " WHERE table_schema = current_schema()"))
    reales[*f[0]][*f[1]] = {*f[2], *f[3]};
  const auto esperadas = columnasEsperadas();
  // Guards against a missing or unreadable fixture, which would yield no expected columns and let
  // the test pass vacuously.
  ASSERT_GT(esperadas.size(), 1000u);
  std::vector<std::string> faltas;
  for (const auto& c : esperadas) {
    // Looked up in lower case because the catalog returns folded names.
    const auto tabla = reales.find(minusculas(c.tabla));
    if (tabla == reales.end()) {
      faltas.push_back("falta la tabla " + c.tabla);
      continue;
    }
    const auto columna = tabla->second.find(minusculas(c.nombre));
    if (columna == tabla->second.end())
      faltas.push_back("falta " + c.tabla + "." + c.nombre);
    else if (columna->second.first != tipoServidor(c.tipo))
      faltas.push_back(c.tabla + "." + c.nombre + " es " + columna->second.first);
    else if (c.tipo == "B" && columna->second.second != "false")
      faltas.push_back(c.tabla + "." + c.nombre + " no vale false por omisión");
  }
  // Collects every mismatch and reports them together rather than stopping at the first.
  EXPECT_TRUE(faltas.empty()) << ::testing::PrintToString(faltas);
}

TEST_F(Presentacion, UnInsertConClaveNulaTomaLaSiguienteYLaDevuelve) {
  std::vector<std::string> tablas;
  // Lists each table once in fixture order by dropping only consecutive repeats, since each
  // table's columns come out of the fixture together.
  for (const auto& c : columnasEsperadas())
    if (tablas.empty() || tablas.back() != c.tabla) tablas.push_back(c.tabla);
  for (const auto& tabla : tablas) {
    if (tabla == "Fichas") continue;
    const auto clave = "id" + tabla;
    // Both statements run in one call, so ultima_clave reads the key this insert set. Matching
    // max(key) also shows the new key is the table's largest.
    const auto filas = enBase(*esquema_, "INSERT INTO " + tabla + " (" + clave +
                                             ") VALUES (NULL); SELECT veld.ultima_clave(), max(" +
                                             clave + ") FROM " + tabla);
    ASSERT_EQ(filas.size(), 1u) << tabla;
    EXPECT_TRUE(filas[0][0].has_value()) << tabla;
    EXPECT_EQ(filas[0][0], filas[0][1]) << tabla;
  }
}

// The owner's insert passes its key as NULL or leaves it out; either way LastAutoInc in its VALUES
// is the key of the address inserted just before, and after it the owner's own key.
TEST_F(Presentacion, ElDomicilioInsertadoPrimeroDaSuClaveAlDueno) {
  struct Caso {
    std::string tabla, columnas, valores;
  };
  const Caso casos[] = {
      {"Docentes", "idDocentes, Apellido, idDomicilios", "NULL, 'Pérez', "},
      {"Docentes", "Apellido, idDomicilios", "'Pérez', "},
      {"CamposUA", "idCamposUA, DistanciaSedeCarrera, idDomicilios", "NULL, 5, "},
      {"CamposUA", "DistanciaSedeCarrera, idDomicilios", "5, "},
  };
  // Numbered street names let the join below tell this case's address apart from those inserted by
  // earlier cases.
  int calle = 0;
  for (const auto& c : casos) {
    const auto nombre = "Calle " + std::to_string(++calle);
    // The join checks both keys at once. T.idDomicilios must hold the address key taken in VALUES,
    // and the WHERE clause finds the row by the owner's key read afterwards.
    const auto filas =
        enBase(*esquema_, "INSERT INTO Domicilios (idDomicilios, Calle) VALUES (NULL, '" + nombre +
                              "'); INSERT INTO " + c.tabla + " (" + c.columnas + ") VALUES (" +
                              c.valores + "veld.ultima_clave()); SELECT D.Calle FROM " + c.tabla +
                              " T JOIN Domicilios D ON D.idDomicilios = T.idDomicilios WHERE T.id" +
                              c.tabla + " = veld.ultima_clave()");
    EXPECT_EQ(filas, (Filas{{nombre}})) << c.tabla << " (" << c.columnas << ")";
  }
}

// The trigger that gives the next key runs only for a NULL key, so a load with keys pays nothing.
TEST_F(Presentacion, LaClaveNulaEsLaUnicaQueLlamaAlDisparador) {
  // With track_functions set to 'pl', pg_stat_get_xact_function_calls gives the calls made in the
  // current transaction, or NULL when there were none.
  const auto llamadas = [&](const std::string& insercion) {
    return valor(
        *esquema_,
        "SET track_functions = 'pl'; " + insercion +
            "; SELECT pg_stat_get_xact_function_calls('veld.asignar_clave()'::regprocedure)");
  };
  EXPECT_EQ(
      llamadas("INSERT INTO Anexos (idAnexos, OtroTipoAnexo) VALUES (900001, 'a'), (900002, 'b')"),
      "NULL");
  // Leaving the key out makes no call either; only the explicit NULL in the next line counts one.
  EXPECT_EQ(llamadas("INSERT INTO Anexos (OtroTipoAnexo) VALUES ('c')"), "NULL");
  EXPECT_EQ(llamadas("INSERT INTO Anexos (idAnexos, OtroTipoAnexo) VALUES (NULL, 'd')"), "1");
}

// A database laid out before: its hash link indexes become b-trees, and its NULL-key triggers
// without a condition take one.
TEST(PresentacionAnterior, LaPreparacionLaPoneAlDia) {
  // Builds the older layout: a trigger without a condition and a hash index on idEntidad. It then
  // runs the preparation and checks that no non-b-tree index is left and one index leads with
  // identidad.
  const auto esquema = crearBase("USR_32_Anterior");
  consultar("SET search_path = \"" + esquema +
            "\"; DROP TRIGGER asignar_clave ON Docentes;"
            " CREATE TRIGGER asignar_clave BEFORE INSERT ON Docentes FOR EACH ROW"
            " EXECUTE FUNCTION veld.asignar_clave('iddocentes');"
            " DROP INDEX anexos_identidad_idx; CREATE INDEX ON Anexos USING hash (idEntidad);"
            " CALL sis_1.preparar_tablas()");
  EXPECT_EQ(valor(esquema,
                  "SELECT count(*) FROM pg_class x JOIN pg_am a ON a.oid = x.relam"
                  " WHERE x.relnamespace = current_schema()::regnamespace AND x.relkind = 'i'"
                  " AND a.amname <> 'btree'"),
            "0");
  EXPECT_EQ(valor(esquema,
                  "SELECT count(*) FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid"
                  " AND a.attnum = i.indkey[0] WHERE i.indrelid = 'anexos'::regclass"
                  " AND a.attname = 'identidad'"),
            "1");
  // A given key of 77 must stay as given, and the aggregate being only "77" shows the table had no
  // other row.
  EXPECT_EQ(valor(esquema,
                  "INSERT INTO Docentes (idDocentes, Apellido) VALUES (77, 'Dado');"
                  " SELECT string_agg(idDocentes::text, ',') FROM Docentes"),
            "77");
}

// The preparation finds every link column again: with the link indexes it made dropped, it lays
// the database out as it was.
TEST(PresentacionAnterior, LaPreparacionRehaceCadaIndiceDeVinculo) {
  // Describes the fresh database, drops every non-unique index except the five named, then
  // prepares it again and expects an identical description.
  const auto esquema = crearBase("USR_32_Indices");
  const auto antes = describirEsquema(esquema);
  const auto borrados = consultar(
      "SET search_path = \"" + esquema +
      "\"; SELECT string_agg(format('DROP INDEX %s;', x.indexrelid::regclass), ' ')"
      " FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid"
      " WHERE c.relnamespace = current_schema()::regnamespace AND NOT x.indisunique"
      " AND c.relname NOT IN ('articulacionescarrera_idcarrerasarticulacion_idx',"
      " 'publicacionesproductosfichas_idficha_idx', 'unidadesdemostrativas_idinmueblecampo_idx',"
      " 'centrosatencion_idinmuebles_idx', 'anexos_identidad_idx')");
  // string_agg over no rows gives NULL, hence value_or(""). More than 1000 characters shows that
  // many drop statements were generated.
  ASSERT_GT(borrados.at(0).at(0).value_or("").size(), 1000u);
  enBase(esquema, *borrados.at(0).at(0) + " CALL sis_1.preparar_tablas()");
  EXPECT_EQ(describirEsquema(esquema), antes);
}

TEST_F(Presentacion, CamposEInmueblesNoCompartenClaves) {
  // New CamposUA keys start at 20000 and new InmueblesUA keys stay below it. An explicit key
  // across that boundary, 20000 or 19999, is rejected by the server, which surfaces as
  // std::runtime_error.
  EXPECT_GE(std::stoi(valor(
                *esquema_, "INSERT INTO CamposUA (idCamposUA) VALUES (NULL) RETURNING idCamposUA")),
            20000);
  EXPECT_LT(std::stoi(valor(*esquema_,
                            "INSERT INTO InmueblesUA (idInmueblesUA) VALUES (NULL)"
                            " RETURNING idInmueblesUA")),
            20000);
  EXPECT_THROW(enBase(*esquema_, "INSERT INTO InmueblesUA (idInmueblesUA) VALUES (20000)"),
               std::runtime_error);
  EXPECT_THROW(enBase(*esquema_, "INSERT INTO CamposUA (idCamposUA) VALUES (19999)"),
               std::runtime_error);
}

TEST_F(Presentacion, TieneUnPuntoPorHojaYElSiguienteTomaEl25) {
  // Uses a database of its own, so inserts made by other tests in the shared schema cannot change
  // the list or the next key. The rows are 0 to 24, so the next NULL key is 25.
  const auto esquema = crearBase("USR_32_Puntos");
  EXPECT_EQ(valor(esquema, "SELECT string_agg(idPuntos::text, ',' ORDER BY idPuntos) FROM Puntos"),
            "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24");
  EXPECT_EQ(valor(esquema,
                  "INSERT INTO Puntos (idPuntos, Punto) VALUES (NULL, 'Nuevo')"
                  " RETURNING idPuntos"),
            "25");
}

TEST_F(Presentacion, LosPermisosNumeranSusColumnasPorHoja) {
  const auto columnas = [&](const std::string& tabla) {
    return valor(*esquema_,
                 "SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM"
                 " information_schema.columns WHERE table_schema = current_schema()"
                 " AND table_name = '" +
                     tabla + "'");
  };
  // Column names come back folded. PermisosUA has punto8 to punto24 after idusuarios;
  // PermisosCarreras has punto0 to punto6 after idusuarios and idcarreras.
  std::string ua = "idusuarios";
  for (int hoja = 8; hoja <= 24; ++hoja) ua += ",punto" + std::to_string(hoja);
  EXPECT_EQ(columnas("permisosua"), ua);
  std::string carreras = "idusuarios,idcarreras";
  for (int hoja = 0; hoja <= 6; ++hoja) carreras += ",punto" + std::to_string(hoja);
  EXPECT_EQ(columnas("permisoscarreras"), carreras);
  enBase(*esquema_, "INSERT INTO PermisosUA (idUsuarios) VALUES (7)");
  // A row inserted with only the user key gets "E" in Punto24 by default.
  EXPECT_EQ(valor(*esquema_, "SELECT Punto24 FROM PermisosUA WHERE idUsuarios = 7"), "E");
}

TEST_F(Presentacion, UnUsuarioEscribeYCalculaConSusDerechos) {
  // Runs on a connection of its own, signed in as a member of the group just made, so the insert,
  // the routine and the list read are all checked with that user's rights.
  auto& servidor = servidorCompartido();
  servidor.grupo("Carga", "IniciarClientes");
  const auto usuario = servidor.usuario("carga", "clave-de-prueba", "Carga");
  const auto filas = consultarComo(
      servidor.conexion(usuario, "clave-de-prueba"),
      "SET search_path = \"" + *esquema_ +
          "\"; INSERT INTO CamposUA (idCamposUA) VALUES (NULL);"
          " SELECT veld.ultima_clave() >= 20000, zObtenerRangoDedicacionDocente(25),"
          " (SELECT TipoPublicacion FROM SIS_32.TiposPublicacion WHERE idTiposPublicacion = 3)");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0][0], "t");
  EXPECT_EQ(filas[0][1], "3");
  EXPECT_EQ(filas[0][2], "Libros");
}

TEST(FichaDocente, LaBaseTemporalTieneLasTablasDelDocente) {
  // A "TMP_0_" alias gets the teacher-record layout: exactly these thirteen tables, sorted by
  // lower-case name.
  const auto esquema = crearBase("TMP_0_0A1B2C3D");
  EXPECT_EQ(valor(esquema,
                  "SELECT string_agg(table_name, ',' ORDER BY table_name) FROM"
                  " information_schema.tables WHERE table_schema = current_schema()"),
            "antecedentesinvestigacion,cargosactividadesgrado,cargosdocentes,"
            "carreraformaciondocente,docentes,domicilios,experienciasevaluacion,productos,"
            "proyectosinvestigacion,publicaciones,reunionescientificas,titulos,"
            "vinculacioncarrerasposgrado");
  EXPECT_EQ(valor(esquema,
                  "INSERT INTO Docentes (idDocentes, Apellido) VALUES (NULL, 'Gómez');"
                  " SELECT veld.ultima_clave() = max(idDocentes) FROM Docentes"),
            "t");
}

TEST(VariasPresentaciones, ElListadoLasUnePorUnionAll) {
  std::string unidades, carreras;
  for (int i = 1; i <= 20; ++i) {
    const auto alias = "USR_32_Union" + std::to_string(i);
    const auto esquema = crearBase(alias);
    enBase(esquema,
           "INSERT INTO UnidadesAcademicas (idUnidadesAcademicas, UnidadAcademica)"
           " VALUES (1, 'Unidad " +
               std::to_string(i) +
               "');"
               " INSERT INTO Carreras (idCarreras, Carrera, idTiposCarrera, Completada)"
               " VALUES (NULL, 'Medicina', 4, " +
               (i % 2 ? "true" : "false") + ")");
    if (i > 1) {
      unidades += "\nUNION ALL\n";
      carreras += "\nUNION ALL\n";
    }
    unidades += listadoUnidad(alias, esquema);
    // The generated schema name is double-quoted, and the alias is cast so every member's first
    // column has the same type.
    carreras += "(SELECT CAST('" + alias +
                "' AS VarChar(255)) AS Esquema, C.idCarreras, C.Carrera, C.Completada FROM \"" +
                esquema + "\".Carreras C WHERE C.Completada = True AND  C.idTiposCarrera = 4)";
  }
  const auto filas = consultar(unidades);
  ASSERT_EQ(filas.size(), 20u);
  // Index 19 is the member added last, for database 20.
  EXPECT_EQ(filas[19][2], "Unidad 20");
  EXPECT_EQ(consultar(carreras).size(), 10u);
}

// Client query texts name the model's lists as SIS_MODELO, and here they are sent with SIS_32 put
// in its place. Each text must run without error against a presentation database.
TEST_F(Presentacion, LosTextosConSisModeloResuelvenAlReemplazarlo) {
  const char* textos[] = {
      "SELECT P.idPublicaciones, TP.TipoPublicacion FROM Publicaciones P"
      " LEFT OUTER JOIN SIS_MODELO.TiposPublicacion TP"
      " ON (TP.idTiposPublicacion = P.idTiposPublicacion)",
      "SELECT D.idDocentes, CAST(CASE WHEN D.idDisciplinas = 1000 THEN D.OtraDisciplina"
      " ELSE DI.Disciplina END AS VarChar(255)) AS Disciplina FROM Docentes D"
      " INNER JOIN SIS_MIRTEL.Disciplinas DI ON (DI.idDisciplinas = D.idDisciplinas)"
      " LEFT OUTER JOIN SIS_MODELO.TiposTitulo TT ON (TT.idTiposTitulo = D.idTiposTitulo)",
      "SELECT C.Competencia, C.idCompetencias FROM SIS_MODELO.Competencias C"
      " WHERE C.idCompetencias = 34",
      "SELECT CCP.idCargosCarrerasPresentadas, TDD.TipoDedicacionDocente"
      " FROM CargosCarrerasPresentadas CCP LEFT OUTER JOIN SIS_MODELO.TiposDedicacionesDocentes"
      " TDD ON (TDD.idTiposDedicacionesDocentes = CCP.idTiposDedicacionesDocentes)",
  };
  for (const auto* texto : textos) {
    // Replaces every occurrence, case-sensitively.
    const auto enviado = std::regex_replace(texto, std::regex("SIS_MODELO"), "SIS_32");
    EXPECT_NO_THROW(enBase(*esquema_, enviado)) << enviado;
  }
  EXPECT_EQ(valor(*esquema_, std::regex_replace("SELECT Competencia FROM SIS_MODELO.Competencias"
                                                " WHERE idCompetencias = 62",
                                                std::regex("SIS_MODELO"), "SIS_32")),
            "Notificar las enfermedades de denuncia obligatoria");
}

}  // namespace
}  // namespace prueba
