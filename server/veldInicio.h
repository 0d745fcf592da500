// veldInicio.h — laying out, upgrading and removing the server's database.
#pragma once
#include "server/veldConexion.h"

namespace veld {

// Creates the owner role, the user group and the database when missing, then applies every SQL file
// of the schema folders not yet applied: veld, mirtel (sis_mirtel), sis32 (sis_32), sis1 (sis_1),
// and presentacion and docentes to every database of those models. A missing system schema is laid
// out again and a missing system alias registered again; the enabled users' role is brought into
// step with the users, and spare databases laid out from other files are dropped. Only the cluster
// owner connects to postgres and template1, and only the enabled users and the owner take advisory
// locks in the database. Returns the number of files applied.
int inicializar(const Destino& destino);

// Drops the database, its users' login roles, the user group, the enabled users' role and the
// owner role.
void eliminar(const Destino& destino);

}  // namespace veld
