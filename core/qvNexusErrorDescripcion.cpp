/*
 * Maps a database server error code to its Spanish text, with the code appended in parentheses.
 * Codes missing from the table get the general text. Each call is logged before the lookup.
 */
#include "core/qvNexusErrorDescripcion.h"

#include "core/qvLog.h"

namespace qv {

namespace {

// One table row: a server code and its text in UTF-8.
struct Texto {
  int codigo;
  const char* texto;
};

// Shared by two codes, 9990 and 11276, which both report a connection lost.
const char kConexionFinalizada[] =
    "Se ha finalizado inesperadamente la conexión al servidor. Deberá reintentar la conexión para "
    "continuar trabajando. Si el problema persiste, contáctese con el administrador.";

// A plain array searched in full on each call, so the row order does not matter. A code listed
// twice would take its later row. Adding a code only needs a new row here.
const Texto kTextos[] = {
    {8455,
     "Se ha entrado en forma recursiva a un mismo hilo del servidor. Esto generará inestabilidad "
     "en futuras operaciones. Reinicie el sistema y si el problema persiste, contáctese con el "
     "Soporte Técnico."},
    {9221,
     "No se pudo acceder a un archivo del sistema. Es posible que esté siendo utilizado por otro "
     "servidor o un proceso de Windows. Si el problema persiste, contáctese con el Soporte "
     "Técnico."},
    {9475,
     "Se alcanzó la cantidad máxima de registros posibles para una tabla. Contáctese con el "
     "Soporte Técnico para encontrar una solución a este problema."},
    {9486,
     "No es posible iniciar la sesión porque se alcanzó la cantidad máxima de sesiones "
     "establecidas en el servidor. Ante cualquier duda contáctese con el administrador."},
    {9488,
     "Se alcanzó el límite de sesiones posibles. Desconecte alguna sesión y vuelva a intentar la "
     "operación. Si el problema persiste, contáctese con el Soporte Técnico."},
    {9489,
     "e alcanzó el límite de esquemas abiertos posibles. Desconecte el acceso a algún esquema y "
     "vuelva a intentar la operación. Si el problema persiste, contáctese con el Soporte "
     "Técnico."},
    {9729,
     "Se está intentando ingresar un valor duplicado para una clave única. Es posible que la "
     "información no se almacene. Si el problema persiste, contáctese con el administrador."},
    {9990, kConexionFinalizada},
    {11276, kConexionFinalizada},
    {9992,
     "No se pudo abrir un archivo del sistema. El encabezado del mismo parece estar corrupto. "
     "Contáctese con el Soporte Técnico para solucionar el problema."},
    {10009, "El nombre ingresado ya existe. Por favor ingrese un nombre distinto."},
    {10014,
     "El esquema al que se está intentando acceder no existe o ha cambiado de nombre. Si el "
     "problema persiste, contáctese con el administrador."},
    {10015, "La contraseña ingresada es incorrecta. Por favor reintente la operación."},
    {10018,
     "El esquema al que se está intentando acceder referencia a una carpeta que no existe o se "
     "ha eliminado. Si el problema persiste, contáctese con el administrador."},
    {10024,
     "La tabla que se está intentando abrir no existe o no pudo ser cargada. Si el problema "
     "persiste, contáctese con el administrador."},
    {10036, "El nombre de usuario o la contraseña son incorrectos. Por favor intente nuevamente."},
    {10067,
     "El nombre del esquema contiene carácteres inválidos. Tenga en cuenta que el nombre debe "
     "ser válido para Windows y no se permiten acentos. Si el problema persiste, contáctese con "
     "el Soporte Técnico."},
    {10241,
     "No se pudo acceder a la información debido a que está siendo modificada por otro usuario. "
     "Reintente la operación nuevamente dentro de unos instantes. Si el problema persiste, "
     "contáctese con el administrador."},
    {10249,
     "Se alcanzó el tiempo máximo de espera para acceder a un registro bloqueado por otro "
     "usuario. Por favor reintente la operación en unos instantes. Si el problema persiste, "
     "contáctese con el administrador."},
    {10253,
     "No se puede acceder al esquema seleccionado porque está siendo utilizado en modo "
     "exclusivo por otro usuario. Por favor espere unos instantes y vuelva a intentar la "
     "operación."},
    {11278,
     "No se pudo localizar un servidor en el destino que ha especificado. Verifique que el "
     "equipo y puerto de destino sean correctos, que el mismo esté activo y que la red esté "
     "funcionando sin inconvenientes."},
    {12039,
     "El servidor al que desea conectarse utiliza una versión incompatible del motor de base de "
     "datos. Por favor seleccione otro servidor de destino. Ante cualquier duda, contáctese con "
     "el administador."},
    {15461,
     "Se ha alcanzado el tiempo de espera máximo establecido para esta operación. Por favor "
     "vuelva a intentarla y si el problema persiste, contáctese con el administrador."},
    {15521, "El servidor ha generado una excepción desconocida en la operación actual: "},
    {15522,
     "El servidor de destino no tiene la base de datos que se ha especificado. Verifique el "
     "nombre de la base de datos del destino y, si el problema persiste, contáctese con el "
     "administrador."},
};

// Used for any code not in kTextos, including zero and negative ones.
const char kGeneral[] =
    "Se ha producido un error general de base de datos. Se recomienda reiniciar la aplicación y "
    "volver a intentar la operación. Si el problema persiste, contáctese con el administrador.";

}  // namespace

QString qvNexusErrorDescripcion(int codigo) {
  qvRegistrarLog(
      QStringLiteral("qvFunciones.qvNexusErrorDescripcion: Obteniendo la descripción del código ") +
      QString::number(codigo));
  // Starts from the general text and replaces it on a match. For example, 10036 gives its own text
  // followed by " (10036)", while 42 gives the general text followed by " (42)".
  const char* texto = kGeneral;
  for (const auto& t : kTextos)
    if (t.codigo == codigo) texto = t.texto;
  // The table is decoded as UTF-8 so its accented letters come through. The 15521 text ends in ":
  // ", so the code in parentheses follows it.
  return QString::fromUtf8(texto) + QStringLiteral(" (") + QString::number(codigo) + ')';
}

}  // namespace qv
