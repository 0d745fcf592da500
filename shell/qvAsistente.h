// qvAsistente.h — the base of the program's wizards on QWizard: the button captions, the closing
// flag and the close rule shared by Cancel, the close box and Escape, the buttons each page shows,
// page changes whose errors reach the program's handler, a guard that keeps the wizard open while
// a long step runs, what keeps a wizard's entries for its next run after a lost link closed it, and
// the status strip of the pages.
#pragma once
#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWizard>
#include <QWizardPage>
#include <functional>
#include <utility>

class QLabel;
class TDataSet;

// A page of a wizard; Completa, when set, decides whether Next or Finish may be pressed (call
// completeChanged when its answer changes).
class TqvPagina : public QWizardPage {
 public:
  using QWizardPage::QWizardPage;
  std::function<bool()> Completa;
  bool isComplete() const override { return Completa ? Completa() : QWizardPage::isComplete(); }
};

// The captions of the wizard's buttons.
struct TqvTextosAsistente {
  QString Anterior = QStringLiteral("< Anterior");
  QString Siguiente = QStringLiteral("Siguiente >");
  QString Finalizar = QStringLiteral("&Finalizar");
  QString Cancelar = QStringLiteral("Cancelar");
  QString Ayuda = QStringLiteral("Ay&uda");
};

class TqvAsistente : public QWizard {
 public:
  explicit TqvAsistente(const TqvTextosAsistente& textos = {}, QWidget* padre = nullptr);

  // Adds the page at its index; an empty title and subtitle leave the page without a header.
  TqvPagina* AgregarPagina(int id, const QString& titulo = {}, const QString& subtitulo = {});
  // The buttons the page shows, in this order (by default Back, Next, Finish and Cancel as Qt
  // shows them).
  void FijarBotones(int id, const QList<WizardButton>& botones);
  // Enables or disables every button of the current page but those listed, which are enabled.
  void HabilitarSolo(const QList<WizardButton>& botones);

  // Once set, closing asks nothing.
  bool Cerrando = false;
  // Closes with the result without asking (the closing flag is set).
  void Terminar(int resultado);
  // Next, until the page is the current one or a page stays.
  void AvanzarHasta(int id);

  // While it lives the wizard refuses to close, silently, whoever asks (the close box, Escape).
  class TOcupado {
   public:
    explicit TOcupado(TqvAsistente& asistente) : asistente_(asistente) { ++asistente_.ocupado_; }
    ~TOcupado() { --asistente_.ocupado_; }
    TOcupado(const TOcupado&) = delete;
    TOcupado& operator=(const TOcupado&) = delete;

   private:
    TqvAsistente& asistente_;
  };
  bool Ocupado() const { return ocupado_ > 0; }

  // What opens the wizard anew with the entries it holds now, run once the program is signed in
  // again after a lost link closed it; empty when the wizard cannot open again (by default).
  virtual std::function<void()> Reanudacion() { return {}; }

 protected:
  // Whether the wizard may close: at once on the final page or with the closing flag set; else
  // the question "¿Está seguro que desea salir del asistente?" and only Yes.
  virtual bool PuedoCerrar();
  // Runs once as the wizard closes, whatever the way.
  virtual void Cerrar() {}
  // Next (or Finish) on the page: false keeps the page. An error keeps it too, a silent abort
  // without a word and any other after the program's handler has shown it.
  virtual bool Siguiente(int /*id*/) { return true; }
  // The page has become the current one, moving either way.
  virtual void Entrar(int /*id*/) {}
  // Whether the page is the final one for the close rule (by default the last page).
  virtual bool PaginaFinal(int id) const;

  void done(int resultado) override;
  bool validateCurrentPage() override;

 private:
  void AplicarBotones();
  // The header's subtitle is as high as its wrapped lines (leading line breaks included).
  void AjustarSubtitulo();

  QHash<int, QList<WizardButton>> botones_;
  int ocupado_ = 0;
  bool cerrado_ = false;
};

// The entries of a wizard that a lost link closed, handed to the wizard's next run while the
// command that opens it runs again.
template <class Entradas>
class TqvEntradasPendientes {
 public:
  explicit TqvEntradasPendientes(const Entradas& entradas) { actuales() = &entradas; }
  ~TqvEntradasPendientes() { actuales() = nullptr; }
  TqvEntradasPendientes(const TqvEntradasPendientes&) = delete;
  TqvEntradasPendientes& operator=(const TqvEntradasPendientes&) = delete;
  // The entries waiting for a run, or nullptr; Tomar hands them to one run only.
  static const Entradas* Ver() { return actuales(); }
  static const Entradas* Tomar() { return std::exchange(actuales(), nullptr); }
  // What runs the command with the entries read now waiting; empty when they cannot be read (what
  // the wizard held is dropped).
  template <class Leer, class Comando>
  static std::function<void()> Reanudacion(Leer&& leer, Comando comando) {
    Entradas entradas;
    try {
      entradas = leer();
    } catch (...) {
      return {};
    }
    return [entradas = std::move(entradas), comando = std::move(comando)] {
      const TqvEntradasPendientes pendientes(entradas);
      comando(entradas);
    };
  }

 private:
  static const Entradas*& actuales() {
    static const Entradas* entradas = nullptr;
    return entradas;
  }
};

// The rows of a data set but one being inserted, each the values of the fields named, read
// without moving.
QList<QVariantList> qvFilasGuardadas(const TDataSet& datos, const QStringList& campos);

// The strip at the foot of a page: white text on a blue gradient.
class TqvFranjaEstado : public QFrame {
 public:
  explicit TqvFranjaEstado(QWidget* padre = nullptr);
  QLabel* Etiqueta() const { return etiqueta_; }
  QString Texto() const;
  void SetTexto(const QString& texto);

  // Shows the strip with a text while it lives, and hides it on every way out.
  class TMostrar {
   public:
    TMostrar(TqvFranjaEstado& franja, const QString& texto);
    ~TMostrar();
    TMostrar(const TMostrar&) = delete;
    TMostrar& operator=(const TMostrar&) = delete;

   private:
    TqvFranjaEstado& franja_;
  };

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  QLabel* etiqueta_;
};
