// The row copy of the transfers over data sets held in memory: flags, skipped fields, value rules
// and the details that follow each copied row.
#include <gtest/gtest.h>

#include "platform/db/DB.h"
#include "session/qvMigraciones.h"
#include "tests/core/Prueba.h"

namespace {

// A programme table and its subjects, linked by idCarreras. The target's fields differ from the
// source's where the copy must adapt: a shorter note, a code kept as text.
struct Juego {
  TDataSet carreras, materias;
  TDataSource ndsCarreras;

  explicit Juego(bool destino) {
    carreras.AddField("idCarreras", ftInteger);
    carreras.AddField("Nombre", ftString, 20);
    carreras.AddField("Notas", ftString, destino ? 5 : 30);
    carreras.AddField("Codigo", destino ? ftString : ftInteger, 10);
    carreras.AddField("idDomicilios", ftInteger);
    carreras.AddField("idFichas", ftInteger);
    if (destino) carreras.AddField("Doble", ftInteger, 0, fkCalculated);
    materias.AddField("idMaterias", ftInteger);
    materias.AddField("idCarreras", ftInteger);
    materias.AddField("Materia", ftString, 20);
    ndsCarreras.SetDataSet(&carreras);
    materias.SetMasterSource(&ndsCarreras);
    materias.SetMasterFields("idCarreras");
    materias.SetDetailFields("idCarreras");
  }

  void carrera(int id, const QString& nombre, const QStringList& nombresMaterias) {
    carreras.Open();
    materias.Open();
    carreras.Append();
    carreras.FieldByName("idCarreras")->SetAsInteger(id);
    carreras.FieldByName("Nombre")->SetAsString(nombre);
    carreras.FieldByName("Notas")->SetAsString("notas de " + nombre);
    carreras.FieldByName("Codigo")->SetAsInteger(id * 100);
    carreras.FieldByName("idDomicilios")->SetAsInteger(id + 50);
    carreras.FieldByName("idFichas")->SetAsInteger(id + 70);
    carreras.Post();
    for (const QString& m : nombresMaterias) {
      materias.Append();
      materias.FieldByName("idMaterias")->SetAsInteger(id * 10 + materias.RecordCount());
      materias.FieldByName("Materia")->SetAsString(m);
      materias.Post();
    }
  }

  // "Nombre: materia, materia" for every programme, in order.
  QStringList contenido() {
    QStringList filas;
    for (carreras.First(); !carreras.Eof(); carreras.Next()) {
      QStringList nombres;
      for (materias.First(); !materias.Eof(); materias.Next())
        nombres << materias.FieldByName("Materia")->AsString();
      filas << carreras.FieldByName("Nombre")->AsString() + ": " + nombres.join(", ");
    }
    return filas;
  }

  void copiarDesde(Juego& origen, bool vaciar, bool agregar) {
    qv::qvCopiarTabla(origen.carreras, carreras, {&origen.materias}, {&materias}, vaciar, agregar);
  }
};

struct Caso {
  const char* nombre;
  bool vaciar, agregar;
  QStringList esperado;
};

TEST(CopiarTabla, AgregaOEditaFilasYCopiaLosDetallesDeCadaUna) {
  const Caso casos[] = {
      {"agrega sin vaciar",
       false,
       true,
       {"Previa: Vieja", "Medicina: Anatomía, Fisiología", "Derecho: Romano"}},
      {"vacía y agrega", true, true, {"Medicina: Anatomía, Fisiología", "Derecho: Romano"}},
      // Each source row overwrites the same target row; its key moves the details' view along.
      {"edita la fila actual", false, false, {"Derecho: Romano"}},
  };
  for (const auto& c : casos) {
    Juego origen(false), destino(true);
    origen.carrera(1, "Medicina", {"Anatomía", "Fisiología"});
    origen.carrera(2, "Derecho", {"Romano"});
    destino.carrera(9, "Previa", {"Vieja"});
    destino.copiarDesde(origen, c.vaciar, c.agregar);
    EXPECT_EQ(destino.contenido(), c.esperado) << c.nombre;
    EXPECT_TRUE(origen.carreras.Active() && destino.materias.Active()) << c.nombre;
  }
}

TEST(CopiarTabla, UnDestinoVacioSinAgregarRecibeUnaFilaNueva) {
  Juego origen(false), destino(true);
  origen.carrera(1, "Medicina", {});
  destino.copiarDesde(origen, false, false);
  EXPECT_EQ(destino.contenido(), QStringList{"Medicina: "});
}

TEST(CopiarTabla, AdaptaLosValoresYNuncaCopiaClavesNiEnlaces) {
  Juego origen(false), destino(true);
  origen.carrera(1, "Medicina", {"Anatomía"});
  destino.copiarDesde(origen, false, true);
  destino.carreras.First();
  const TDataSet& c = destino.carreras;
  EXPECT_EQ(c.FieldByName("Notas")->AsString(), "notas");            // cut to the target's size
  EXPECT_EQ(c.FieldByName("Codigo")->AsVariant(), QVariant("100"));  // a number arrives as text
  EXPECT_TRUE(c.FieldByName("idDomicilios")->IsNull());
  EXPECT_TRUE(c.FieldByName("idFichas")->IsNull());
  EXPECT_EQ(c.FieldByName("idCarreras")->AsInteger(), 1);  // a plain key is copied
  destino.materias.First();
  // The detail's link comes from its new master row; the rest of the row is copied.
  EXPECT_EQ(destino.materias.FieldByName("idCarreras")->AsInteger(), 1);
  EXPECT_EQ(destino.materias.FieldByName("idMaterias")->AsInteger(), 10);
}

TEST(CopiarTabla, AbreLosDataSetsCerradosYSusMaestros) {
  Juego origen(false), destino(true);
  origen.carrera(1, "Medicina", {"Anatomía"});
  qv::qvCopiarTabla(origen.materias, destino.materias, {}, {}, false, true);
  EXPECT_TRUE(destino.carreras.Active());
  EXPECT_TRUE(destino.materias.Active());
}

}  // namespace
