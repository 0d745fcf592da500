// qvLog.h — the checker log: the last lines of what the program did, kept in memory.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The most lines the checker log keeps; the oldest goes first.
inline constexpr int kLineasComprobador = 100;

// Date and time as the logs write them: the short date and the long time of the locale.
QString qvFechaHora(const QDateTime& momento);

// Appends "[date time] text" and drops the oldest line beyond the cap.
void qvRegistrarLog(const QString& texto);

// The last n lines (all when fewer), newest first, joined by CR LF.
QString qvUltimasLineasLog(int n);

// The newest line; empty when nothing was logged.
QString qvUltimaLineaLog();

// Every line, oldest first.
QStringList qvLineasLog();

// Empties the log (start-up creates it empty).
void qvVaciarLog();

// The one listener told after every change; an empty function detaches it.
void qvSuscribirLog(std::function<void()> alCambiar);

}  // namespace qv
