#include "platform/report/rpDatos.h"

namespace rp {

QVariant TfrxDBDataset::Valor(const QString& campo) const {
  if (Datos == nullptr) return {};
  if (!Datos->HasField(campo))
    throw EfrxError(QStringLiteral("El campo \"%1\" no existe en el conjunto de datos \"%2\".")
                        .arg(campo, UserName));
  if (SinRegistro()) return {};
  return Datos->FieldValue(campo);
}

TfrxGuardaCursor::TfrxGuardaCursor(IDatosInforme* datos) : datos_(datos) {
  if (datos_ != nullptr && !datos_->IsEmpty() && !datos_->Eof()) {
    marca_ = datos_->GetBookmark();
    restaurar_ = true;
  }
}

TfrxGuardaCursor::~TfrxGuardaCursor() {
  if (restaurar_) datos_->GotoBookmark(marca_);
}

}  // namespace rp
