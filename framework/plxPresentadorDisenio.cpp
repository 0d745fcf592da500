// The presenter's form-designer operations: commands on the selection, the clipboard, points and
// the blank sheet.
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "framework/plxComandos.h"
#include "framework/plxFunciones.h"
#include "framework/plxPresentador.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace plx {

namespace {

const QString kCorte = QStringLiteral("\r\n");

const QStringList kFichaNueva = {
    QString::fromUtf16(kDeclaracion),
    QStringLiteral("<Ficha Nombre=\"Sin título\" Resumen=\"Ficha sin título\" Titulo=\"ST\" "
                   "Detalle=\"Ficha sin título\">"),
    QStringLiteral("<Punto Nombre=\"1\" Resumen=\"Punto 1\" Titulo=\"Punto 1\" "
                   "Detalle=\"Punto Nro. 1\" Visible=\"1\">"),
    QStringLiteral("</Punto>"),
    QStringLiteral("</Ficha>"),
};

const QString kErrorFichaNueva =
    QStringLiteral("No se pudo crear la ficha nueva en la carpeta %1: %2");

// The command of that index in the model's command set, held while it runs: running it clears
// the selection, which rebuilds the set.
template <typename Comando>
std::shared_ptr<Comando> ComandoDe(TItemPuntoCompuesto& modelo, size_t indice) {
  const auto& comandos = modelo.GetComandos().GetComandos();
  return indice < comandos.size() ? std::dynamic_pointer_cast<Comando>(comandos[indice]) : nullptr;
}

// The group that holds the shown items; none when nothing is shown.
std::shared_ptr<TItemPuntoCompuesto> GrupoMostrado(const TItemPuntoCompuesto& modelo) {
  if (modelo.Cantidad() == 0) return nullptr;
  return std::dynamic_pointer_cast<TItemPuntoCompuesto>(modelo.GetItem(0));
}

QString LineasSeleccion(TSeleccion& seleccion) {
  QStringList lineas;
  for (const TItem& item : seleccion.GetItems()) plxEscribirItem(*item, lineas);
  return lineas.isEmpty() ? QString() : lineas.join(kCorte) + kCorte;
}

// The items of the lines that begin with "<Item", read into a group of their own; a line that
// breaks the format shows the format error (the line's message first) and aborts silently.
std::shared_ptr<TItemPuntoCompuesto> LeerLineasItems(const QStringList& lineas) {
  auto leidos = std::make_shared<TItemPuntoCompuesto>();
  try {
    for (int k = 0; k < int(lineas.size()); ++k)
      if (plxEsLineaItem(lineas.at(k))) plxLeerPropiedadesAvanzadas(*leidos, lineas, k);
  } catch (const EplxFormato& causa) {
    EplxFormato error(plxMensajeFormato());
    error.Detalle = causa.Message();
    error.Linea = causa.Linea;
    plxMostrarFormato(error);
  }
  return leidos;
}

}  // namespace

void TComponentePresentadorMVP::AgregarItem(int tipo, bool antes) {
  if (const auto comando = ComandoDe<TAgregarComando>(*modelo_, 1)) {
    comando->SetTipo(tipo);
    comando->SetAntes(antes);
    comando->Ejecutar();
  }
  GuardarPunto();
}

void TComponentePresentadorMVP::EjecutarEliminar() {
  if (const auto comando = ComandoDe<TEliminarComando>(*modelo_, 0)) comando->Ejecutar();
}

void TComponentePresentadorMVP::SeleccionarTodo() {
  if (const auto grupo = GrupoMostrado(*modelo_)) modelo_->GetSeleccion().SeleccionarHijos(grupo);
}

void TComponentePresentadorMVP::QuitarSeleccion() {
  modelo_->GetSeleccion().Limpiar();
}

void TComponentePresentadorMVP::AgregarPunto() {
  auto punto = std::make_shared<TPunto>(archivo_.get());
  const QString numero = QString::number(archivo_->CantidadPuntos() + 1);
  punto->Nombre = numero;
  punto->Resumen = QStringLiteral("Punto ") + numero;
  punto->Titulo = punto->Resumen;
  punto->Detalle = QStringLiteral("Punto Nro. ") + numero;
  archivo_->AgregarPunto(punto);
}

void TComponentePresentadorMVP::GuardarPunto() {
  if (archivo_->PuntoActual() == -1) return;
  archivo_->Guardar();
  archivo_->Analizar();
}

void TComponentePresentadorMVP::GuardarComo(const QString& archivo) {
  GuardarPunto();
  archivo_->SetNombreArchivo(archivo);
  archivo_->GuardarArchivo();
}

void TComponentePresentadorMVP::Copiar() {
  QGuiApplication::clipboard()->setText(LineasSeleccion(modelo_->GetSeleccion()));
}

void TComponentePresentadorMVP::Cortar() {
  TCambios cambios(modelo_->Sujeto());
  Copiar();
  TEliminarComando(&modelo_->GetSeleccion()).Ejecutar();
}

void TComponentePresentadorMVP::PegarItems() {
  static const QRegularExpression kFinLinea(QStringLiteral("\r\n|\r|\n"));
  const auto leidos = LeerLineasItems(QGuiApplication::clipboard()->text().split(kFinLinea));
  if (leidos->Cantidad() == 0) return;
  TCambios cambios(modelo_->Sujeto());
  auto grupo = GrupoMostrado(*modelo_);
  if (!grupo) {
    grupo = std::make_shared<TItemPuntoCompuesto>();
    modelo_->Agregar(grupo);
  }
  const auto items = leidos->GetItems();
  for (const TItem& item : items) grupo->Agregar(item);
}

void TComponentePresentadorMVP::NuevaFicha() {
  qv::qvCrearTemporal();
  const QString carpeta = qv::qvCarpetaTemporales();
  QTemporaryFile temporal(carpeta + QStringLiteral(".FichaNueva-XXXXXX.plx"));
  if (!temporal.open() || temporal.write(plxEscribirLineas(kFichaNueva)) < 0 || !temporal.flush())
    throw qv::EInOutError(kErrorFichaNueva.arg(carpeta, temporal.errorString()));
  temporal.close();
  Abrir(temporal.fileName());
}

}  // namespace plx
