// The grado-programme dialog on a scratch presentation: its checks in order, adding and editing,
// the question about unsaved changes, and the module list it works on.
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/db/DBCtrls.h"
#include "shell/FfrmCarrerasGradoAgregarModificar.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/shell/Teclado.h"

namespace {

using D = TfrmCarrerasGradoAgregarModificar;
using prueba::escribir;

// Fixture over the scratch presentation "USR_32_CG". Every message the dialog raises is recorded
// as "title: text" and gets respuesta as its answer.
class CarrerasGrado : public prueba::Presentacion {
 protected:
  CarrerasGrado() : Presentacion("USR_32_CG") {}
  void SetUp() override {
    Presentacion::SetUp();
    // The presenter stands in for the message boxes for the whole test, so no box waits on a user.
    // Its third argument is ignored.
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString& titulo, int) {
      mensajes << titulo + QStringLiteral(": ") + texto;
      return respuesta;
    });
  }

  // The dialog's dataset "nxqCarreras". Tests read it to check its state and its current row.
  TnxMemQuery& carreras() { return eg->DataSet(QStringLiteral("nxqCarreras")); }
  // Reads the stored rows from the table itself rather than through the dataset, so only posted
  // rows count. Each row becomes "Carrera/AnioInicio/CicloInicialComun" in idCarreras order, e.g.
  // "Medicina/2001/true".
  QStringList guardadas() {
    QStringList filas;
    const QString texto =
        valor(QStringLiteral(
                  "SELECT string_agg(Carrera || '/' || AnioInicio || '/' || CicloInicialComun, ',' "
                  "ORDER BY idCarreras) FROM Carreras"))
            .toString();
    // With no rows string_agg yields NULL, whose text is empty. Splitting that would give one
    // empty entry, so an empty list is returned instead.
    return texto.isEmpty() ? QStringList{} : texto.split(',');
  }
  // Starts as Yes; a test sets it before opening the dialog.
  int respuesta = qv::IDYES;
};

// Expected texts in the recorded form, with the title first.
const QString kSinNombre =
    QStringLiteral("Información: Debe especificar la denominación de la Carrera.");
const QString kSinAnio =
    QStringLiteral("Información: Debe especificar el año de inicio de la Carrera.");
const QString kCancelar =
    QStringLiteral("Confirmación: ¿Está seguro que desea cancelar los cambios?");

TEST_F(CarrerasGrado, AceptarExigeNombreYAnioEnOrdenYGuardaLoEscrito) {
  struct Caso {
    const char* nombre;
    const char* anio;
    QStringList mensajes;  // of "Aceptar"; none: the row is posted
  };
  // Blank and whitespace-only entries both count as missing. The name is checked before the year,
  // so the case missing both yields only the name message.
  const Caso casos[] = {
      {"", "", {kSinNombre}},        {"   ", "2001", {kSinNombre}}, {"Medicina", "", {kSinAnio}},
      {"Medicina", " ", {kSinAnio}}, {"Medicina", "2001", {}},
  };
  // All cases run on the same table, so each one compares against the rows stored before it.
  for (const Caso& c : casos) {
    mensajes.clear();
    const QStringList antes = guardadas();
    bool abierto = false;
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& w = dynamic_cast<D&>(d);
      EXPECT_EQ(w.windowTitle(), QStringLiteral("Agregar Carreras de Grado"));
      escribir(w.edtDenominacion, QString::fromUtf8(c.nombre));
      escribir(w.edtAnioInicio, QString::fromUtf8(c.anio));
      // The one click turns the flag on, so a posted row ends in "/true".
      w.chkCicloInicialComun->click();
      w.btnAceptar->click();
      // Read right after Aceptar: a failed check leaves the dialog open, a passed one closes it.
      abierto = w.isVisible();
    });
    // True only when the row was posted.
    const bool aceptado = D::Agregar(lista);
    SCOPED_TRACE(c.nombre + std::string("/") + c.anio);
    EXPECT_EQ(mensajes, c.mensajes);
    EXPECT_EQ(aceptado, c.mensajes.isEmpty());
    EXPECT_EQ(abierto, !c.mensajes.isEmpty());
    EXPECT_EQ(guardadas(),
              c.mensajes.isEmpty() ? antes + QStringList{"Medicina/2001/true"} : antes);
    // Whatever the outcome, no insert is left pending on the dataset.
    EXPECT_EQ(carreras().State(), dsBrowse);
  }
}

// Modificar edits the row the dataset stands on, here Medicina after Locate, not the last row
// added.
TEST_F(CarrerasGrado, ModificarEditaLaCarreraActual) {
  agregarCarrera("Medicina");
  agregarCarrera("Derecho");
  // Derecho was added last, so this reads Derecho's year, which must survive the edit of Medicina.
  const QString anio = leer(carreras(), "AnioInicio").toString();
  ASSERT_TRUE(carreras().Locate(QStringLiteral("Carrera"), QStringLiteral("Medicina")));
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& w = dynamic_cast<D&>(d);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificar Carreras de Grado"));
    EXPECT_EQ(w.edtDenominacion->text(), QStringLiteral("Medicina"));
    escribir(w.edtDenominacion, QStringLiteral("Medicina Veterinaria"));
    escribir(w.edtAnioInicio, QStringLiteral("1990"));
    w.btnAceptar->click();
  });
  EXPECT_TRUE(D::Modificar(lista));
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(' ').toStdString();
  // Rows stay in idCarreras order: the edited Medicina comes first, and Derecho keeps its year and
  // flag.
  EXPECT_EQ(guardadas(), (QStringList{"Medicina Veterinaria/1990/false",
                                      QStringLiteral("Derecho/%1/false").arg(anio)}));
}

// With an empty table Modificar returns false without showing the dialog and without leaving an
// insert or edit open.
TEST_F(CarrerasGrado, ModificarSinCarrerasNoMuestraNada) {
  prueba::Dialogos dialogos([&](QDialog&) { ADD_FAILURE() << "se mostró el diálogo"; });
  EXPECT_FALSE(D::Modificar(lista));
  EXPECT_EQ(carreras().State(), dsBrowse);
  EXPECT_TRUE(carreras().IsEmpty());
}

// Cancel, or the close box, with changes asks; No keeps the dialog and what was typed, Yes drops
// it. Without changes nothing is asked.
TEST_F(CarrerasGrado, CancelarConCambiosPreguntaYNoLoMantieneAbierto) {
  agregarCarrera("Medicina");
  struct Caso {
    bool escribe;
    int respuesta;
    bool cerrarVentana;  // the close box instead of "Cancelar"
    QStringList mensajes;
    bool abierto;
  };
  // The first case cancels without typing anything, so nothing is asked and the dialog closes even
  // though the answer is Yes.
  const Caso casos[] = {
      {false, qv::IDYES, false, {}, false},         {true, qv::IDNO, false, {kCancelar}, true},
      {true, qv::IDYES, false, {kCancelar}, false}, {true, qv::IDNO, true, {kCancelar}, true},
      {true, qv::IDYES, true, {kCancelar}, false},
  };
  for (const Caso& c : casos) {
    mensajes.clear();
    // Set before opening so the confirmation, if any, gets this answer.
    respuesta = c.respuesta;
    bool abierto = false;
    QString texto;
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& w = dynamic_cast<D&>(d);
      if (c.escribe) escribir(w.edtDenominacion, QStringLiteral("Odontología"));
      if (c.cerrarVentana)
        w.close();
      else
        w.btnCancelar->click();
      abierto = w.isVisible();
      texto = w.edtDenominacion->text();
    });
    // Packs the three inputs into one number so failures tell the cases apart.
    SCOPED_TRACE(c.escribe * 100 + c.respuesta * 10 + c.cerrarVentana);
    // False in every case, including Yes, because cancelling never saves.
    EXPECT_FALSE(D::Modificar(lista));
    EXPECT_EQ(mensajes, c.mensajes);
    EXPECT_EQ(abierto, c.abierto);
    if (c.abierto) {
      EXPECT_EQ(texto, QStringLiteral("Odontología"));
    }
    EXPECT_EQ(carreras().State(), dsBrowse);
    // The typed "Odontología" never reaches the row: Medicina is still stored.
    EXPECT_EQ(leer(carreras(), "Carrera").toString(), QStringLiteral("Medicina"));
  }
}

// Another presentation active in the program does not draw the programme to itself.
TEST_F(CarrerasGrado, TrabajaSobreLaListaDeQuienLoLlama) {
  const QString otroAlias = alias + QStringLiteral("_Otra");
  cliente.nxsSesion.AddAlias(otroAlias, QStringLiteral("a"));
  TqvListaModulos otra;
  otra.CrearModulosPresentacion(otroAlias);
  qvPresentacionActiva = [&] { return &otra; };
  prueba::Dialogos dialogos([&](QDialog& d) {
    auto& w = dynamic_cast<D&>(d);
    escribir(w.edtDenominacion, QStringLiteral("Medicina"));
    w.btnAceptar->click();
  });
  const bool aceptado = D::Agregar(lista);
  qvPresentacionActiva = nullptr;
  const int enLaOtra = nxValor(otra.ModuloSolicitudes()->ndbFormalia.Ejecutar(
                                   QStringLiteral("SELECT count(*) FROM Carreras")))
                           .toInt();
  otra.LiberarModulos();
  cliente.nxsSesion.DeleteAlias(otroAlias);
  EXPECT_TRUE(aceptado);
  EXPECT_EQ(guardadas().filter(QStringLiteral("Medicina/")).size(), 1);
  EXPECT_EQ(enLaOtra, 0);
}

}  // namespace
