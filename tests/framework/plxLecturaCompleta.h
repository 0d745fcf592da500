// plxLecturaCompleta.h — drives the reader over a whole definition file given as bytes, as the
// fuzz target and the replay of its seeds both do.
#pragma once
#include <QByteArray>

namespace plx {

// Parses the file, evaluates its conditions, reads the whole sheet and every point and sub-point,
// and writes each point's items back and reads them again. EplxError passes to the caller; the
// result is false when what the writer produced does not read back to the same lines.
bool plxLeerTodo(const QByteArray& bytes);

}  // namespace plx
