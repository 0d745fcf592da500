// plxClasses.h — a definition file in memory (TArchivoPLX), its sheet and point descriptors
// (TFicha, TPunto) and the framework's exception (EplxError).
#pragma once
#include "core/qvExcepciones.h"
#include "framework/plxItems.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace plx {

class EplxError : public qv::Exception {
 public:
  explicit EplxError(QString mensaje, int codigo = 0, QString origen = {})
      : qv::Exception(std::move(mensaje)), codigo_(codigo), origen_(std::move(origen)) {}
  int Codigo() const { return codigo_; }
  const QString& Origen() const { return origen_; }

 private:
  int codigo_;
  QString origen_;
};

// A definition file that breaks the format. The program shows Detalle (when there is one) and
// then the message, each in an error box, and ends the operation silently.
class EplxFormato : public EplxError {
 public:
  using EplxError::EplxError;
  // For a failure inside an item line: the message naming the line, and the line (0-based; -1
  // when no line is at fault).
  QString Detalle;
  int Linea = -1;
};

// Shows the failure's messages in error boxes ("Error"), the line's first, then ends the
// operation with the silent abort.
[[noreturn]] void plxMostrarFormato(const EplxFormato& falla);

// "Error de formato PLX. El archivo no es válido o está corrupto."
QString plxMensajeFormato();

class TArchivoPLX;

class TFicha {
 public:
  virtual ~TFicha() = default;
  QString Detalle;
  QString Nombre;
  QString Resumen;
  QString Titulo;
};

class TPunto : public TFicha {
 public:
  explicit TPunto(TArchivoPLX* archivo) : Archivo(archivo) {}
  // Lets go of the nested points one level at a time, so that any depth is freed without recursion.
  ~TPunto() override;
  TPunto(const TPunto&) = delete;
  TPunto& operator=(const TPunto&) = delete;

  // Appends a sub-point at the point's end line, selects it and rewrites the headings.
  void AgregarSubPunto(const std::shared_ptr<TPunto>& subPunto);
  int CantidadSubPuntos() const { return int(SubPuntos.size()); }
  TPunto* GetSubPunto(int indice) const { return SubPuntos.at(size_t(indice)).get(); }
  // The last line of the point's own items: the one before its first sub-point, else the one
  // before its end line.
  int FinPropio() const;

  TArchivoPLX* Archivo;
  QString Condicion;  // one condition a line
  bool FondoEstatico = false;
  int LineaInicial = 0;
  bool SinLeer = false;  // written by the designer, read by nothing
  QStringList Modulos;
  bool OperadorOR = false;
  std::vector<std::shared_ptr<TPunto>> SubPuntos;
  int CantidadLineas = 0;  // from the start line to the end line inclusive
  bool SiempreActivado = false;
  bool Visible = true;         // whether the point is shown now (the conditions change it)
  bool VisibleArchivo = true;  // the definition's own value, where every evaluation starts
};

class TArchivoPLX {
 public:
  TArchivoPLX();

  // Loads the file named by NombreArchivo (a name with "\" or in another case is resolved);
  // EplxError when there is no such file.
  void Abrir();
  // Parses the sheet and points of the loaded lines, at any depth of nesting; EplxError with the
  // format message when line 0 lacks the declaration (once per load until a test passes), when
  // there is no sheet element or when the file ends inside a point.
  void Analizar();
  // Reads the current selection's items into the file's model; the format error when the
  // selection names a point or sub-point that the file lacks.
  void LeerPunto();
  // Selects a point (-1 every visible point) and sub-point (-1 the point itself) and reads it.
  void SeleccionarPunto(int punto, int subPunto);
  // Parses the file again and reads one point (-1 every visible point), with its sub-points, into
  // another model; the current selection and the points' visibility stay as they were. The format
  // error when the file has no such point.
  void LeerPuntoEn(TItemPuntoCompuesto& modelo, int punto);

  // Writing, for the designer: model back into the lines, headings, whole file. Saving a point
  // writes its own items only: those that the read took from its sub-points' lines stay there.
  void Volcar();
  void EscribirEncabezados();
  void Guardar();
  void GuardarArchivo();
  void AgregarPunto(const std::shared_ptr<TPunto>& punto);
  void InsertarPunto(int antes, const std::shared_ptr<TPunto>& nuevo);

  const QString& NombreArchivo() const { return nombreArchivo_; }
  void SetNombreArchivo(const QString& nombre) { nombreArchivo_ = nombre; }
  TFicha& Ficha() { return ficha_; }
  QStringList& Lineas() { return lineas_; }
  const std::shared_ptr<TItemPuntoCompuesto>& Modelo() const { return modelo_; }
  void SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo) { modelo_ = std::move(modelo); }
  bool Modificado() const { return modificado_; }
  void SetModificado(bool modificado) { modificado_ = modificado; }
  bool ReportarError() const { return reportarError_; }
  int PuntoActual() const { return puntoActual_; }
  void SetPuntoActual(int punto) { puntoActual_ = punto; }
  int SubPuntoActual() const { return subPuntoActual_; }
  void SetSubPuntoActual(int subPunto) { subPuntoActual_ = subPunto; }
  TPunto* GetPunto(int indice) const { return puntos_.at(size_t(indice)).get(); }
  int CantidadPuntos() const { return int(puntos_.size()); }
  // The line of the last item line that failed to read (0-based), -1 when none.
  int LineaError() const;

 private:
  TPunto* NuevoPunto(int inicio, TPunto* padre);
  // The point or sub-point of a selection; none for every point.
  TPunto* Elegido(int punto, int subPunto) const;
  bool EsDeSubPunto(const TItemPuntoComponente& item) const;
  void EscribirPunto(TPunto& punto);

  QString nombreArchivo_;
  QStringList lineas_;
  TFicha ficha_;
  std::shared_ptr<TItemPuntoCompuesto> modelo_;
  bool modificado_ = false;
  bool reportarError_ = true;
  int puntoActual_ = 0;
  std::vector<std::shared_ptr<TPunto>> puntos_;
  int subPuntoActual_ = 0;
  // The items of the shown point that were read from lines past its own.
  std::vector<std::weak_ptr<const TItemPuntoComponente>> deSubPuntos_;
};

// The file name without its folder; "\" and "/" both separate folders.
QString plxNombreSinCarpeta(const QString& ruta);

// The existing file that a name written with "\" or in another case stands for; the name with
// "/" separators when none exists.
QString plxResolverRuta(const QString& ruta);

}  // namespace plx
