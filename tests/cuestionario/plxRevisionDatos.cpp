/*
 * Lints a questionnaire definition file against the data modules it will run with. TRevisionDatos
 * opens the file through a presenter that holds those modules, builds the sheet's table list and
 * reads every item with plxLeerItems. It then checks the optional source against that list and
 * resolves each point condition's source and field. Each item then goes to Item, which resolves
 * its Tabla and fields and hands off to the grid, cell, selection, lookup and option checks
 * according to the item type. Resolver and Campo report unknown names and return nullptr, and
 * callers pass the null on, so a missing source yields one fault rather than one per field.
 * Escrito reports fields that a control edits but no insert or update statement saves.
 */
#include "tests/cuestionario/plxRevisionDatos.h"

#include "core/qvExcepciones.h"
#include "framework/plxCondiciones.h"
#include "framework/plxPresentador.h"
#include "platform/db/DB.h"
#include "session/qmtMemTable.h"
#include "tests/cuestionario/plxRevision.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace plx {

namespace {

using P = Propiedad;

// Fields that a control edits in memory on purpose: no statement of their data set saves them.
struct TEnMemoria {
  const char* archivo;
  const char* fuente;
  const char* campo;
  const char* motivo;
};
// Exemptions for Escrito: a field matched here by file, source and field name is never reported as
// unsaved.
constexpr TEnMemoria kEnMemoria[] = {
    {"Actividades.plx", "ndsActividadesPlanesEstudio", "idCarrerasCalc",
     "the programme chosen in the dialog filters its list of plans; the link row keeps only the "
     "plan"},
};

// What a cell or field name carries before its field: "calc$", "lookup$", "total$".
QString SinMarca(const QString& campo) {
  // Takes what follows the last '$': "lookup$idPlan" gives "idPlan", and a name without '$' is
  // kept whole because lastIndexOf returns -1.
  return campo.mid(campo.lastIndexOf(QLatin1Char('$')) + 1);
}

// Case-insensitive prefix test on the raw name, so "Calc$x" counts as calc$.
bool Marcado(const QString& campo, const char* marca) {
  return campo.startsWith(QLatin1String(marca), Qt::CaseInsensitive);
}

// The integer kinds count as one type, so Lookup accepts a smallint key against an integer one.
bool Entero(TFieldType tipo) {
  return tipo == ftSmallint || tipo == ftInteger || tipo == ftLargeint;
}

// The attribute's name as the definition gives it, used to label faults.
QString Nombre(P propiedad) {
  return QString::fromUtf16(plxDefinicion(propiedad).nombre);
}

// A name given in an attribute: blank or a lone space mean none.
bool Dado(const QString& nombre) {
  // Both "" and " " count as not given.
  return !nombre.trimmed().isEmpty();
}

class TRevisionDatos {
 public:
  // The presenter starts with an empty composite item; the modules are assigned to its list so
  // that Resolver can find components by name.
  TRevisionDatos(const QString& ruta, const TListaModulos& modulos, const QString& fuente)
      : ruta_(ruta),
        nombre_(QFileInfo(ruta).fileName()),
        fuente_(fuente),
        presentador_(std::make_shared<TItemPuntoCompuesto>(), nullptr) {
    presentador_.GetModulos() = modulos;
  }

  QStringList Revisar();

 private:
  void Falta(int linea, const QString& atributo, const QString& motivo) {
    faltas_.append(plxFalta(nombre_, linea, atributo, motivo));
  }
  // The data set of a source named in the attribute; nullptr, with its fault, when the name
  // resolves to no data source of the modules.
  TDataSet* Resolver(int linea, const QString& atributo, const QString& nombre);
  // The field of the data set; nullptr, with its fault, when it has none of that name.
  TField* Campo(int linea, const QString& atributo, TDataSet* datos, const QString& fuente,
                const QString& campo);
  // Faults of a field that a control edits: it must be saved, and currency only in text boxes.
  void Escrito(int linea, const QString& atributo, const QString& fuente, const TField& campo);
  void Moneda(int linea, const QString& atributo, const TField& campo, bool enCuadro);
  void EnTablas(int linea, const QString& atributo, const QString& nombre);
  void Condiciones();
  void Item(const TItemLeido& leido);
  void Celdas(const TItem& item, TDataSet* datos);
  void Lookup(const TItem& item, const TField* clave);
  void Seleccion(const TItem& item, TDataSet* datos, bool editable);
  void Opciones(const TItem& item, const TField& campo);

  // fuente_ is an optional source name that must appear in the sheet's table list.
  QString ruta_, nombre_, fuente_;
  TComponentePresentadorMVP presentador_;
  std::set<QString> sinCampos_;  // sources already reported without fields
  QStringList faltas_;
};

TDataSet* TRevisionDatos::Resolver(int linea, const QString& atributo, const QString& nombre) {
  const QString buscado = nombre.trimmed();
  // The trimmed name is looked up among the modules' components; anything that is not a
  // TDataSource, or has no data set, counts as unknown.
  auto* fuente =
      dynamic_cast<TDataSource*>(plxBuscarComponente(presentador_.GetModulos(), buscado));
  if (!fuente || !fuente->DataSet()) {
    Falta(linea, atributo,
          QStringLiteral("%1 no es una fuente de datos de los módulos").arg(buscado));
    return nullptr;
  }
  TDataSet* datos = fuente->DataSet();
  // insert().second is true only the first time, so a fieldless source is reported once per file
  // whatever case it is written in; its data set is still returned.
  if (datos->FieldCount() == 0 && sinCampos_.insert(buscado.toLower()).second)
    Falta(linea, atributo, QStringLiteral("%1 no tiene campos").arg(buscado));
  return datos;
}

TField* TRevisionDatos::Campo(int linea, const QString& atributo, TDataSet* datos,
                              const QString& fuente, const QString& campo) {
  // No fault here, because Resolver has already reported a null or fieldless data set.
  if (!datos || datos->FieldCount() == 0) return nullptr;
  TField* encontrado = datos->FindField(SinMarca(campo));
  if (!encontrado)
    Falta(linea, atributo,
          QStringLiteral("%1 no es un campo de %2").arg(SinMarca(campo), fuente.trimmed()));
  return encontrado;
}

void TRevisionDatos::Escrito(int linea, const QString& atributo, const QString& fuente,
                             const TField& campo) {
  for (const TEnMemoria& m : kEnMemoria)
    if (nombre_ == QLatin1String(m.archivo) &&
        fuente.trimmed().compare(QLatin1String(m.fuente), Qt::CaseInsensitive) == 0 &&
        campo.FieldName().compare(QLatin1String(m.campo), Qt::CaseInsensitive) == 0)
      return;
  // Only data fields of a TnxMemQuery can count as saved; calculated or lookup fields, and fields
  // of any other data set, are always reported.
  const auto* consulta = dynamic_cast<const TnxMemQuery*>(campo.DataSet());
  bool guardado = false;
  if (consulta && campo.FieldKind() == fkData) {
    // Matches :name as a whole word, not preceded by ':' or a word character, ignoring case: for
    // idPlan, "VALUES (:idPlan)" counts, while ":idPlanes" and "::idPlan" do not.
    const QRegularExpression parametro(
        QStringLiteral("(^|[^:\\w]):%1\\b").arg(QRegularExpression::escape(campo.FieldName())),
        QRegularExpression::CaseInsensitiveOption);
    // Insert and update statements are searched together, so appearing in either one is enough.
    guardado = (consulta->SQLInsert + consulta->SQLUpdate).join('\n').contains(parametro);
  }
  if (!guardado)
    Falta(linea, atributo,
          QStringLiteral("el control edita %1 de %2, que su data set nunca guarda")
              .arg(campo.FieldName(), fuente.trimmed()));
}

void TRevisionDatos::Moneda(int linea, const QString& atributo, const TField& campo,
                            bool enCuadro) {
  // Currency passes only where the caller says the control is a box; Item counts titles as boxes
  // here.
  if (campo.DataType() == ftCurrency && !enCuadro)
    Falta(linea, atributo,
          QStringLiteral("%1 es un importe: solo en cuadros de texto y celdas")
              .arg(campo.FieldName()));
}

void TRevisionDatos::EnTablas(int linea, const QString& atributo, const QString& nombre) {
  // Depends on ArmarListaTablas, which Revisar runs before any check.
  if (!plxBuscarEnLista(presentador_.GetTablas(), nombre.trimmed()))
    Falta(linea, atributo,
          QStringLiteral("%1 no está en la lista de tablas de la ficha").arg(nombre.trimmed()));
}

void TRevisionDatos::Condiciones() {
  const QString atributo = QStringLiteral("Condicion");
  for (int i = 0; i < presentador_.CantidadPuntos(); ++i) {
    const TPunto& punto = *presentador_.GetPunto(i);
    // Null entries are skipped; every other condition's source and field are checked, and faults
    // go on the point's first line.
    for (const auto& condicion : plxLeerCondiciones(punto.Condicion)) {
      if (!condicion) continue;
      TDataSet* datos = Resolver(punto.LineaInicial, atributo, condicion->fuente);
      Campo(punto.LineaInicial, atributo, datos, condicion->fuente, condicion->campo);
    }
  }
}

void TRevisionDatos::Lookup(const TItem& item, const TField* clave) {
  const int linea = item->GetID();
  const QString tabla = item->Texto(P::TablaLookup);
  // Without TablaLookup none of the lookup's other attributes are checked.
  if (!Dado(tabla)) {
    Falta(linea, Nombre(P::TablaLookup), QStringLiteral("una lista sin tabla de consulta"));
    return;
  }
  // When the table does not resolve, both Campo calls below return nullptr without a fault.
  TDataSet* lista = Resolver(linea, Nombre(P::TablaLookup), tabla);
  Campo(linea, Nombre(P::CampoLookup), lista, tabla, item->Texto(P::CampoLookup));
  const TField* propia =
      Campo(linea, Nombre(P::CampoClave), lista, tabla, item->Texto(P::CampoClave));
  // The edited key and CampoClave must share a type, with any two integer kinds accepted:
  // ftSmallint against ftLargeint passes, ftInteger against ftString fails.
  if (clave && propia && clave->DataType() != propia->DataType() &&
      !(Entero(clave->DataType()) && Entero(propia->DataType())))
    Falta(linea, Nombre(P::CampoClave),
          QStringLiteral("%1 y %2 son de tipos distintos")
              .arg(clave->FieldName(), propia->FieldName()));
}

void TRevisionDatos::Opciones(const TItem& item, const TField& campo) {
  const TFieldType tipo = campo.DataType();
  // Each stored value must parse as the field's type: "1.5" fails on an integer field but passes
  // on a float one, and dates and other types accept no value at all.
  for (const QString& valor : item->Lista(P::Valores)) {
    bool cabe = true;
    if (tipo == ftBoolean)
      cabe = valor.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
             valor.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
    else if (Entero(tipo))
      valor.toLongLong(&cabe);
    else if (tipo == ftFloat || tipo == ftCurrency)
      valor.toDouble(&cabe);
    else
      cabe = tipo == ftString || tipo == ftMemo;
    if (!cabe)
      Falta(item->GetID(), Nombre(P::Valores),
            QStringLiteral("%1 no es un valor de %2").arg(valor, campo.FieldName()));
  }
}

// A selection box writes the chosen key (CampoClave, else CampoSeleccion) and the free text.
void TRevisionDatos::Seleccion(const TItem& item, TDataSet* datos, bool editable) {
  const int linea = item->GetID();
  const QString tabla = item->Texto(P::Tabla);
  const QString tablaSeleccion = item->Texto(P::TablaSeleccion);
  // TablaSeleccion is resolved even when blank, and then it is reported as unknown.
  TDataSet* seleccion = Resolver(linea, Nombre(P::TablaSeleccion), tablaSeleccion);
  Campo(linea, Nombre(P::CampoSeleccion), seleccion, tablaSeleccion,
        item->Texto(P::CampoSeleccion));
  if (Dado(item->Texto(P::CampoAsignar)))
    Campo(linea, Nombre(P::CampoAsignar), seleccion, tablaSeleccion, item->Texto(P::CampoAsignar));
  // The key written to the item's own table is CampoClave when given, else CampoSeleccion, which
  // is then looked up in both data sets.
  const P propiedadClave = Dado(item->Texto(P::CampoClave)) ? P::CampoClave : P::CampoSeleccion;
  // The key and CampoOtro must be saved only when the box is editable.
  if (TField* clave =
          Campo(linea, Nombre(propiedadClave), datos, tabla, item->Texto(propiedadClave));
      clave && editable)
    Escrito(linea, Nombre(propiedadClave), tabla, *clave);
  if (Dado(item->Texto(P::CampoOtro)))
    if (TField* otro = Campo(linea, Nombre(P::CampoOtro), datos, tabla, item->Texto(P::CampoOtro));
        otro && editable)
      Escrito(linea, Nombre(P::CampoOtro), tabla, *otro);
}

// The cells of a grid of components: each named field exists; the cells the user edits are saved.
void TRevisionDatos::Celdas(const TItem& item, TDataSet* datos) {
  const int linea = item->GetID();
  const QString tabla = item->Texto(P::Tabla);
  // Any one of the three flags stops plain cells from being edited.
  const bool bloqueada =
      item->Logico(P::Calculado) || item->Logico(P::Autollenado) || item->Logico(P::SoloLectura);
  for (const QString& celda : item->Lista(P::Campos)) {
    if (celda.isEmpty()) continue;
    TField* campo = Campo(linea, Nombre(P::Campos), datos, tabla, celda);
    if (!campo) continue;
    // A lookup$ cell is edited through its list even in a blocked grid, so it must be saved
    // regardless, while calc$ and total$ cells never need saving.
    const bool lista = Marcado(celda, "lookup$");
    if (lista) Lookup(item, campo);
    if (!Marcado(celda, "calc$") && !Marcado(celda, "total$") && (lista || !bloqueada))
      Escrito(linea, Nombre(P::Campos), tabla, *campo);
  }
}

void TRevisionDatos::Item(const TItemLeido& leido) {
  const TItem& item = leido.item;
  const int tipo = item->Tipo();
  const int linea = item->GetID();
  const QString tabla = item->Texto(P::Tabla);
  // datos stays nullptr when Tabla is not given, so every Campo call on it returns nullptr without
  // a fault.
  TDataSet* datos = Dado(tabla) ? Resolver(linea, Nombre(P::Tabla), tabla) : nullptr;

  // A dialog's record takes CampoABM from the record it depends on (the second source) when it
  // is posted: the first source must save it.
  const QStringList abm = item->Lista(P::TablaABM);
  const QString campoABM = item->Texto(P::CampoABM);
  // Each TablaABM entry must be in the table list and resolve; CampoABM is checked only when it is
  // given and there are at least two entries, in every entry, and only the first entry must save
  // it.
  for (qsizetype i = 0; i < abm.size(); ++i) {
    if (!Dado(abm.at(i))) continue;
    EnTablas(linea, Nombre(P::TablaABM), abm.at(i));
    TDataSet* dialogo = Resolver(linea, Nombre(P::TablaABM), abm.at(i));
    if (!Dado(campoABM) || abm.size() < 2) continue;
    TField* clave = Campo(linea, Nombre(P::CampoABM), dialogo, abm.at(i), campoABM);
    if (clave && i == 0) Escrito(linea, Nombre(P::CampoABM), abm.at(i), *clave);
  }

  switch (tipo) {
    case tiGrilla:
    case tiGrillaABM:
      // Grids only need their columns to exist; whether the columns are saved is not checked.
      for (const QString& columna : item->Lista(P::Campos))
        if (!columna.isEmpty()) Campo(linea, Nombre(P::Campos), datos, tabla, columna);
      return;
    case tiGrillaComp:
      Celdas(item, datos);
      return;
    case tiCuadroSeleccion:
      Campo(linea, Nombre(P::Campo), datos, tabla, item->Texto(P::Campo));
      Seleccion(item, datos, !item->Logico(P::SoloLectura));
      return;
    default:
      break;
  }
  const QString nombreCampo = item->Texto(P::Campo);
  if (!Dado(nombreCampo)) return;
  // A Campo without a Tabla cannot be resolved.
  if (!Dado(tabla)) {
    Falta(linea, Nombre(P::Tabla), QStringLiteral("un campo sin tabla"));
    return;
  }
  TField* campo = Campo(linea, Nombre(P::Campo), datos, tabla, nombreCampo);
  if (!campo) return;
  const QString atributo = Nombre(P::Campo);
  const bool cuadro = tipo == tiCuadro || tipo == tiTituloCuadro;
  Moneda(linea, atributo, *campo, cuadro || tipo == tiTitulo);
  // The navigator's own Campo never needs saving; only its CamposABM do.
  if (tipo == tiNavegadorABM) {
    // The navigator shows the record's name; its new-record dialog edits CamposABM.
    for (const QString& nuevo : item->Lista(P::CamposABM))
      if (TField* editado = Campo(linea, Nombre(P::CamposABM), datos, tabla, nuevo))
        Escrito(linea, Nombre(P::CamposABM), tabla, *editado);
    return;
  }
  const bool editor =
      tipo != tiTitulo && tipo != tiBoton && tipo != tiSeparador && tipo != tiContenedor;
  // Boxes ignore SoloLectura and are editable unless Calculado; other editors need neither flag
  // set, and titles, buttons, separators and containers never edit.
  const bool editable =
      cuadro ? !item->Logico(P::Calculado)
             : editor && !item->Logico(P::Calculado) && !item->Logico(P::SoloLectura);
  if (editable) Escrito(linea, atributo, tabla, *campo);
  const TFieldType tipoCampo = campo->DataType();
  // Lists need a date or date-time field and check boxes a boolean one; option items check their
  // values, and key lists check their lookup.
  switch (tipo) {
    case tiLista:
    case tiTituloLista:
      if (tipoCampo != ftDate && tipoCampo != ftDateTime)
        Falta(linea, atributo, QStringLiteral("%1 no es una fecha").arg(campo->FieldName()));
      break;
    case tiCasilla:
    case tiTituloCasilla:
      if (tipoCampo != ftBoolean)
        Falta(linea, atributo, QStringLiteral("%1 no es lógico").arg(campo->FieldName()));
      break;
    case tiOpciones:
    case tiTituloOpciones:
      Opciones(item, *campo);
      break;
    case tiListaClave:
      Lookup(item, campo);
      break;
    default:
      break;
  }
}

QStringList TRevisionDatos::Revisar() {
  std::vector<TItemLeido> items;
  try {
    // The file is parsed without the presenter's error boxes: a broken file is a fault.
    presentador_.Abrir(ruta_);
    presentador_.GetArchivo().Analizar();
    // Builds the table list that EnTablas consults.
    presentador_.ArmarListaTablas();
    items = plxLeerItems(presentador_.GetArchivo());
  } catch (const qv::Exception& e) {
    const int linea = presentador_.GetArchivo().LineaError();
    // A negative LineaError becomes 0; the parse fault is the only fault returned.
    Falta(linea < 0 ? 0 : linea, QStringLiteral("Tipo"), e.Message());
    return faltas_;
  }
  if (Dado(fuente_)) EnTablas(0, QStringLiteral("Fuente"), fuente_);
  Condiciones();
  for (const TItemLeido& leido : items) Item(leido);
  return faltas_;
}

}  // namespace

QStringList plxRevisarDatos(const QString& ruta, const TListaModulos& modulos,
                            const QString& fuente) {
  // A fresh checker per call, so faults and sinCampos_ never carry over from one file to the next.
  return TRevisionDatos(ruta, modulos, fuente).Revisar();
}

}  // namespace plx
