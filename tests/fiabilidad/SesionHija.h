// SesionHija.h — a session of the program run by sesion_prueba in a child process: its orders go
// in as lines, its reports come out as lines, awaited without a fixed pause.
#pragma once
#include <signal.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

namespace prueba {

class SesionHija {
 public:
  // runtime: the child's runtime folder (where its single-instance lock lives), when given.
  explicit SesionHija(const QStringList& argumentos, const QString& runtime = {}) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!runtime.isEmpty()) entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    proceso_.setProcessEnvironment(entorno);
    proceso_.start(QStringLiteral(SESION_PRUEBA), argumentos);
    proceso_.waitForStarted(-1);
  }
  ~SesionHija() {
    if (proceso_.state() != QProcess::NotRunning) matar();
  }
  SesionHija(const SesionHija&) = delete;
  SesionHija& operator=(const SesionHija&) = delete;

  // Waits for the next line that begins with the text (any line for ""); false when the child
  // ended first, or after minutes without it. Lines before it are passed over.
  bool esperar(const char* inicio, int milisegundos = 600000) {
    const QDeadlineTimer limite(milisegundos);
    for (;;) {
      while (proceso_.canReadLine()) {
        lineas_ << QString::fromUtf8(proceso_.readLine()).trimmed();
        if (lineas_.last().startsWith(QLatin1String(inicio))) return true;
      }
      if (limite.hasExpired()) return false;
      if (!proceso_.waitForReadyRead(1000) && proceso_.state() == QProcess::NotRunning &&
          !proceso_.canReadLine())
        return false;
    }
  }
  // The last line read.
  QString ultima() const { return lineas_.value(lineas_.size() - 1); }
  void ordenar(const char* orden) {
    proceso_.write(orden);
    proceso_.write("\n");
    proceso_.waitForBytesWritten(-1);
  }
  void matar() {
    ::kill(static_cast<pid_t>(proceso_.processId()), SIGKILL);
    proceso_.waitForFinished(-1);
  }
  // Waits for the child's end; true when it ended by itself with status 0.
  bool terminar(int milisegundos = 600000) {
    return proceso_.waitForFinished(milisegundos) &&
           proceso_.exitStatus() == QProcess::NormalExit && proceso_.exitCode() == 0;
  }
  // What the child said, for a failure's message.
  std::string salida() {
    lineas_ << QString::fromUtf8(proceso_.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return (lineas_.join('\n') + QLatin1Char('\n') +
            QString::fromUtf8(proceso_.readAllStandardError()))
        .toStdString();
  }

 private:
  QProcess proceso_;
  QStringList lineas_;
};

}  // namespace prueba
