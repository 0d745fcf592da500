// The annexes of a presentation on real windows over a presentation on the server: the window's
// views, the add dialog's rules, the file checks and the size limit, viewing and deleting, the
// main window's command, and the server removing the annexes of a programme that is gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/qvShell.h"
#include "datamodel/FdmConvocatoria.h"
#include "framework/plxEdificador.h"
#include "platform/db/DBCtrls.h"
#include "platform/db/DBGrids.h"
#include "shell/FfrmAdjuntarAnexos.h"
#include "shell/FfrmPrincipal.h"
#include "shell/wdEstandarVista.h"
#include "tests/datamodel/PresentacionPrueba.h"
#include "tests/shell/Dialogos.h"
#include "tests/support/VentanaFalsa.h"

namespace {

// Bytes in a megabyte, for the cases around the 10 MB limit.
constexpr qint64 kMega = 1024 * 1024;
// Type keys as the tests use them. kTipoUA is a unit type, listed as "Estatuto de la institución".
// kOtroUA is the unit type that enables the free-text type. kTipoCarrera is a programme type,
// listed as "Plan de estudios".
constexpr int kTipoUA = 1;
constexpr int kOtroUA = 1000;
constexpr int kTipoCarrera = 101;

// The three refusals the tests expect: a path that cannot be opened, a file that is not a PDF, and
// the size limit.
const QString kSinArchivo = QStringLiteral(
    "No se puede abrir el archivo seleccionado. Compruebe que la ruta exista y que posea permisos "
    "de lectura sobre el mismo y vuelva a intentar la operación.");
const QString kNoPdf = QStringLiteral(
    "El archivo seleccionado no es un anexo válido. Recuerde que el anexo debe ser en formato PDF "
    "de Adobe Acrobat para poder ser ingresado.");
const QString kExcedido = QStringLiteral(
    "No se pudo almacenar el anexo debido a que se ha excedido el tamaño máximo de 10 MB "
    "permitido. Por favor incluya archivos de menor tamaño para continuar. Tenga en cuenta que si "
    "los archivos PDF han sido escaneados, el mismo deberá realizarse mediante un software OCR "
    "para evitar excesos.");

// A PDF's bytes: its header, then the filler up to the size.
QByteArray pdf(qint64 bytes, char relleno = 'x') {
  // The 9-byte header plus filler, so the total is exactly `bytes`. For example, pdf(100) is the
  // header followed by 91 'x'. Callers pass at least the header's length.
  QByteArray datos("%PDF-1.4\n");
  datos.append(QByteArray(bytes - datos.size(), relleno));
  return datos;
}

QStringList celdas(const TDataSetModel& m, int columna) {
  QStringList valores;
  for (int r = 0; r < m.rowCount(); ++r) valores << m.data(m.index(r, columna)).toString();
  return valores;
}

// What the desktop was asked to open; it refuses when told to.
class Escritorio {
 public:
  // While it lives, the desktop opener records each URL and answers with `acepta`. The destructor
  // puts the previous opener back.
  Escritorio()
      : anterior_(qv::qvFijarEscritorio({[this](const QUrl& u) {
                                           abiertos << u;
                                           return acepta;
                                         },
                                         {}})) {}
  ~Escritorio() { qv::qvFijarEscritorio(anterior_); }
  QList<QUrl> abiertos;
  bool acepta = true;

 private:
  qv::Escritorio anterior_;
};

// Fixture over the presentation USR_32_AX, recording every message and answering with `respuesta`.
class Anexos : public prueba::Presentacion {
 protected:
  Anexos() : Presentacion("USR_32_AX") {}
  void SetUp() override {
    Presentacion::SetUp();
    qv::qvFijarPresentadorMensajes([this](const QString& texto, const QString&, int) {
      textos << texto;
      return respuesta;
    });
  }

  // Stores an annex through another statement than the window's, as another user would.
  QVariant guardar(int tipo, int entidad, const QByteArray& datos) {
    // Inserted through base() rather than the window's query, so an open window does not list it
    // until it reloads. Returns the new idAnexos.
    return nxValor(base().Ejecutar(
        QStringLiteral("INSERT INTO Anexos (idTiposAnexos, idEntidad, Anexo, Extension) VALUES "
                       "(:tipo, :entidad, :anexo, 'PDF') RETURNING idAnexos"),
        {{QStringLiteral("tipo"), tipo},
         {QStringLiteral("entidad"), entidad},
         {QStringLiteral("anexo"), datos}}));
  }
  int anexosEnServidor(const QString& condicion = QStringLiteral("true")) {
    // The condition is appended after WHERE; the default "true" counts every annex.
    return contar(QStringLiteral("SELECT count(*) FROM Anexos WHERE ") + condicion);
  }
  // A file in the test's folder.
  QString archivo(const QString& nombre, const QByteArray& datos) {
    // Uses EXPECT rather than ASSERT, so the path is returned even if writing fails.
    const QString ruta = carpeta.filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
    return ruta;
  }
  TdmSolicitudes& solicitudes() { return *lista.ModuloSolicitudes(); }

  // Runs the windows: each dialog goes to the step of its kind; the open dialog takes `elegido`.
  void ejecutar(int carrera, std::function<void(TfrmAdjuntarAnexos&)> enVentana) {
    // Dispatches each dialog by class. The annexes window goes to the test's step, the add dialog
    // goes to enDialogo, and the file dialog gets `elegido` and is accepted.
    prueba::Dialogos dialogos([&](QDialog& d) {
      if (auto* v = dynamic_cast<TfrmAdjuntarAnexos*>(&d)) {
        enVentana(*v);
      } else if (auto* a = dynamic_cast<TfrmAdjuntarAnexo*>(&d)) {
        // With no enDialogo the add dialog is left open, and the runner counts it as cancelled.
        if (enDialogo) enDialogo(*a);
      } else if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccionar anexo"));
        EXPECT_EQ(f->nameFilters(), QStringList{QStringLiteral("Archivos PDF (*.pdf)")});
        EXPECT_EQ(f->defaultSuffix(), QStringLiteral("pdf"));
        f->selectFile(elegido);
        // Called through QDialog, where done is public. Being virtual, the file dialog's own done
        // still runs.
        static_cast<QDialog*>(f)->done(QDialog::Accepted);
      }
    });
    // A carrera of 0 opens the unit's view; otherwise the id selects that programme's view.
    TfrmAdjuntarAnexos::Ejecutar(lista, carrera);
  }
  // The add dialog's steps: the type by key, the file, then Aceptar.
  static void elegirTipo(TfrmAdjuntarAnexo& a, int tipo) {
    // The type is found by the key stored as item data, not by its position. activated is emitted
    // explicitly because setCurrentIndex does not emit it.
    const int indice = a.cmbTiposAnexos->findData(tipo);
    ASSERT_GE(indice, 0) << tipo;
    a.cmbTiposAnexos->setCurrentIndex(indice);
    emit a.cmbTiposAnexos->activated(indice);
  }
  void examinar(TfrmAdjuntarAnexo& a, const QString& ruta) {
    // The file dialog branch reads `elegido` when the edit's button opens it.
    elegido = ruta;
    a.edtAnexo->Button()->click();
  }
  // Adds an annex of the type with the file through the window's Adjuntar.
  void adjuntar(TfrmAdjuntarAnexos& v, int tipo, const QString& ruta) {
    // The lambda captures tipo and ruta by reference, so it is cleared after the click. A later
    // dialog then cannot run it after they are gone.
    enDialogo = [&](TfrmAdjuntarAnexo& a) {
      elegirTipo(a, tipo);
      examinar(a, ruta);
      a.btnAceptar->click();
    };
    v.btnAdjuntar->click();
    enDialogo = nullptr;
  }

  QTemporaryDir carpeta;
  QStringList textos;  // every message shown
  int respuesta = qv::IDYES;
  QString elegido;
  std::function<void(TfrmAdjuntarAnexo&)> enDialogo;
};

// The unit's view lists only its own annexes, ordered by text. The other-type annex shows its free
// text "Actas", and the programme-type annex is not listed.
TEST_F(Anexos, LaVentanaDeLaUnidadListaSusAnexosOrdenadosConSusTextos) {
  guardar(3, 1, pdf(100));
  guardar(kOtroUA, 1, pdf(100));
  base().Ejecutar(
      QStringLiteral("UPDATE Anexos SET OtroTipoAnexo = 'Actas' WHERE idTiposAnexos = "
                     "1000"));
  guardar(kTipoCarrera, 1, pdf(100));  // a programme's annex: not the unit's
  bool vista = false;
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    vista = true;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Adjuntar anexos electrónicos"));
    EXPECT_EQ(v.wdVistaTitulo1->Titulo(),
              QStringLiteral("Anexos electrónicos de la presentación por unidad académica"));
    EXPECT_EQ(v.lblDescripcion->text(),
              QStringLiteral("Desde esta opción podrán adjuntarse anexos electrónicos a la "
                             "solicitud de acreditación.\nLa lista de abajo muestra los anexos que "
                             "ya han sido adjuntados exitosamente."));
    EXPECT_TRUE(v.lblNota->text().startsWith(
        QStringLiteral("Nota:  El Anexo 4 de la carrera no deberá adjuntarse")));
    const TDataSetModel& m = *v.grdAnexos->Model();
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Anexo"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(celdas(m, 0), (QStringList{"Actas", "Reglamentos"}));
    EXPECT_TRUE(v.grdAnexos->ReadOnly());
    EXPECT_EQ(v.size(), QSize(496, 353));
    EXPECT_TRUE(v.btnCerrar->isDefault());
    v.btnCerrar->click();
  });
  EXPECT_TRUE(vista);
  // Closing the window closes both of its queries.
  EXPECT_FALSE(solicitudes().nxqAnexosUA->Active());
  EXPECT_FALSE(solicitudes().nxqTiposAnexosUA->Active());
}

// Aceptar checks the type first, then the free text of the other type, then the file, with one
// message per missing item. A complete record closes the dialog and is stored.
TEST_F(Anexos, ElDialogoExigeTipoOtroYArchivoYGuardaElAnexo) {
  const QString ruta = archivo(QStringLiteral("acta.pdf"), pdf(2000));
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    enDialogo = [&](TfrmAdjuntarAnexo& a) {
      EXPECT_EQ(a.windowTitle(), QStringLiteral("Adjuntar nuevo anexo"));
      EXPECT_FALSE(a.edtOtroTipoAnexo->isEnabled());
      EXPECT_FALSE(a.lblOtroTipoAnexo->isEnabled());
      EXPECT_EQ(a.cmbTiposAnexos->count(), 7) << "the unit's six types and its other";
      a.btnAceptar->click();
      elegirTipo(a, kOtroUA);
      EXPECT_TRUE(a.edtOtroTipoAnexo->isEnabled());
      a.btnAceptar->click();
      // textEdited is emitted by hand because setText does not emit it.
      a.edtOtroTipoAnexo->setFocus();
      a.edtOtroTipoAnexo->setText(QStringLiteral("Actas"));
      emit a.edtOtroTipoAnexo->textEdited(QStringLiteral("Actas"));
      // Switching from the other type back to a listed one disables the free text and clears
      // OtroTipoAnexo.
      elegirTipo(a, kTipoUA);
      EXPECT_FALSE(a.edtOtroTipoAnexo->isEnabled());
      EXPECT_TRUE(solicitudes().nxqAnexosUA->FieldByName("OtroTipoAnexo")->IsNull());
      a.btnAceptar->click();
      examinar(a, ruta);
      // The edit shows the file's name, not its full path.
      EXPECT_EQ(a.edtAnexo->text(), QStringLiteral("acta.pdf"));
      a.edtObservaciones->setPlainText(QStringLiteral("Vigente"));
      a.btnAceptar->click();
      EXPECT_FALSE(a.isVisible());
    };
    v.btnAdjuntar->click();
    EXPECT_EQ(celdas(*v.grdAnexos->Model(), 0), QStringList{"Estatuto de la institución"});
  });
  EXPECT_EQ(textos,
            (QStringList{"Debe seleccionar el tipo de anexo para poder aceptar los cambios.",
                         "Debe especificar el tipo de anexo para poder aceptar los cambios.",
                         "Debe especificar un archivo para poder aceptar los cambios."}));
  // Exactly one stored row with the chosen type, the unit as entity, no free text, the
  // observation, and all 2000 bytes.
  EXPECT_EQ(anexosEnServidor(QStringLiteral("idTiposAnexos = 1 AND idEntidad = 1 AND Extension = "
                                            "'PDF' AND OtroTipoAnexo IS NULL AND Observaciones = "
                                            "'Vigente' AND length(Anexo) = 2000")),
            1);
}

TEST_F(Anexos, SoloSeLeeUnArchivoPdfRegularYLegible) {
  // A directory and a link to /dev/zero, both named .pdf. Each must be refused as a file that
  // cannot be opened.
  QDir(carpeta.path()).mkdir(QStringLiteral("carpeta.pdf"));
  QFile::link(QStringLiteral("/dev/zero"), carpeta.filePath(QStringLiteral("cero.pdf")));
  struct Caso {
    QString ruta;
    QString mensaje;  // empty: the file goes into the record
  };
  // An upper-case extension is accepted. A .txt name and a file without the PDF header are refused
  // as not a PDF. A missing path, the directory and the device are refused as unopenable.
  const Caso casos[] = {
      {archivo(QStringLiteral("MAYUS.PDF"), pdf(500)), {}},
      {archivo(QStringLiteral("x.pdf.txt"), pdf(500)), kNoPdf},
      {archivo(QStringLiteral("renombrado.pdf"), QByteArray(500, 'x')), kNoPdf},
      {carpeta.filePath(QStringLiteral("ausente.pdf")), kSinArchivo},
      {carpeta.filePath(QStringLiteral("carpeta.pdf")), kSinArchivo},
      {carpeta.filePath(QStringLiteral("cero.pdf")), kSinArchivo},
  };
  for (const Caso& c : casos) {
    textos.clear();
    ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
      enDialogo = [&](TfrmAdjuntarAnexo& a) {
        examinar(a, c.ruta);
        const TField* anexo = solicitudes().nxqAnexosUA->FieldByName("Anexo");
        // The Anexo field stays null exactly when the file is refused.
        EXPECT_EQ(anexo->IsNull(), !c.mensaje.isEmpty()) << c.ruta.toStdString();
        EXPECT_EQ(a.edtAnexo->text(), c.mensaje.isEmpty() ? QFileInfo(c.ruta).fileName() : "");
        // An accepted file has changed the record, so Cancel asks and is answered Yes. After a
        // refusal only the refusal's message is expected.
        respuesta = qv::IDYES;
        a.btnCancelar->click();
      };
      v.btnAdjuntar->click();
    });
    const QStringList esperados = c.mensaje.isEmpty()
                                      ? QStringList{"¿Está seguro que desea cancelar los cambios?"}
                                      : QStringList{c.mensaje};
    EXPECT_EQ(textos, esperados) << c.ruta.toStdString();
  }
  EXPECT_EQ(anexosEnServidor(), 0);
}

// A file that grows after it was measured: the process's name file of /proc, named to begin
// like a PDF, is a regular file of size 0 that reads as the name. It is refused, not stored short.
TEST_F(Anexos, UnArchivoQueCambiaDeTamanioAlLeerseSeRechaza) {
  const auto nombre = [](const QByteArray& texto) {
    QFile comm(QStringLiteral("/proc/self/comm"));
    ASSERT_TRUE(comm.open(QIODevice::WriteOnly));
    comm.write(texto);
  };
  QFile comm(QStringLiteral("/proc/self/comm"));
  ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
  const QByteArray anterior = comm.readAll().trimmed();
  nombre("%PDF-1.4");
  const QString ruta = carpeta.filePath(QStringLiteral("creciente.pdf"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/comm"), ruta));
  // The size is 0 when measured, yet reading yields the process name, so the bytes read do not
  // match the measured size.
  ASSERT_EQ(QFileInfo(ruta).size(), 0);
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    enDialogo = [&](TfrmAdjuntarAnexo& a) {
      examinar(a, ruta);
      EXPECT_TRUE(solicitudes().nxqAnexosUA->FieldByName("Anexo")->IsNull());
      EXPECT_EQ(a.edtAnexo->text(), QString());
      a.btnCancelar->click();
    };
    v.btnAdjuntar->click();
  });
  // Gives the process back its earlier name.
  nombre(anterior);
  EXPECT_EQ(textos, QStringList{kSinArchivo});
  EXPECT_EQ(anexosEnServidor(), 0);
}

// The limit adds what is listed to the new file. 7 MB stored + 4 MB = 11 MB is refused before
// reading. 7 + 3 = 10 MB is accepted, so exactly 10 MB is allowed.
TEST_F(Anexos, ElLimiteDeDiezMegasCuentaLoListadoAntesDeLeerElArchivo) {
  struct Caso {
    qint64 almacenado, agregado;
    bool guardado;
  };
  const Caso casos[] = {{7 * kMega, 4 * kMega, false}, {7 * kMega, 3 * kMega, true}};
  for (const Caso& c : casos) {
    // Each case starts from an empty Anexos table.
    base().Ejecutar(QStringLiteral("DELETE FROM Anexos"));
    textos.clear();
    guardar(kTipoUA, 1, pdf(c.almacenado));
    const QString ruta = archivo(QStringLiteral("anexo.pdf"), pdf(c.agregado));
    ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
      enDialogo = [&](TfrmAdjuntarAnexo& a) {
        elegirTipo(a, 2);
        examinar(a, ruta);
        EXPECT_EQ(solicitudes().nxqAnexosUA->FieldByName("Anexo")->IsNull(), !c.guardado);
        a.btnAceptar->click();
        // A refused Aceptar leaves the dialog open, so it is cancelled to let the runner return.
        if (a.isVisible()) a.btnCancelar->click();
      };
      v.btnAdjuntar->click();
    });
    EXPECT_EQ(textos.contains(kExcedido), !c.guardado) << c.agregado;
    EXPECT_EQ(anexosEnServidor(), c.guardado ? 2 : 1) << c.agregado;
    EXPECT_EQ(anexosEnServidor(QStringLiteral("idTiposAnexos = 2")), c.guardado ? 1 : 0);
  }
}

// At selection, 3 MB listed + 4 MB new passes. On saving, another user's unlisted 5 MB is also
// counted: 3 + 5 + 4 = 12 MB is refused. The reloaded grid then shows both stored annexes.
TEST_F(Anexos, ElLimiteSeVuelveAVerificarConLoQueOtroUsuarioAgrego) {
  guardar(kTipoUA, 1, pdf(3 * kMega));
  const QString ruta = archivo(QStringLiteral("nuevo.pdf"), pdf(4 * kMega));
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    guardar(3, 1, pdf(5 * kMega));  // another user's, not listed yet
    adjuntar(v, 2, ruta);
    EXPECT_EQ(celdas(*v.grdAnexos->Model(), 0),
              (QStringList{"Estatuto de la institución", "Reglamentos"}));
  });
  EXPECT_EQ(textos, QStringList{kExcedido});
  EXPECT_EQ(anexosEnServidor(), 2);
  EXPECT_EQ(anexosEnServidor(QStringLiteral("idTiposAnexos = 2")), 0);
}

// Ver writes Temp.pdf in the temporary folder and hands its URL to the desktop. With nothing
// listed, nothing is written or opened.
TEST_F(Anexos, VerEscribeTempPdfAlLadoYLoEntregaAlEscritorio) {
  Escritorio escritorio;
  const QString temporal = qv::qvCarpetaTemporales() + QStringLiteral("Temp.pdf");
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    v.btnVer->click();  // nothing listed: nothing happens
    EXPECT_TRUE(escritorio.abiertos.isEmpty());
  });
  guardar(kTipoUA, 1, pdf(300, 'a'));
  guardar(2, 1, pdf(400, 'b'));
  QFile anterior(temporal);
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    TDataSetModel& m = *v.grdAnexos->Model();
    v.grdAnexos->View()->setCurrentIndex(m.index(0, 0));
    v.btnVer->click();
    // Keeps a handle on the first written file, as a viewer would.
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));  // a viewer showing the first annex
    v.grdAnexos->View()->setCurrentIndex(m.index(1, 0));
    v.btnVer->click();
    // After the second Ver, the old handle still reads the first annex while a fresh open reads
    // the second.
    EXPECT_EQ(anterior.readAll(), pdf(300, 'a')) << "the shown file is left as it was";
    QFile nuevo(temporal);
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_EQ(nuevo.readAll(), pdf(400, 'b'));
    EXPECT_EQ(escritorio.abiertos, (QList<QUrl>(2, QUrl::fromLocalFile(temporal))));
    EXPECT_TRUE(textos.isEmpty());

    // A desktop that refuses the URL gives the "could not view" message.
    escritorio.acepta = false;
    v.btnVer->click();
    // The temporary folder is removed and a plain file is put at its path, so writing Temp.pdf
    // fails with the second message and nothing is opened.
    ASSERT_TRUE(QFile::remove(temporal));
    ASSERT_TRUE(QDir(qv::qvCarpetaTemporales()).removeRecursively());
    archivo(QStringLiteral("x"), "x");
    ASSERT_TRUE(QFile::copy(carpeta.filePath(QStringLiteral("x")),
                            qv::qvCarpetaTrabajo() + QStringLiteral("Temporales")));
    v.btnVer->click();
  });
  // Removes the blocking file and recreates the temporary folder for later tests.
  QFile::remove(qv::qvCarpetaTrabajo() + QStringLiteral("Temporales"));
  qv::qvCrearTemporal();
  EXPECT_EQ(textos,
            (QStringList{
                "No se pudo visualizar el archivo. Asegúrese de tener instalado un lector de "
                "archivos PDF de Adobe Acrobat y permisos de lectura y vuelva a intentar la "
                "operación.",
                "No se pudo obtener el archivo para su visualización. Asegúrese de tener permisos "
                "de escritura y que el disco no esté lleno y vuelva a intentar la operación."}));
  // Two successful Ver clicks plus the refused one; the failed write adds none.
  EXPECT_EQ(escritorio.abiertos.size(), 3) << "the failed write opens nothing";
}

// The question depends on the view: unit or programme. With nothing listed nothing is asked. No
// keeps the annex and Yes removes it from the grid and the server.
TEST_F(Anexos, EliminarPreguntaSegunLaVistaYBorraSoloConSi) {
  const QVariant carrera = agregarCarrera("Medicina");
  struct Caso {
    int carrera, tipo, entidad;
    const char* pregunta;
  };
  const Caso casos[] = {
      {0, kTipoUA, 1,
       "¿Está seguro que desea eliminar el anexo por unidad académica seleccionado?"},
      {carrera.toInt(), kTipoCarrera, carrera.toInt(),
       "¿Está seguro que desea eliminar el anexo por carrera seleccionado?"},
  };
  for (const Caso& c : casos) {
    textos.clear();
    ejecutar(c.carrera, [&](TfrmAdjuntarAnexos& v) { v.btnEliminar->click(); });
    EXPECT_TRUE(textos.isEmpty()) << "nothing listed, nothing asked";
    guardar(c.tipo, c.entidad, pdf(100));
    // No comes first, so the same annex is asked about twice and deleted only on the second
    // answer.
    for (const int r : {qv::IDNO, qv::IDYES}) {
      respuesta = r;
      ejecutar(c.carrera, [&](TfrmAdjuntarAnexos& v) {
        v.btnEliminar->click();
        EXPECT_EQ(v.grdAnexos->Model()->rowCount(), r == qv::IDYES ? 0 : 1);
      });
      EXPECT_EQ(anexosEnServidor(), r == qv::IDYES ? 0 : 1);
    }
    EXPECT_EQ(textos, QStringList(2, QString::fromUtf8(c.pregunta)));
  }
}

// Cancel on an untouched record closes without a question. After a type is chosen, No keeps the
// dialog open and Yes closes it. Nothing is stored either way.
TEST_F(Anexos, CancelarPreguntaSoloSiHayCambiosYNoDejaElDialogo) {
  ejecutar(0, [&](TfrmAdjuntarAnexos& v) {
    enDialogo = [&](TfrmAdjuntarAnexo& a) { a.btnCancelar->click(); };
    v.btnAdjuntar->click();
    EXPECT_TRUE(textos.isEmpty()) << "an untouched record goes without a question";
    enDialogo = [&](TfrmAdjuntarAnexo& a) {
      elegirTipo(a, kTipoUA);
      respuesta = qv::IDNO;
      a.btnCancelar->click();
      EXPECT_TRUE(a.isVisible());
      respuesta = qv::IDYES;
      a.btnCancelar->click();
      EXPECT_FALSE(a.isVisible());
    };
    v.btnAdjuntar->click();
    EXPECT_EQ(v.grdAnexos->Model()->rowCount(), 0);
  });
  EXPECT_EQ(textos, QStringList(2, QStringLiteral("¿Está seguro que desea cancelar los cambios?")));
  EXPECT_EQ(anexosEnServidor(), 0);
}

// One presentation shows the unit's annexes and then each programme's own. After every close, the
// programme query gets its SQL text back and loses its master source. An annex added in b's view
// is stored with b as entity.
TEST_F(Anexos, LaUnidadYLuegoCadaCarreraEnUnaMismaPresentacion) {
  const int a = agregarCarrera("Abogacía").toInt();
  const int b = agregarCarrera("Bioquímica").toInt();
  guardar(kTipoUA, 1, pdf(100));
  guardar(kTipoCarrera, a, pdf(100));
  guardar(102, a, pdf(100));
  guardar(103, b, pdf(100));
  TnxMemQuery& consulta = *solicitudes().nxqAnexosCarrera;
  // The query's text before any window opens, to compare after each close.
  const QStringList texto = consulta.SQL;
  struct Caso {
    int carrera;
    QString titulo;
    QStringList anexos;
  };
  const Caso casos[] = {
      {0,
       "Anexos electrónicos de la presentación por unidad académica",
       {"Estatuto de la institución"}},
      {a,
       "Anexos electrónicos de la presentación por carrera",
       {"Plan de estudios", "Reconocimiento oficial del título"}},
      {b, "Anexos electrónicos de la presentación por carrera", {"Programas de las asignaturas"}},
  };
  const QString ruta = archivo(QStringLiteral("plan.pdf"), pdf(100));
  for (const Caso& c : casos) {
    ejecutar(c.carrera, [&](TfrmAdjuntarAnexos& v) {
      EXPECT_EQ(v.wdVistaTitulo1->Titulo(), c.titulo);
      EXPECT_EQ(celdas(*v.grdAnexos->Model(), 0), c.anexos) << c.carrera;
    });
    EXPECT_EQ(consulta.SQL, texto) << "closing gives the query its own text back";
    EXPECT_EQ(consulta.MasterSource(), nullptr);
  }
  ejecutar(b, [&](TfrmAdjuntarAnexos& v) { adjuntar(v, 104, ruta); });
  EXPECT_EQ(anexosEnServidor(QStringLiteral("idTiposAnexos = 104 AND idEntidad = %1").arg(b)), 1);
}

TEST_F(Anexos, LaVistaDeLaVentanaEligeLaUnidadOLaCarreraActual) {
  const int carrera = agregarCarrera("Odontología").toInt();
  // The programme just added is current, so the annexes go to it.
  EXPECT_EQ(qvCarreraAnexos(lista), carrera) << "a programme's view";
  auto* administrador = dynamic_cast<plx::TplxAdministrador*>(
      qvComponente(*lista.ModuloConvocatoria(), QStringLiteral("plxAdministrador")));
  ASSERT_NE(administrador, nullptr);
  // Once the administrator activates view 1, the result is 0.
  administrador->ActivarVista(1);
  EXPECT_EQ(qvCarreraAnexos(lista), 0) << "the institutional view";
}

// The main window's command opens the annexes window for the active subwindow's presentation, in
// the current programme's view, with exactly one dialog run.
TEST_F(Anexos, ElComandoDeLaVentanaPrincipalSigueALaPresentacionActiva) {
  const int carrera = agregarCarrera("Farmacia").toInt();
  guardar(kTipoCarrera, carrera, pdf(100));
  QStringList titulos;
  {
    TfrmPrincipal principal;
    // addSubWindow gives the window to the MDI area, which deletes it along with the main window
    // at the end of the block.
    auto* ventana = new prueba::VentanaFalsa({}, &lista);
    principal.mdiArea->addSubWindow(ventana);
    ventana->show();
    principal.mdiArea->setActiveSubWindow(ventana);
    prueba::Dialogos dialogos([&](QDialog& d) {
      auto& v = dynamic_cast<TfrmAdjuntarAnexos&>(d);
      titulos << v.wdVistaTitulo1->Titulo();
      EXPECT_EQ(celdas(*v.grdAnexos->Model(), 0), QStringList{"Plan de estudios"});
    });
    principal.Accion(QStringLiteral("actAdjuntarAnexos"))->trigger();
    EXPECT_EQ(dialogos.ejecutados, 1);
  }
  EXPECT_EQ(titulos, QStringList{"Anexos electrónicos de la presentación por carrera"});
}

// ---- the server

TEST_F(Anexos, UnaCarreraEliminadaNoDejaAnexos) {
  // Deleting a programme through the dataset removes its programme-type annexes (types above 100).
  // The unit-type annex with the same entity id and b's annex remain, so 2 are left.
  const QVariant a = agregarCarrera("Arquitectura");
  const QVariant b = agregarCarrera("Biología");
  guardar(kTipoCarrera, a.toInt(), pdf(100));
  guardar(1001, a.toInt(), pdf(100));
  guardar(kTipoCarrera, b.toInt(), pdf(100));
  guardar(kTipoUA, a.toInt(), pdf(100));  // the unit's, whatever its entity
  TnxMemQuery& carreras = eg->DataSet(QStringLiteral("nxqCarreras"));
  ASSERT_TRUE(carreras.Locate(QStringLiteral("idCarreras"), a));
  carreras.Delete();
  EXPECT_EQ(
      anexosEnServidor(QStringLiteral("idEntidad = %1 AND idTiposAnexos > 100").arg(a.toInt())), 0);
  EXPECT_EQ(anexosEnServidor(), 2);
}

TEST_F(Anexos, LaActualizacionYElDesempaqueQuitanLosAnexosSinCarrera) {
  const int carrera = agregarCarrera("Enfermería").toInt();
  const QString esquema = cliente.nxsSesion.EsquemaServidor(alias);
  auto& s = prueba::servidorCompartido();
  const std::string e = esquema.toStdString();
  // Rows an older server let be (its triggers off): annexes of programmes that are gone, beside
  // one of the unit's.
  const auto sinDisparadores = [&](const std::string& valores) {
    // session_replication_role = replica keeps ordinary triggers from firing, so the rows go in
    // unchecked.
    s.consultar("SET session_replication_role = replica; INSERT INTO \"" + e +
                "\".Anexos (idTiposAnexos, idEntidad) VALUES " + valores);
  };
  // Entities 900 and 901 are not programmes of this presentation; 902 carries a unit-type annex.
  sinDisparadores("(101, 900), (1001, 901), (1, 902)");
  guardar(kTipoCarrera, carrera, pdf(100));
  ASSERT_EQ(anexosEnServidor(), 4);
  // The applied record of the annexes template is removed, so aplicar_plantillas runs that
  // template again over this schema.
  s.consultar("DELETE FROM veld.aplicados WHERE esquema = '" + e +
              "' AND archivo = '560-anexos.sql'; SELECT veld.aplicar_plantillas('" + e +
              "', 'presentacion')");
  // The two orphan rows are gone; the programme's annex and the unit's 902 remain.
  EXPECT_EQ(anexosEnServidor(), 2);
  EXPECT_EQ(anexosEnServidor(QStringLiteral("idEntidad IN (%1, 902)").arg(carrera)), 2);

  // Orphans are added again. The original keeps all 4; only the copy unpacked from its archive is
  // checked.
  sinDisparadores("(101, 900), (1001, 901)");
  ASSERT_EQ(anexosEnServidor(), 4);
  const QString copia = alias + QStringLiteral("Copia");
  ASSERT_TRUE(cliente.CompactarEsquema(alias));
  ASSERT_TRUE(cliente.DescompactarEsquema(TdmCliente::ArchivoEsquema(alias), copia));
  const QString otro = cliente.nxsSesion.EsquemaServidor(copia);
  const auto filas =
      s.consultar("SELECT idEntidad FROM \"" + otro.toStdString() + "\".Anexos ORDER BY idEntidad");
  // The copy is deleted before the assertions, so a failure does not leave it on the server.
  cliente.nxsSesion.DeleteAlias(copia);
  ASSERT_EQ(filas.size(), 2u);
  // Ordered by idEntidad, so the programme's id comes before 902.
  EXPECT_EQ(*filas[0][0], std::to_string(carrera));
  EXPECT_EQ(*filas[1][0], "902");
}

}  // namespace
