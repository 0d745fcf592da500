/*
 * Checks the per-control data record: a control has none until plxAsignarDatosControl first asks
 * for one, later calls hand back that same record, and destroying the control releases it together
 * with the item it holds.
 */
#include "framework/plxControl.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using namespace plx;

TEST(DatosControl, ElRegistroNaceConElPrimerUsoYSeVaConElControl) {
  auto item = std::make_shared<THojaCuadro>();
  std::weak_ptr<TItemPuntoComponente> testigo = item;
  auto control = std::make_unique<QLineEdit>();
  EXPECT_EQ(plxDatosControl(control.get()), nullptr);
  EXPECT_EQ(plxDatosControl(nullptr), nullptr);

  TplxDatosControl& datos = plxAsignarDatosControl(control.get());
  datos.Item = std::move(item);
  datos.ColorNormal = clWindow;
  EXPECT_EQ(&plxAsignarDatosControl(control.get()), &datos);
  ASSERT_EQ(plxDatosControl(control.get()), &datos);
  EXPECT_EQ(plxDatosControl(control.get())->ColorNormal, clWindow);

  // The item was moved into the record, so the record is its last owner and the weak witness
  // expires with the control.
  control.reset();
  EXPECT_TRUE(testigo.expired());
}
