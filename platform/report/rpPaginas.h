// rpPaginas.h — the laid-out report: pages of placed texts, rules and check boxes that the
// preview, the printer and the PDF export draw, and that can be searched.
#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rp {

enum TfrxHAlign { haLeft, haRight, haCenter, haBlock };
enum TfrxVAlign { vaTop, vaBottom, vaCenter };
enum TfrxFrameStyle { fsSolid, fsDouble };
enum TfrxFrameType { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8, ftAll = 15 };
enum TfrxCheckStyle { csCheck, csCross };

struct TfrxFrame {
  int Typ = 0;  // sides drawn, TfrxFrameType flags
  TfrxFrameStyle Style = fsSolid;
  double Width = 1;
  QColor Color = Qt::black;
};

enum class TipoObjeto { Texto, Linea, Casilla };

// One object placed on a page; Rect is in report units from the paper's top left corner.
struct TfrxObjetoPreparado {
  TipoObjeto Tipo = TipoObjeto::Texto;
  QString Nombre;  // the design object's name
  QRectF Rect;
  TfrxFrame Frame;
  QColor Fondo;
  // texts: the lines as measured while laying out, drawn as they are
  QStringList Lineas;
  QFont Fuente;
  QColor ColorFuente = Qt::black;
  TfrxHAlign HAlign = haLeft;
  TfrxVAlign VAlign = vaTop;
  double GapX = 0, GapY = 0;
  double AltoLinea = 0;
  // lines
  bool Diagonal = false;
  // check boxes
  bool Marcado = false;
  TfrxCheckStyle Estilo = csCheck;

  QString Texto() const { return Lineas.join(QLatin1Char('\n')); }
};

struct TfrxPaginaPreparada {
  int Numero = 0;  // 1-based
  QSizeF Tamano;   // paper size in report units
  std::vector<TfrxObjetoPreparado> Objetos;

  // The texts of the page in reading order (top to bottom, then left to right), one a line.
  QStringList Textos() const;
};

// Where a search found its text: the page (0-based) and the object on it.
struct TfrxHallazgo {
  int Pagina = 0;
  int Objeto = 0;
};

class TfrxPaginasPreparadas {
 public:
  std::vector<TfrxPaginaPreparada> Paginas;

  int Count() const { return static_cast<int>(Paginas.size()); }
  // The next text object after (pagina, objeto) in reading order whose text holds the searched
  // text ignoring case; objeto -1 starts with the page's first object. Wraps around to the start.
  std::optional<TfrxHallazgo> Buscar(const QString& texto, int pagina, int objeto) const;
};

}  // namespace rp
