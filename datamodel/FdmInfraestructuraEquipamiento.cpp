/*
 * Builds the data set definitions of the infrastructure and equipment module, and the module that
 * opens on them. Each list is first written as a Lista (declared fields, main alias, expressions
 * for fields taken from joins, FROM text, condition, master link, table and identity). definir
 * turns a Lista into a TqvDataSetDef, and consulta writes the SELECT from the same expanded field
 * text that the definition keeps. Helpers such as simple, inmuebles, uso, residuos, carrerasLibres
 * and sede fill a Lista for shapes that repeat. definiciones builds the list once, and the
 * constructor hands it to TqvModuloDatos before it sets defaults and Dias handlers and closes
 * three queries.
 */
#include "datamodel/FdmInfraestructuraEquipamiento.h"

#include <QVariant>
#include <utility>
#include <vector>

#include "datamodel/qvDias.h"
#include "datamodel/qvFamilias.h"
#include "datamodel/qvPiezas.h"
#include "session/qmtMemTable.h"

using qv::qvCalleNumero;
using qv::qvCampos;
using qv::qvCarrerasDe;
using qv::qvGuardar;
using qv::qvOtro;

namespace {

// Master data sets and the key each detail follows, in pairs. A detail list uses the name as
// maestro and the key both as campoMaestro and as the parameter of its condition, so the two
// values of a pair must change together.
const char* const kUnidad = "dmEstructuraGobierno.ndsUnidadesAcademicas";
const char* const kIdUnidad = "idUnidadesAcademicas";
const char* const kCarreras = "dmEstructuraGobierno.ndsCarreras";
const char* const kIdCarreras = "idCarreras";
const char* const kLaboratorios = "ndsLaboratorios";
const char* const kIdLaboratorios = "idLaboratorios";
const char* const kUnidadesDemostrativas = "ndsUnidadesDemostrativas";
const char* const kIdUnidadesDemostrativas = "idUnidadesDemostrativas";

// The fields that a SELECT takes from elsewhere than its main table: field name, expression.
using Propias = std::vector<std::pair<const char*, QString>>;

// A building's situation by the code-1000 rule, from the building and its code table aliases.
QString situacion(const char* inmueble, const char* codigos) {
  // i is the building's alias. qvOtro gets the situation code, the building's own free text and
  // the code table's text, with a width of 20, the S20 that the lists declare for
  // TipoSituacionInmuebleCalc and Situacion. Example: situacion("IUA", "TSI") passes
  // IUA.idTiposSituacionInmueble, IUA.OtraSituacionInmueble and TSI.TipoSituacionInmueble.
  const QString i = QLatin1String(inmueble);
  return qvOtro(i + QStringLiteral(".idTiposSituacionInmueble"),
                i + QStringLiteral(".OtraSituacionInmueble"),
                QLatin1String(codigos) + QStringLiteral(".TipoSituacionInmueble"), 20);
}

// The address columns of the alias DOM that an owner's list shows as its own fields.
Propias domicilio() {
  // Each listed name maps to the column of the same name in DOM. Provincia comes from P and
  // Direccion from qvCalleNumero over DOM. Any caller must join Domicilios as DOM and Provincias
  // as P, or the SELECT names an alias it never defines.
  Propias propias;
  for (const char* campo : {"idProvincias", "Calle", "Piso", "Numero", "Departamento", "Localidad",
                            "Fax", "Pais", "CorreoElectronico", "Telefono", "CodigoPostal"})
    propias.emplace_back(campo, QStringLiteral("DOM.") + QLatin1String(campo));
  propias.emplace_back("Provincia", QStringLiteral("P.Provincia"));
  propias.emplace_back("Direccion", qvCalleNumero("DOM"));
  return propias;
}

// The free text of the row when it is neither NULL nor empty, else the common one, as a text of n.
QString libre(const char* propio, const char* comun, int n) {
  // The two texts fill %1 and %2, then the width fills %3. %1 appears twice, so the row's own text
  // is both tested and returned. Example: libre("X.OtraCarrera", "C.Carrera", 170) gives CAST(CASE
  // WHEN COALESCE(X.OtraCarrera, '') <> '' THEN X.OtraCarrera ELSE C.Carrera END AS varchar(170)).
  // When OtraCarrera is NULL or empty it shows the programme's name, and otherwise it shows
  // itself.
  return QStringLiteral("CAST(CASE WHEN COALESCE(%1, '') <> '' THEN %1 ELSE %2 END AS varchar(%3))")
      .arg(QLatin1String(propio), QLatin1String(comun))
      .arg(n);
}

// "SELECT <fields>\n<desde>[\nWHERE\n  <condicion>]": every declared data field in declaration
// order, from the main table's alias unless `propias` gives its expression. Names that SQL would
// not keep as written (a point, a suffix) go as quoted aliases.
QString consulta(const QString& campos, const char* alias, const Propias& propias,
                 const QString& desde, const QString& condicion) {
  // Each entry of the text that qvCampos returns, split on "; ", is read as a name and a type
  // separated by one space.
  QStringList columnas;
  for (const QString& declarado : campos.split(QStringLiteral("; "))) {
    const QStringList partes = declarado.split(QLatin1Char(' '));
    // An entry of three or more words, such as "calculado: Dias S255", gets no column. Its value
    // is filled after reading by the handlers that the constructor sets.
    if (partes.size() > 2) continue;  // calculated
    const QString& nombre = partes[0];
    QString expresion = QLatin1String(alias) + QLatin1Char('.') + nombre;
    // Every entry of propias is checked, ignoring case, and the last match wins. A name with no
    // entry keeps alias.name.
    for (const auto& [campo, propia] : propias)
      if (nombre.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) expresion = propia;
    // A name with a point or an underscore is written as a quoted alias. Example: idDomicilios_2
    // over DOM.idDomicilios gives DOM.idDomicilios AS "idDomicilios_2", and IUA.Inmueble in
    // nxqCentrosDocumentacion gives IUA.Inmueble AS "IUA.Inmueble".
    const bool literal = nombre.contains(QLatin1Char('.')) || nombre.contains(QLatin1Char('_'));
    // When the expression already ends in the field's name, as TSI.TipoSituacionInmueble does for
    // TipoSituacionInmueble, the column goes without AS. A libre expression for Carrera ends in
    // "Carrera END AS varchar(170))" after its last point, so it gets "AS Carrera".
    if (literal)
      columnas << QStringLiteral("%1 AS \"%2\"").arg(expresion, nombre);
    else if (expresion.section(QLatin1Char('.'), -1).compare(nombre, Qt::CaseInsensitive) == 0)
      columnas << expresion;
    else
      columnas << QStringLiteral("%1 AS %2").arg(expresion, nombre);
  }
  // Columns are joined with a comma, a newline and two spaces, and desde follows on its own line.
  // desde must therefore begin with FROM and already carry every join that propias name.
  QString texto = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(",\n  ")) +
                  QLatin1Char('\n') + desde;
  // An empty condition gives no WHERE, as in nxqSeleccionarInmueble. Lists that need an order
  // append ORDER BY to the condition, so it lands after the WHERE test.
  if (!condicion.isEmpty()) texto += QStringLiteral("\nWHERE\n  ") + condicion;
  return texto;
}

// One data set: its fields in the declaration notation, its SELECT's pieces, its links.
struct Lista {
  const char* nombre;
  // Fields in the compact notation: names of one type are listed with commas and the type closes
  // the group, and groups are parted by "; ". definir passes this text through qvCampos before
  // consulta or the definition reads it.
  const char* campos;
  // Alias of the main table in desde. Every field without an entry in propias is read from this
  // alias.
  const char* alias;
  // Expressions for fields read from joins or computed in SQL, keyed by declared name. consulta
  // matches them ignoring case.
  Propias propias{};
  QString desde{};
  // WHERE test without the keyword. It may end with ORDER BY.
  QString condicion{};
  // Master data set and the key it passes. Both stay null for lists read without a master, like
  // nxqLaboratoriosUA and nxqSeleccionarInmueble.
  const char* maestro = nullptr;
  const char* campoMaestro = nullptr;
  // Table and identity column of the stored rows. They are left null in lists that only show
  // joined rows, such as nxqInmueblesCarrerasCalc and nxqNominaLaboratorios.
  const char* tabla = nullptr;
  const char* identity = nullptr;
  // Values given to new rows as "field value" text. They match the list's own filter, e.g.
  // "UsoCarrera True" for the list read WHERE UsoCarrera = True.
  const char* constantes = nullptr;
  // Set by the lists that show Domicilios columns as their own: the two building lists and
  // nxqCamposUA.
  bool domicilio = false;
};

// The expanded field text is computed once and feeds both the SELECT and the definition's field
// list, so the columns and the declared fields cannot drift apart.
TqvDataSetDef definir(const Lista& l) {
  const QString campos = qvCampos(QLatin1String(l.campos));
  // qvGuardar turns each built QString into the const char* form these fields hold. The Lista
  // pieces reach the definition only through the SELECT built from them.
  return {.nombre = l.nombre,
          .sql = qvGuardar(consulta(campos, l.alias, l.propias, l.desde, l.condicion)),
          .campos = qvGuardar(campos),
          .tabla = l.tabla,
          .identity = l.identity,
          .maestro = l.maestro,
          .campoMaestro = l.campoMaestro,
          .constantes = l.constantes,
          .domicilio = l.domicilio};
}

// "(A.campo = :campo)": the master's condition on the main table's alias.
QString por(const char* alias, const char* campo) {
  // The parameter is named after the key column, which each caller also gives as campoMaestro.
  // Example: por("RL", "idHospitales") gives (RL.idHospitales = :idHospitales).
  return QStringLiteral("(%1.%2 = :%2)").arg(QLatin1String(alias), QLatin1String(campo));
}

// A list of one table written by the usual pattern, following a master by its key.
Lista simple(const char* nombre, const char* campos, const char* tabla, const char* alias,
             const char* maestro, const char* campoMaestro) {
  // identity is "id" plus the table name, e.g. idSoftwareCarrera for SoftwareCarrera. Each table
  // given to simple must have a key column of that exact name.
  return {.nombre = nombre,
          .campos = campos,
          .alias = alias,
          .desde = QStringLiteral("FROM %1 %2").arg(QLatin1String(tabla), QLatin1String(alias)),
          .condicion = por(alias, campoMaestro),
          .maestro = maestro,
          .campoMaestro = campoMaestro,
          .tabla = tabla,
          .identity = qvGuardar(QStringLiteral("id") + QLatin1String(tabla))};
}

// Fields of the building lists. The address names and Provincia are filled from DOM and P by
// domicilio(), TipoSituacionInmueble and its Calc come from the code table, and the rest are read
// from IUA.
const char* const kCamposInmueble =
    "idUnidadesAcademicas, idTiposSituacionInmueble, idDomicilios, idInmueblesUA, idProvincias, "
    "DistanciaSedeCarrera I; OtraSituacionInmueble, TipoSituacionInmueble, "
    "TipoSituacionInmuebleCalc S20; AnioFuncionamiento, AnioConstruccion S4; Inmueble S100; "
    "Calle S55; Piso, Numero, Departamento S5; Localidad, Fax, Pais, CorreoElectronico, Telefono "
    "S40; Provincia S35; Direccion S61; CodigoPostal S8";

// The unit's buildings at the seat (no distance) or away from it, with their address.
TqvDataSetDef inmuebles(const char* nombre, const char* distancia) {
  // propias gathers the address from DOM, the code table's text and the computed situation.
  // Everything else is read from IUA.
  Propias propias = domicilio();
  propias.emplace_back("TipoSituacionInmueble", QStringLiteral("TSI.TipoSituacionInmueble"));
  propias.emplace_back("TipoSituacionInmuebleCalc", situacion("IUA", "TSI"));
  // distancia is pasted after DistanciaSedeCarrera inside the subquery. "IS NULL" keeps the
  // buildings at the seat and "IS NOT NULL" the others, and the unit's condition then filters that
  // result.
  return definir(
      {.nombre = nombre,
       .campos = kCamposInmueble,
       .alias = "IUA",
       .propias = propias,
       .desde =
           QStringLiteral("FROM (SELECT * FROM InmueblesUA WHERE DistanciaSedeCarrera %1) IUA\n"
                          "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
                          "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble\n"
                          "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = IUA.idDomicilios\n"
                          "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias")
               .arg(QLatin1String(distancia)),
       .condicion = por("IUA", kIdUnidad),
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad,
       .tabla = "InmueblesUA",
       .identity = "idInmueblesUA",
       .domicilio = true});
}

// The seat's buildings: a new one is stored without distance, whatever the record holds, so that
// it stays in this list.
TqvDataSetDef inmueblesSede() {
  // def is the seat list without constants. The copy gets the distance constant only so that an
  // insert statement can be built from it.
  TqvDataSetDef def = inmuebles("nxqInmueblesUA", "IS NULL");
  TqvDataSetDef sinDistancia = def;
  sinDistancia.constantes = "DistanciaSedeCarrera NULL";
  // Only the insert comes from the copy, so new rows get a NULL distance while def keeps
  // constantes empty for everything else it defines.
  def.insertar = qvGuardar(qvSentencias(sinDistancia).insertar);
  return def;
}

// A laboratory's or demonstration unit's use in one semester, with the programmes of the use.
TqvDataSetDef uso(const char* nombre, const char* campos, int semestre, const char* maestro,
                  const char* campoMaestro, int tamanioCarreras) {
  // Both semesters and both owners read the one table UsoLaboratorios through a subquery on
  // Semestre. campoMaestro picks the owner (idLaboratorios or idUnidadesDemostrativas) in the
  // condition. Carreras lists the use's programmes from UsoLaboratoriosCarreras, sized by
  // tamanioCarreras to the declared width: 4096 for laboratories, 255 for demonstration units. Any
  // semestre other than 1 gets the constant "Semestre 2", while the subquery uses the number
  // itself.
  return definir(
      {.nombre = nombre,
       .campos = campos,
       .alias = "UL",
       .propias = {{"ActividadCurricular", QStringLiteral("AC.ActividadCurricular")},
                   {"Carrera", QStringLiteral("C.Carrera")},
                   {"Carreras", qvCarrerasDe("UsoLaboratoriosCarreras", "idUsoLaboratorios",
                                             "UL.idUsoLaboratorios", tamanioCarreras)}},
       .desde = QStringLiteral("FROM (SELECT * FROM UsoLaboratorios WHERE Semestre = %1) UL\n"
                               "LEFT JOIN ActividadesCurriculares AC ON "
                               "AC.idActividadesCurriculares = UL.idActividadesCurriculares\n"
                               "LEFT JOIN Carreras C ON C.idCarreras = UL.idCarreras")
                    .arg(semestre),
       .condicion = por("UL", campoMaestro),
       .maestro = maestro,
       .campoMaestro = campoMaestro,
       .tabla = "UsoLaboratorios",
       .identity = "idUsoLaboratorios",
       .constantes = semestre == 1 ? "Semestre 1" : "Semestre 2"});
}

// The trailing "calculado: Dias" has no column in the SELECT. The handler that the constructor
// sets for each list in kConDias computes it.
const char* const kCamposUsoLaboratorio =
    "Lunes, Miercoles, Martes, Jueves, Viernes, Sabado B; idUsoLaboratorios, idLaboratorios, "
    "idActividadesCurriculares, Semestre, CantidadAlumnos, idCarreras I; Horario S100; "
    "ActividadCurricular S200; Carreras S4096; Carrera S170; calculado: Dias S255";
// This text differs from the laboratory one in its owner key, idUnidadesDemostrativas in place of
// idLaboratorios, and in Carreras S255, the width uso gets as 255 for these lists.
const char* const kCamposUsoUD =
    "Lunes, Miercoles, Martes, Jueves, Viernes, Sabado B; idUsoLaboratorios, "
    "idActividadesCurriculares, Semestre, CantidadAlumnos, idCarreras, idUnidadesDemostrativas I; "
    "Horario S100; ActividadCurricular S200; Carrera S170; Carreras S255; calculado: Dias S255";

// The programmes of one use.
TqvDataSetDef carrerasUso(const char* nombre, const char* maestro) {
  // maestro is the use list that the programmes follow, e.g. ndsUsoLaboratoriosPrimerSemestre. The
  // key is idUsoLaboratorios for every caller, since all four use lists store in one table. The
  // programme's type and name come through the joins to C and TC.
  return definir({.nombre = nombre,
                  .campos = "idTiposCarrera, idUsoLaboratorios, idUsoLaboratoriosCarreras, "
                            "idCarreras I; TipoCarrera S20; Carrera S170",
                  .alias = "ULC",
                  .propias = {{"idTiposCarrera", QStringLiteral("C.idTiposCarrera")},
                              {"TipoCarrera", QStringLiteral("TC.TipoCarrera")},
                              {"Carrera", QStringLiteral("C.Carrera")}},
                  .desde = QStringLiteral("FROM UsoLaboratoriosCarreras ULC\n"
                                          "LEFT JOIN Carreras C ON C.idCarreras = ULC.idCarreras\n"
                                          "LEFT JOIN SIS_MIRTEL.TiposCarrera TC ON "
                                          "TC.idTiposCarrera = C.idTiposCarrera"),
                  .condicion = por("ULC", "idUsoLaboratorios"),
                  .maestro = maestro,
                  .campoMaestro = "idUsoLaboratorios",
                  .tabla = "UsoLaboratoriosCarreras",
                  .identity = "idUsoLaboratoriosCarreras"});
}

// The waste of a laboratory, hospital or clinical room: one table, linked by `enlace`.
TqvDataSetDef residuos(const char* nombre, const char* maestro, const char* enlace) {
  // enlace is both a declared field and the master key. Example: residuos("nxqResiduosHospitales",
  // "ndsHospitales", "idHospitales") declares "idResiduosLaboratorios, idHospitales I; ...", reads
  // FROM ResiduosLaboratorios RL WHERE (RL.idHospitales = :idHospitales) and stores with identity
  // idResiduosLaboratorios.
  return definir(simple(nombre,
                        qvGuardar(QStringLiteral("idResiduosLaboratorios, %1 I; Procedimiento "
                                                 "S1000; TipoResiduoLaboratorio S100; "
                                                 "CantidadTiempo S20")
                                      .arg(QLatin1String(enlace))),
                        "ResiduosLaboratorios", "RL", maestro, enlace));
}

// The programmes of a hospital, clinical room or demonstration unit: each shows its own free
// texts when it has them, else the programme's name and type.
TqvDataSetDef carrerasLibres(const char* nombre, const char* campos, const char* tabla,
                             const char* maestro, const char* enlace, int tamanioCarrera,
                             int tamanioTipo) {
  // The main alias is fixed as X, because the libre expressions and the appended joins name X.
  Lista l = simple(nombre, campos, tabla, "X", maestro, enlace);
  // Example for hospitals: Carrera becomes libre("X.OtraCarrera", "C.Carrera", 255), so a row with
  // OtraCarrera set shows it and any other row shows the programme's name. The widths come from
  // the caller: 255 and 255 for hospitals and clinical rooms, 170 and 100 for demonstration units,
  // matching their declared Carrera and TipoCarrera.
  l.propias = {{"idTiposCarrera", QStringLiteral("C.idTiposCarrera")},
               {"Carrera", libre("X.OtraCarrera", "C.Carrera", tamanioCarrera)},
               {"TipoCarrera", libre("X.OtroTipoCarrera", "TC.TipoCarrera", tamanioTipo)}};
  // The joins follow simple's "FROM <tabla> X", adding the programme as C and its type as TC.
  l.desde += QStringLiteral(
      "\nLEFT JOIN Carreras C ON C.idCarreras = X.idCarreras\n"
      "LEFT JOIN SIS_MIRTEL.TiposCarrera TC ON TC.idTiposCarrera = C.idTiposCarrera");
  return definir(l);
}

// A hospital or clinical room of the unit, with its building's situation and address.
TqvDataSetDef sede(const char* nombre, const char* campos, const char* tabla, const char* alias) {
  // Every seat list follows the academic unit by idUnidadesAcademicas.
  Lista l = simple(nombre, campos, tabla, alias, kUnidad, kIdUnidad);
  // The building's data come through the row's idInmueblesUA. Situacion uses situacion over IUA
  // and TSI, and Direccion and Localidad come from DOM.
  l.propias = {{"idTiposSituacionInmueble", QStringLiteral("IUA.idTiposSituacionInmueble")},
               {"idDomicilios", QStringLiteral("IUA.idDomicilios")},
               {"Inmueble", QStringLiteral("IUA.Inmueble")},
               {"TipoSituacionInmueble", QStringLiteral("TSI.TipoSituacionInmueble")},
               {"Situacion", situacion("IUA", "TSI")},
               {"Direccion", qvCalleNumero("DOM")},
               {"Localidad", QStringLiteral("DOM.Localidad")}};
  // %1 is the caller's alias (H or SC), so the join uses the row's own idInmueblesUA. These are
  // LEFT JOINs, so a row with no matching building gets NULL in every joined column but still
  // appears.
  l.desde += QStringLiteral(
                 "\nLEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = %1.idInmueblesUA\n"
                 "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
                 "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble\n"
                 "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = IUA.idDomicilios")
                 .arg(QLatin1String(alias));
  return definir(l);
}

// A demonstration unit's place: a field when idInmuebleCampo is at least 20000, else a building.
QString segunLugar(const QString& campo, const QString& inmueble) {
  // UD.idInmuebleCampo is joined to both InmueblesUA and CamposUA, and this CASE picks which side
  // to show. Example: 20000 takes the field side and 19999 the building side. A NULL id also takes
  // the building side, since the WHEN test is then not true.
  return QStringLiteral("CASE WHEN UD.idInmuebleCampo >= 20000 THEN %1 ELSE %2 END")
      .arg(campo, inmueble);
}

// The demonstration units, whose place may be a building or a field. Every place column is a
// segunLugar choice between the CUA, TSC and DC side and the IUA, TSI and DI side.
TqvDataSetDef unidadesDemostrativas() {
  // Each CASE result is cast to a fixed width matching its declared size: InmuebleCampo 100,
  // Situacion 20, Localidad 40, Direccion 61.
  const auto texto = [](const QString& expresion, int n) {
    return QStringLiteral("CAST(%1 AS varchar(%2))").arg(expresion).arg(n);
  };
  // The self-comparison in the condition drops rows whose idUnidadesAcademicas is NULL, since NULL
  // = NULL is not true in SQL. Every other row passes, whatever the master's key.
  return definir(
      {.nombre = "nxqUnidadesDemostrativas",
       .campos = "PracticaAlumnos, PracticaAlumnosOtras, Produccion, MedidasBioseguridad, "
                 "OtraInformacion, MecanismosEliminacion S1000; idUnidadesDemostrativas, "
                 "idInmueblesUA, idUnidadesAcademicas, CantidadPersonalApoyo, "
                 "CantidadProfesionales, idInmuebleCampo, CantidadTecnicos, idDomicilios I; "
                 "Denominacion, Inmueble, HorariosPersonalApoyo, HorariosProfesionales, "
                 "HorariosTecnicos, InmuebleCampo S100; FuncionesPersonalApoyo, "
                 "FuncionesProfesionales, FuncionesTecnicos S255; Situacion S20; Localidad S40; "
                 "Direccion S61",
       .alias = "UD",
       .propias =
           {{"Inmueble", QStringLiteral("IUA.Inmueble")},
            {"InmuebleCampo",
             texto(segunLugar(QStringLiteral("CUA.Campo"), QStringLiteral("IUA.Inmueble")), 100)},
            {"Situacion", texto(segunLugar(situacion("CUA", "TSC"), situacion("IUA", "TSI")), 20)},
            {"idDomicilios",
             segunLugar(QStringLiteral("CUA.idDomicilios"), QStringLiteral("IUA.idDomicilios"))},
            {"Localidad",
             texto(segunLugar(QStringLiteral("DC.Localidad"), QStringLiteral("DI.Localidad")), 40)},
            {"Direccion", texto(segunLugar(qvCalleNumero("DC"), qvCalleNumero("DI")), 61)}},
       .desde =
           QStringLiteral("FROM UnidadesDemostrativas UD\n"
                          "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = UD.idInmuebleCampo\n"
                          "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
                          "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble\n"
                          "LEFT JOIN Domicilios DI ON DI.idDomicilios = IUA.idDomicilios\n"
                          "LEFT JOIN CamposUA CUA ON CUA.idCamposUA = UD.idInmuebleCampo\n"
                          "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSC ON "
                          "TSC.idTiposSituacionInmueble = CUA.idTiposSituacionInmueble\n"
                          "LEFT JOIN Domicilios DC ON DC.idDomicilios = CUA.idDomicilios"),
       // Every demonstration unit: the condition compares the column with itself.
       .condicion = QStringLiteral("(UD.idUnidadesAcademicas = UD.idUnidadesAcademicas)"),
       .maestro = kUnidad,
       .campoMaestro = kIdUnidad,
       .tabla = "UnidadesDemostrativas",
       .identity = "idUnidadesDemostrativas"});
}

// %1 is the seat's own key. %2 is an extra field of the S1000 group and must end in ", ". %3 is an
// extra group and must end in "; ". Hospitals pass idHospitales and two empty texts. Clinical
// rooms pass idSalasClinicas, "UsoOtrasCarreras, " and "TipoSalaClinica S255; ", giving
// "UsoOtrasCarreras, RegistroCasuistica S1000" and a TipoSalaClinica group before
// TipoSituacionInmueble.
const char* const kCamposSede =
    "CantidadPersonalMantenimiento, CantidadPersonalTecnico, CantidadVeterinarios, "
    "CapacidadMaximaAlumnos, %1, idInmueblesUA, idUnidadesAcademicas, Superficie, "
    "idTiposSituacionInmueble, idDomicilios I; CirculacionPacientes, ClinicaAmbulatoria, "
    "Consultorios, Instalaciones, MecanismosEliminacion, MedidasBioseguridad, "
    "ReglamentacionesPrincipales, ServiciosMetodosComplementarios, ZonasAislamiento, %2"
    "RegistroCasuistica S1000; Denominacion, Inmueble S100; DisponibilidadHoraria S50; "
    "OtraInformacion S2000; %3TipoSituacionInmueble, Situacion S20; Direccion S61; Localidad S40";

// nxqInmueblesCarreras and nxqInmueblesCarrerasCalc use inner JOINs, so they leave out links whose
// programme is not of type 4 or whose building row does not exist. ApellidoNombre in
// nxqResponsablesUD is 86 wide: Apellido S40, a space and Nombre S45. nxqSeleccionarInmuebleCampo
// is written by hand rather than through definir, so its field text is used as written, and its
// UNION drops repeated rows.
std::vector<TqvDataSetDef> dataSets() {
  // nxqCamposUA is built apart because its propias, joins and address flag are added after simple
  // fills the rest.
  Lista camposUA = simple(
      "nxqCamposUA",
      "DistanciaSedeCarrera, SuperficieTotalPredio, CapacidadMaximaAlumnos, idCamposUA, "
      "idUnidadesAcademicas, idDomicilios, idTiposSituacionInmueble, idDomicilios_2, idProvincias "
      "I; ActIndustrializacion, ActExperimentacion, ActProduccion, ActOtra B; "
      "DisponibilidadHoraria S50; Campo, Institucion S100; MejorasComodidades, MediosAcceso "
      "S1000; OtraActividadCampo, Localidad, Fax, Pais, CorreoElectronico, Telefono S40; "
      "OtraSituacionInmueble, TipoSituacionInmuebleCalc S20; Direccion S61; Departamento, Piso, "
      "Numero S5; Calle S55; CodigoPostal S8; Provincia S35",
      "CamposUA", "CUA", kUnidad, kIdUnidad);
  // simple leaves propias empty, so domicilio() sets them all. idDomicilios_2 reads
  // DOM.idDomicilios and goes out as a quoted alias, because consulta quotes names with an
  // underscore.
  camposUA.propias = domicilio();
  camposUA.propias.emplace_back("idDomicilios_2", QStringLiteral("DOM.idDomicilios"));
  camposUA.propias.emplace_back("TipoSituacionInmuebleCalc", situacion("CUA", "TSI"));
  // These joins supply the DOM, TSI and P aliases named by domicilio() and by situacion("CUA",
  // "TSI").
  camposUA.desde += QStringLiteral(
      "\nLEFT JOIN Domicilios DOM ON DOM.idDomicilios = CUA.idDomicilios\n"
      "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
      "TSI.idTiposSituacionInmueble = CUA.idTiposSituacionInmueble\n"
      "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias");
  camposUA.domicilio = true;

  // %1 takes ", idCarreras" for the programme's laboratories and nothing for the unit's, giving
  // "CapacidadAlumnos, idCarreras I" or "CapacidadAlumnos I".
  const char* const camposLaboratorioPrograma =
      "idLaboratorios, Superficie, CapacidadAlumnos%1 I; Laboratorio S30; AnioConstruccion S4; "
      "PropietarioInmueble S70; Equipamiento S500";
  // Laboratorio is cast to 30 characters to match its declared S30.
  const Propias laboratorioCorto{
      {"Laboratorio", QStringLiteral("CAST(L.Laboratorio AS varchar(30))")}};

  // The two first lists read Laboratorios and tell rows apart by UsoCarrera. The programme's list
  // filters True in a subquery and follows the programme, while the unit's list filters False in
  // its condition and has no master. Each list's constant gives new rows the flag its filter
  // needs. nxqSeleccionarInmueble has no condition, so its ORDER BY sits in desde.
  return {
      definir(
          {.nombre = "nxqLaboratoriosCarrera",
           .campos = qvGuardar(
               QString::fromLatin1(camposLaboratorioPrograma).arg(QStringLiteral(", idCarreras"))),
           .alias = "L",
           .propias = laboratorioCorto,
           .desde = QStringLiteral("FROM (SELECT * FROM Laboratorios WHERE UsoCarrera = True) L"),
           .condicion = por("L", kIdCarreras),
           .maestro = kCarreras,
           .campoMaestro = kIdCarreras,
           .tabla = "Laboratorios",
           .identity = kIdLaboratorios,
           .constantes = "UsoCarrera True"}),
      definir({.nombre = "nxqLaboratoriosUA",
               .campos = qvGuardar(QString::fromLatin1(camposLaboratorioPrograma).arg(QString())),
               .alias = "L",
               .propias = laboratorioCorto,
               .desde = QStringLiteral("FROM Laboratorios L"),
               .condicion = QStringLiteral("(L.UsoCarrera = False)"),
               .tabla = "Laboratorios",
               .identity = kIdLaboratorios,
               .constantes = "UsoCarrera False"}),
      definir({.nombre = "nxqEspaciosFisicosCarrera",
               .campos = "idEspaciosFisicosCarreras, idCarreras, idEspaciosFisicos I; Carrera S170",
               .alias = "EFC",
               .propias = {{"Carrera", QStringLiteral("C.Carrera")}},
               .desde = QStringLiteral("FROM EspaciosFisicosCarreras EFC\n"
                                       "LEFT JOIN Carreras C ON C.idCarreras = EFC.idCarreras"),
               .condicion = por("EFC", "idEspaciosFisicos"),
               .maestro = "ndsEspaciosFisicos",
               .campoMaestro = "idEspaciosFisicos",
               .tabla = "EspaciosFisicosCarreras",
               .identity = "idEspaciosFisicosCarreras"}),
      definir({.nombre = "nxqEspaciosFisicos",
               .campos = "OtroTipoEspacioFisico, TipoEspacioFisico, TipoEspacioFisicoCalc S50; "
                         "Capacidad, idTiposEspacioFisico, idUnidadesAcademicas, "
                         "idEspaciosFisicos, idCarreras, idInmueblesUA, Cantidad I; Inmueble "
                         "S100; Carreras S4096",
               .alias = "EF",
               .propias = {{"TipoEspacioFisico", QStringLiteral("TEF.TipoEspacioFisico")},
                           {"TipoEspacioFisicoCalc",
                            qvOtro("EF.idTiposEspacioFisico", "EF.OtroTipoEspacioFisico",
                                   "TEF.TipoEspacioFisico", 50)},
                           {"Inmueble", QStringLiteral("IUA.Inmueble")},
                           {"Carreras", qvCarrerasDe("EspaciosFisicosCarreras", "idEspaciosFisicos",
                                                     "EF.idEspaciosFisicos", 4096)}},
               .desde = QStringLiteral("FROM EspaciosFisicos EF\n"
                                       "LEFT JOIN SIS_MODELO.TiposEspacioFisico TEF ON "
                                       "TEF.idTiposEspacioFisico = EF.idTiposEspacioFisico\n"
                                       "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = "
                                       "EF.idInmueblesUA"),
               .condicion = por("EF", kIdUnidad),
               .maestro = kUnidad,
               .campoMaestro = kIdUnidad,
               .tabla = "EspaciosFisicos",
               .identity = "idEspaciosFisicos"}),
      inmueblesSede(),
      definir({.nombre = "nxqInmueblesCarreras",
               .campos = "idInmueblesCarreras, idCarreras, idInmueblesUA, idTiposCarrera I; "
                         "Carrera S170",
               .alias = "IC",
               .propias = {{"idTiposCarrera", QStringLiteral("C.idTiposCarrera")},
                           {"Carrera", QStringLiteral("C.Carrera")}},
               // Only first-degree programmes.
               .desde = QStringLiteral("FROM InmueblesCarreras IC\n"
                                       "JOIN Carreras C ON (C.idCarreras = IC.idCarreras) AND "
                                       "(C.idTiposCarrera = 4)"),
               .condicion = por("IC", "idInmueblesUA"),
               .maestro = "ndsInmueblesUA",
               .campoMaestro = "idInmueblesUA",
               .tabla = "InmueblesCarreras",
               .identity = "idInmueblesCarreras"}),
      definir(simple("nxqInfraestructuraEquipamiento",
                     "EquipamientoApoyoDidactico, OtraInformacion S1000; "
                     "idInfraestructuraEquipamiento, idUnidadesAcademicas I",
                     "InfraestructuraEquipamiento", "IE", kUnidad, kIdUnidad)),
      qv::qvCodigos("TiposSituacionInmueble", "TipoSituacionInmueble", 20),
      definir({.nombre = "nxqInmueblesCarrerasCalc",
               .campos = "Inmueble S100; Localidad S40; idProvincias, idInmueblesCarreras, "
                         "idCarreras, idInmueblesUA I; Provincia S35; Direccion S61",
               .alias = "IC",
               .propias = {{"Inmueble", QStringLiteral("IUA.Inmueble")},
                           {"Localidad", QStringLiteral("DOM.Localidad")},
                           {"idProvincias", QStringLiteral("DOM.idProvincias")},
                           {"Provincia", QStringLiteral("P.Provincia")},
                           {"Direccion", qvCalleNumero("DOM")}},
               .desde = QStringLiteral(
                   "FROM InmueblesCarreras IC\n"
                   "JOIN InmueblesUA IUA ON IUA.idInmueblesUA = IC.idInmueblesUA\n"
                   "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = IUA.idDomicilios\n"
                   "LEFT JOIN SIS_MIRTEL.Provincias P ON P.idProvincias = DOM.idProvincias"),
               .condicion = por("IC", kIdCarreras) + QStringLiteral(" ORDER BY IUA.Inmueble"),
               .maestro = kCarreras,
               .campoMaestro = kIdCarreras}),
      definir(simple("nxqEquipoInformaticoCarrera",
                     "idCarreras, idEquipoInformaticoCarrera, CantidadTotal, "
                     "CantidadAccesoInternet I; EspecificacionesTecnicas S1000; AnioAdquisicion S4",
                     "EquipoInformaticoCarrera", "EIC", kCarreras, kIdCarreras)),
      definir(simple("nxqSoftwareCarrera",
                     "Funcion S1000; idSoftwareCarrera, idCarreras I; NombreSoftware S100",
                     "SoftwareCarrera", "SWC", kCarreras, kIdCarreras)),
      definir(
          {.nombre = "nxqLaboratorios",
           .campos = "TipoPractica S255; PertenenciaInmueble B; idInmueblesUA, "
                     "idUnidadesAcademicas, CantidadPersonalTecnico, "
                     "CantidadPersonalMantenimiento, CapacidadMaximaAlumnos, "
                     "SuperficieLaboratorio, idLaboratorios, idTiposEspacioFisico, "
                     "idTiposSituacion I; ResponsableCargo S30; ResponsableFormacion, "
                     "OtraInformacion, CaracteristicasSeguridad, MecanismosEliminacion S1000; "
                     "DisponibilidadHoraria, TipoEspacioFisico S50; Laboratorio, Inmueble S100; "
                     "AnioConstruccion S4; ResponsableNombre S40; ResponsableApellido S35; "
                     "OtraSituacion, OtroTipoEspacioFisico, TipoSituacion, Situacion S20; "
                     "OtraUbicacion S120; FechaInicio, FechaFinalizacion D",
           .alias = "L",
           .propias = {{"TipoEspacioFisico",
                        qvOtro("L.idTiposEspacioFisico", "L.OtroTipoEspacioFisico",
                               "TEF.TipoEspacioFisico", 50)},
                       {"TipoSituacion",
                        qvOtro("L.idTiposSituacion", "L.OtraSituacion", "TS.TipoSituacion", 20)},
                       {"Situacion", situacion("IUA", "TSI")},
                       {"Inmueble", QStringLiteral("IUA.Inmueble")}},
           .desde = QStringLiteral(
               "FROM Laboratorios L\n"
               "LEFT JOIN SIS_MODELO.TiposEspacioFisico TEF ON TEF.idTiposEspacioFisico = "
               "L.idTiposEspacioFisico\n"
               "LEFT JOIN SIS_MODELO.TiposSituacion TS ON TS.idTiposSituacion = "
               "L.idTiposSituacion\n"
               "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = L.idInmueblesUA\n"
               "LEFT JOIN SIS_MODELO.TiposSituacionInmueble TSI ON "
               "TSI.idTiposSituacionInmueble = IUA.idTiposSituacionInmueble"),
           .condicion = por("L", kIdUnidad) + QStringLiteral(" ORDER BY L.Laboratorio"),
           .maestro = kUnidad,
           .campoMaestro = kIdUnidad,
           .tabla = "Laboratorios",
           .identity = kIdLaboratorios}),
      definir({.nombre = "nxqCarrerasLaboratorio",
               .campos = "idCarreras, idLaboratorios, idCarrerasLaboratorio I; Carrera S170; "
                         "TipoCarrera S20",
               .alias = "CL",
               .propias = {{"Carrera", QStringLiteral("C.Carrera")},
                           {"TipoCarrera", QStringLiteral("TC.TipoCarrera")}},
               .desde = QStringLiteral("FROM CarrerasLaboratorio CL\n"
                                       "LEFT JOIN Carreras C ON C.idCarreras = CL.idCarreras\n"
                                       "LEFT JOIN SIS_MIRTEL.TiposCarrera TC ON "
                                       "TC.idTiposCarrera = C.idTiposCarrera"),
               .condicion = por("CL", kIdLaboratorios),
               .maestro = kLaboratorios,
               .campoMaestro = kIdLaboratorios,
               .tabla = "CarrerasLaboratorio",
               .identity = "idCarrerasLaboratorio"}),
      definir(
          {.nombre = "nxqEquipamientoLaboratorios",
           .campos = "idLaboratorios, idTiposEstadoEquipamiento, Cantidad, "
                     "idEquipamientoLaboratorios I; AnioFabricacion S4; Equipamiento S1000; "
                     "TipoEstadoEquipamiento S10",
           .alias = "EL",
           .propias = {{"TipoEstadoEquipamiento", QStringLiteral("TEE.TipoEstadoEquipamiento")}},
           .desde = QStringLiteral("FROM EquipamientoLaboratorios EL\n"
                                   "LEFT JOIN SIS_MODELO.TiposEstadoEquipamiento TEE ON "
                                   "TEE.idTiposEstadoEquipamiento = "
                                   "EL.idTiposEstadoEquipamiento"),
           .condicion = por("EL", kIdLaboratorios),
           .maestro = kLaboratorios,
           .campoMaestro = kIdLaboratorios,
           .tabla = "EquipamientoLaboratorios",
           .identity = "idEquipamientoLaboratorios"}),
      uso("nxqUsoLaboratoriosPrimerSemestre", kCamposUsoLaboratorio, 1, kLaboratorios,
          kIdLaboratorios, 4096),
      uso("nxqUsoLaboratoriosSegundoSemestre", kCamposUsoLaboratorio, 2, kLaboratorios,
          kIdLaboratorios, 4096),
      residuos("nxqResiduosLaboratorios", kLaboratorios, kIdLaboratorios),
      definir({.nombre = "nxqSeleccionarInmueble",
               .campos = "Inmueble S100; idUnidadesAcademicas, idCarreras, "
                         "idTiposSituacionInmueble, idDomicilios, idInmueblesUA I; "
                         "OtraSituacionInmueble S20; AnioFuncionamiento, AnioConstruccion S4",
               .alias = "IUA",
               .desde = QStringLiteral("FROM InmueblesUA IUA\nORDER BY IUA.Inmueble")}),
      definir({.nombre = "nxqNominaLaboratorios",
               .campos = "Laboratorio, Inmueble S100; idInmueblesUA, idLaboratorios, "
                         "idUnidadesAcademicas, idDomicilios, idCarreras I; Calle S55; "
                         "Localidad S40; Numero S5; Direccion S61; Carrera S170",
               .alias = "L",
               .propias = {{"Inmueble", QStringLiteral("IUA.Inmueble")},
                           {"idDomicilios", QStringLiteral("IUA.idDomicilios")},
                           {"Calle", QStringLiteral("DOM.Calle")},
                           {"Localidad", QStringLiteral("DOM.Localidad")},
                           {"Numero", QStringLiteral("DOM.Numero")},
                           {"Direccion", qvCalleNumero("DOM")},
                           {"Carrera", QStringLiteral("C.Carrera")}},
               .desde = QStringLiteral(
                   "FROM Laboratorios L\n"
                   "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = L.idInmueblesUA\n"
                   "LEFT JOIN Domicilios DOM ON DOM.idDomicilios = IUA.idDomicilios\n"
                   "LEFT JOIN Carreras C ON C.idCarreras = L.idCarreras"),
               .condicion = por("L", kIdUnidad) + QStringLiteral(" ORDER BY L.Laboratorio"),
               .maestro = kUnidad,
               .campoMaestro = kIdUnidad}),
      carrerasUso("nxqUsoLaboratoriosCarrerasPrimerSem", "ndsUsoLaboratoriosPrimerSemestre"),
      carrerasUso("nxqUsoLaboratoriosCarrerasSegundoSem", "ndsUsoLaboratoriosSegundoSemestre"),
      inmuebles("nxqInmueblesUAExternos", "IS NOT NULL"),
      definir({.nombre = "nxqCentrosDocumentacion",
               .campos = "Inmueble, HorarioAtencion, IUA.Inmueble S100; RedesInformacion, "
                         "ServiciosOfrecidos S255; idCentrosDocumentacion, idInmueblesUA, "
                         "Superficie, CantidadEmpleados, idUnidadesAcademicas I; Lunes, Martes, "
                         "Miercoles, Jueves, Viernes, Sabado B; calculado: Dias S255",
               .alias = "CD",
               .propias = {{"IUA.Inmueble", QStringLiteral("IUA.Inmueble")}},
               .desde = QStringLiteral(
                   "FROM CentrosDocumentacion CD\n"
                   "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = CD.idInmueblesUA"),
               .condicion = por("CD", kIdUnidad),
               .maestro = kUnidad,
               .campoMaestro = kIdUnidad,
               .tabla = "CentrosDocumentacion",
               .identity = "idCentrosDocumentacion"}),
      sede("nxqHospitales",
           qvGuardar(QString::fromLatin1(kCamposSede)
                         .arg(QStringLiteral("idHospitales"), QString(), QString())),
           "Hospitales", "H"),
      carrerasLibres("nxqHospitalesCarreras",
                     "idCarreras, idHospitales, idHospitalesCarreras I; OtraCarrera, "
                     "OtroTipoCarrera, Carrera, TipoCarrera S255",
                     "HospitalesCarreras", "ndsHospitales", "idHospitales", 255, 255),
      residuos("nxqResiduosHospitales", "ndsHospitales", "idHospitales"),
      unidadesDemostrativas(),
      definir(simple("nxqEspaciosFisicosUD",
                     "idEspaciosFisicosUD, idUnidadesDemostrativas, NumeroAnimales, Superficie I; "
                     "Especie S50; ActividadesRealizadas S1000; Denominacion S100",
                     "EspaciosFisicosUD", "EFU", kUnidadesDemostrativas, kIdUnidadesDemostrativas)),
      carrerasLibres("nxqUnidadesDemostrativasCarreras",
                     "idCarreras, idUnidadesDemostrativasCarreras, idUnidadesDemostrativas, "
                     "idTiposCarrera I; Carrera S170; TipoCarrera, OtraCarrera, OtroTipoCarrera "
                     "S100",
                     "UnidadesDemostrativasCarreras", kUnidadesDemostrativas,
                     kIdUnidadesDemostrativas, 170, 100),
      definir({.nombre = "nxqResponsablesUD",
               .campos = "idResponsablesUD, idUnidadesDemostrativas, idDocentes I; "
                         "DiasHorariosSemana, Formacion S100; Apellido, Nombre_2 S40; Nombre "
                         "S45; Cargo S50; DocenteCarrera B; Apellido_2 S35; ApellidoNombre S86",
               .alias = "RUD",
               .propias = {{"Nombre_2", QStringLiteral("D.Nombre")},
                           {"Apellido_2", QStringLiteral("D.Apellido")},
                           // The row's own name when it has a surname, else the teacher's.
                           {"ApellidoNombre",
                            QStringLiteral("CAST(CASE WHEN COALESCE(RUD.Apellido, '') <> ''\n"
                                           "    THEN UPPER(RUD.Apellido) || ' ' || RUD.Nombre\n"
                                           "    ELSE UPPER(D.Apellido) || ' ' || D.Nombre END "
                                           "AS varchar(86))")}},
               .desde = QStringLiteral("FROM ResponsablesUD RUD\n"
                                       "LEFT JOIN Docentes D ON D.idDocentes = RUD.idDocentes"),
               .condicion = por("RUD", kIdUnidadesDemostrativas),
               .maestro = kUnidadesDemostrativas,
               .campoMaestro = kIdUnidadesDemostrativas,
               .tabla = "ResponsablesUD",
               .identity = "idResponsablesUD"}),
      definir(simple("nxqUDemostrativasEquipamiento",
                     "idUDemostrativasEquipamiento, idUnidadesDemostrativas, Cantidad I; "
                     "Denominacion S100; Descripcion S500",
                     "UDemostrativasEquipamiento", "UDE", kUnidadesDemostrativas,
                     kIdUnidadesDemostrativas)),
      uso("nxqUsoUDPrimerSemestre", kCamposUsoUD, 1, kUnidadesDemostrativas,
          kIdUnidadesDemostrativas, 255),
      uso("nxqUsoUDSegundoSemestre", kCamposUsoUD, 2, kUnidadesDemostrativas,
          kIdUnidadesDemostrativas, 255),
      // Buildings and fields in one key space: fields from 20000 on.
      {.nombre = "nxqSeleccionarInmuebleCampo",
       .sql = "SELECT IUA.idInmueblesUA AS idInmuebleCampo, IUA.Inmueble AS InmuebleCampo,\n"
              "  CAST('Inmueble' AS varchar(8)) AS TipoInmuebleCampo\n"
              "FROM InmueblesUA IUA\n"
              "UNION\n"
              "SELECT CUA.idCamposUA, CUA.Campo, CAST('Campo' AS varchar(8))\n"
              "FROM CamposUA CUA\n"
              "ORDER BY idInmuebleCampo",
       .campos = "idInmuebleCampo I; InmuebleCampo S100; TipoInmuebleCampo S8",
       .maestro = kCarreras,
       .campoMaestro = kIdCarreras},
      carrerasUso("nxqUsoUDCarrerasPrimerSemestre", "ndsUsoUDPrimerSemestre"),
      carrerasUso("nxqUsoUDCarrerasSegundoSemestre", "ndsUsoUDSegundoSemestre"),
      definir(camposUA),
      definir({.nombre = "nxqLaboratoriosPorCarrera",
               .campos = "Laboratorio, Inmueble S100; idInmueblesUA, idLaboratorios, idCarreras I",
               .alias = "L",
               .propias = {{"Inmueble", QStringLiteral("IUA.Inmueble")},
                           {"idCarreras", QStringLiteral("CL.idCarreras")}},
               .desde = QStringLiteral(
                   "FROM Laboratorios L\n"
                   "JOIN CarrerasLaboratorio CL ON CL.idLaboratorios = L.idLaboratorios\n"
                   "LEFT JOIN InmueblesUA IUA ON IUA.idInmueblesUA = L.idInmueblesUA"),
               .condicion = por("CL", kIdCarreras) + QStringLiteral(" ORDER BY L.Laboratorio"),
               .maestro = kCarreras,
               .campoMaestro = kIdCarreras}),
      sede("nxqSalasClinicas",
           qvGuardar(QString::fromLatin1(kCamposSede)
                         .arg(QStringLiteral("idSalasClinicas"),
                              QStringLiteral("UsoOtrasCarreras, "),
                              QStringLiteral("TipoSalaClinica S255; "))),
           "SalasClinicas", "SC"),
      residuos("nxqResiduosSalasClinicas", "ndsSalasClinicas", "idSalasClinicas"),
      carrerasLibres("nxqSalasClinicasCarreras",
                     "idCarreras, idSalasClinicas, idSalasClinicasCarreras I; OtraCarrera, "
                     "OtroTipoCarrera, Carrera, TipoCarrera S255",
                     "SalasClinicasCarreras", "ndsSalasClinicas", "idSalasClinicas", 255, 255),
      definir({.nombre = "nxqSalasClinicasActividades",
               .campos = "idActividadesCurriculares, idSalasClinicas, idSalasClinicasActividades "
                         "I; ActividadCurricular S200",
               .alias = "SCA",
               .propias = {{"ActividadCurricular", QStringLiteral("AC.ActividadCurricular")}},
               .desde = QStringLiteral("FROM SalasClinicasActividades SCA\n"
                                       "LEFT JOIN ActividadesCurriculares AC ON "
                                       "AC.idActividadesCurriculares = "
                                       "SCA.idActividadesCurriculares"),
               .condicion = por("SCA", "idSalasClinicas"),
               .maestro = "ndsSalasClinicas",
               .campoMaestro = "idSalasClinicas",
               .tabla = "SalasClinicasActividades",
               .identity = "idSalasClinicasActividades"}),
      qv::qvCodigos("TiposEstadoEquipamiento", "TipoEstadoEquipamiento", 10),
  };
}

// The vector is built on the first call and kept for the rest of the program. C++ runs that first
// build once even when several threads call at the same time, and every module gets the same
// vector.
const std::vector<TqvDataSetDef>& definiciones() {
  static const std::vector<TqvDataSetDef> defs = dataSets();
  return defs;
}

// New-record defaults of the lists, after the data set's own.
const qv::TqvInicial kIniciales[] = {
    {"nxqEspaciosFisicos", "idTiposEspacioFisico", 1},
    {"nxqInmueblesUA", "idProvincias", 1},
    {"nxqInmueblesUA", "idTiposSituacionInmueble", 1},
    {"nxqInmueblesUAExternos", "idProvincias", 1},
    {"nxqInmueblesUAExternos", "idTiposSituacionInmueble", 1},
    {"nxqLaboratorios", "idTiposEspacioFisico", 5},
    {"nxqLaboratorios", "idTiposSituacion", 1},
    {"nxqEquipamientoLaboratorios", "idTiposEstadoEquipamiento", 1},
    {"nxqCamposUA", "idProvincias", 1},
    {"nxqCamposUA", "idUnidadesAcademicas", 1},
    {"nxqCamposUA", "idTiposSituacionInmueble", 1},
    {"nxqSalasClinicas", "TipoSalaClinica", QStringLiteral("General")},
};

// The lists whose Dias tells their days of the week.
const char* const kConDias[] = {"nxqUsoLaboratoriosPrimerSemestre",
                                "nxqUsoLaboratoriosSegundoSemestre", "nxqUsoUDPrimerSemestre",
                                "nxqUsoUDSegundoSemestre", "nxqCentrosDocumentacion"};

}  // namespace

// The base class receives the module's name and the cached definitions. The steps below look up
// data sets by the names given in those definitions.
TdmInfraestructuraEquipamiento::TdmInfraestructuraEquipamiento(QObject* owner)
    : TqvModuloDatos(owner, QStringLiteral("dmInfraestructuraEquipamiento"), definiciones()) {
  // kIniciales gives new rows their defaults after the data set's own. nxqSalasClinicas gets
  // TipoSalaClinica "General", a field that only the clinical rooms declare, through kCamposSede's
  // %3.
  qv::qvFijarIniciales(*this, kIniciales);
  // Each list in kConDias declares a calculated Dias. Its OnCalcFields handler fills Dias from the
  // row through qvFijarDias.
  for (const char* nombre : kConDias)
    DataSet(QLatin1String(nombre)).OnCalcFields = [](TDataSet* d) { qvFijarDias(*d); };
  // Construction ends with nxqLaboratoriosUA, nxqEspaciosFisicosCarrera and nxqLaboratoriosCarrera
  // closed.
  CerrarConsultas();
}

TdmInfraestructuraEquipamiento::~TdmInfraestructuraEquipamiento() {
  // Closes the same three queries before the base class is destroyed.
  CerrarConsultas();
}

// Only these three lists are closed, and the other lists are left in whatever state they have. The
// constructor, the factory and the destructor all call this, so it runs on lists that are already
// closed.
void TdmInfraestructuraEquipamiento::CerrarConsultas() {
  for (const char* nombre :
       {"nxqLaboratoriosUA", "nxqEspaciosFisicosCarrera", "nxqLaboratoriosCarrera"})
    DataSet(QLatin1String(nombre)).Close();
}

QObject* CrearModuloInfraestructuraEquipamiento(QObject* owner) {
  // The owner is set at construction, and the caller gets the module back as a plain QObject
  // pointer.
  auto* modulo = new TdmInfraestructuraEquipamiento(owner);
  // Repeats the close the constructor already made, so the three lists are closed when the caller
  // first receives the module.
  modulo->CerrarConsultas();
  return modulo;
}
