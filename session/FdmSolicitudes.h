// FdmSolicitudes.h — the data module of one open presentation database: its connection (every
// topic data set is re-pointed to it), the point and record tables with their record locks, the
// user's permission letters on the points, the annexes and the presentation's year.
#pragma once
#include <QString>
#include <optional>

#include "platform/nx/nxDatabase.h"
#include "session/qvModuloDatos.h"

class TnxSession;
class TnxTable;
class TnxMemQuery;
class TDataSource;

class TdmSolicitudes : public TqvModuloDatos {
 public:
  explicit TdmSolicitudes(QObject* owner = nullptr);
  // Closes the tables and the database.
  ~TdmSolicitudes() override;

  // A new module, owned by the application, connected to the database through the session with
  // its tables open (CrearSinAbrir: closed).
  static TdmSolicitudes* CrearConectado(TnxSession* sesion, const QString& base);
  static TdmSolicitudes* CrearSinAbrir(TnxSession* sesion, const QString& base);

  TnxDatabase ndbFormalia;
  // Editing a row of Puntos or Fichas takes its record lock, waiting up to 500 ms for another
  // user's; the point table's data source never starts an edit by itself.
  TnxTable* nxtPuntos;
  TnxTable* nxtFichas;
  // The signed-in user's permission rows (detail of the session module's user by idUsuarios).
  TnxTable* nxtPermisosUA;
  TnxTable* nxtPermisosCarreras;
  TDataSource* ndsPuntos;
  TDataSource* ndsFichas;
  TnxMemQuery* nxqAnexosUA;
  TnxMemQuery* nxqAnexosCarrera;
  TnxMemQuery* nxqTiposAnexosUA;
  TnxMemQuery* nxqTiposAnexosCarrera;
  TnxMemQuery* nxqInformacionPresentacion;

  void ConectarEsquema(const QString& base, bool abrirTablas);
  // Opens Fichas, Puntos, PermisosUA and PermisosCarreras, in that order.
  void AbrirTablasSolicitudes();
  void CerrarTablasSolicitudes();

  // The letter of an academic-unit point by its column in PermisosUA (column n is builder 7 + n):
  // the database letter unless it is "E" and the user's row gives the column a letter. Column 0
  // (the unit's cover) and columns outside the row answer the database letter.
  QString PermisoPuntoUA(int columna) const;
  // The letter of a programme's point: the database letter unless it is "E"; then the column
  // (point + 2) of the user's row for the programme, when there is one; else "E".
  QString PermisoPuntoCarrera(int idCarreras, int columna) const;

  // Adds the row of a sheet record to Fichas unless it is there (also when another session added
  // it meanwhile).
  void RegistrarFicha(int idFichas, int idTiposFicha);
  // Deletes the record's row from Fichas when it is there.
  void EliminarFicha(int idFichas, int idTiposFicha);

  void IniciarTransaccion();
  void AceptarTransaccion();
  void CancelarTransaccion();

  // Whether the database has the annex table (older ones lack it).
  bool ExisteTablaAnexos();
  // The presentation's year; none when the database holds no year.
  std::optional<int> AnioPresentacion();

 private:
  QString PermisoEsquema() const;
  bool UbicarFicha(int idFichas, int idTiposFicha);
};
