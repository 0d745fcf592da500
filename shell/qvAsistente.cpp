/*
 * Implements the wizard base on QWizard. The constructor sets the button captions and hooks page
 * changes: each new page first gets its button set from botones_, then its header subtitle is
 * fitted, then Entrar runs under the program's error guard. Every close goes through done, which
 * validates the page on an accepted close, asks PuedoCerrar, runs Cerrar and latches cerrado_, so
 * later calls return at once. validateCurrentPage adds the subclass's Siguiente to QWizard's own
 * check. The file also holds qvFilasGuardadas and the status strip with its scoped show guard.
 */
#include "shell/qvAsistente.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QWizardPage>

#include "core/qvAplicacion.h"
#include "core/qvMensaje.h"
#include "platform/db/DB.h"

namespace {

// These are the buttons that AplicarBotones and HabilitarSolo touch; any other button is left as
// QWizard sets it.
const QWizard::WizardButton kBotones[] = {QWizard::BackButton,   QWizard::NextButton,
                                          QWizard::CommitButton, QWizard::FinishButton,
                                          QWizard::CancelButton, QWizard::HelpButton};

}  // namespace

TqvAsistente::TqvAsistente(const TqvTextosAsistente& textos, QWidget* padre) : QWizard(padre) {
  setWizardStyle(QWizard::ModernStyle);
  setOptions(QWizard::NoBackButtonOnStartPage);
  setButtonText(BackButton, textos.Anterior);
  setButtonText(NextButton, textos.Siguiente);
  setButtonText(FinishButton, textos.Finalizar);
  setButtonText(CancelButton, textos.Cancelar);
  setButtonText(HelpButton, textos.Ayuda);
  // The order is fixed: buttons, then subtitle, then Entrar. Errors from Entrar are caught by
  // qvProteger instead of escaping the signal.
  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    AplicarBotones();
    AjustarSubtitulo();
    qv::qvProteger([&] { Entrar(id); });
  });
}

TqvPagina* TqvAsistente::AgregarPagina(int id, const QString& titulo, const QString& subtitulo) {
  auto* pagina = new TqvPagina;
  pagina->setTitle(titulo);
  pagina->setSubTitle(subtitulo);
  setPage(id, pagina);
  // After the wizard's own handling, which shows its buttons again.
  connect(pagina, &QWizardPage::completeChanged, this, [this] { AplicarBotones(); });
  return pagina;
}

void TqvAsistente::AjustarSubtitulo() {
  const QWizardPage* pagina = currentPage();
  // With no page or no subtitle the header stays as QWizard lays it out.
  if (!pagina || pagina->subTitle().isEmpty()) return;
  // The subtitle label is found by its text. Labels inside the page are skipped, so any other
  // label under the wizard showing the same text is adjusted.
  for (QLabel* etiqueta : findChildren<QLabel*>())
    if (etiqueta->text() == pagina->subTitle() && !pagina->isAncestorOf(etiqueta)) {
      // The header grows with it, keeping its margin below the subtitle.
      QWidget& encabezado = *etiqueta->parentWidget();
      // This is the gap between the label's last pixel row and the header's bottom. For example, a
      // 60 px header with the label's bottom at 43 leaves 17.
      const int debajo = encabezado.height() - etiqueta->geometry().bottom();
      // This is the height the label needs to wrap its text at its current width.
      const int alto = etiqueta->heightForWidth(etiqueta->width());
      etiqueta->setMinimumHeight(alto);
      // std::max keeps a larger minimum already set. For example, a label at y 10 needing 50, with
      // 17 below, asks for 77.
      encabezado.setMinimumHeight(
          std::max(encabezado.minimumHeight(), etiqueta->y() + alto + debajo));
    }
}

void TqvAsistente::FijarBotones(int id, const QList<WizardButton>& botones) {
  botones_.insert(id, botones);
  // The set is applied at once only to the page on screen; other pages get theirs when
  // currentIdChanged fires.
  if (id == currentId()) AplicarBotones();
}

void TqvAsistente::AplicarBotones() {
  const auto fijados = botones_.constFind(currentId());
  // Pages never passed to FijarBotones keep QWizard's default visibility.
  if (fijados == botones_.constEnd()) return;
  for (const WizardButton b : kBotones)
    if (QAbstractButton* boton = button(b)) boton->setVisible(fijados->contains(b));
}

void TqvAsistente::HabilitarSolo(const QList<WizardButton>& botones) {
  // Nothing is stored, so this acts only on the buttons as they stand now and is not reapplied on
  // a page change.
  for (const WizardButton b : kBotones)
    if (QAbstractButton* boton = button(b)) boton->setEnabled(botones.contains(b));
}

void TqvAsistente::Terminar(int resultado) {
  // The flag is set before done, so PuedoCerrar skips the question and done skips validating the
  // page.
  Cerrando = true;
  done(resultado);
}

void TqvAsistente::AvanzarHasta(int id) {
  // The loop stops at the target or when next() leaves the id unchanged (a refused validation, or
  // the last page). With no current page, currentId is -1, which equals the starting antes, so
  // nothing runs.
  for (int antes = -1; currentId() != id && currentId() != antes;) {
    antes = currentId();
    next();
  }
}

bool TqvAsistente::PaginaFinal(int id) const {
  const QList<int> ids = pageIds();
  // An empty wizard has no final page. pageIds comes in ascending id order, so the last entry is
  // the highest id.
  return !ids.isEmpty() && id == ids.last();
}

bool TqvAsistente::PuedoCerrar() {
  // A busy wizard refuses without asking, before the closing flag is even considered.
  if (Ocupado()) return false;
  if (Cerrando || PaginaFinal(currentId())) return true;
  return qv::qvMensaje(QStringLiteral("¿Está seguro que desea salir del asistente?"),
                       qv::mtConfirmacion) == qv::IDYES;
}

// Finish checks its page first: a refused check keeps the wizard open and its work untouched.
// The page is checked here once, so the dialog closes past QWizard's own check.
void TqvAsistente::done(int resultado) {
  // cerrado_ makes the close happen once; any later done call returns at once.
  if (cerrado_) return;
  // Only an Accepted close that Terminar did not start checks the page, and a refusal returns
  // before anything is asked.
  if (resultado == Accepted && !Cerrando && !validateCurrentPage()) return;
  bool puede = false;
  // An exception in PuedoCerrar leaves puede false, so the wizard stays open.
  qv::qvProteger([&] { puede = PuedoCerrar(); });
  if (!puede) return;
  cerrado_ = true;
  // Cerrar runs after cerrado_ is set, so a close it triggers returns at once. Its errors are
  // caught and the close still goes on.
  qv::qvProteger([&] { Cerrar(); });
  if (resultado == Accepted)
    QDialog::done(resultado);
  else
    QWizard::done(resultado);
}

bool TqvAsistente::validateCurrentPage() {
  bool valida = false;
  // Siguiente runs only when QWizard's check passes. An exception leaves valida false and keeps
  // the page.
  qv::qvProteger([&] { valida = QWizard::validateCurrentPage() && Siguiente(currentId()); });
  return valida;
}

QList<QVariantList> qvFilasGuardadas(const TDataSet& datos, const QStringList& campos) {
  QList<QVariantList> filas;
  for (int fila = 0; fila < datos.DisplayRowCount(); ++fila) {
    // Rows whose bookmark equals a default TBookmark are skipped.
    if (datos.DisplayBookmark(fila) == TBookmark()) continue;
    QVariantList valores;
    for (const QString& campo : campos)
      valores << datos.FieldValueAt(fila, datos.FieldByName(campo));
    filas << valores;
  }
  return filas;
}

TqvFranjaEstado::TqvFranjaEstado(QWidget* padre) : QFrame(padre), etiqueta_(new QLabel(this)) {
  auto* disposicion = new QHBoxLayout(this);
  // With a fixed 22 px height and 2 px margins above and below, the label gets 18 px.
  disposicion->setContentsMargins(8, 2, 8, 2);
  disposicion->addWidget(etiqueta_);
  QPalette paleta = etiqueta_->palette();
  paleta.setColor(QPalette::WindowText, Qt::white);
  etiqueta_->setPalette(paleta);
  setFixedHeight(22);
}

QString TqvFranjaEstado::Texto() const {
  return etiqueta_->text();
}

void TqvFranjaEstado::SetTexto(const QString& texto) {
  etiqueta_->setText(texto);
}

void TqvFranjaEstado::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  // The gradient runs horizontally from the left edge to the right. QFrame's own painting is not
  // called, so only the gradient and the label show.
  QLinearGradient degradado(rect().topLeft(), rect().topRight());
  degradado.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
  degradado.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
  pintor.fillRect(rect(), degradado);
}

TqvFranjaEstado::TMostrar::TMostrar(TqvFranjaEstado& franja, const QString& texto)
    : franja_(franja) {
  // The text is set and the strip shown here, and it is hidden in the destructor. Guards on one
  // strip are not counted, so whichever guard ends first hides it.
  franja_.SetTexto(texto);
  franja_.show();
}

TqvFranjaEstado::TMostrar::~TMostrar() {
  franja_.hide();
}
