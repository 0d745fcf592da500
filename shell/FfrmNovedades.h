// FfrmNovedades.h — the release notes of the program's revisions.
#pragma once

class TfrmNovedades {
 public:
  // Shows the notes modally.
  static bool Ejecutar();
};
