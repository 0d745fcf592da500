// Small data sets shared by the data-set tests.
#pragma once
#include <QStringList>
#include <vector>

#include "platform/db/DB.h"

// A data set of people: idPersonas (integer), Nombre (string of 10), Activo (Boolean).
inline void DefinePersonas(TDataSet& ds) {
  ds.FieldDefs().Add("idPersonas", ftInteger);
  ds.FieldDefs().Add("Nombre", ftString, 10);
  ds.FieldDefs().Add("Activo", ftBoolean);
}

// Appends and posts one person.
inline void AgregarPersona(TDataSet& ds, int id, const QString& nombre, bool activo = true) {
  ds.Append();
  ds.FieldByName("idPersonas")->SetAsInteger(id);
  ds.FieldByName("Nombre")->SetAsString(nombre);
  ds.FieldByName("Activo")->SetAsBoolean(activo);
  ds.Post();
}

// The values of one field over the visible records, from the first; the position is kept.
inline QStringList Columna(TDataSet& ds, const QString& field) {
  QStringList values;
  for (int row = 0; row < ds.RecordCount(); ++row)
    values << ds.FieldValueAt(row, ds.FieldByName(field)).toString();
  return values;
}

// A link that records what its data source tells it and can hold pending text for a field.
class EnlaceDePrueba : public TDataLink {
 public:
  QStringList eventos;
  TField* campoPendiente = nullptr;
  QVariant textoPendiente;

 protected:
  void ActiveChanged() override { eventos << (Active() ? "activo" : "inactivo"); }
  void EditingChanged() override { eventos << (Editing() ? "editando" : "sin editar"); }
  void DataSetChanged() override { eventos << "conjunto"; }
  void DataSetScrolled() override { eventos << "desplazado"; }
  void RecordChanged(TField* field) override {
    eventos << (field ? "campo " + field->FieldName() : "registro");
  }
  void UpdateData() override {
    eventos << "actualizar";
    if (campoPendiente) campoPendiente->SetAsVariant(textoPendiente);
    campoPendiente = nullptr;
  }
};
