// plxLecturaCompleta.h — drives the reader over a whole definition file given as bytes, as the
// fuzz target and the replay of its seeds both do.
#pragma once
#include <QByteArray>

namespace plx {

// Parses the file, evaluates its conditions, reads the whole sheet and every point and sub-point,
// writes each point's items back and reads them again, reads points for an item dialog while
// another point's sub-point is shown, and saves points and sub-points twice over (these two for
// the first points of a long file). EplxError
// passes to the caller; the result is false when what the writer produced does not read back to
// the same lines, when the dialog's read differs from the point's own, or when the second round
// of saves changes the lines.
bool plxLeerTodo(const QByteArray& bytes);

}  // namespace plx
