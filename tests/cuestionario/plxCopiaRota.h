// plxCopiaRota.h — a definition file of the questionnaire copied with some of its lines changed,
// for the lint's tests of broken files.
#pragma once
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "framework/plxTexto.h"

namespace plx {

// One change of a copy: the first match of buscar in the first line that matches donde becomes
// poner.
struct TCambio {
  QString donde, buscar, poner;
};

// A copy of a file with its changes made; linea is the 1-based line of the first one.
struct TCopiaRota {
  QTemporaryDir carpeta;
  QString ruta;
  int linea = -1;

  TCopiaRota(const char* archivo, const std::vector<TCambio>& cambios) {
    QFile origen(QDir(FORMALIA_PLX).filePath(archivo));
    origen.open(QIODevice::ReadOnly);
    QStringList lineas = plxLeerLineas(origen.readAll());
    for (const TCambio& cambio : cambios)
      for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].contains(QRegularExpression(cambio.donde))) {
          lineas[i].replace(lineas[i].indexOf(cambio.buscar), cambio.buscar.size(), cambio.poner);
          if (linea < 0) linea = int(i) + 1;
          break;
        }
    ruta = carpeta.filePath(archivo);
    QFile copia(ruta);
    copia.open(QIODevice::WriteOnly);
    copia.write(plxEscribirLineas(lineas));
  }
  TCopiaRota(const char* archivo, const QString& donde, const QString& buscar, const QString& poner)
      : TCopiaRota(archivo, std::vector<TCambio>{{donde, buscar, poner}}) {}
};

}  // namespace plx
