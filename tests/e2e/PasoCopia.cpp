// Steps 8 and 9 of the walk: the academic unit exported to its file and imported back as a copy
// (refused first under its own, taken name), the copy equal to the original on the server and
// on its sheets; then both presentations deleted in the chooser and the program left through
// "Salir", which takes the scratch folder with it.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/qvCarpetas.h"
#include "core/qvNexusErrorDescripcion.h"
#include "session/FdmCliente.h"
#include "session/qvControlador.h"
#include "platform/db/DB.h"
#include "platform/db/DBGrids.h"
#include "shell/FfrmAbrirPresentacionUA.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "shell/FfrmProgreso.h"
#include "shell/wdEstandarVista.h"
#include "tests/e2e/Recorrido.h"

namespace recorrido {

namespace {

const QString kCopia = QStringLiteral("Copia Norte");
const QString kAliasCopia = QStringLiteral("USR_32_Copia Norte");

// The chooser of a command, known by the title of its use.
Conductor::Reconocer selector(const QString& uso) {
  // The recogniser matches only a TfrmAbrirPresentacionUA whose subtitle reads exactly the given
  // use, so the choosers of exporting, opening and deleting, which share one class, are told
  // apart, and the progress window or a message box never matches.
  return [uso](QDialog& d) {
    auto* selector = dynamic_cast<TfrmAbrirPresentacionUA*>(&d);
    return selector && selector->lblSubtitulo->Titulo() == uso;
  };
}

// A transfer's progress window, which closes by itself.
bool progreso(QDialog& d) {
  return dynamic_cast<TfrmProgreso*>(&d) != nullptr;
}

// The text a data-aware control shows.
QString textoMostrado(QWidget& control) {
  // Casts are tried from the most specific text control to the spin box; any other control throws
  // FallaConductor naming its class, so the step fails instead of comparing against an empty text.
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) return memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return combo->currentText();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&control)) return spin->text();
  throw prueba::FallaConductor(QStringLiteral("no se sabe leer un %1")
                                   .arg(QString::fromLatin1(control.metaObject()->className())));
}

// Whether a row of the grid shows the text.
bool muestra(const TDBGrid& grilla, const QString& texto) {
  // Every cell's display data is compared as a string, exactly; the first hit returns true, and an
  // empty model gives false.
  const QAbstractItemModel& modelo = *grilla.View()->model();
  for (int fila = 0; fila < modelo.rowCount(); ++fila)
    for (int columna = 0; columna < modelo.columnCount(); ++columna)
      if (modelo.data(modelo.index(fila, columna)).toString() == texto) return true;
  return false;
}

// What a command leaves behind: no global module list and the cursor back; after a transfer
// "Listo" in the status bar; and the presentation listings closed where the command closes them.
void comandoTerminado(bool transferencia, bool listadosCerrados) {
  // Shared after-checks for a menu command. Pass transferencia only when the command moved data,
  // since a refused import never sets "Listo".
  EXPECT_EQ(qvListaModulosGlobal(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  if (transferencia) EXPECT_EQ(texto(frmPrincipal->pnlEstado0->text()), "Listo");
  if (listadosCerrados) {
    EXPECT_FALSE(dmCliente->nxqListadoUAs->Active());
    EXPECT_FALSE(dmCliente->nxqListadoCarreras->Active());
  }
}

// The databases of the programmes a chooser's grid lists.
QStringList basesListadas(const TDBGrid& grilla) {
  // The dataset behind the grid is walked from First until Eof, collecting each record's Esquema
  // field.
  QStringList bases;
  TDataSet& carreras = *grilla.DataSource()->DataSet();
  for (carreras.First(); !carreras.Eof(); carreras.Next())
    bases << carreras.FieldByName(QStringLiteral("Esquema"))->AsString();
  return bases;
}

// The file dialog of a unit's transfer, saving or opening, answered with the file.
prueba::Conductor::ResponderArchivo archivoDeUnidad(QFileDialog::AcceptMode modo,
                                                    const QString& archivo) {
  // The answer is captured by value so it outlives this call. It checks the dialog's mode and
  // .fgu32 suffix before returning the file to choose.
  return [modo, archivo](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), modo);
    EXPECT_EQ(texto(d.defaultSuffix()), "fgu32");
    return archivo;
  };
}

// A reference dynamic_cast throws std::bad_cast on any other dialog; it is used only inside
// handlers whose recogniser already matched the chooser.
TfrmAbrirPresentacionUA& comoSelector(QDialog& d) {
  return dynamic_cast<TfrmAbrirPresentacionUA&>(d);
}

// Menu paths are given as UTF-8 literals so captions with accents, like "Presentación", match.
QStringList menu(std::initializer_list<const char*> camino) {
  QStringList resultado;
  for (const char* paso : camino) resultado << QString::fromUtf8(paso);
  return resultado;
}

}  // namespace

// Base tables of the server schema that sis_mirtel.Esquemas maps to the alias, sorted by name so
// two lists can be compared with ==.
std::vector<std::string> Recorrido::tablas(const QString& alias) {
  std::vector<std::string> nombres;
  for (const auto& fila : servidor().consultar(
           "SELECT T.table_name FROM information_schema.tables T JOIN sis_mirtel.Esquemas E "
           "ON T.table_schema = E.EsquemaServidor WHERE E.Esquema = " +
           literal(alias) + " AND T.table_type = 'BASE TABLE' ORDER BY 1"))
    nombres.push_back(*fila[0]);
  return nombres;
}

// Returns the names that differ; an empty vector means equal. "(sin tablas)" keeps an original
// with no tables from passing as equal, and only the original's tables are digested, so a table
// only in the copy shows just as the set marker.
std::vector<std::string> Recorrido::tablasDistintas(const QString& original, const QString& copia) {
  const auto nombres = tablas(original);
  std::vector<std::string> distintas;
  if (nombres.empty()) distintas.push_back("(sin tablas)");
  if (nombres != tablas(copia)) distintas.push_back("(no tienen las mismas tablas)");
  // Each table as one digest of its rows in a fixed order, compared on the server.
  const auto huella = [](const QString& alias, const std::string& tabla) {
    // coalesce turns an empty table's NULL aggregate into '', so two empty tables compare 't'
    // rather than NULL, which would count as different.
    return "(SELECT md5(coalesce(string_agg(T::text, E'\\n' ORDER BY T::text), '')) FROM \"" +
           esquema(alias) + "\"." + tabla + " T)";
  };
  for (const std::string& tabla : nombres)
    if (valor("SELECT " + huella(original, tabla) + " = " + huella(copia, tabla)) != "t")
      distintas.push_back(tabla);
  return distintas;
}

void Recorrido::CerrarPresentaciones() {
  // One "Cerrar" per round; the wait is for the count to drop below its value before the command,
  // whichever window went.
  while (!frmPrincipal->mdiArea->subWindowList().isEmpty()) {
    const auto antes = frmPrincipal->mdiArea->subWindowList().size();
    Conductor::Reposar();
    c.Menu(*frmPrincipal, menu({"Presentación", "Cerrar"}));
    c.Esperar([&] { return frmPrincipal->mdiArea->subWindowList().size() < antes; },
              QStringLiteral("la ventana de la presentación cerrada"));
  }
}

void Recorrido::PasoCopia() {
  CerrarPresentaciones();
  // The exported and copied files live in a folder inside the walk's scratch directory.
  const QString carpeta = trabajo_.filePath(QStringLiteral("archivos"));
  ASSERT_TRUE(QDir().mkpath(carpeta));
  const QString exportado = carpeta + QLatin1Char('/') + kIdentificacion + QStringLiteral(".fgu32");

  QStringList propuestos;
  // Nesting follows the order things appear: the menu opens the chooser, whose handler picks the
  // unit and presses "Seleccionar"; then the save dialog is answered, and the progress window is
  // left to close by itself.
  c.ConDialogo(
      [&] {
        propuestos = c.ConArchivos(
            [&] {
              c.Menu(*frmPrincipal, menu({"Presentación", "Exportar", "Unidad Académica..."}));
            },
            archivoDeUnidad(QFileDialog::AcceptSave, exportado), progreso);
      },
      QStringLiteral("el selector de la exportación"),
      selector(QStringLiteral("Exportar presentación institucional")),
      [&](QDialog& d) {
        Conductor::ElegirFila(*comoSelector(d).grdUAs, kIdentificacion);
        c.Pulsar(d, QStringLiteral("Seleccionar"));
      });
  // The save dialog proposed the unit's own identification as the file name.
  EXPECT_EQ(propuestos, QStringList{kIdentificacion + QStringLiteral(".fgu32")});
  comandoTerminado(true, true);
  // An assertion, since the import steps below need the exported file.
  ASSERT_GT(QFileInfo(exportado).size(), 0) << texto(exportado);

  // Under its own name the file would become the unit it came from: refused before any transfer.
  const std::string alias =
      "SELECT string_agg(Esquema, ',' ORDER BY Esquema) FROM sis_mirtel.Esquemas";
  const std::string aliasAntes = valor(alias);
  // Importing the file under its own name must raise the description of server error 10009,
  // answered with "Aceptar", and leave aliases and Transferencias untouched.
  c.Responder(
      [&] {
        c.ConArchivos(
            [&] {
              c.Menu(*frmPrincipal, menu({"Presentación", "Importar", "Unidad Académica..."}));
            },
            archivoDeUnidad(QFileDialog::AcceptOpen, exportado), progreso);
      },
      qv::qvNexusErrorDescripcion(10009), QStringLiteral("Aceptar"));
  EXPECT_EQ(valor(alias), aliasAntes);
  EXPECT_EQ(valor("SELECT count(*) FROM sis_mirtel.Transferencias"), "0");
  comandoTerminado(false, true);

  // The same content under the name kCopia; the import is expected to register it as kAliasCopia.
  const QString copia = carpeta + QLatin1Char('/') + kCopia + QStringLiteral(".fgu32");
  ASSERT_TRUE(QFile::copy(exportado, copia));
  c.ConArchivos(
      [&] {
        c.Menu(*frmPrincipal, menu({"Presentación", "Importar", "Unidad Académica..."}));
      },
      archivoDeUnidad(QFileDialog::AcceptOpen, copia), progreso);
  // Asserted, because the comparisons below need the copy's schema to exist.
  ASSERT_EQ(
      valor("SELECT Esquema FROM sis_mirtel.Esquemas WHERE Esquema = " + literal(kAliasCopia)),
      texto(kAliasCopia));
  // The completed import leaves Transferencias empty as well.
  EXPECT_EQ(valor("SELECT count(*) FROM sis_mirtel.Transferencias"), "0");
  comandoTerminado(true, true);
  // Every table of the copy digests the same as the original's.
  EXPECT_EQ(tablasDistintas(kAlias, kAliasCopia), std::vector<std::string>{});
  // The unit inside the copy keeps the original's name; string_agg over all rows would show a
  // duplicate as "name,name".
  EXPECT_EQ(enPresentacion(kAliasCopia,
                           "SELECT string_agg(UnidadAcademica, ',') FROM "
                           "UnidadesAcademicas"),
            texto(kUnidad));
}

void Recorrido::PasoCopiaEnSusHojas() {
  c.ConDialogo(
      [&] {
        c.Menu(*frmPrincipal, menu({"Presentación", "Abrir"}));
      },
      QStringLiteral("el selector para abrir la copia"),
      selector(QStringLiteral("Abrir presentación")),
      [&](QDialog& d) {
        Conductor::ElegirFila(*comoSelector(d).grdUAs, kCopia);
        c.Pulsar(*comoSelector(d).btnAbrirUA);
      });
  // Waits for the active window to be a presentation bound to the copy's database, not merely any
  // presentation.
  c.Esperar(
      [] {
        auto* ventana = dynamic_cast<TfrmPresentacion*>(ventanaActiva());
        return ventana && ventana->BaseDatos() == kAliasCopia;
      },
      QStringLiteral("la ventana de la copia abierta"));
  auto& ventana = dynamic_cast<TfrmPresentacion&>(*ventanaActiva());
  EXPECT_EQ(ventana.windowTitle(), kUnidad);
  // Sheets are opened by name afterwards; the form's sections view is turned on first when hidden.
  if (!ventana.SeccionesVisible()) c.Menu(*frmPrincipal, menu({"Ver", "Secciones del formulario"}));

  // What was typed, by view (the unit's, or a programme's), sheet and field.
  struct Tipeado {
    QString vista, hoja, campo, valor;
  };
  // An empty view means the unit's own, titled kUnidad. For example, the second entry switches to
  // the view titled kCarrera and reads its Carrera field on "Portada".
  const Tipeado tipeados[] = {
      {{}, QStringLiteral("Portada"), QStringLiteral("UnidadAcademica"), kUnidad},
      {kCarrera, QStringLiteral("Portada"), QStringLiteral("Carrera"), kCarrera},
      {kCarrera, QStringLiteral("Portada"), QStringLiteral("AnioInicio"), QStringLiteral("1995")},
  };
  for (const Tipeado& t : tipeados) {
    SCOPED_TRACE(texto(t.hoja + QLatin1Char('.') + t.campo));
    const QString titulo = t.vista.isEmpty() ? kUnidad : t.vista;
    // The view changes only when the title differs, and the field is read only after the title has
    // followed.
    if (ventana.windowTitle() != titulo) {
      c.Elegir(Conductor::Control<QComboBox>(ventana, QStringLiteral("Presentación")), titulo);
      c.Esperar([&] { return ventana.windowTitle() == titulo; },
                QStringLiteral("la vista de ") + titulo);
    }
    Conductor::AbrirHoja(ventana, t.hoja);
    // The field is read only once the active builder's sheet is the one asked for.
    c.Esperar(
        [&] {
          plx::TplxEdificador* abierto = ventana.Administrador()->EdificadorActivo();
          return abierto && abierto->GetPresentador().GetFicha().Nombre == t.hoja;
        },
        QStringLiteral("la hoja ") + t.hoja);
    EXPECT_EQ(texto(textoMostrado(Conductor::PorCampo(ventana, t.campo))), texto(t.valor));
  }
  CerrarPresentaciones();
}

void Recorrido::PasoEliminarPresentaciones() {
  CerrarPresentaciones();
  const QString unidades[] = {kIdentificacion, kCopia};
  const QString alias[] = {kAlias, kAliasCopia};
  // Server schema names are resolved before anything is deleted, so pg_namespace can be checked
  // for them afterwards.
  std::vector<std::string> esquemas;
  for (const QString& a : alias) esquemas.push_back(esquema(a));
  c.ConDialogo(
      [&] {
        c.Menu(*frmPrincipal, menu({"Presentación", "Eliminar", "Unidad Académica"}));
      },
      QStringLiteral("el selector de la eliminación"),
      selector(QStringLiteral("Eliminar presentación institucional")),
      [&](QDialog& d) {
        TDBGrid& grilla = *comoSelector(d).grdUAs;
        TDBGrid& carreras = *comoSelector(d).grdCarreras;
        // For each unit: select it, see its programmes listed, confirm with "Sí", then both the
        // unit and its programmes must have left the grids before the next one is taken.
        for (size_t i = 0; i < std::size(unidades); ++i) {
          Conductor::ElegirFila(grilla, unidades[i]);
          // Its programmes are listed, and go with it.
          EXPECT_TRUE(basesListadas(carreras).contains(alias[i])) << texto(alias[i]);
          c.Responder([&] { c.Pulsar(d, QStringLiteral("Eliminar presentación")); },
                      QStringLiteral("¿Está seguro que desea eliminar la Unidad Académica "
                                     "seleccionada?"),
                      QStringLiteral("Sí"));
          EXPECT_FALSE(muestra(grilla, unidades[i])) << texto(unidades[i]);
          EXPECT_FALSE(basesListadas(carreras).contains(alias[i])) << texto(alias[i]);
        }
        c.Pulsar(d, QStringLiteral("Cerrar"));
      });
  comandoTerminado(false, true);
  // Each alias must be gone from the registry, and its schema from the server.
  for (size_t i = 0; i < esquemas.size(); ++i) {
    EXPECT_EQ(
        valor("SELECT count(*) FROM sis_mirtel.Esquemas WHERE Esquema = " + literal(alias[i])),
        "0");
    EXPECT_EQ(valor("SELECT count(*) FROM pg_namespace WHERE nspname = '" + esquemas[i] + "'"),
              "0");
  }
}

void Recorrido::PasoSalir() {
  const QString temporales = qv::qvCarpetaTemporales();
  // Its existence is checked first, so its absence after "Salir" shows the exit removed it.
  ASSERT_TRUE(QFileInfo(temporales).isDir()) << texto(temporales);
  c.Responder(
      [&] {
        c.Menu(*frmPrincipal, menu({"Presentación", "Salir"}));
      },
      QStringLiteral("¿Está seguro que desea salir de la aplicación?"), QStringLiteral("Sí"));
  // The main window may be destroyed (null) or just hidden; either counts as left.
  EXPECT_FALSE(frmPrincipal && frmPrincipal->isVisible());
  EXPECT_FALSE(QFileInfo::exists(temporales)) << texto(temporales);
  // Declared only when the window is gone, so this step takes no picture and the next picture
  // keeps the count.
  if (!frmPrincipal || !frmPrincipal->isVisible()) c.SinPantalla();
}

}  // namespace recorrido
