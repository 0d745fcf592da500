// qvShell.h — hands documents, addresses and programs to the desktop, through a seam that tests
// replace.
#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace qv {

struct Escritorio {
  // Opens a document or address with the desktop's program for it; true when it was handed over.
  std::function<bool(const QUrl& direccion)> abrir;
  // Starts a program on its own with its arguments; true when it started.
  std::function<bool(const QString& programa, const QStringList& argumentos)> ejecutar;
};

// Replaces the desktop and returns the previous one; empty members restore the real desktop.
Escritorio qvFijarEscritorio(Escritorio escritorio);

bool qvAbrirDocumento(const QUrl& direccion);
bool qvEjecutarPrograma(const QString& programa, const QStringList& argumentos);

}  // namespace qv
