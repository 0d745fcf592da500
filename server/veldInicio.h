// veldInicio.h — laying out, upgrading and removing the server's database.
#pragma once
#include "server/veldConexion.h"

namespace veld {

// Creates the owner role, the user group and the database when missing, then applies every SQL file
// of the schema folders not yet applied: veld, mirtel (sis_mirtel), sis32 (sis_32), sis1 (sis_1),
// and presentacion and docentes to every database of those models (a file no longer in its folder
// lays out no new database); server/veld.sql runs whole before them and server/rutinas.sql after.
// A missing system schema is laid out again and a missing system alias registered again; the
// enabled users' role and the users' connection limits are brought into step with the users, and
// spare databases laid out from other files are dropped. Only the cluster owner connects to
// postgres and template1, and only the owner takes advisory locks in the database (the enabled
// users, through its record-lock routines); no login creates large objects in it. Returns the
// number of files applied.
int inicializar(const Destino& destino);

// Lays out the database as veld init does, with the given number of spare databases per model
// (as veld reponer), and makes it a template for veld copiar: owned by the cluster owner (so that
// handing a copy to its roles leaves the template alone) and closed to connections (a database is
// copied only while nobody is connected to it).
void hacerPlantilla(const Destino& destino, int reservas);

// Lays out the missing database as a copy of the template (made by hacerPlantilla) with roles of
// its own, as veld init and veld reponer would have laid it out from the template's files: the
// template's roles give the copy's objects, rights and its row of veld.servidor to the copy's
// roles, and the template's spares are the copy's. Throws Error when the template is not one or
// the database exists.
void copiar(const Destino& destino, const std::string& plantilla);

// Drops the database, its users' login roles, the user group, the enabled users' role and the
// owner role.
void eliminar(const Destino& destino);

}  // namespace veld
