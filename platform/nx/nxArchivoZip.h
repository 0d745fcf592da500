// nxArchivoZip.h — ZIP archives held in memory, as the packed databases travel.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

struct TnxEntrada {
  QString Nombre;
  QByteArray Datos;
};

// Packs the entries, deflated, into one archive.
QByteArray nxEscribirZip(const QList<TnxEntrada>& entradas);

// Reads every entry of an archive. Refuses (EnxDatabaseError) a damaged or truncated archive
// (9992), an entry whose name leaves the archive's root, and an entry larger than the limit.
QList<TnxEntrada> nxLeerZip(const QByteArray& archivo, qint64 limiteEntrada);
