/*
 * Checks plxColor: a TColor holds red in its low byte and blue in its third, and the system colour
 * constants take their values from the application palette's Base, Text, Button and Window roles.
 */
#include "framework/plxEstilo.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <span>

using namespace plx;

namespace {

struct Caso {
  TColor color;
  QColor esperado;
};

// Runs every case and prints the failing TColor in hex, so a mismatch shows which input produced
// it.
void Comprobar(std::span<const Caso> casos) {
  for (const auto& c : casos) EXPECT_EQ(plxColor(c.color), c.esperado) << std::hex << c.color;
}

}  // namespace

TEST(Estilo, ColoresEnOrdenAzulVerdeRojo) {
  // 6582129 is 0x00646F71 written in decimal, so it splits the same way into red 0x71, green 0x6F
  // and blue 0x64.
  const Caso kCasos[] = {
      {clBlack, QColor(0, 0, 0)},
      {clRed, QColor(255, 0, 0)},
      {clNavy, QColor(0, 0, 128)},
      {0x00D8E9EC, QColor(0xEC, 0xE9, 0xD8)},
      {0x00C56A31, QColor(0x31, 0x6A, 0xC5)},
      {6582129, QColor(0x71, 0x6F, 0x64)},
  };
  Comprobar(kCasos);
}

TEST(Estilo, ColoresDelSistemaSalenDeLaPaleta) {
  int argc = 0;
  QGuiApplication aplicacion(argc, nullptr);
  QPalette paleta;
  paleta.setColor(QPalette::Base, QColor(1, 2, 3));
  paleta.setColor(QPalette::Text, QColor(4, 5, 6));
  paleta.setColor(QPalette::Button, QColor(7, 8, 9));
  paleta.setColor(QPalette::Window, QColor(10, 11, 12));
  QGuiApplication::setPalette(paleta);
  const Caso kCasos[] = {
      {clWindow, QColor(1, 2, 3)},
      {clWindowText, QColor(4, 5, 6)},
      {clBtnFace, QColor(7, 8, 9)},
      {int(0xFF0000FFu), QColor(10, 11, 12)},  // no such system colour: the window's
  };
  Comprobar(kCasos);
}
