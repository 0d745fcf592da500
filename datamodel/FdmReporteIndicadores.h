// FdmReporteIndicadores.h — the sixteen indicator reports of a programme, laid out as listings
// over the report data sets, each bound to the data source of its name in the indicators module
// of one module list. One module serves one run of a report.
#pragma once
#include <QObject>
#include <array>
#include <memory>
#include <vector>

#include "platform/report/rpListado.h"

class TqvListaModulos;

class TdmReporteIndicadores : public QObject {
 public:
  // The report data sets (rdbReporte1 to rdbReporte16, rdbReporte4Det1, rdbReporte4Det2,
  // rdbDetalleReporte9Actividades), unbound, and the sixteen reports laid out over them.
  explicit TdmReporteIndicadores(QObject* owner = nullptr);
  ~TdmReporteIndicadores() override;

  // Binds each report data set to the data source of the same name ("nds" for "rdb") of the
  // list's indicators module; EqvDeclaracion when the list has no such module or source.
  void VincularDatosReportes(const TqvListaModulos& lista);

  // Report n, 1 to 16.
  rp::TfrxReport& frxReporte(int n);
  // Reads report n's data sets anew, master before details, and lays the report out.
  void PrepararReporte(int n);
  // Reads report n's data anew and shows its preview; an error goes to the program's handler.
  void MostrarReporte(int n);

 private:
  void LeerDatos(int n);

  std::vector<std::unique_ptr<rp::TfrxDBDataset>> datos_;
  std::array<rp::TfrxReport, 16> reportes_;
};

// Creates a report module, owned by the application, bound to the list's indicators module.
TdmReporteIndicadores* CrearModuloReporteIndicadores(const TqvListaModulos& lista);

// The layout of report n, 1 to 16.
const rp::TfrxListadoDef& qvDefinicionReporte(int n);
