// nxEmpaquetado.h — packing a database into an archive and unpacking one, through the transfer
// table.
//
// The archive is a ZIP with "manifiesto.json" (format, model, and each table with its columns and
// types) and one CSV file per table, as the server's COPY writes it with a header line: NULL is an
// empty field and an empty text a quoted one; binary data travels as hexadecimal text.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class TnxDatabase;
class TnxSession;

// The lead of every refusal of an archive; its reason follows.
inline const QString nxArchivoNoValido = QStringLiteral("El archivo comprimido no es válido: ");

// Types of the rows of the transfer table.
namespace nxTipoTransferencia {
constexpr int Descomprimir = 1;  // "Archivo para descomprimir": an archive sent for an unpack
constexpr int Comprimido = 2;    // "Archivo comprimido": the archive a pack produced
}  // namespace nxTipoTransferencia

// Packs the alias's database in one consistent snapshot and stores the archive as the user's
// transfer row of type 2 (replacing an older one). The user must be the signed-in one.
void nxEmpaquetar(TnxSession& sesion, const QString& alias, const QString& usuario);

// Takes the user's newest transfer row of type 1 (deleting it whatever happens) and loads it, in
// one transaction, into the alias, which must be waiting for an unpack (added with the path "s";
// any other existing alias is refused with 10009). A wrong model, a missing or extra table, a
// column that differs, a bad entry or a damaged archive is refused, and the alias is dropped.
// Rows the server's unpack routines drop (a post's activities without the post) are told to the
// session's log receiver.
void nxDesempaquetar(TnxSession& sesion, const QString& alias, const QString& usuario);

// Sends an archive for an unpack: stores it through the management database as the user's transfer
// row of type 1 written at `fecha`, and the database's session remembers it (TransferenciaPropia),
// so that the unpack that takes the row does not bring it back. The row's key.
QVariant nxEnviarTransferencia(TnxDatabase& gestion, const QString& usuario,
                               const QByteArray& archivo, const QDateTime& fecha);

// Takes the user's newest transfer row of the type with a key above `posterior`, deleting it, and
// returns its archive, which travels as bytes rather than as text; empty when there is none. The
// archive the session stored in that row, unchanged since, does not travel back. Runs on the
// session's own connection, outside the transactions of any database.
std::optional<QByteArray> nxTomarTransferencia(TnxSession& sesion, int tipo, const QString& usuario,
                                               qint64 posterior = 0);
