#include "framework/plxDialogos.h"

#include "core/qvAplicacion.h"
#include "core/qvExcepciones.h"
#include "core/qvMensaje.h"
#include "framework/plxContenedores.h"
#include "framework/plxControl.h"
#include "framework/plxEstilo.h"
#include "framework/plxFoco.h"
#include "framework/plxFunciones.h"
#include "framework/plxGlifos.h"
#include "framework/plxVista.h"
#include "platform/db/DBCtrls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <vector>

namespace plx {

namespace {

// The dialogs' results, as the closing events report them.
enum TResultado { mrAceptar = 1, mrCancelar = 2, mrImprimir = 6 };

constexpr int kAltoPanel = 42;
constexpr int kAltoOtro = 52;
constexpr int kMargen = 10;
constexpr int kBordeVentana = 4;  // the width of a window's frame the dialogs leave room for
constexpr int kAnchoMinimo = 2 * 75 + 96 + 2 * kMargen;  // the buttons side by side
constexpr TColor kColorBotones = 0xF0F4F4;

const QString kSinDatos = QStringLiteral(
    "Es imposible agregar información debido a que no se han agregado datos para seleccionar. "
    "Complete primero la información relacionada para continuar.");
const QString kPreguntaCancelar = QStringLiteral("¿Está seguro que desea cancelar los cambios?");
const QString kRequerido = QStringLiteral("Debe especificar %1 %2.");
const QString kOtro = QStringLiteral("Escribir una opción que no se encuentra en la lista");
const QString kSinImpresora = QStringLiteral("No se pudo imprimir el formulario.");

int puntoRaiz = 0;
int dialogosAbiertos = 0;

TplxImpresora& Impresora() {
  static TplxImpresora impresora;
  return impresora;
}

bool Editando(const TDataSet& datos) {
  return datos.State() == dsEdit || datos.State() == dsInsert;
}

TDataSet* DatosDe(const TDataSource* fuente) {
  return fuente ? fuente->DataSet() : nullptr;
}

void Pintar(QWidget* control, const QBrush& fondo) {
  if (!control) return;
  QPalette paleta = control->palette();
  paleta.setBrush(QPalette::Window, fondo);
  control->setPalette(paleta);
  control->setAutoFillBackground(true);
}

// "la" or "el", "las" or "los", as the item's description takes it.
QString Articulo(const TItemPuntoComponente& item) {
  const bool masculino = item.Logico(Propiedad::Articulo);
  if (item.Logico(Propiedad::Plural))
    return masculino ? QStringLiteral("los") : QStringLiteral("las");
  return masculino ? QStringLiteral("el") : QStringLiteral("la");
}

// The controls a container shows its item with, in creation order.
QList<QWidget*> ControlesDe(const TPanelContenedor& contenedor) {
  QList<QWidget*> controles;
  for (QWidget* hijo : contenedor.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (plxDatosControl(hijo)) controles.append(hijo);
  return controles;
}

// Prints the widget on one page of the printer, scaled to fit it.
void Imprimir(QWidget& formulario) {
  const std::unique_ptr<QPrinter> impresora =
      Impresora() ? Impresora()() : std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPainter pintor;
  if (!impresora || !pintor.begin(impresora.get())) throw qv::Exception(kSinImpresora);
  const QRect pagina = pintor.viewport();
  const double escala = std::min(pagina.width() / double(std::max(formulario.width(), 1)),
                                 pagina.height() / double(std::max(formulario.height(), 1)));
  pintor.scale(escala, escala);
  formulario.render(&pintor);
  pintor.end();
}

// The point of the outermost item dialog is set while the first one is open.
class TDialogoAbierto {
 public:
  explicit TDialogoAbierto(int punto) {
    if (dialogosAbiertos++ == 0) puntoRaiz = punto;
  }
  ~TDialogoAbierto() {
    if (--dialogosAbiertos == 0) puntoRaiz = 0;
  }
  TDialogoAbierto(const TDialogoAbierto&) = delete;
  TDialogoAbierto& operator=(const TDialogoAbierto&) = delete;
};

// A record being edited, kept across a rollback that would drop it: its state, its place and
// the values it holds.
struct TEdicionGuardada {
  QPointer<TDataSet> datos;
  TDataSetState estado = dsBrowse;
  TBookmark marca;
  std::vector<std::pair<TField*, QVariant>> valores;

  explicit TEdicionGuardada(TDataSet& conjunto) : datos(&conjunto), estado(conjunto.State()) {
    if (estado == dsEdit) marca = conjunto.Bookmark();
    for (int i = 0; i < conjunto.FieldCount(); ++i)
      if (TField* campo = conjunto.Fields(i); campo->FieldKind() == fkData)
        valores.emplace_back(campo, campo->Value());
  }

  // Takes the record up again with its values, when the rollback dropped its edit.
  void Restaurar() {
    if (!datos || !datos->Active() || Editando(*datos)) return;
    if (estado == dsInsert) {
      datos->Append();
    } else {
      if (!datos->BookmarkValid(marca)) return;
      datos->GotoBookmark(marca);
      datos->Edit();
    }
    for (const auto& [campo, valor] : valores)
      if (campo->Value() != valor) campo->SetValue(valor);
  }
};

// One transaction level of an item dialog. The data sets of an inner level that an outer level
// does not cover join the outer level too, so that an outer rollback also undoes what the inner
// dialogs accepted; a rollback leaves the records that outer levels were editing in edit.
class TNivelTransaccion {
 public:
  TNivelTransaccion(const TListaModulos& modulos, const QStringList& nombres)
      : modulos_(modulos), nombres_(nombres) {
    for (const QString& nombre : nombres_)
      if (TDataSet* datos = DatosDe(plxBuscarFuente(modulos_, nombre))) propios_.push_back(datos);
    if (!plxVerificandoRequeridos)
      for (TNivelTransaccion* exterior : Niveles())
        for (TDataSet* datos : propios_)
          if (!exterior->Cubre(datos)) {
            datos->StartTransaction();
            exterior->unidos_.push_back(datos);
          }
    for (TDataSet* datos : propios_)
      if (Editando(*datos)) editados_.push_back(datos);
    plxIniciarTransaccion(modulos_, nombres_);
    Niveles().push_back(this);
  }
  ~TNivelTransaccion() { std::erase(Niveles(), this); }
  TNivelTransaccion(const TNivelTransaccion&) = delete;
  TNivelTransaccion& operator=(const TNivelTransaccion&) = delete;

  void Confirmar() {
    std::erase(Niveles(), this);
    plxConfirmarTransaccion(modulos_, nombres_);
    for (const QPointer<TDataSet>& datos : unidos_)
      if (datos) datos->Commit();
  }

  void Deshacer() {
    std::erase(Niveles(), this);
    std::vector<TEdicionGuardada> guardadas;
    for (const QPointer<TDataSet>& datos : editados_)
      if (datos && Editando(*datos)) guardadas.emplace_back(*datos);
    plxDeshacerTransaccion(modulos_, nombres_);
    for (auto it = unidos_.rbegin(); it != unidos_.rend(); ++it)
      if (*it) (*it)->Rollback();
    for (TEdicionGuardada& guardada : guardadas) guardada.Restaurar();
  }

 private:
  static std::vector<TNivelTransaccion*>& Niveles() {
    static std::vector<TNivelTransaccion*> niveles;
    return niveles;
  }
  bool Cubre(const TDataSet* datos) const {
    return std::find(propios_.begin(), propios_.end(), datos) != propios_.end() ||
           std::find(unidos_.begin(), unidos_.end(), datos) != unidos_.end();
  }

  TListaModulos modulos_;
  QStringList nombres_;
  std::vector<TDataSet*> propios_;
  std::vector<QPointer<TDataSet>> unidos_;
  std::vector<QPointer<TDataSet>> editados_;  // by outer levels, before this one started
};

// The frame of both dialogs: a fixed-size form with its own view and detail presenter showing a
// point of the root presenter's file, and a bottom panel with the buttons. The closing check runs
// in done(), so a check that refuses (a silent abort included) keeps the dialog open.
class TfrmPunto : public QDialog {
 public:
  TfrmPunto(TComponentePresentadorMVP& abridor, int punto, bool ampliado)
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
        abridor_(abridor),
        punto_(punto),
        anfitrion_(new QWidget(this)),
        modelo_(std::make_shared<TItemPuntoCompuesto>()),
        vista_(std::make_unique<TVistaFormulario>(anfitrion_)),
        detalle_(std::make_unique<TComponentePresentadorMVP>(modelo_, vista_.get())) {
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(anfitrion_, 1);

    IVistaFormulario* abridora = abridor.GetVista();
    vista_->SetBordes(false);
    vista_->SetSeleccionable(false);
    if (auto* marco = qobject_cast<QFrame*>(vista_->GetScrollHost()))
      marco->setFrameShape(QFrame::NoFrame);
    vista_->SetMargenIzquierdo(kMargen);
    vista_->SetAlturasAmpliadas(ampliado);
    if (abridora) {
      vista_->SetSoloLectura(abridora->GetSoloLectura());
      const TplxEventosVista& eventos = abridora->Eventos();
      vista_->Eventos().AlNavegar = eventos.AlNavegar;
      vista_->Eventos().AlControlEvento = eventos.AlControlEvento;
      vista_->Eventos().AlDetalleIniciar = eventos.AlDetalleIniciar;
      // Inner dialogs report their closing through this view to the same listener.
      vista_->Eventos().AlDetalleCerrar = eventos.AlDetalleCerrar;
    }

    TComponentePresentadorMVP* raiz =
        abridor.GetPresentadorRaiz() ? abridor.GetPresentadorRaiz() : &abridor;
    detalle_->SetPresentadorRaiz(raiz);
    detalle_->SetSinTablas(abridor.SinTablas());
    detalle_->GetTablas() = abridor.GetTablas();
    detalle_->GetModulos() = abridor.GetModulos();
    detalle_->AlRequerido = abridor.AlRequerido;

    try {
      raiz->GetArchivo().LeerPuntoEn(*modelo_, punto);
    } catch (const EplxFormato& falla) {
      plxMostrarFormato(falla);
    }
    abridor.SetPresentadorDetalle(detalle_.get());
    detalle_->GetArchivo().SetPuntoActual(punto);
    detalle_->GetArchivo().SetSubPuntoActual(-1);
    const TPunto* descriptor = raiz->GetPunto(punto);
    titulo_ = descriptor->Titulo;
    fondoEstatico_ = descriptor->FondoEstatico;
    ReleerListas();
  }

  ~TfrmPunto() override {
    if (abridor_.GetPresentadorDetalle() == detalle_.get()) abridor_.SetPresentadorDetalle(nullptr);
  }

  // Where the form's closing is reported: the opening view's detail-close event.
  void AvisarCierre(int resultado, TDataSource* fuente) const {
    IVistaFormulario* abridora = abridor_.GetVista();
    if (abridora && abridora->Eventos().AlDetalleCerrar)
      abridora->Eventos().AlDetalleCerrar({punto_, PuntoRaiz(), resultado, fuente});
  }

  // Runs the form modally; the result of the button it closed with, cancel when it did not close.
  int Ejecutar() {
    cerrado_ = false;
    qv::qvEjecutarDialogo(*this);
    return cerrado_ ? result() : mrCancelar;
  }

  void done(int resultado) override {
    qv::qvProteger([&] {
      if (!PuedeCerrar(resultado)) return;
      cerrado_ = true;
      QDialog::done(resultado);
    });
  }
  void reject() override { done(mrCancelar); }

 protected:
  // The form's first activation puts the focus on its first field, as Tab would, its text
  // selected: what the user types at once goes there.
  bool event(QEvent* evento) override {
    if (evento->type() == QEvent::WindowActivate && !enfocado_) {
      enfocado_ = true;
      if (QWidget* host = vista_->GetScrollHost())
        if (QWidget* campo = plxPrimerCampo(*host)) campo->setFocus(Qt::TabFocusReason);
    }
    return QDialog::event(evento);
  }

  // The closing check; an exception keeps the form open.
  virtual bool PuedeCerrar(int resultado) {
    if (resultado == mrImprimir) Imprimir(*this);
    return true;
  }

  // Adds the bottom panel with its buttons, and an optional strip above it; sizes the form to the
  // laid-out view within the screen, centres it and colours it.
  void Terminar(bool editable, QWidget* franja = nullptr) {
    if (franja) layout()->addWidget(franja);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlBotones"));
    panel->setFixedHeight(kAltoPanel);
    layout()->addWidget(panel);

    const QSize contenido = Contenido();
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int extra = kAltoPanel + (franja ? franja->height() : 0);
    // The window's frame and caption stay on the screen too; the view scrolls what does not fit.
    const int decorado = std::max(frameGeometry().height() - height(),
                                  style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                                      2 * kBordeVentana);
    const int ancho =
        std::min(std::max(contenido.width(), kAnchoMinimo), pantalla.width() - 2 * kBordeVentana);
    const int alto = std::min(contenido.height() + extra, pantalla.height() - decorado);
    setFixedSize(ancho, alto);
    move(pantalla.center() - rect().center());

    auto* separador = new QFrame(panel);
    separador->setFrameShape(QFrame::HLine);
    separador->setFrameShadow(QFrame::Sunken);
    separador->setGeometry(12, 0, ancho - 23, 2);
    if (plxVerificandoRequeridos)
      Boton(panel, QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"),
            QStyle::SP_BrowserReload, kMargen, mrImprimir);
    if (editable)
      Boton(panel, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"),
            QStyle::SP_DialogOkButton, ancho - 75 - 96, mrAceptar)
          ->setDefault(true);
    Boton(panel, QStringLiteral("btnCancelar"),
          editable ? QStringLiteral("&Cancelar") : QStringLiteral("&Cerrar"),
          QStyle::SP_DialogCancelButton, ancho - 75 - kMargen, mrCancelar);

    const QColor fondo = plxColor(fondoEstatico_ ? clWindow : plxColorFondo);
    for (QWidget* superficie : {static_cast<QWidget*>(this), vista_->GetPanelFinal(),
                                vista_->GetScrollHost(), vista_->GetPanelCompuesto(), franja})
      Pintar(superficie, fondo);
    QLinearGradient degrade(0, 0, 0, 1);
    degrade.setCoordinateMode(QGradient::ObjectMode);
    degrade.setColorAt(0, fondo);
    degrade.setColorAt(1, plxOscurecido(fondo));
    Pintar(panel, degrade);
  }

  TComponentePresentadorMVP& abridor_;
  int punto_;
  QString titulo_;
  bool fondoEstatico_ = false;
  QWidget* anfitrion_;
  std::shared_ptr<TItemPuntoCompuesto> modelo_;
  std::unique_ptr<TVistaFormulario> vista_;
  std::unique_ptr<TComponentePresentadorMVP> detalle_;

 private:
  // The lists the form's lookups choose from show what the presentation holds now: a record
  // saved since a list was read is among its choices.
  void ReleerListas() const {
    for (const TDBLookupComboBox* lista : anfitrion_->findChildren<TDBLookupComboBox*>())
      if (auto* consulta = dynamic_cast<IplxConsultaServidor*>(DatosDe(lista->ListSource())))
        consulta->ReleerLista();
  }

  QPushButton* Boton(QWidget* panel, const QString& nombre, const QString& texto,
                     QStyle::StandardPixmap icono, int x, int resultado) {
    auto* boton = new TBotonGlifo(style()->standardIcon(icono), texto, panel);
    boton->setObjectName(nombre);
    boton->setGeometry(x, 10, 75, 24);
    QPalette paleta = boton->palette();
    paleta.setColor(QPalette::Button, plxColor(kColorBotones));
    boton->setPalette(paleta);
    connect(boton, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
    return boton;
  }

  // The size of the laid-out view: its widest and lowest container plus the margins.
  QSize Contenido() const {
    int derecha = 0;
    int abajo = 0;
    for (const TplxEntradaContenedor& entrada : vista_->GetListaContenedores()) {
      if (!entrada.Control) continue;
      const QRect limites = entrada.Control->geometry();
      const TplxDatosControl* datos = plxDatosControl(entrada.Control);
      const bool anclado = datos && (datos->Anclas & akDerecha);
      derecha = std::max(derecha, anclado && entrada.Item
                                      ? limites.left() + plxAnchoContenedor(*entrada.Item)
                                      : limites.right() + 1);
      abajo = std::max(abajo, limites.bottom() + 1);
    }
    return {derecha + kMargen, abajo + kMargen};
  }

  bool cerrado_ = false;
  bool enfocado_ = false;  // the first field took the focus
};

// The item dialog: one record of the first source, added, modified or shown.
class TfrmDetalle : public TfrmPunto {
 public:
  TfrmDetalle(TComponentePresentadorMVP& abridor, const TplxPedidoDetalle& pedido,
              const QStringList& tablas)
      : TfrmPunto(abridor, pedido.Punto, pedido.Ampliado), pedido_(pedido), tablas_(tablas) {
    detalle_->SetFormularioDetalle(!pedido.Tablas.isEmpty());
    if (!pedido.Nuevo && !pedido.Editable && !tablas_.first().isEmpty())
      setWindowTitle(QStringLiteral("Ver formulario de ") + titulo_);
    else
      setWindowTitle((pedido.Nuevo ? QStringLiteral("Agregar ") : QStringLiteral("Modificar ")) +
                     titulo_);
    fuente_ = plxBuscarEnLista(detalle_->GetTablas(), tablas_.first());
    Terminar(pedido.Editable);
  }

  // The record of the running form holds values that are not saved.
  bool ConCambios() const { return datos_ && Modificado(); }

  void Mostrar() {
    std::unique_ptr<TNivelTransaccion> nivel;
    try {
      if (pedido_.Editable) {
        if (pedido_.Transaccion)
          nivel = std::make_unique<TNivelTransaccion>(detalle_->GetModulos(), tablas_);
        PrepararRegistro();
      }
      const TDialogoAbierto abierto(pedido_.Punto);
      datos_ = DatosDe(fuente_);
      const int resultado = Ejecutar();
      datos_ = nullptr;
      if (resultado == mrAceptar) {
        if (nivel) nivel->Confirmar();
        return;
      }
      AvisarCierre(resultado, fuente_);
      Deshacer(nivel.get());
    } catch (...) {
      datos_ = nullptr;
      qv::qvProteger([&] { Deshacer(nivel.get()); });
      throw;
    }
  }

 protected:
  bool PuedeCerrar(int resultado) override {
    if (resultado == mrAceptar) {
      if (datos_) {
        if (Editando(*datos_)) datos_->UpdateRecord();
        VerificarRequeridos();
      }
      Aceptar();
      return true;
    }
    if (resultado == mrCancelar && datos_ && Modificado())
      return qv::qvMensaje(kPreguntaCancelar, qv::mtConfirmacion) == qv::IDYES;
    return TfrmPunto::PuedeCerrar(resultado);
  }

 private:
  // Appends or edits the record, with the view's data handlers unhooked meanwhile.
  void PrepararRegistro() {
    TDataSet* datos = DatosDe(fuente_);
    if (detalle_->GetModulos().isEmpty() || !datos) return;
    vista_->EnlazarEventos(false);
    if (pedido_.Nuevo) {
      datos->Append();
      if (pedido_.Edicion) {
        datos->Post();
        if (!pedido_.Transaccion) agregado_ = datos->Bookmark();
        datos->Edit();
      }
    } else {
      datos->Edit();
    }
    vista_->EnlazarEventos(true);
  }

  bool Modificado() const {
    if (!Editando(*datos_)) return false;
    try {
      datos_->UpdateRecord();
    } catch (const std::exception&) {
      return true;  // text that does not fit its field is a change too
    }
    return datos_->Modified();
  }

  // Raises AlRequerido for every enabled container of a required item whose value is missing, in
  // container order.
  void VerificarRequeridos() {
    if (!detalle_->AlRequerido) return;
    for (TPanelContenedor* contenedor : vista_->GetContenedores()) {
      const TItem& item = contenedor->GetItem();
      if (!item) continue;
      const int nivel = item->Entero(Propiedad::Requerido);
      if (nivel != 1 && nivel != 3) continue;
      const QList<QWidget*> controles = ControlesDe(*contenedor);
      if (controles.isEmpty() || !controles.first()->isEnabled()) continue;
      TDataSet* datos =
          DatosDe(plxBuscarEnLista(detalle_->GetTablas(), item->Texto(Propiedad::Tabla)));
      if (!datos) continue;
      const TField* campo = datos->FieldByName(item->Texto(Propiedad::Campo));
      if (!campo->IsNull() && !campo->AsString().isEmpty()) continue;
      plxEnfocar(*controles.last());
      detalle_->AlRequerido(detalle_->PuntoActual(), detalle_->SubPuntoActual(),
                            item->Entero(Propiedad::EventoID),
                            kRequerido.arg(Articulo(*item), item->Texto(Propiedad::Descripcion)));
    }
  }

  // The closing event, the key of the record it depends on and the post, inside the closing
  // check: a refused post keeps the form open with the user's values.
  void Aceptar() {
    AvisarCierre(mrAceptar, fuente_);
    if (!datos_ || !Editando(*datos_)) return;
    TField* clave = datos_->FindField(pedido_.CampoClave);
    const TDataSet* dependida =
        tablas_.size() > 1 ? DatosDe(plxBuscarEnLista(detalle_->GetTablas(), tablas_.at(1)))
                           : nullptr;
    const TField* origen = dependida ? dependida->FindField(pedido_.CampoClave) : nullptr;
    if (clave && origen) clave->SetValue(origen->Value());
    datos_->Post();
  }

  // Drops the record of an editable dialog and undoes the dialog's work: the transaction level,
  // or the record that the dialog appended and posted outside any.
  void Deshacer(TNivelTransaccion* nivel) {
    if (TDataSet* datos = DatosDe(fuente_); pedido_.Editable && datos && datos->Active()) {
      datos->Cancel();
      if (agregado_ && datos->BookmarkValid(*agregado_)) {
        datos->GotoBookmark(*agregado_);
        datos->Delete();
      }
    }
    agregado_.reset();
    if (nivel) nivel->Deshacer();
  }

  TplxPedidoDetalle pedido_;
  QStringList tablas_;
  TDataSource* fuente_ = nullptr;
  TDataSet* datos_ = nullptr;  // carried while the form runs: the closing check acts on it
  std::optional<TBookmark> agregado_;
};

// The selection dialog: a point from which the user picks a record, or writes his own option.
class TfrmSeleccion : public TfrmPunto {
 public:
  TfrmSeleccion(TComponentePresentadorMVP& abridor, TplxPedidoSeleccion& pedido)
      : TfrmPunto(abridor, pedido.Punto, false), pedido_(pedido) {
    detalle_->SetSinTablas(true);
    setWindowTitle(QStringLiteral("Seleccionar ") + titulo_);
    QWidget* franja = nullptr;
    if (pedido.OtroPermitido) {
      franja = new QWidget(this);
      franja->setObjectName(QStringLiteral("pnlOtro"));
      franja->setFixedHeight(kAltoOtro);
      otro_ = new QCheckBox(kOtro, franja);
      otro_->setObjectName(QStringLiteral("chkOtro"));
      QFont negrita = otro_->font();
      negrita.setBold(true);
      otro_->setFont(negrita);
      otro_->setGeometry(kMargen, 4, 400, 20);
      texto_ = new QLineEdit(pedido.Valor, franja);
      texto_->setObjectName(QStringLiteral("edtOtro"));
      texto_->setGeometry(kMargen, 26, 300, 21);
      texto_->setEnabled(false);
      connect(otro_, &QCheckBox::toggled, texto_, &QLineEdit::setEnabled);
    }
    Terminar(true, franja);
    if (franja) texto_->resize(width() - 2 * kMargen, texto_->height());
  }

  bool Mostrar() {
    const int resultado = Ejecutar();
    if (otro_ && otro_->isChecked()) pedido_.Valor = texto_->text();
    AvisarCierre(resultado, plxBuscarEnLista(detalle_->GetTablas(), pedido_.TablaSeleccion));
    return resultado == mrAceptar;
  }

 private:
  TplxPedidoSeleccion& pedido_;
  QCheckBox* otro_ = nullptr;
  QLineEdit* texto_ = nullptr;
};

bool Deshabilitada(const IVistaFormulario* vista) {
  const auto* formulario = dynamic_cast<const TVistaFormulario*>(vista);
  return formulario && formulario->GetDeshabilitada();
}

}  // namespace

int PuntoRaiz() {
  return puntoRaiz;
}

void plxMostrarDetalle(TComponentePresentadorMVP& presentador, const TplxPedidoDetalle& pedido) {
  IVistaFormulario* vista = presentador.GetVista();
  if (Deshabilitada(vista)) return;
  QStringList tablas = pedido.Tablas;
  if (tablas.isEmpty()) tablas.append(QString());
  if (tablas.size() > 1 && !pedido.CampoClave.isEmpty() &&
      pedido.CampoClave != QLatin1String(" ")) {
    const TDataSet* dependida = DatosDe(plxBuscarEnLista(presentador.GetTablas(), tablas.at(1)));
    if (dependida && dependida->IsEmpty()) {
      qv::qvMensaje(kSinDatos, qv::mtInformacion);
      throw qv::EAbort();
    }
  }
  if (vista && vista->Eventos().AlDetalleIniciar)
    vista->Eventos().AlDetalleIniciar({pedido.Punto, -1});
  TfrmDetalle dialogo(presentador, pedido, tablas);
  dialogo.Mostrar();
}

bool plxDetalleConCambios(const QWidget& dialogo) {
  const auto* detalle = dynamic_cast<const TfrmDetalle*>(&dialogo);
  return detalle && detalle->ConCambios();
}

bool plxMostrarSeleccion(TComponentePresentadorMVP& presentador, TplxPedidoSeleccion& pedido) {
  if (Deshabilitada(presentador.GetVista())) return false;
  TfrmSeleccion dialogo(presentador, pedido);
  return dialogo.Mostrar();
}

TplxImpresora plxFijarImpresora(TplxImpresora impresora) {
  return std::exchange(Impresora(), std::move(impresora));
}

}  // namespace plx
