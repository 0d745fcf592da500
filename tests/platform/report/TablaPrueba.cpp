#include "TablaPrueba.h"
#include <QFontDatabase>

TablaPrueba::TablaPrueba(QStringList campos, std::vector<std::vector<QVariant>> filas)
    : campos_(std::move(campos)), filas_(std::move(filas)) {}

void TablaPrueba::SeguirA(const TablaPrueba* maestro, const QString& campoMaestro,
                          const QString& campo) {
  maestro_ = maestro;
  campoMaestro_ = campoMaestro;
  campo_ = campo;
  vista_ = false;
}

void TablaPrueba::Sincronizar() const {
  const QVariant clave =
      maestro_ == nullptr || maestro_->Eof() ? QVariant() : maestro_->FieldValue(campoMaestro_);
  if (vista_ && clave == claveVista_) return;
  vista_ = true;
  claveVista_ = clave;
  cursor_ = 0;
  visibles_.clear();
  const int columna = campos_.indexOf(campo_);
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i)
    if (maestro_ == nullptr || (clave.isValid() && filas_[i][columna] == clave))
      visibles_.push_back(i);
}

const std::vector<int>& TablaPrueba::Visibles() const {
  Sincronizar();
  return visibles_;
}

int TablaPrueba::Posicion() const {
  const std::vector<int>& visibles = Visibles();
  return cursor_ < visibles.size() ? visibles[cursor_] : -1;
}

void TablaPrueba::IrA(int fila) {
  GotoBookmark(fila);
}

void TablaPrueba::First() {
  Sincronizar();
  cursor_ = 0;
}

void TablaPrueba::Next() {
  if (!Eof()) ++cursor_;
}

bool TablaPrueba::Eof() const {
  return cursor_ >= Visibles().size();
}

bool TablaPrueba::IsEmpty() const {
  return Visibles().empty();
}

bool TablaPrueba::HasField(const QString& campo) const {
  return campos_.contains(campo, Qt::CaseInsensitive);
}

QVariant TablaPrueba::FieldValue(const QString& campo) const {
  const int fila = Posicion();
  if (fila < 0) return {};
  for (int i = 0; i < campos_.size(); ++i)
    if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0) return filas_[fila][i];
  return {};
}

QVariant TablaPrueba::GetBookmark() const {
  return Posicion();
}

void TablaPrueba::GotoBookmark(const QVariant& marca) {
  const std::vector<int>& visibles = Visibles();
  for (size_t i = 0; i < visibles.size(); ++i)
    if (visibles[i] == marca.toInt()) cursor_ = i;
}

void CargarFuentes() {
  static const bool cargadas = [] {
    for (const char* archivo :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      QFontDatabase::addApplicationFont(QString::fromLatin1(archivo));
    return true;
  }();
  (void)cargadas;
}
