// FdmConvocatoria.h — the main topic module of a presentation: besides its study-plan and centre
// data sets it hosts the administrator with the questionnaire's 25 builders, hooks the data sets
// that the sheets of many records scroll through (audit lines of added and deleted records, their
// rows in Fichas, the record-change event, the report-status window while scrolling) and handles
// the events of the teacher-record and curricular-activity sheets.
#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <span>

#include "framework/plxEdificador.h"
#include "platform/db/DB.h"
#include "session/qvControlador.h"
#include "session/qvModuloDatos.h"

// One builder of the stored configuration.
struct TdmEdificadorDef {
  const char* archivo;  // relative to the program folder
  const char* fuente;   // the data source of a sheet of many records; nullptr for one record
  int categoria;
  int vista;
};

// The administrator's stored configuration.
struct TdmAdministradorDef {
  QStringList categorias;
  QStringList vistas;
  bool mostrarRequeridos;
  const char* version;  // the framework's version the configuration was written for
  std::span<const TdmEdificadorDef> edificadores;
};

// The questionnaire's configuration: the builder's index is the sheet kind of its records in
// Fichas.
const TdmAdministradorDef& qvConfiguracionConvocatoria();

// What the windows give the module; each may stay empty.
struct TdmConvocatoriaGanchos {
  // Hides the main window's items of indicator reports 6 to 15 when it shows them.
  static inline std::function<void()> OcultarReportesIndicadores;
  // Whether the splash window is showing.
  static inline std::function<bool()> SplashVisible;
  // Shows the report-status window with the title; the module frees it.
  static inline std::function<QWidget*(const QString& titulo)> MostrarEstadoReporte;
};

// The data-set events the module hooks, in the order of the saved handlers' kinds.
enum TdmEventoDataSet {
  epBeforeScroll,
  epAfterScroll,
  epBeforePost,
  epAfterPost,
  epBeforeDelete,
  epAfterDelete,
  kCantidadEventos
};

class TdmConvocatoria : public TqvModuloDatos, public IqvEstadoReportes {
 public:
  // Declares the study-plan and centre data sets, configures the administrator and asks the main
  // window to hide the reports that are not offered.
  explicit TdmConvocatoria(QObject* owner = nullptr);
  // Destruir.
  ~TdmConvocatoria() override;

  plx::TplxAdministrador* plxAdministrador;

  // The record shown changed: its key and the builder's index. Set by the presentation window.
  std::function<void(int idFicha, int indice)> OnCambiarFicha;

  // Hooks the data set of every builder with a Fuente found in the module's list: its Tag becomes
  // the builder's index, its own handlers run first from the hooks.
  void EnlazarEventosEdificadores();
  // Gives the hooked data sets that still exist Tag 0 and no handlers.
  void Destruir();
  // The description of the current record that the open sheet's record navigator names: a blank
  // before each of its fields' texts. False without an open sheet, items or navigator.
  bool ObtenerDenominacion(TDataSet* dataSet, QString& denominacion) const;

  void plx_BeforeScroll(TDataSet* dataSet);
  void plx_AfterScroll(TDataSet* dataSet);
  void plx_BeforePost(TDataSet* dataSet);
  void plx_AfterPost(TDataSet* dataSet);
  // Writes the deletion's audit line; the record's row in Fichas goes in plx_AfterDelete, once
  // the deletion is written.
  void plx_BeforeDelete(TDataSet* dataSet);
  void plx_AfterDelete(TDataSet* dataSet);

  void GuardarEventoPrevio(TdmEventoDataSet tipo, TDataSetNotifyEvent evento,
                           const QString& nombre);
  // The first saved handler of the kind whose data set has that name (case-sensitive); -1 when
  // none.
  int BuscarEventoPrevio(TdmEventoDataSet tipo, const QString& nombre) const;

  // Frees the report-status window, if one is shown.
  void CerrarEstadoReportes() override;
  QWidget* EstadoReporte() const { return estado_; }

  void plxAdministradorEdificadores19AlControlEvento(
      QObject* Sender, const plx::TplxControlEventoInformacion& AInformacion);
  void plxAdministradorEdificadores19AlDetalleCerrar(
      const plx::TplxDetalleCerrarInformacion& AInformacion);
  void plxAdministradorEdificadores20AlControlEvento(
      QObject* Sender, const plx::TplxControlEventoInformacion& AInformacion);
  void plxAdministradorEdificadores20AlDetalleIniciar(plx::TplxPuntoInformacion APunto);

 private:
  struct TEventoPrevio {
    TDataSetNotifyEvent evento;
    QString nombre;
  };
  // Runs the data set's own handler of the kind, when it has one.
  void EventoPrevio(TdmEventoDataSet tipo, TDataSet* dataSet) const;
  // The audit line of an addition or deletion of the data set's current record.
  QString LineaAuditoria(const QString& inicio, TDataSet* dataSet) const;
  TdmSolicitudes& Solicitudes() const;
  // The presenter that shows the builder's sheet now: the item dialog's when one is open.
  plx::TComponentePresentadorMVP& PresentadorMostrado(int indice) const;

  bool enlazados_ = false;
  bool insertando_ = false;
  std::array<QList<TEventoPrevio>, kCantidadEventos> previos_;
  QList<QPointer<TDataSet>> enganchados_;
  // The record whose deletion is under way, by data set: its key and sheet kind.
  QHash<const TDataSet*, QPair<int, int>> eliminando_;
  int ultimaFicha_ = 0;
  int ultimoIndice_ = 0;
  QPointer<QWidget> estado_;
};

// Creates the module, owned by the given owner.
QObject* CrearModuloConvocatoria(QObject* owner);
