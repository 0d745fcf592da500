// qmtRegistroErrores.h — the file "ErroresBD.txt" in which the query datasets note their set-up
// faults.
#pragma once
#include <QString>

namespace qmt {

// The most lines the file keeps before a new block: a longer file is emptied first.
inline constexpr int kLineasErroresBD = 512;

// Appends a dated block naming the data set to "ErroresBD.txt" in the work folder. Nothing is
// raised or shown: a file that cannot be written loses the block.
void qmtRegistrarError(const QString& dataSet, const QString& texto);

}  // namespace qmt
