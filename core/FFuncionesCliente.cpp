#include "core/FFuncionesCliente.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "core/qvCarpetas.h"
#include "core/qvLog.h"

namespace qv {

namespace {

struct Auditoria {
  QStringList lineas;
  bool ocupado = false;
  int tope = 100;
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

void guardarLineas(const QString& archivo, const QStringList& lineas) {
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return;
  for (const QString& linea : lineas) f.write((linea + QLatin1Char('\n')).toUtf8());
  f.commit();
}

}  // namespace

void qvIniciarRegistroUsuario() {
  auditoria().ocupado = false;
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
  const Ocupado ocupado(a.ocupado);
  if (QFile::exists(archivo) && !leerLineas(archivo, a.lineas)) return;
  while (a.lineas.size() > a.tope) a.lineas.removeFirst();
  if (!texto.isEmpty())
    a.lineas.append(qvFechaHora(QDateTime::currentDateTime()) + QStringLiteral(" - Usuario ") +
                    usuario + QStringLiteral(" - ") + texto + QLatin1Char('.'));
  if (separador) a.lineas.append(QString(73, QLatin1Char('-')));
  guardarLineas(archivo, a.lineas);
}

}  // namespace qv
