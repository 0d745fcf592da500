// GenerarRegistroTablas — reads the SQL that lays out a presentation database and writes the C++
// table of its tables, columns and keys that the data modules take their write statements from.
//
//   GenerarRegistroTablas <schema folder> <output .cpp>
//
// The presentation's files are read in name order; a "CALL sis_1.<procedure>()" among them adds
// the tables that procedure of the teacher-record model creates. "ALTER TABLE ... ADD COLUMN"
// adds a column to a table read before.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace {

struct Columna {
  QString nombre, tipo;
  int tamanio = 0;
};

struct Tabla {
  QString nombre;
  QList<Columna> columnas;
  QStringList clave;
};

QString leer(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "No se pudo leer %s\n", qPrintable(ruta));
    std::exit(1);
  }
  return QString::fromUtf8(f.readAll());
}

QStringList archivosSql(const QString& carpeta) {
  QStringList rutas;
  for (const QString& n :
       QDir(carpeta).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    rutas << carpeta + QLatin1Char('/') + n;
  return rutas;
}

QString sinComentarios(const QString& texto) {
  static const QRegularExpression comentario(QStringLiteral("--[^\n]*"));
  return QString(texto).remove(comentario);
}

// The items of a column list, split at commas outside parentheses.
QStringList items(const QString& cuerpo) {
  QStringList partes;
  int nivel = 0;
  QString actual;
  for (const QChar c : cuerpo) {
    if (c == QLatin1Char('(')) ++nivel;
    if (c == QLatin1Char(')')) --nivel;
    if (c == QLatin1Char(',') && nivel == 0) {
      partes << actual.simplified();
      actual.clear();
    } else {
      actual += c;
    }
  }
  if (!actual.simplified().isEmpty()) partes << actual.simplified();
  return partes;
}

QStringList listaEntreParentesis(const QString& item) {
  const qsizetype a = item.indexOf(QLatin1Char('(')), b = item.indexOf(QLatin1Char(')'), a);
  QStringList nombres;
  for (const QString& n : item.mid(a + 1, b - a - 1).split(QLatin1Char(',')))
    nombres << n.trimmed();
  return nombres;
}

Columna columna(const QString& item) {
  static const QRegularExpression forma(
      QStringLiteral(R"(^(\w+)\s+([a-z ]+?)(?:\((\d+)(?:,\s*\d+)?\))?(?:\s|$))"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = forma.match(item);
  Columna c;
  c.nombre = m.captured(1);
  c.tipo = m.captured(2).trimmed().toLower();
  if (c.tipo.startsWith(QLatin1String("varchar")) || c.tipo.startsWith(QLatin1String("char")) ||
      c.tipo.startsWith(QLatin1String("character")))
    c.tamanio = m.captured(3).toInt();
  return c;
}

bool esRestriccion(const QString& item) {
  static const QRegularExpression r(QStringLiteral("^(PRIMARY|CHECK|UNIQUE|CONSTRAINT|FOREIGN)\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
  return r.match(item).hasMatch();
}

class Registro {
 public:
  void LeerTexto(const QString& texto, const QString& carpetaSis1) {
    static const QRegularExpression sentencia(
        QStringLiteral(
            R"(CREATE\s+TABLE\s+(\w+)\s*\((.*?)\n\s*\)\s*;)"
            R"(|CALL\s+sis_1\.(\w+)\s*\(\s*\))"
            R"(|ALTER\s+TABLE\s+(\w+)\s+ADD\s+COLUMN\s+(?:IF\s+NOT\s+EXISTS\s+)?([^;]+);)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    auto it = sentencia.globalMatch(sinComentarios(texto));
    while (it.hasNext()) {
      const auto m = it.next();
      if (!m.captured(1).isEmpty())
        Crear(m.captured(1), m.captured(2));
      else if (!m.captured(3).isEmpty())
        LeerProcedimiento(m.captured(3), carpetaSis1);
      else if (auto* t = Buscar(m.captured(4)))
        t->columnas << columna(m.captured(5).simplified());
    }
  }

  void Escribir(const QString& ruta) const {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::exit(1);
    QTextStream s(&f);
    s << "// Generated from server/schema/presentacion at build time; do not edit.\n"
         "#include \"session/qvRegistroTablas.h\"\n\nnamespace {\n";
    int i = 0;
    for (const auto& [clave, t] : tablas_) {
      s << "const TqvColumnaRegistro c" << i++ << "[] = {\n";
      for (const Columna& c : t.columnas)
        s << "    {\"" << c.nombre << "\", \"" << c.tipo << "\", " << c.tamanio << "},\n";
      s << "};\n";
    }
    s << "}  // namespace\n\nextern const TqvTablaRegistro kqvRegistroTablas[];\n"
         "extern const int kqvRegistroTablasCantidad;\n"
         "const TqvTablaRegistro kqvRegistroTablas[] = {\n";
    i = 0;
    for (const auto& [clave, t] : tablas_)
      s << "    {\"" << t.nombre << "\", \"" << t.clave.join(QLatin1Char(';')) << "\", c" << i
        << ", " << t.columnas.size() << "},\n",
          ++i;
    s << "};\nconst int kqvRegistroTablasCantidad = " << tablas_.size() << ";\n";
  }

 private:
  void Crear(const QString& nombre, const QString& cuerpo) {
    Tabla t;
    t.nombre = nombre;
    for (const QString& item : items(cuerpo)) {
      if (esRestriccion(item)) {
        if (item.startsWith(QLatin1String("PRIMARY"), Qt::CaseInsensitive))
          t.clave = listaEntreParentesis(item);
        continue;
      }
      t.columnas << columna(item);
      if (item.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
        t.clave = {t.columnas.last().nombre};
    }
    tablas_[nombre.toLower()] = t;
  }

  void LeerProcedimiento(const QString& nombre, const QString& carpetaSis1) {
    const QRegularExpression cuerpo(
        QStringLiteral(R"(CREATE\s+PROCEDURE\s+%1\s*\(\s*\).*?\$\$(.*?)\$\$)").arg(nombre),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString& ruta : archivosSql(carpetaSis1)) {
      const auto m = cuerpo.match(leer(ruta));
      if (m.hasMatch()) LeerTexto(m.captured(1), carpetaSis1);
    }
  }

  Tabla* Buscar(const QString& nombre) {
    const auto it = tablas_.find(nombre.toLower());
    return it == tablas_.end() ? nullptr : &it->second;
  }

  std::map<QString, Tabla> tablas_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "Uso: GenerarRegistroTablas <carpeta de esquemas> <salida.cpp>\n");
    return 2;
  }
  const QString esquemas = QString::fromLocal8Bit(argv[1]);
  Registro registro;
  for (const QString& ruta : archivosSql(esquemas + QStringLiteral("/presentacion")))
    registro.LeerTexto(leer(ruta), esquemas + QStringLiteral("/sis1"));
  registro.Escribir(QString::fromLocal8Bit(argv[2]));
  return 0;
}
