/*
 * Reads report data through a data source: Campo finds a field, and Valor reads it only when
 * SinRegistro sees a current record. TfrxGuardaCursor bookmarks the current record and returns to
 * it on destruction if the cursor moved and the bookmark is still valid.
 */
#include "platform/report/rpDatos.h"

namespace rp {

TField* TfrxDBDataset::Campo(const QString& campo) const {
  const TDataSet* datos = Datos();
  if (datos == nullptr) return nullptr;
  TField* campoDatos = datos->FindField(campo);
  if (campoDatos == nullptr)
    throw EfrxError(QStringLiteral("El campo \"%1\" no existe en el conjunto de datos \"%2\".")
                        .arg(campo, UserName));
  return campoDatos;
}

QVariant TfrxDBDataset::Valor(const QString& campo) const {
  const TField* campoDatos = Campo(campo);
  // Campo is asked first, so a missing field raises even when there is no record.
  if (campoDatos == nullptr || SinRegistro()) return {};
  return campoDatos->AsVariant();
}

bool TfrxDBDataset::SinRegistro() const {
  const TDataSet* datos = Datos();
  return datos == nullptr || !datos->Active() || datos->IsEmpty();
}

TfrxGuardaCursor::TfrxGuardaCursor(TDataSet* datos) : datos_(datos) {
  if (datos_ != nullptr && datos_->Active() && !datos_->IsEmpty()) marca_ = datos_->Bookmark();
}

TfrxGuardaCursor::~TfrxGuardaCursor() {
  if (marca_ != nullptr && datos_->Bookmark() != marca_ && datos_->BookmarkValid(marca_))
    datos_->GotoBookmark(marca_);
}

}  // namespace rp
