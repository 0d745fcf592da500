// qvCorreo.h — the system report and the support mail, handed to the desktop's mail client,
// which shows the message to the user before it is sent.
#pragma once
#include <QString>

namespace qv {

// The support team's address (a value of the build).
QString qvCorreoSoporte();
// "MIRTEL - Soporte técnico".
QString qvNombreSoporte();
// "Soporte técnico".
QString qvAsuntoSoporte();

// The state of the system and the last 25 checker-log lines, newest first, in CR LF lines.
QString qvInformeSistema();

// Opens one message in the mail client for review; true when it was handed over. Raises
// EMapiError when no mail client could be started.
bool qvEnviarCorreo(const QString& nombre, const QString& direccion, const QString& asunto,
                    const QString& adjunto, const QString& texto);

}  // namespace qv
