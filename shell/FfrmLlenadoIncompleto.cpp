/*
 * Builds and shows the report of required information that is still missing. qvDocumentoRequerido
 * turns the check's lines into a rich-text document through the Escritor helper, which styles each
 * paragraph from one of the fixed Estilo records. Cargar hands that document to the read-only text
 * box, and Mostrar runs the dialog modally. "Abrir presentación" accepts the dialog and "Cerrar"
 * rejects it, so Mostrar's result tells the caller which one was pressed. "Imprimir..." prints the
 * box's document and leaves the dialog open.
 */
#include "shell/FfrmLlenadoIncompleto.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "framework/plxEstilo.h"
#include "platform/report/rpDialogos.h"
#include "shell/wdEstandarVista.h"

namespace {

// Passed to plx::plxColor for every Estilo with azul set, which here means kGrupo and kSubgrupo.
constexpr int kAzul = 9060397;  // 0x00BBGGRR

// The look of one paragraph: bold or not, point size, blue or black text, whether the paragraph
// starts a disc-bulleted list, its first-line indent and its alignment.
struct Estilo {
  bool negrita;
  int puntos;
  bool azul;
  bool vineta;
  int sangria;  // first line
  Qt::Alignment alineacion;
};

// kVacio is the 8-point empty spacer paragraph; kItem is the only style with an indent, 20, used
// for each missing value.
const Estilo kVacio{false, 8, false, false, 0, Qt::AlignLeft};
const Estilo kTitulo{true, 14, false, false, 0, Qt::AlignHCenter};
const Estilo kSubtitulo{true, 10, false, false, 0, Qt::AlignHCenter};
const Estilo kEncabezado{true, 10, false, false, 0, Qt::AlignLeft};
const Estilo kGrupo{true, 10, true, true, 0, Qt::AlignLeft};
const Estilo kSubgrupo{true, 8, true, true, 0, Qt::AlignLeft};
const Estilo kItem{false, 8, false, false, 20, Qt::AlignLeft};

// Adds paragraphs one after another; the document's first, empty block is the first one.
class Escritor {
 public:
  // The cursor starts at the document's start, inside its single empty block.
  explicit Escritor(QTextDocument& documento) : cursor_(&documento) {}

  void Agregar(const QString& texto, const Estilo& estilo) {
    QTextBlockFormat bloque;
    bloque.setAlignment(estilo.alineacion);
    bloque.setTextIndent(estilo.sangria);
    QTextCharFormat caracteres;
    caracteres.setFontFamilies({QStringLiteral("Verdana")});
    caracteres.setFontPointSize(estilo.puntos);
    caracteres.setFontWeight(estilo.negrita ? QFont::Bold : QFont::Normal);
    caracteres.setForeground(estilo.azul ? plx::plxColor(kAzul) : QColor(Qt::black));
    // The first call restyles the block that already exists instead of inserting one, so the
    // document gets no stray leading paragraph; every later call opens a new block with both
    // formats.
    if (primero_) {
      cursor_.setBlockFormat(bloque);
      cursor_.setBlockCharFormat(caracteres);
      primero_ = false;
    } else {
      cursor_.insertBlock(bloque, caracteres);
    }
    // createList puts the current block into a new list, so each bulleted paragraph gets a list of
    // its own.
    if (estilo.vineta) {
      QTextListFormat lista;
      lista.setStyle(QTextListFormat::ListDisc);
      cursor_.createList(lista);
    }
    // The text is inserted with the same character format as the block, so the run matches its
    // paragraph's font, size and colour.
    cursor_.insertText(texto, caracteres);
  }
  void Vacio() { Agregar({}, kVacio); }

 private:
  QTextCursor cursor_;
  bool primero_ = true;
};

}  // namespace

// Prefixes are tested longest first, because a "!!!" line also starts with "!!" and "!". Example:
// {"!!!Unidad", "!!Grupo", "!Sub", "x"} gives the intro paragraphs and spacer, then a spacer,
// heading "Unidad", spacer, then spacer, group "Grupo", spacer, then subgroup "Sub" with no extra
// spacer, then item "x", and a final spacer.
std::unique_ptr<QTextDocument> qvDocumentoRequerido(const QStringList& lineas) {
  auto documento = std::make_unique<QTextDocument>();
  QFont base(QStringLiteral("Verdana"));
  base.setPointSize(8);
  documento->setDefaultFont(base);
  Escritor e(*documento);
  e.Vacio();
  e.Agregar(QStringLiteral("INFORMACIÓN REQUERIDA"), kTitulo);
  e.Agregar(QStringLiteral("La siguiente información es requerida y no ha sido completada."),
            kSubtitulo);
  e.Agregar(QStringLiteral("La misma deberá ser llenada para poder generar el disco."), kSubtitulo);
  e.Vacio();
  for (int i = 0; i < lineas.size(); ++i) {
    const QString& linea = lineas[i];
    if (linea.startsWith(QLatin1String("!!!"))) {
      // A heading other than the first gets an extra spacer, making two empty paragraphs above it;
      // the first heading already follows the intro's spacer.
      if (i > 0) e.Vacio();
      e.Vacio();
      e.Agregar(linea.mid(3), kEncabezado);
      e.Vacio();
    } else if (linea.startsWith(QLatin1String("!!"))) {
      e.Vacio();
      e.Agregar(linea.mid(2), kGrupo);
      e.Vacio();
    } else if (linea.startsWith('!')) {
      // A subgroup right after a "!!" or "!!!" line gets no spacer, since those lines already end
      // with one; after an item or another subgroup, one spacer separates it.
      if (i > 0 && !lineas[i - 1].startsWith(QLatin1String("!!"))) e.Vacio();
      e.Agregar(linea.mid(1), kSubgrupo);
    } else {
      e.Agregar(linea, kItem);
    }
  }
  e.Vacio();
  return documento;
}

TfrmLlenadoIncompleto::TfrmLlenadoIncompleto(QWidget* padre)
    : QDialog(padre),
      wdVistaTitulo1(new TwdVistaTitulo(this)),
      redtRequerido(new QTextEdit(this)),
      btn1(new QPushButton(QStringLiteral("Imprimir..."), this)),
      btnPresentacion(new QPushButton(QStringLiteral("&Abrir presentación"), this)),
      btnAceptar(new QPushButton(QStringLiteral("Cerrar"), this)) {
  // The window gets only the system menu and the close button.
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Información faltante"));
  resize(543, 438);
  setMinimumSize(362, 226);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);
  setAutoFillBackground(true);

  QFont titulo(QStringLiteral("Verdana"), 8, QFont::Bold);
  wdVistaTitulo1->SetFont(titulo);
  wdVistaTitulo1->SetTitulo(QStringLiteral("Revisión de la información requerida"));
  wdVistaTitulo1->SetMostrarIcono(false);
  redtRequerido->setReadOnly(true);
  redtRequerido->setFont(QFont(QStringLiteral("Verdana"), 8));
  redtRequerido->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont negrita = btnPresentacion->font();
  negrita.setBold(true);
  btnPresentacion->setFont(negrita);
  btnPresentacion->setDefault(true);

  auto* separador = new QFrame(this);
  separador->setFrameShape(QFrame::HLine);
  separador->setFrameShadow(QFrame::Sunken);
  auto* botones = new QHBoxLayout;
  botones->addWidget(btn1);
  botones->addStretch(1);
  botones->addWidget(btnPresentacion);
  botones->addWidget(btnAceptar);
  auto* disposicion = new QVBoxLayout(this);
  disposicion->setContentsMargins(0, 0, 0, 8);
  disposicion->addWidget(wdVistaTitulo1);
  disposicion->addWidget(redtRequerido, 1);
  disposicion->addWidget(separador);
  auto* pie = new QHBoxLayout;
  pie->setContentsMargins(8, 0, 8, 0);
  pie->addLayout(botones);
  disposicion->addLayout(pie);

  // Printing runs through qv::qvProteger; the two closing buttons connect straight to accept and
  // reject.
  connect(btn1, &QPushButton::clicked, this, [this] { qv::qvProteger([this] { btn1Click(); }); });
  connect(btnPresentacion, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog lives on the stack, under the active window, for as long as the modal run lasts.
bool TfrmLlenadoIncompleto::Mostrar(const QStringList& lineas) {
  TfrmLlenadoIncompleto ventana(qApp->activeWindow());
  ventana.setWindowTitle(QStringLiteral("Información faltante"));
  ventana.Cargar(lineas);
  return qv::qvEjecutarDialogo(ventana) == QDialog::Accepted;
}

void TfrmLlenadoIncompleto::Cargar(const QStringList& lineas) {
  std::unique_ptr<QTextDocument> documento = qvDocumentoRequerido(lineas);
  // QTextEdit::setDocument does not take ownership of an outside document, so parenting it to the
  // text box is what makes the box's object tree free it.
  documento->setParent(redtRequerido);
  redtRequerido->setDocument(documento.release());
  // Moves the caret to the top, so the view opens at the start of the report.
  redtRequerido->moveCursor(QTextCursor::Start);
}

void TfrmLlenadoIncompleto::btn1Click() {
  QPrinter impresora;
  // When the printer choice is refused, nothing is printed.
  if (!rp::frxDialogos().ElegirImpresora(impresora, this)) return;
  impresora.setDocName(QStringLiteral("Formalia 2007 - Información requerida"));
  // The printer's document name is also set as the document's title meta-information before
  // printing.
  redtRequerido->document()->setMetaInformation(QTextDocument::DocumentTitle, impresora.docName());
  redtRequerido->print(&impresora);
}
