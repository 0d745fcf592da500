#include "core/FFuncionesCliente.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "core/qvArchivos.h"
#include "core/qvCarpetas.h"
#include "core/qvExcepciones.h"
#include "core/qvLog.h"
#include "core/qvMensaje.h"

namespace qv {

namespace {

struct Auditoria {
  QStringList lineas;
  bool ocupado = false;
  int tope = 100;
  bool avisada = false;  // the user was told of a failed save in this run
};

Auditoria& auditoria() {
  static Auditoria a;
  return a;
}

// Clears the busy flag on every way out.
struct Ocupado {
  explicit Ocupado(bool& bandera) : bandera_(bandera) { bandera_ = true; }
  ~Ocupado() { bandera_ = false; }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;
  bool& bandera_;
};

bool leerLineas(const QString& archivo, QStringList& lineas) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QString texto = QString::fromUtf8(f.readAll());
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
  lineas = texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
  return true;
}

// The reason when the file could not be saved whole (the file that was there stays as it was);
// empty when saved.
QString guardarLineas(const QString& archivo, const QStringList& lineas) {
  // A folder removed while the program runs is made again.
  qvCrearCarpetaPrivada(QFileInfo(archivo).absolutePath());
  try {
    qvGuardarArchivo(archivo, [&lineas](QIODevice& salida) {
      for (const QString& linea : lineas) salida.write((linea + QLatin1Char('\n')).toUtf8());
    });
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return {};
}

// A failed save goes to the checker log each time, and to the user once per run: the program
// goes on without its audit lines.
void avisarFalla(Auditoria& a, const QString& falla) {
  qvRegistrarLog(QStringLiteral("FFuncionesCliente.RegistrarLineaLog: No se pudo guardar el "
                                "registro de acciones del usuario. ") +
                 falla);
  if (std::exchange(a.avisada, true)) return;
  qvMensaje(QStringLiteral("No se pudo guardar el registro de acciones del usuario. Verifique que "
                           "haya espacio disponible en el disco. El sistema seguirá funcionando, "
                           "pero las acciones que realice podrían no quedar registradas.") +
                QStringLiteral("\r\n\r\n") + falla,
            mtAdvertencia);
}

}  // namespace

void qvIniciarRegistroUsuario() {
  auditoria().ocupado = false;
  auditoria().avisada = false;
  auditoria().lineas.clear();
  qvCrearCarpetaPrivada(qvCarpetaRegistro());
}

int LineasLogUsuario() {
  return auditoria().tope;
}
void FijarLineasLogUsuario(int lineas) {
  auditoria().tope = lineas;
}

void RegistrarAccionUsuario(const QString& usuario, const QString& texto, bool separador) {
  RegistrarLineaLog(texto, usuario, qvCarpetaRegistro() + QStringLiteral("UsuarioLog.txt"),
                    separador);
}

void RegistrarLineaLog(const QString& texto, const QString& usuario, const QString& archivo,
                       bool separador) {
  Auditoria& a = auditoria();
  if (a.ocupado) return;
  QString falla;
  {
    const Ocupado ocupado(a.ocupado);
    if (QFile::exists(archivo) && !leerLineas(archivo, a.lineas)) return;
    while (a.lineas.size() > a.tope) a.lineas.removeFirst();
    if (!texto.isEmpty())
      a.lineas.append(qvFechaHora(QDateTime::currentDateTime()) + QStringLiteral(" - Usuario ") +
                      usuario + QStringLiteral(" - ") + texto + QLatin1Char('.'));
    if (separador) a.lineas.append(QString(73, QLatin1Char('-')));
    falla = guardarLineas(archivo, a.lineas);
  }
  if (!falla.isEmpty()) avisarFalla(a, falla);
}

}  // namespace qv
