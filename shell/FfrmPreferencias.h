// FfrmPreferencias.h — the preferences dialog over the user's settings store.
#pragma once

namespace qv {
class TqvConfiguracion;
}

class TfrmPreferencias {
 public:
  // Shows the dialog with the stored settings; writes them back and answers true only when it
  // closes with "&Aceptar".
  static bool Ejecutar(qv::TqvConfiguracion& store);
};
