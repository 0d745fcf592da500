#include "TablaPrueba.h"
#include <QApplication>
#include <QFontDatabase>
#include <gtest/gtest.h>
#include <memory>

TablaPrueba::TablaPrueba(QStringList campos, std::vector<std::vector<QVariant>> filas)
    : campos_(std::move(campos)), filas_(std::move(filas)) {}

void TablaPrueba::SeguirA(const TablaPrueba* maestro, const QString& campoMaestro,
                          const QString& campo) {
  maestro_ = maestro;
  campoMaestro_ = campoMaestro;
  campo_ = campo;
  cursor_ = 0;
  claveVista_ = QVariant();
}

void TablaPrueba::Sincronizar() const {
  if (maestro_ == nullptr) return;
  const QVariant clave = maestro_->Eof() ? QVariant() : maestro_->FieldValue(campoMaestro_);
  if (clave != claveVista_) {
    claveVista_ = clave;
    cursor_ = 0;
  }
}

std::vector<int> TablaPrueba::Visibles() const {
  Sincronizar();
  std::vector<int> visibles;
  const int columna = campos_.indexOf(campo_);
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i)
    if (maestro_ == nullptr || (claveVista_.isValid() && filas_[i][columna] == claveVista_))
      visibles.push_back(i);
  return visibles;
}

int TablaPrueba::Posicion() const {
  const std::vector<int> visibles = Visibles();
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
  const std::vector<int> visibles = Visibles();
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

namespace {

// The report tests draw and measure text and open widgets: they run inside one application.
class EntornoAplicacion : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nombre[] = "pruebas";
    static char* argv[] = {nombre, nullptr};
    aplicacion_ = std::make_unique<QApplication>(argc, argv);
    CargarFuentes();
  }
  void TearDown() override { aplicacion_.reset(); }

 private:
  std::unique_ptr<QApplication> aplicacion_;
};

const auto* const kEntorno = ::testing::AddGlobalTestEnvironment(new EntornoAplicacion);

}  // namespace
