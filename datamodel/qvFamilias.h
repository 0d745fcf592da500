// qvFamilias.h — families of names and texts that the topic modules declare from one small table
// (a pattern and its items) instead of spelling each member out.
#pragma once
#include <QString>
#include <QStringList>

namespace qv {

// The numbers desde..hasta as texts.
QStringList qvNumeros(int desde, int hasta);
// Every item prefixed: qvPrefijar("P", {"1", "2"}) gives {"P1", "P2"}.
QStringList qvPrefijar(const QString& prefijo, const QStringList& items);
// The pattern once per item, each "%1" replaced by the item, joined by the separator.
QString qvSerie(const QString& patron, const QStringList& items,
                const QString& separador = QStringLiteral(", "));
// The names of several families over the same items, family after family.
QStringList qvFamilias(const QStringList& patrones, const QStringList& items);
// The presentation's year and the n before it: {"A", "P1", ..., "Pn"}.
QStringList qvPeriodos(int n);
// A declaration's fields of one type: "a I; b I".
QString qvDeclarar(const QStringList& nombres, const char* tipo);
// A SELECT's columns of one table alias: "T.a, T.b".
QString qvColumnas(const char* alias, const QStringList& nombres);
// The names of a brace family: "Cargo{1–3}Ded" gives Cargo1Ded..Cargo3Ded; an item may be a
// range with a prefix ("P1–P7") or a single text ("A"), items separated by commas.
QStringList qvExpandir(const QString& familia);
// A declaration's fields from groups "names type", separated by ";", each name a brace family,
// names separated by commas; the groups after "calculado:" are calculated fields:
// "idA, Carga{1–2} I; Nombre S20; calculado: Total I".
QString qvCampos(const QString& grupos);
// A text kept for the program's life, for declarations that point at their texts; equal texts
// are kept once.
const char* qvGuardar(const QString& texto);

}  // namespace qv
