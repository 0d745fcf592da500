// Step 7 of the walk: "Generar discos" until the submission file is written. Each round runs the
// wizard over the unit and its programme; when information is missing, the report's lines are
// read by their levels, "Abrir presentación" opens the presentation with the gaps marked, and
// the driver goes line by line to the view, the sheet, the record and the point, finds the item
// the line describes in the sheet's model and gives its control a value of its kind. The file
// written is unpacked on the server into another alias, equal to the presentation table by table.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>

#include "framework/plxBarraLateral.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxEdificador.h"
#include "framework/plxEstilo.h"
#include "framework/plxFunciones.h"
#include "framework/plxNavegador.h"
#include "framework/plxRequeridos.h"
#include "framework/plxVista.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "session/FdmCliente.h"
#include "shell/FfrmAsistenteGenerarDiscosCarga.h"
#include "shell/FfrmLlenadoIncompleto.h"
#include "shell/FfrmPresentacion.h"
#include "shell/FfrmPrincipal.h"
#include "tests/e2e/Recorrido.h"

namespace recorrido {

namespace {

// A line of the report by its level, as the report shows it.
struct Linea {
  enum Nivel { Valor, Ficha, Hoja, Presentacion } nivel;
  QString texto;
};

using prueba::FallaConductor;

constexpr int kRondas = 5;
const QString kGenerada =
    QStringLiteral("La solicitud seleccionada ha sido generada exitosamente.");
const QString kSinDocentes = QStringLiteral("no tiene Fichas de Docentes");

// The values the driver types, by the kind of control and, where a rule asks, by the field.
const QString kTexto = QStringLiteral("Completado en el recorrido");
const QString kAnio = QStringLiteral("2015");
const QString kNumero = QStringLiteral("12");
const QString kCuit = QStringLiteral("20-12345678-6");  // a valid check digit

// The lines of the report's text: headings bold without bullet, sheets in the large bulleted
// style, records in the small one, missing values plain; the centred title lines are not lines.
QList<Linea> leerInforme(const QTextDocument& documento) {
  QList<Linea> lineas;
  for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
    const QString texto = b.text().trimmed();
    if (texto.isEmpty() || b.blockFormat().alignment() & Qt::AlignHCenter) continue;
    const QTextCharFormat formato = b.begin().fragment().charFormat();
    const bool negrita = formato.fontWeight() >= QFont::Bold;
    Linea::Nivel nivel = Linea::Valor;
    if (b.textList())
      nivel = formato.fontPointSize() >= 10 ? Linea::Hoja : Linea::Ficha;
    else if (negrita)
      nivel = Linea::Presentacion;
    lineas.push_back({nivel, texto});
  }
  return lineas;
}

QString nombreDePunto(const plx::TPunto& punto) {
  return punto.Nombre.isEmpty() ? punto.Titulo : punto.Nombre;
}

QString descripcionConArticulo(const plx::TItemPuntoComponente& item) {
  plx::TCampoFaltante campo;
  campo.Articulo = item.Logico(plx::Propiedad::Articulo);
  campo.Plural = item.Logico(plx::Propiedad::Plural);
  campo.SetDescripcion(item.Texto(plx::Propiedad::Descripcion));
  return campo.DescripcionConArticulo();
}

// The row of the grid that shows the text in the column.
QModelIndex celda(TDBGrid& grilla, int columna, const QString& texto) {
  QAbstractItemModel* modelo = grilla.View()->model();
  for (int fila = 0; fila < modelo->rowCount(); ++fila) {
    const QModelIndex i = modelo->index(fila, columna);
    if (i.data().toString().trimmed() == texto) return i;
  }
  throw FallaConductor(QStringLiteral("la grilla no muestra «%1»").arg(texto));
}

void pulsarEn(QAbstractItemView& vista, const QPoint& punto) {
  QTest::mouseClick(vista.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
}

// Presses the message box's own accepting button.
void aceptar(QDialog& d) {
  auto* caja = qobject_cast<QMessageBox*>(&d);
  if (!caja || caja->buttons().isEmpty())
    throw FallaConductor(QStringLiteral("se esperaba un mensaje: ") + d.windowTitle());
  QAbstractButton* boton = caja->button(QMessageBox::Ok);
  Conductor::Pulsar(boton ? *boton : *caja->buttons().first());
}

// The record navigator the open sheet shows.
plx::TPanelNavegador* navegadorVisible(QWidget& ventana) {
  for (auto* w : ventana.findChildren<QFrame*>())
    if (auto* n = dynamic_cast<plx::TPanelNavegador*>(w); n && n->isVisible()) return n;
  return nullptr;
}

bool esMensaje(QDialog& d, const QString& texto) {
  auto* caja = qobject_cast<QMessageBox*>(&d);
  return caja && caja->text().contains(texto);
}

QList<TfrmPresentacion*> VentanasPresentacion() {
  QList<TfrmPresentacion*> ventanas;
  for (QMdiSubWindow* v : frmPrincipal->mdiArea->subWindowList())
    if (auto* p = dynamic_cast<TfrmPresentacion*>(v)) ventanas << p;
  return ventanas;
}

// The view of the unit or of a programme, through the window's combo.
void MostrarVista(Conductor& c, TfrmPresentacion& ventana, const QString& nombre) {
  auto& combo = Conductor::Control<QComboBox>(ventana, QStringLiteral("Presentación"));
  if (combo.currentText().section(QLatin1Char(';'), 0, 0) == nombre) return;
  c.Elegir(combo, nombre);
  c.Esperar([&] { return ventana.windowTitle() == nombre; },
            QStringLiteral("la vista de «%1»").arg(nombre));
}

// Opens the sheet of the current view whose title and detail the report names (or whose
// name is given), through its button on the side bar.
plx::TplxEdificador& AbrirHojaDeLaVista(Conductor& c, TfrmPresentacion& ventana,
                                        const QString& hoja) {
  plx::TplxAdministrador* administrador = ventana.Administrador();
  if (!administrador) throw FallaConductor(QStringLiteral("la ventana no tiene administrador"));
  auto& edificadores = administrador->Edificadores();
  int indice = -1;
  for (int n = 0; n < edificadores.Count() && indice < 0; ++n) {
    if (edificadores[n].Vista() != administrador->VistaActual()) continue;
    const plx::TFicha& f = edificadores[n].GetPresentador().GetFicha();
    if (f.Titulo + QStringLiteral(" - ") + f.Detalle == hoja || f.Nombre == hoja) indice = n;
  }
  if (indice < 0)
    throw FallaConductor(QStringLiteral("ninguna hoja de la vista es «%1»").arg(hoja));
  if (administrador->EdificadorActivo() != &edificadores[indice]) {
    plx::TBarraLateralPLX& barra = *ventana.plxBarraLateral;
    plx::TBotonLateral* boton = nullptr;
    for (auto* b : barra.findChildren<QAbstractButton*>())
      if (auto* lateral = dynamic_cast<plx::TBotonLateral*>(b);
          lateral && lateral->GetTag() == indice)
        boton = lateral;
    if (!boton) throw FallaConductor(QStringLiteral("la barra lateral no tiene «%1»").arg(hoja));
    if (!boton->isVisible()) {
      // The group's header opens its page.
      const int pagina = barra.indexOf(boton->parentWidget());
      for (auto* cabecera : barra.findChildren<QAbstractButton*>())
        if (!dynamic_cast<plx::TBotonLateral*>(cabecera) &&
            cabecera->text() == barra.itemText(pagina))
          c.Pulsar(*cabecera);
      c.Esperar([&] { return boton->isVisible(); }, QStringLiteral("el grupo de «%1»").arg(hoja));
    }
    c.Pulsar(*boton);
    c.Esperar([&] { return administrador->EdificadorActivo() == &edificadores[indice]; },
              QStringLiteral("la hoja «%1» abierta").arg(hoja));
  }
  return edificadores[indice];
}

// The record of the report's number, through the sheet's navigator.
void IrAFicha(Conductor& c, TfrmPresentacion& ventana, int numero) {
  auto* navegador = navegadorVisible(ventana);
  if (!navegador)
    throw FallaConductor(QStringLiteral("la hoja no tiene navegador para la ficha %1").arg(numero));
  TDataSet* datos = navegador->DataSource()->DataSet();
  if (datos->RecNo() != 1) c.Pulsar(*navegador->BotonPrimero());
  while (datos->RecNo() < numero && navegador->BotonSiguiente()->isEnabled())
    c.Pulsar(*navegador->BotonSiguiente());
  if (datos->RecNo() != numero)
    throw FallaConductor(QStringLiteral("no se llegó a la ficha %1").arg(numero));
}

// Gives a data-aware control a value of its kind: years and CUIT by their field, numbers to
// numeric fields, a date, the first choice of a list or of options, a text otherwise.
void DarValor(Conductor& c, QWidget& control) {
  // The user works in the presentation's window: it is the active one, so the control takes
  // the focus, and with it the edit of its record.
  QWidget& ventana = *control.window();
  if (!ventana.isActiveWindow()) {
    ventana.activateWindow();
    c.Esperar([&] { return ventana.isActiveWindow(); }, QStringLiteral("la ventana activa"));
  }
  control.setFocus(Qt::MouseFocusReason);
  auto* dato = dynamic_cast<TDBControl*>(&control);
  TField* campo = dato ? dato->Field() : nullptr;
  const QString nombre = campo ? campo->FieldName() : QString();
  if (auto* lista = qobject_cast<QComboBox*>(&control)) {
    for (int i = 0; i < lista->count(); ++i)
      if (!lista->itemText(i).trimmed().isEmpty()) return c.Elegir(*lista, lista->itemText(i));
    throw FallaConductor(QStringLiteral("la lista de %1 está vacía").arg(nombre));
  }
  if (auto* opciones = dynamic_cast<TDBRadioGroup*>(&control)) {
    const auto botones = opciones->findChildren<QRadioButton*>();
    if (botones.isEmpty()) throw FallaConductor(QStringLiteral("%1 no tiene opciones").arg(nombre));
    return c.Pulsar(*botones.first());
  }
  if (auto* fecha = qobject_cast<QDateEdit*>(&control)) {
    fecha->setFocus();
    fecha->setDate(QDate(2015, 3, 1));
    return;
  }
  QString valor = kTexto;
  if (nombre.contains(QStringLiteral("Anio"), Qt::CaseInsensitive))
    valor = kAnio;
  else if (nombre.compare(QStringLiteral("Cuit"), Qt::CaseInsensitive) == 0)
    valor = kCuit;
  else if (campo && campo->DataType() >= ftSmallint && campo->DataType() <= ftCurrency)
    valor = kNumero;
  c.Escribir(control, valor);
}

// The controls of the open sheet whose item is the required one that the line describes. A line
// that leads to no control fails naming it.
QList<QWidget*> ControlesDeLinea(plx::TplxEdificador& edificador, const QString& linea) {
  const int guion = linea.indexOf(QStringLiteral(" - Completar "));
  if (guion < 0 || !linea.endsWith(QLatin1Char('.')))
    throw FallaConductor(QStringLiteral("la línea «%1» no lleva a ningún control").arg(linea));
  const QString punto = linea.left(guion);
  const QString descripcion = linea.mid(guion + 13).chopped(1);
  plx::TArchivoPLX& archivo = edificador.GetPresentador().GetArchivo();
  QList<QWidget*> controles;
  for (plx::TPanelContenedor* contenedor : edificador.GetVistaFormulario().GetContenedores()) {
    if (!contenedor || !contenedor->GetItem()) continue;
    const plx::TItemPuntoComponente& item = *contenedor->GetItem();
    const plx::TPunto* suyo = plx::plxPuntoDeItem(item, archivo);
    if (item.Entero(plx::Propiedad::Requerido) != 1 || !suyo || nombreDePunto(*suyo) != punto ||
        descripcionConArticulo(item) != descripcion)
      continue;
    for (QWidget* control : contenedor->findChildren<QWidget*>())
      if (dynamic_cast<TDBControl*>(control) && control->isVisible()) controles << control;
  }
  if (controles.isEmpty())
    throw FallaConductor(QStringLiteral("la línea «%1» no lleva a ningún control").arg(linea));
  return controles;
}

// The lines of one sheet's record: each control still shows its gap red when its turn comes,
// and gets a value.
void LlenarLineas(Conductor& c, plx::TplxEdificador& edificador, const QStringList& lineas) {
  QList<QPair<QString, QList<QWidget*>>> destinos;
  for (const QString& linea : lineas) destinos.append({linea, ControlesDeLinea(edificador, linea)});
  for (const auto& [linea, controles] : destinos)
    for (QWidget* control : controles) {
      if (dynamic_cast<TDBEdit*>(control) || dynamic_cast<TDBMemo*>(control))
        EXPECT_EQ(control->palette().color(QPalette::Base), plx::plxColor(plx::clRed))
            << "«" << texto(linea) << "» no está resaltado";
      DarValor(c, *control);
    }
}

// One round of the wizard over the unit and its programme, into the folder: the report's lines
// with the presentation opened by "Abrir presentación", or none when the file was written.
QList<Linea> GenerarDiscos(Conductor& c, const QString& carpeta) {
  QList<Linea> lineas;
  Conductor::Reposar();
  c.ConDialogo(
      [&] {
        c.Menu(*frmPrincipal, {QStringLiteral("Presentación"), QStringLiteral("Generar discos")});
      },
      QStringLiteral("el asistente para generar discos"),
      titulado(QStringLiteral("Asistente para la generación de discos")),
      [&](QDialog& d) {
        auto& w = dynamic_cast<TfrmGenDiscosCarga&>(d);
        c.Siguiente(w);
        QTableView& unidades = *w.grdPresentaciones->View();
        pulsarEn(unidades,
                 unidades.visualRect(celda(*w.grdPresentaciones, 0, kIdentificacion)).center());
        c.Siguiente(w);
        ASSERT_EQ(w.currentId(), TfrmGenDiscosCarga::PaginaCarreras);
        QTableView& carreras = *w.grdCarreras->View();
        const QRect presentar =
            carreras.visualRect(celda(*w.grdCarreras, 1, kCarrera).siblingAtColumn(0));
        pulsarEn(carreras, {presentar.left() + presentar.width() * 3 / 4, presentar.center().y()});
        c.Siguiente(w);
        c.Escribir(*w.edtDestino, carpeta);
        c.ConDialogo([&] { c.Pulsar(*w.btnGenerar); },
                     QStringLiteral("el informe o el disco generado"),
                     [](QDialog& d) {
                       return dynamic_cast<TfrmLlenadoIncompleto*>(&d) || esMensaje(d, kGenerada) ||
                              esMensaje(d, kSinDocentes);
                     },
                     [&](QDialog& d) {
                       if (auto* informe = dynamic_cast<TfrmLlenadoIncompleto*>(&d)) {
                         lineas = leerInforme(*informe->redtRequerido->document());
                         c.Pulsar(*informe->btnPresentacion);
                       } else if (esMensaje(d, kSinDocentes)) {
                         throw FallaConductor(QStringLiteral("la unidad no tiene fichas docentes"));
                       } else {
                         aceptar(d);
                       }
                     });
        if (lineas.isEmpty()) {
          c.Esperar([&] { return w.currentId() == TfrmGenDiscosCarga::PaginaFinalizar; },
                    QStringLiteral("la última página del asistente"));
          c.Finalizar(w);
        }
      });
  return lineas;
}

// A teacher record through the navigator's "Nueva ficha", when the unit has none yet.
void NuevaFichaDocente(Conductor& c, TfrmPresentacion& ventana) {
  MostrarVista(c, ventana, kUnidad);
  AbrirHojaDeLaVista(c, ventana, QStringLiteral("Fichas docentes"));
  auto* navegador = navegadorVisible(ventana);
  if (!navegador || !navegador->BotonNueva())
    throw FallaConductor(QStringLiteral("la hoja de docentes no tiene «Nueva»"));
  c.ConDialogo([&] { c.Pulsar(*navegador->BotonNueva()); }, QStringLiteral("la nueva ficha"),
               titulado(QStringLiteral("Nueva ficha")),
               [&](QDialog& d) {
                 c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Apellido")),
                            Recorrido::kDiscosApellido);
                 c.Escribir(Conductor::Control<QLineEdit>(d, QStringLiteral("Nombre(s)")),
                            Recorrido::kDiscosNombre);
                 c.Pulsar(d, QStringLiteral("Aceptar"));
               });
}

}  // namespace

void Recorrido::PasoDiscos() {
  if (valor("SELECT 1 FROM \"" + esquema(kAlias) + "\".Docentes LIMIT 1").empty()) {
    if (VentanasPresentacion().isEmpty())
      throw FallaConductor(QStringLiteral("ninguna ventana abierta para la nueva ficha"));
    NuevaFichaDocente(c, *VentanasPresentacion().first());
  }
  QTemporaryDir destino;
  const QString carpeta = destino.path();
  // What was filled, by view, sheet, record and line: a line that comes back fails.
  QSet<QString> llenadas;
  int ronda = 1;
  for (;; ++ronda) {
    if (ronda > kRondas)
      throw FallaConductor(
          QStringLiteral("%1 rondas sin el archivo de la presentación").arg(kRondas));
    CerrarPresentaciones();
    const QList<Linea> lineas = GenerarDiscos(c, carpeta);
    if (lineas.isEmpty()) break;
    c.Esperar([&] { return VentanasPresentacion().size() == 1; },
              QStringLiteral("la presentación abierta desde el informe"));
    TfrmPresentacion& ventana = *VentanasPresentacion().first();
    EXPECT_TRUE(frmPrincipal->Accion(QStringLiteral("actInformacionRequerida"))->isChecked());
    plx::TplxEdificador* hoja = nullptr;
    QString vista, nombreHoja, ficha;
    QSet<QString> estaRonda;
    QStringList pendientes;
    const auto llenar = [&] {
      if (!pendientes.isEmpty()) LlenarLineas(c, *hoja, pendientes);
      pendientes.clear();
    };
    for (const Linea& l : lineas) {
      if (l.nivel != Linea::Valor) llenar();
      switch (l.nivel) {
        case Linea::Presentacion:
          vista = l.texto.section(QStringLiteral(": "), 1);
          MostrarVista(c, ventana, vista);
          hoja = nullptr;
          break;
        case Linea::Hoja:
          nombreHoja = l.texto;
          hoja = &AbrirHojaDeLaVista(c, ventana, l.texto);
          ficha.clear();
          break;
        case Linea::Ficha:
          ficha = l.texto;
          IrAFicha(c, ventana, l.texto.section(QLatin1Char(' '), 1, 1).section(':', 0, 0).toInt());
          break;
        case Linea::Valor: {
          const QString clave = QStringList{vista, nombreHoja, ficha, l.texto}.join(" ▸ ");
          if (llenadas.contains(clave))
            throw FallaConductor(QStringLiteral("volvió a faltar tras llenarse: ") + clave);
          if (!hoja) throw FallaConductor(QStringLiteral("una línea sin hoja: ") + l.texto);
          if (!estaRonda.contains(clave)) pendientes << l.texto;
          estaRonda.insert(clave);
          break;
        }
      }
    }
    llenar();
    llenadas.unite(estaRonda);
  }
  EXPECT_GT(ronda, 1) << "la primera generación no informó nada faltante";
  const QString archivo = TfrmGenDiscosCarga::ArchivoPresentacion(carpeta);
  ASSERT_TRUE(QFileInfo::exists(archivo)) << texto(archivo);
  // What the rounds typed is on the server (the values of earlier steps may stand beside it).
  EXPECT_EQ(enPresentacion(kAlias, "SELECT count(*) FROM Docentes WHERE coalesce(Cuit, '') = ''"),
            "0");
  EXPECT_EQ(enPresentacion(kAlias, "SELECT Presentada FROM Carreras"), "t");
  EXPECT_EQ(enPresentacion(kAlias,
                           "SELECT coalesce(NormativaInstitucional, '') <> '' FROM "
                           "InformacionInstitucional"),
            "t");

  // The file unpacks into another alias that holds the same tables with the same rows.
  const QString copia = QStringLiteral("USR_32_Discos Norte");
  dmCliente->DescompactarEsquema(archivo, copia);
  const auto distintas = tablasDistintas(kAlias, copia);
  EXPECT_EQ(distintas, std::vector<std::string>()) << "tablas que difieren tras desempacar";
  dmCliente->nxsSesion.DeleteAlias(copia);
}

}  // namespace recorrido
