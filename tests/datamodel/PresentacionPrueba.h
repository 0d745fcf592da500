// PresentacionPrueba.h — a new presentation opened through the module list, with its academic
// unit, for the topic modules' tests; message boxes are answered and recorded, and data sets are
// filled by field name.
#pragma once
#include <gtest/gtest.h>

#include "core/qvLog.h"
#include "core/qvMensaje.h"
#include "datamodel/FdmEstructuraGobierno.h"
#include "platform/db/DBErrors.h"
#include "session/FdmCliente.h"
#include "session/FdmSolicitudes.h"
#include "session/qmtMemTable.h"
#include "session/qvControlador.h"
#include "tests/platform/nx/ClientePrueba.h"
#include "tests/session/ClienteServidor.h"

namespace prueba {

using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

class Presentacion : public ::testing::Test {
 protected:
  // The prefix names the presentation's alias apart from other suites' ("USR_32_PE").
  explicit Presentacion(const char* prefijo) : prefijo_(QLatin1String(prefijo)) {}

  void SetUp() override {
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return qv::IDOK;
    });
    cliente.Conectar(q(u->administrador), QStringLiteral("clave"), servidorCompartido().puerto(),
                     destinoServidor());
    dmCliente = &cliente;
    alias = prefijo_ + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    cliente.nxsSesion.AddAlias(alias, QStringLiteral("a"));
    lista.CrearModulosPresentacion(alias);
    eg = dynamic_cast<TdmEstructuraGobierno*>(lista.ModuloEstructuraGobierno());
    ASSERT_NE(eg, nullptr);
    eg->AgregarUnidadAcademica();
    eg->GuardarUnidadAcademica();
  }
  void TearDown() override {
    lista.LiberarModulos();
    cliente.nxsSesion.DeleteAlias(alias);
    dmCliente = nullptr;
    qv::qvFijarPresentadorMensajes({});
  }

  TnxDatabase& base() { return lista.ModuloSolicitudes()->ndbFormalia; }
  QVariant valor(const QString& sql) { return nxValor(base().Ejecutar(sql)); }
  int contar(const QString& sql) { return valor(sql).toInt(); }
  static void abrir(TDataSet& d) {
    if (!d.Active()) d.Open();
  }
  static void fijar(TDataSet& d, Valores valores) {
    for (const auto& [campo, v] : valores) d.FieldByName(QLatin1String(campo))->SetAsVariant(v);
  }
  static QVariant leer(TDataSet& d, const QString& campo) {
    return d.FieldByName(campo)->AsVariant();
  }
  static QVariant leer(TDataSet& d, const char* campo) { return leer(d, QLatin1String(campo)); }
  // Appends a row with the values and posts it; the new row's key.
  static QVariant agregar(TnxMemQuery& d, Valores valores) {
    abrir(d);
    d.Append();
    fijar(d, valores);
    d.Post();
    return leer(d, d.IdentityField);
  }
  // Edits the current row and posts it.
  static void editar(TnxMemQuery& d, Valores valores) {
    abrir(d);
    d.Edit();
    fijar(d, valores);
    d.Post();
  }
  QVariant agregarCarrera(const char* nombre) {
    return agregar(eg->DataSet(QStringLiteral("nxqCarreras")), {{"Carrera", nombre}});
  }
  // The values of a field over the rows, in the data set's order.
  static QStringList columna(TnxMemQuery& d, const char* campo) {
    QStringList valores;
    abrir(d);
    for (d.First(); !d.Eof(); d.Next()) valores << d.FieldByName(QLatin1String(campo))->AsString();
    return valores;
  }

  // A plan data set's duration check as a table: years outside 1 and the bound, then months
  // outside 0 and 11, are refused with their box (not logged), reset and never written; values
  // within are posted.
  void revisarDuracionPlan(TnxMemQuery& planes, int maximo, const char* textoAnios) {
    const QString anios = QStringLiteral("Información: ") + QString::fromUtf8(textoAnios);
    const QString meses = QStringLiteral(
        "Información: La duración de la carrera en meses debe estar comprendida entre 0 (cero) y "
        "11 (once) meses.");
    struct Caso {
      int anios, meses;
      QString mensaje;    // empty: posted
      const char* campo;  // the field reset
      int restablecido;
    };
    const Caso casos[] = {
        {0, 0, anios, "DuracionCarrera", 5},          {maximo + 1, 0, anios, "DuracionCarrera", 5},
        {-1, 12, anios, "DuracionCarrera", 5},        {5, 12, meses, "DuracionCarreraMeses", 0},
        {5, -1, meses, "DuracionCarreraMeses", 0},    {1, 0, {}, "DuracionCarrera", 1},
        {maximo, 11, {}, "DuracionCarreraMeses", 11},
    };
    abrir(planes);
    for (const Caso& c : casos) {
      mensajes.clear();
      qv::qvVaciarLog();
      const int antes = contar(QStringLiteral("SELECT count(*) FROM PlanesEstudioVigentes"));
      planes.Append();
      EXPECT_EQ(leer(planes, "DuracionCarrera").toInt(), 5);
      fijar(planes, {{"DuracionCarrera", c.anios}, {"DuracionCarreraMeses", c.meses}});
      if (c.mensaje.isEmpty())
        planes.Post();
      else
        EXPECT_THROW(planes.Post(), EAbort);
      const int despues = contar(QStringLiteral("SELECT count(*) FROM PlanesEstudioVigentes"));
      EXPECT_EQ(leer(planes, c.campo).toInt(), c.restablecido) << c.anios << "/" << c.meses;
      if (c.mensaje.isEmpty()) {
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(' ').toStdString();
        EXPECT_EQ(despues, antes + 1);
        EXPECT_EQ(planes.State(), dsBrowse);
      } else {
        EXPECT_EQ(mensajes, QStringList{c.mensaje}) << c.anios << "/" << c.meses;
        EXPECT_EQ(despues, antes);
        EXPECT_EQ(planes.State(), dsInsert);
        EXPECT_TRUE(qv::qvLineasLog().filter(QStringLiteral("duración")).isEmpty());
        planes.Cancel();
      }
    }
  }

  // The chairs of an activity just added: its first chair, and a second added with an address,
  // each with its students' row and their names as the chair lists show them; their keys.
  std::pair<QVariant, QVariant> revisarCatedrasNuevas(TnxMemQuery& catedras) {
    const auto alumnos = [this](const QVariant& catedra) {
      return contar(QStringLiteral("SELECT count(*) FROM AlumnosCatedras WHERE "
                                   "idCatedrasActCurriculares = %1")
                        .arg(catedra.toInt()));
    };
    EXPECT_EQ(columna(catedras, "Catedra"), QStringList{"Cátedra 1"});
    EXPECT_EQ(columna(catedras, "cCatedra"), QStringList{"Catedra única"});
    EXPECT_EQ(leer(catedras, "idProvincias").toInt(), 1);
    const QVariant primera = leer(catedras, "idCatedrasActCurriculares");
    EXPECT_EQ(alumnos(primera), 1);
    const QVariant segunda = agregar(catedras, {{"Calle", "Chile 1"}});
    EXPECT_EQ(leer(catedras, "Catedra").toString(), QStringLiteral("Cátedra 2"));
    EXPECT_EQ(alumnos(segunda), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CatedrasActCurriculares C JOIN "
                                    "Domicilios D USING (idDomicilios) WHERE D.Calle = 'Chile 1'")),
              1);
    catedras.Reabrir();
    EXPECT_EQ(columna(catedras, "cCatedra"), (QStringList{"Cátedra 1", "Cátedra 2"}));
    return {primera, segunda};
  }

  // With the activity's two chairs: one may go, the last stays with a logged message, and the
  // activity's deletion takes it without one.
  void revisarCatedraUnica(TnxMemQuery& catedras, TnxMemQuery& actividades,
                           const QVariant& actividad) {
    mensajes.clear();
    catedras.Last();
    catedras.Delete();
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_THROW(catedras.Delete(), EAbort);
    EXPECT_EQ(mensajes,
              QStringList{QStringLiteral(
                  "Información: No se puede borrar la cátedra única de la actividad curricular "
                  "porque la misma es necesaria para completar la información de los puntos "
                  "pertinentes.")});
    EXPECT_TRUE(qv::qvUltimaLineaLog().contains(QStringLiteral("cátedra única")));
    EXPECT_EQ(catedras.RecordCount(), 1);
    ASSERT_TRUE(actividades.Locate(QStringLiteral("idActividadesCurriculares"), actividad));
    actividades.Delete();
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CatedrasActCurriculares")), 0);
    EXPECT_EQ(mensajes.size(), 1);
  }

  const Usuarios* u = (prepararCliente(), &usuarios());
  TdmCliente cliente;
  QString alias;
  TqvListaModulos lista;
  TdmEstructuraGobierno* eg = nullptr;
  QStringList mensajes;  // "caption: text" of every box shown

 private:
  QString prefijo_;
};

}  // namespace prueba
