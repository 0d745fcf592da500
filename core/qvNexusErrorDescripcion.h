// qvNexusErrorDescripcion.h — the Spanish texts of the database server's error codes.
#pragma once
#include <QString>

namespace qv {

// The text of a server error code followed by " (" + code + ")"; the general text for a code
// without one of its own. Logs the request first.
QString qvNexusErrorDescripcion(int codigo);

}  // namespace qv
