// veldOpciones.cpp — the veld tool's command line.
#include "server/veldOpciones.h"

#include <algorithm>
#include <sstream>

namespace veld {

namespace {

// How an option's value is read: Texto is kept as given, SiNo is written as "si" or "no", Numero
// is range-checked and written without leading zeros, and Bandera takes no value and is stored as
// "".
enum class Clase { Texto, SiNo, Numero, Bandera };

// minimo and maximo are read only for Clase::Numero; the other kinds leave them at 0.
struct DefOpcion {
  const char* nombre;
  Clase clase;
  const char* valor;  // how the usage text shows the value
  int minimo = 0, maximo = 0;
};

constexpr DefOpcion kOpciones[] = {
    {"base", Clase::Texto, "BASE"},
    {"puerto", Clase::Numero, "N", 1, 65535},
    {"socket", Clase::Texto, "CARPETA"},
    {"esquemas", Clase::Texto, "CARPETA"},
    {"grupo", Clase::Texto, "GRUPO"},
    {"descripcion", Clase::Texto, "TEXTO"},
    {"modelos", Clase::Texto, "32,0"},
    {"sistema", Clase::SiNo, "si|no"},
    {"bloqueado", Clase::SiNo, "si|no"},
    {"contrasenia", Clase::Bandera, ""},
    {"derechos", Clase::Texto, "IniciarClientes,..."},
    {"difusion", Clase::Numero, "PUERTO", 1, 65535},
    {"direccion", Clase::Texto, "DIRECCION"},
    {"reservas", Clase::Numero, "N", 0, 9999},
    {"plantilla", Clase::Texto, "BASE"},
};

// Taken by every command: where the cluster and the server's files are.
constexpr const char* kGenerales = "base puerto socket esquemas";

// nombre may be several words ("user add"), matched word by word against the words of the command
// line that are not options.
struct DefOrden {
  const char* nombre;
  const char* objeto;    // the name the command acts on, or null
  const char* opciones;  // the options it takes; a "!" after one: it must be given
  const char* explicacion;
};

// leerOrden takes the first entry whose words and word count match; the extra word that objeto
// adds sets "user add NOMBRE" apart from a bare "user add" with the name missing.
constexpr DefOrden kOrdenes[] = {
    {"init", nullptr, "", "prepara o actualiza la base del servidor"},
    {"plantilla", nullptr, "reservas",
     "prepara la base del servidor como plantilla de copias, con N bases de reserva por modelo: "
     "del propietario del clúster y cerrada a las conexiones"},
    {"copiar", nullptr, "plantilla!",
     "crea la base del servidor copiando la plantilla, con roles propios"},
    {"drop", nullptr, "", "elimina la base del servidor y sus roles"},
    {"user add", "NOMBRE", "grupo! descripcion modelos sistema bloqueado",
     "agrega un usuario; su contraseña se lee de la terminal o de la entrada"},
    {"user set", "NOMBRE", "grupo descripcion modelos sistema bloqueado contrasenia",
     "cambia un usuario; --contrasenia lee la nueva como al agregarlo"},
    {"user remove", "NOMBRE", "", "elimina un usuario"},
    {"group add", "NOMBRE", "descripcion derechos", "agrega un grupo con los derechos listados"},
    {"group set", "NOMBRE", "descripcion derechos",
     "cambia un grupo; --derechos lo deja con los listados"},
    {"group remove", "NOMBRE", "", "elimina un grupo sin usuarios"},
    {"serve", nullptr, "difusion direccion reservas",
     "atiende las búsquedas de los clientes, mantiene N bases de reserva por modelo y elimina "
     "las bases que una sesión terminada dejó a medio hacer"},
    {"reponer", nullptr, "reservas", "prepara bases de reserva hasta N por modelo y termina"},
};

// Splits on whitespace; an empty text gives no words, as for commands that take no options of
// their own.
std::vector<std::string> palabras(const char* texto) {
  std::vector<std::string> v;
  std::istringstream s(texto);
  for (std::string p; s >> p;) v.push_back(p);
  return v;
}

// A linear search by exact name; null for a name not in kOpciones.
const DefOpcion* definicion(const std::string& nombre) {
  for (const auto& o : kOpciones)
    if (nombre == o.nombre) return &o;
  return nullptr;
}

// The value checked and written as the commands read it.
std::string valorComprobado(const DefOpcion& d, const std::string& valor) {
  const std::string nombre = std::string("--") + d.nombre;
  switch (d.clase) {
    case Clase::SiNo: {
      const auto v = minusculas(valor);
      // minusculas lowers only ASCII letters, so "Sí" becomes "sí" and is accepted while "SÍ"
      // matches nothing and is refused.
      if (v == "si" || v == "sí" || v == "true" || v == "1") return "si";
      if (v == "no" || v == "false" || v == "0") return "no";
      throw Error(nombre + " espera si o no: " + valor);
    }
    case Clase::Numero: {
      // At most nine digits keeps std::stoi within int, and a sign, a space or an empty value
      // fails the empty check or find_first_not_of.
      const bool digitos = !valor.empty() && valor.size() <= 9 &&
                           valor.find_first_not_of("0123456789") == std::string::npos;
      if (!digitos || std::stoi(valor) < d.minimo || std::stoi(valor) > d.maximo)
        throw Error(nombre + " debe ser un número entero entre " + std::to_string(d.minimo) +
                    " y " + std::to_string(d.maximo) + ": " + valor);
      // The value is rewritten from the number, so --puerto 0080 is stored as "80".
      return std::to_string(std::stoi(valor));
    }
    default:
      return valor;
  }
}

// The option as the usage text shows it.
std::string muestra(const std::string& nombre) {
  // Every name passed here comes from kGenerales or kOrdenes, all of which appear in kOpciones; a
  // flag shows no value, as "--contrasenia".
  const DefOpcion& d = *definicion(nombre);
  return "--" + nombre + (*d.valor ? std::string(" ") + d.valor : "");
}

void comprobarOpciones(const DefOrden& orden, const Opciones& dadas) {
  const auto propias = palabras(orden.opciones);
  const auto generales = palabras(kGenerales);
  // A given option is accepted when it is general or listed by the command, with or without its
  // trailing "!".
  for (const auto& [nombre, valor] : dadas) {
    const bool admitida = std::count(generales.begin(), generales.end(), nombre) ||
                          std::count(propias.begin(), propias.end(), nombre) ||
                          std::count(propias.begin(), propias.end(), nombre + "!");
    if (!admitida)
      throw Error("La orden «" + std::string(orden.nombre) + "» no admite la opción --" + nombre +
                  ".");
  }
  // Then each required option must be present: "copiar" without --plantilla fails with "necesita
  // --plantilla BASE."
  for (const auto& p : propias)
    if (p.back() == '!' && !dadas.count(p.substr(0, p.size() - 1)))
      throw Error("La orden «" + std::string(orden.nombre) + "» necesita " +
                  muestra(p.substr(0, p.size() - 1)) + ".");
}

}  // namespace

Orden leerOrden(const std::vector<std::string>& argumentos) {
  std::vector<std::string> sueltas;
  Opciones dadas;
  for (size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    // --help wins wherever it appears, but only once the loop reaches it; an unknown option or a
    // missing value before it throws first.
    if (a == "--help" || a == "-h") return Orden{"ayuda", "", {}};
    // Any word not starting with "--", including a single-dash one other than -h, is a loose word:
    // part of the command or its object.
    if (a.rfind("--", 0) != 0) {
      sueltas.push_back(a);
      continue;
    }
    const std::string nombre = a.substr(2);
    const DefOpcion* d = definicion(nombre);
    if (!d) throw Error("veld no tiene la opción " + a + ".");
    if (d->clase == Clase::Bandera) {
      dadas[nombre] = "";
      continue;
    }
    // A value may not begin with "--", so "--base --puerto 1" reports the missing value of --base;
    // map assignment keeps the last value of a repeated option.
    if (i + 1 >= argumentos.size() || argumentos[i + 1].rfind("--", 0) == 0)
      throw Error("Falta el valor de " + a + ".");
    dadas[nombre] = valorComprobado(*d, argumentos[++i]);
  }
  for (const auto& orden : kOrdenes) {
    const auto nombre = palabras(orden.nombre);
    // Example: "user add ana" gives three loose words; "user add" has two plus one for its object,
    // so it matches and objeto is "ana", while "user add" alone has two loose words and matches
    // nothing.
    const size_t largo = nombre.size() + (orden.objeto ? 1 : 0);
    if (sueltas.size() != largo || !std::equal(nombre.begin(), nombre.end(), sueltas.begin()))
      continue;
    comprobarOpciones(orden, dadas);
    return Orden{orden.nombre, orden.objeto ? sueltas.back() : "", dadas};
  }
  // ErrorUso tells the caller to answer with the usage text.
  throw ErrorUso(sueltas.empty() ? "Falta la orden." : "Orden desconocida o incompleta.");
}

std::string uso() {
  std::string texto =
      "uso: veld [opciones generales] ORDEN [opciones de la orden]\n"
      "opciones generales:";
  for (const auto& o : palabras(kGenerales)) texto += " [" + muestra(o) + "]";
  texto += "\nórdenes:\n";
  for (const auto& orden : kOrdenes) {
    texto +=
        "  " + std::string(orden.nombre) + (orden.objeto ? std::string(" ") + orden.objeto : "");
    for (auto o : palabras(orden.opciones)) {
      const bool necesaria = o.back() == '!';
      if (necesaria) o.pop_back();
      // Required options appear bare, optional ones in brackets.
      texto += necesaria ? " " + muestra(o) : " [" + muestra(o) + "]";
    }
    texto += "\n      " + std::string(orden.explicacion) + "\n";
  }
  return texto + "  --help\n      muestra este texto\n";
}

std::string minusculas(std::string s) {
  // Each byte goes through unsigned char so that bytes above 127 are valid arguments to
  // std::tolower.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

const std::string* opcion(const Opciones& o, const char* nombre) {
  const auto i = o.find(nombre);
  return i == o.end() ? nullptr : &i->second;
}

bool si(const Opciones& o, const char* nombre) {
  // Any value other than exactly "si" counts as no, as does an option that was not given.
  const auto* v = opcion(o, nombre);
  return v && *v == "si";
}

int numero(const Opciones& o, const char* nombre, int porDefecto) {
  const auto* v = opcion(o, nombre);
  // std::stoi cannot fail on a value leerOrden stored for a number option, which is digits only.
  return v ? std::stoi(*v) : porDefecto;
}

}  // namespace veld
