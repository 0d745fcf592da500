// qvDias.h — the days of the week a laboratory use or a service takes place, as the lists show
// them in their calculated field Dias.
#pragma once
#include <QString>
#include <QVariantList>

class TDataSet;

// The text of the six days from Monday to Saturday (Booleans, empty when unknown): empty when any
// is unknown; "Todos los días"; "Lunes a viernes" when the five are; else the days that are,
// joined by ", " in week order.
QString qvDiasSemana(const QVariantList& dias);

// Dias := the text of the record's Lunes, Martes, Miercoles, Jueves, Viernes and Sabado.
void qvFijarDias(TDataSet& d);
