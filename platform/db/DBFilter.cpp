// Filter expressions: a small recursive-descent parser into a tree of comparisons.
#include "platform/db/DBFilter.h"

#include <cmath>
#include <vector>

#include "platform/db/DB.h"

// The first three operators are logical and the rest are comparisons; Evaluate relies on that
// split.
enum class Op { And, Or, Not, Eq, Ne, Lt, Gt, Le, Ge };

// An operand is a field or a literal; a node is a comparison of two operands or a logical
// operation on child nodes.
struct TFilterExpression::Node {
  Op op;
  std::unique_ptr<Node> left, right;
  const TField* leftField = nullptr;
  const TField* rightField = nullptr;
  QVariant leftValue, rightValue;
  TFieldType type = ftUnknown;  // the type both sides are compared in
};

namespace {

using Node = TFilterExpression::Node;

enum class Tok { End, Name, String, Number, LParen, RParen, Compare };

struct Token {
  Tok kind = Tok::End;
  QString text;
};

[[noreturn]] void Fault(const QString& filter, const QString& why) {
  throw EDatabaseError(QStringLiteral("Expresión de filtro no válida «%1»: %2").arg(filter, why));
}

class Parser {
 public:
  Parser(const QString& text, const TDataSet& dataSet) : text_(text), dataSet_(dataSet) {
    // Primes the first token, since every parse step looks at token_ before calling Advance.
    Advance();
  }

  std::unique_ptr<Node> Parse() {
    auto node = ParseOr();
    // Anything left over after a complete expression is an error, as in "a = 1 b".
    if (token_.kind != Tok::End) Fault(text_, QStringLiteral("sobra «%1»").arg(token_.text));
    return node;
  }

 private:
  bool IsKeyword(const char* word) const {
    return token_.kind == Tok::Name &&
           token_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }

  std::unique_ptr<Node> Logical(Op op, std::unique_ptr<Node> left, std::unique_ptr<Node> right) {
    auto node = std::make_unique<Node>();
    node->op = op;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
  }

  // "or" binds loosest and "and" tighter, both grouping from the left: "a or b and c" parses as a
  // or (b and c).
  std::unique_ptr<Node> ParseOr() {
    auto node = ParseAnd();
    while (IsKeyword("or")) {
      Advance();
      node = Logical(Op::Or, std::move(node), ParseAnd());
    }
    return node;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto node = ParseNot();
    while (IsKeyword("and")) {
      Advance();
      node = Logical(Op::And, std::move(node), ParseNot());
    }
    return node;
  }

  std::unique_ptr<Node> ParseNot() {
    if (IsKeyword("not")) {
      Advance();
      // Recursion lets "not" repeat: "not not x" is parsed.
      return Logical(Op::Not, ParseNot(), nullptr);
    }
    if (token_.kind == Tok::LParen) {
      Advance();
      auto node = ParseOr();
      if (token_.kind != Tok::RParen) Fault(text_, QStringLiteral("falta «)»"));
      Advance();
      return node;
    }
    return ParseComparison();
  }

  std::unique_ptr<Node> ParseComparison() {
    auto node = std::make_unique<Node>();
    ParseOperand(node->leftField, node->leftValue);
    if (token_.kind != Tok::Compare) Fault(text_, QStringLiteral("se esperaba una comparación"));
    static const std::pair<const char*, Op> kOps[] = {{"=", Op::Eq},  {"<>", Op::Ne},
                                                      {"<", Op::Lt},  {">", Op::Gt},
                                                      {"<=", Op::Le}, {">=", Op::Ge}};
    for (const auto& [text, op] : kOps)
      if (token_.text == QLatin1String(text)) node->op = op;
    Advance();
    ParseOperand(node->rightField, node->rightValue);
    // A literal compared with a field takes the comparison's type once, here.
    const TField* field = node->leftField ? node->leftField : node->rightField;
    if (field) node->type = field->DataType();
    const QVariant& literal = node->leftField ? node->rightValue : node->leftValue;
    // Without this step the literal 2.5 would be rounded to 3 for an integer field; compared as
    // floats, "qty = 2.5" matches neither 2 nor 3.
    if (field && IsNumericType(node->type) && literal.typeId() == QMetaType::Double &&
        literal.toDouble() != std::trunc(literal.toDouble()))
      node->type = ftFloat;  // an integer field never equals a fraction
    // The literal is converted once, here, so a bad literal fails at parse time through Typed;
    // field values are converted on every record.
    if (node->leftField && !node->rightField)
      node->rightValue = Typed(node->type, node->rightValue);
    if (node->rightField && !node->leftField) node->leftValue = Typed(node->type, node->leftValue);
    return node;
  }

  QVariant Typed(TFieldType type, const QVariant& literal) {
    try {
      return ConvertFieldValue(literal, type);
    } catch (const EConvertError& e) {
      Fault(text_, e.Message());
    }
  }

  void ParseOperand(const TField*& field, QVariant& value) {
    switch (token_.kind) {
      case Tok::String:
        value = token_.text;
        break;
      case Tok::Number:
        // A number token containing a point becomes a double, otherwise a 64-bit integer.
        value = token_.text.contains(u'.') ? QVariant(token_.text.toDouble())
                                           : QVariant(token_.text.toLongLong());
        break;
      case Tok::Name:
        // The keywords true, false and null are checked before any field lookup.
        if (IsKeyword("true") || IsKeyword("false")) {
          value = IsKeyword("true");
        } else if (IsKeyword("null")) {
          value = QVariant();
        } else {
          field = dataSet_.FindField(token_.text);
          if (!field) Fault(text_, QStringLiteral("no existe el campo «%1»").arg(token_.text));
        }
        break;
      default:
        Fault(text_, QStringLiteral("se esperaba un campo o un valor"));
    }
    Advance();
  }

  void Advance() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    token_ = Token{};
    if (pos_ >= text_.size()) return;
    const QChar c = text_[pos_];
    if (c == u'(' || c == u')') {
      token_ = {c == u'(' ? Tok::LParen : Tok::RParen, QString(c)};
      ++pos_;
    } else if (c == u'\'' || c == u'"') {
      ReadString(c);
    } else if (c == u'[') {
      // Brackets allow names that contain blanks or other characters; the name ends at the first
      // ']'.
      const qsizetype end = text_.indexOf(u']', pos_);
      if (end < 0) Fault(text_, QStringLiteral("falta «]»"));
      token_ = {Tok::Name, text_.mid(pos_ + 1, end - pos_ - 1)};
      pos_ = end + 1;
    } else if (c == u'=' || c == u'<' || c == u'>') {
      qsizetype end = pos_ + 1;
      // A following '=' or, after '<', a following '>' makes a two-character operator.
      if (end < text_.size() && (text_[end] == u'=' || (c == u'<' && text_[end] == u'>'))) ++end;
      token_ = {Tok::Compare, text_.mid(pos_, end - pos_)};
      pos_ = end;
    } else if (c.isDigit() || (c == u'-' && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit())) {
      qsizetype end = pos_ + 1;
      while (end < text_.size() && (text_[end].isDigit() || text_[end] == u'.')) ++end;
      token_ = {Tok::Number, text_.mid(pos_, end - pos_)};
      pos_ = end;
    } else if (c.isLetter() || c == u'_') {
      qsizetype end = pos_ + 1;
      while (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == u'_')) ++end;
      token_ = {Tok::Name, text_.mid(pos_, end - pos_)};
      pos_ = end;
    } else {
      Fault(text_, QStringLiteral("carácter inesperado «%1»").arg(c));
    }
  }

  void ReadString(QChar quote) {
    QString value;
    for (qsizetype i = pos_ + 1; i < text_.size(); ++i) {
      if (text_[i] != quote) {
        value += text_[i];
      } else if (i + 1 < text_.size() && text_[i + 1] == quote) {
        value += quote;
        ++i;
      } else {
        token_ = {Tok::String, value};
        pos_ = i + 1;
        return;
      }
    }
    Fault(text_, QStringLiteral("falta el cierre de un texto"));
  }

  const QString& text_;
  const TDataSet& dataSet_;
  qsizetype pos_ = 0;
  Token token_;
};

bool Evaluate(const Node& node, const TFilterExpression::FieldReader& read, bool caseInsensitive) {
  switch (node.op) {
    case Op::And:
      // && and || short-circuit, so the right side is not read when the left side already decides
      // the result.
      return Evaluate(*node.left, read, caseInsensitive) &&
             Evaluate(*node.right, read, caseInsensitive);
    case Op::Or:
      return Evaluate(*node.left, read, caseInsensitive) ||
             Evaluate(*node.right, read, caseInsensitive);
    case Op::Not:
      return !Evaluate(*node.left, read, caseInsensitive);
    default:
      break;
  }
  const QVariant left = node.leftField ? read(node.leftField) : node.leftValue;
  const QVariant right = node.rightField ? read(node.rightField) : node.rightValue;
  // With a null on either side, "=" is true only when both are null, "<>" is its opposite, and the
  // ordering operators are always false.
  if (left.isNull() || right.isNull()) {
    const bool same = left.isNull() == right.isNull();
    return node.op == Op::Eq ? same : (node.op == Op::Ne ? !same : false);
  }
  int order = 0;
  try {
    order = CompareFieldValues(ConvertFieldValue(left, node.type),
                               ConvertFieldValue(right, node.type), node.type, caseInsensitive);
  } catch (const EConvertError&) {
    // A stored value that does not convert to the comparison's type counts as unequal, so only
    // "<>" matches it.
    return node.op == Op::Ne;
  }
  switch (node.op) {
    case Op::Eq:
      return order == 0;
    case Op::Ne:
      return order != 0;
    case Op::Lt:
      return order < 0;
    case Op::Gt:
      return order > 0;
    case Op::Le:
      return order <= 0;
    case Op::Ge:
      return order >= 0;
    default:
      return false;
  }
}

}  // namespace

// An invalid text throws EDatabaseError from the parser, so no expression is built; the parser's
// reference to text lasts only for this call.
TFilterExpression::TFilterExpression(const QString& text, const TDataSet& dataSet)
    : root_(Parser(text, dataSet).Parse()) {}

TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Matches(const FieldReader& read, bool caseInsensitive) const {
  // root_ is never null here, because Parse either returns a node or throws.
  return Evaluate(*root_, read, caseInsensitive);
}
