// Field definitions, fields and the conversions between values and field types.
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/DB.h"
#include "platform/db/DBText.h"

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

[[noreturn]] void NotValid(const QString& text, const char* what) {
  throw EConvertError(QStringLiteral("'%1' no es %2 válido.").arg(text, QString::fromUtf8(what)));
}

QString DateTimeText(const QDateTime& value) {
  // A value at exactly midnight is shown as a date alone, so a date-time that holds only a day
  // reads like a date.
  return value.time() == QTime(0, 0) ? value.toString(kDateFormat)
                                     : value.toString(kDateTimeFormat);
}

bool IsTextValue(const QVariant& value) {
  return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// The value of a decimal digit, or 10 and more for any other character.
unsigned DigitValue(char16_t c) {
  // The subtraction is unsigned, so characters below '0' wrap round to huge values and fail the
  // same `> 9` test as those above '9'.
  return unsigned(c) - u'0';
}

// A text of plain digits with an optional leading minus, read without the general machinery of
// Qt's reading; null for any other text and past the range of qint64, which that reading then
// takes.
std::optional<qint64> PlainInteger(QStringView text) {
  const char16_t* c = text.utf16();
  const char16_t* const end = c + text.size();
  const bool negative = c != end && *c == u'-';
  if (negative) ++c;
  // An empty text or a lone "-" has no digits and gives null.
  if (c == end) return std::nullopt;
  // The negative limit is one larger so that qint64's minimum fits: "-9223372036854775808" builds
  // a magnitude of 2^63, and 0 - magnitude wraps to the same bit pattern, which the cast reads as
  // the minimum.
  const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
  quint64 magnitude = 0;
  for (; c != end; ++c) {
    const unsigned digit = DigitValue(*c);
    // The overflow test runs before the multiply: magnitude*10+digit stays within limit exactly
    // when magnitude <= (limit-digit)/10. Past the positive limit, with magnitude
    // 922337203685477580 and digit 8, the bound is 922337203685477579, so the text goes to the
    // general reading.
    if (digit > 9 || magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

qint64 TextToInteger(const QString& text) {
  if (const std::optional<qint64> plain = PlainInteger(text)) return *plain;
  bool ok = false;
  // The general reading works on the trimmed text, so blanks around the digits are accepted there.
  const qint64 result = text.trimmed().toLongLong(&ok);
  if (!ok) NotValid(text, "un valor entero");
  return result;
}

// A text of an optional minus, up to 15 digits and at most one point among them, read as the
// whole number of its digits divided by a power of ten: both exact, so the division rounds as a
// full reading does. Null for any other text.
std::optional<double> PlainDecimal(QStringView text) {
  static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char16_t* c = text.utf16();
  const char16_t* const end = c + text.size();
  const bool negative = c != end && *c == u'-';
  if (negative) ++c;
  qint64 digits = 0;
  int count = 0;
  // Reads digits up to the first other character; false past the fifteenth digit.
  const auto read = [&] {
    for (unsigned digit; c != end && (digit = DigitValue(*c)) <= 9; ++c) {
      // Fifteen digits stay below 2^53, so digits converts to a double exactly.
      if (++count > 15) return false;
      digits = digits * 10 + digit;
    }
    return true;
  };
  if (!read()) return std::nullopt;
  int decimals = 0;
  if (c != end) {
    if (*c != u'.') return std::nullopt;
    const char16_t* const point = ++c;
    // After the point at least one digit must follow and the text must end there: "12." and
    // "1.2.3" give null.
    if (!read() || c != end || c == point) return std::nullopt;
    decimals = int(c - point);
  }
  // Rejects texts without any digit, such as "" or "-".
  if (count == 0) return std::nullopt;
  // For "-12.5", digits is 125 and decimals is 1, so 125/10 gives 12.5, then negated.
  const double value = double(digits) / kPowers[decimals];
  return negative ? -value : value;
}

// A text of plain digits, point, sign and exponent, read as the C locale reads it but without its
// general machinery; null for any other text (a leading '+', group separators, "inf", ...).
std::optional<double> PlainNumber(QStringView text) {
  if (const std::optional<double> decimal = PlainDecimal(text)) return decimal;
  char ascii[64];
  // Texts longer than the buffer skip this path and go to the general reading.
  if (text.isEmpty() || text.size() > qsizetype(sizeof ascii)) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if ((c < u'0' || c > u'9') && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
      return std::nullopt;
    ascii[i] = static_cast<char>(c);
  }
  double value = 0;
  // from_chars takes no leading '+', so "+1" gives null here; a partial read such as "1e" leaves
  // end short of the text and is refused too.
  const auto [end, error] = std::from_chars(ascii, ascii + text.size(), value);
  if (error != std::errc() || end != ascii + text.size()) return std::nullopt;
  return value;
}

double TextToFloat(const QString& text) {
  // Plain digits are read as they stand, without a copy cleaned of blanks.
  if (const std::optional<double> plain = PlainNumber(text)) return *plain;
  QString clean = text.trimmed();
  // A comma counts as the decimal separator only when there is no point: "1,5" becomes "1.5",
  // while "1.000,5" is left as it is.
  if (!clean.contains(u'.')) clean.replace(u',', u'.');
  if (const std::optional<double> plain = PlainNumber(clean)) return *plain;
  bool ok = false;
  const double result = QLocale::c().toDouble(clean, &ok);
  if (!ok) NotValid(text, "un valor numérico");
  return result;
}

// A Boolean's word or letter in any case, without blanks; null for any other text.
std::optional<bool> PlainBoolean(QStringView text) {
  // A one-character text is settled by the switch alone and never compared as a word.
  if (text.size() == 1) {  // the usual form, told by its one character
    switch (text.front().unicode()) {
      case u't':
      case u'T':
      case u'1':
        return true;
      case u'f':
      case u'F':
      case u'0':
        return false;
      default:
        return std::nullopt;
    }
  }
  const auto is = [&](QLatin1String word) {
    return text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
  };
  if (is(QLatin1String("true"))) return true;
  if (is(QLatin1String("false"))) return false;
  return std::nullopt;
}

bool TextToBoolean(const QString& text) {
  if (const std::optional<bool> plain = PlainBoolean(QStringView(text).trimmed())) return *plain;
  // NotValid never returns, so no value follows it.
  NotValid(text, "un valor lógico");
}

QDateTime TextToDateTime(const QString& text) {
  const QString clean = text.trimmed();
  // The formats are tried in order; "d/M/yyyy" yields a time of midnight. After them come ISO
  // date-time and then ISO date, the latter also at midnight.
  for (const char* format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "d/M/yyyy"}) {
    const QDateTime value = QDateTime::fromString(clean, QLatin1String(format));
    if (value.isValid()) return value;
  }
  QDateTime value = QDateTime::fromString(clean, Qt::ISODate);
  if (!value.isValid()) value = QDateTime(QDate::fromString(clean, Qt::ISODate), QTime(0, 0));
  if (!value.isValid()) NotValid(text, "una fecha");
  return value;
}

qint64 ToInteger(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double number = value.toDouble();
      // The 9.2e18 bound sits below qint64's maximum, so llround stays in range. NaN and
      // infinities are refused, and halves round away from zero: 2.5 gives 3.
      if (!std::isfinite(number) || std::fabs(number) > 9.2e18)
        NotValid(FieldValueText(value), "un valor entero");
      return std::llround(number);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return TextToInteger(value.toString());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      // NotValid throws, so dates never fall through into the default case.
      NotValid(FieldValueText(value), "un valor entero");
    default: {
      bool ok = false;
      const qint64 result = value.toLongLong(&ok);
      if (!ok) NotValid(FieldValueText(value), "un valor entero");
      return result;
    }
  }
}

QVariant InRange(qint64 value, qint64 low, qint64 high) {
  if (value < low || value > high)
    throw EConvertError(QStringLiteral("El valor %1 está fuera del rango permitido (%2 a %3).")
                            .arg(value)
                            .arg(low)
                            .arg(high));
  // Callers pass int ranges only, so after the check the value always fits an int.
  return QVariant(static_cast<int>(value));
}

// An integer as a field of an integer type stores it, its range checked.
QVariant StoredInteger(qint64 value, TFieldType type) {
  switch (type) {
    case ftSmallint:
      return InRange(value, -32768, 32767);
    case ftInteger:
      return InRange(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    default:
      // ftLargeint keeps the full qint64; no range check is needed.
      return QVariant(value);
  }
}

// A text of plain digits, number or Boolean word (the usual typed input, see PlainInteger,
// PlainNumber and PlainBoolean) as a field of a number or Boolean type stores it, read where the
// value keeps it; null for any other text or type, which the general conversion then takes.
std::optional<QVariant> PlainTextValue(QStringView text, TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      if (const std::optional<qint64> plain = PlainInteger(text))
        return StoredInteger(*plain, type);
      break;
    case ftFloat:
    case ftCurrency:
      if (const std::optional<double> plain = PlainNumber(text)) return QVariant(*plain);
      break;
    case ftBoolean:
      if (const std::optional<bool> plain = PlainBoolean(text)) return QVariant(*plain);
      break;
    default:
      break;
  }
  return std::nullopt;
}

double ToFloat(const QVariant& value) {
  if (IsTextValue(value)) return TextToFloat(value.toString());
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
    NotValid(FieldValueText(value), "un valor numérico");
  bool ok = false;
  const double result = value.toDouble(&ok);
  if (!ok) NotValid(FieldValueText(value), "un valor numérico");
  return result;
}

QDateTime ToDateTime(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDateTime:
      return value.toDateTime();
    case QMetaType::QDate:
      return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return TextToDateTime(value.toString());
    default:
      NotValid(FieldValueText(value), "una fecha");
  }
}

// Whether a text value holds nothing but blanks, read where a string value keeps its text.
bool IsBlankText(const QVariant& value) {
  // A byte array is converted and trimmed; a string is scanned where it is stored, without a copy.
  if (value.typeId() != QMetaType::QString) return value.toString().trimmed().isEmpty();
  const QString& text = *static_cast<const QString*>(value.constData());
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

QString FieldValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      // "True" and "False" are read back by PlainBoolean in any case.
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
      // Fifteen significant digits hide binary noise: 0.1+0.2 prints "0.3".
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(kDateFormat);
    case QMetaType::QDateTime:
      return DateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    default:
      return value.toString();
  }
}

bool IsTextType(TFieldType type) {
  return type == ftString || type == ftMemo;
}

bool IsNumericType(TFieldType type) {
  return type == ftSmallint || type == ftInteger || type == ftLargeint || type == ftFloat ||
         type == ftCurrency;
}

QVariant ConvertFieldValue(const QVariant& value, TFieldType type) {
  // A null value stays null for every field type.
  if (value.isNull()) return QVariant();
  if (IsStoredForm(value, type)) return value;
  // A string that is plain input for the type is read where the variant stores it, skipping the
  // blank test and the general conversion.
  if (value.typeId() == QMetaType::QString)
    if (std::optional<QVariant> plain =
            PlainTextValue(*static_cast<const QString*>(value.constData()), type))
      return *std::move(plain);
  // Blanks given to a number, Boolean or date field become null rather than an error: "  " for an
  // integer field yields null.
  if (IsTextValue(value) && !IsTextType(type) && type != ftBlob && IsBlankText(value))
    return QVariant();
  switch (type) {
    case ftString:
    case ftMemo:
      return value.typeId() == QMetaType::QString ? value : QVariant(FieldValueText(value));
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      return StoredInteger(ToInteger(value), type);
    case ftFloat:
    case ftCurrency:
      return value.typeId() == QMetaType::Double ? value : QVariant(ToFloat(value));
    case ftBoolean:
      if (value.typeId() == QMetaType::Bool) return value;
      if (IsTextValue(value)) return QVariant(TextToBoolean(value.toString()));
      // Any other value converts through ToInteger: 0.4 rounds to 0 and so gives false, while 1.6
      // gives true.
      return QVariant(ToInteger(value) != 0);
    case ftDate:
      return QVariant(ToDateTime(value).date());
    case ftDateTime:
      return QVariant(ToDateTime(value));
    case ftBlob:
      return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    case ftUnknown:
      return value;
  }
  // Reached only for a type value that the switch does not list.
  return value;
}

void ConvertFieldValueInPlace(QVariant& value, TFieldType type) {
  if (!IsStoredForm(value, type)) value = ConvertFieldValue(value, type);
}

bool ConvertsWithoutError(QMetaType::Type from, TFieldType type) {
  if (type == ftUnknown || IsTextType(type)) return true;
  // Bool and Short fit every integer type and whole adds Int, so LongLong is refused for ftInteger
  // and ftSmallint because it may fall outside their range.
  const bool small = from == QMetaType::Bool || from == QMetaType::Short;
  const bool whole = small || from == QMetaType::Int;
  switch (type) {
    case ftSmallint:
      return small;
    case ftInteger:
      return whole;
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBoolean:
      return whole || from == QMetaType::LongLong || from == FieldValueType(type);
    case ftDate:
    case ftDateTime:
      return from == QMetaType::QDate || from == QMetaType::QDateTime;
    default:
      return from == FieldValueType(type);
  }
}

int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type,
                       bool caseInsensitive) {
  // Null sorts first: a null against a non-null gives 0-1 = -1, and two nulls give 0.
  if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
  switch (type) {
    case ftString:
    case ftMemo:
      return QString::compare(a.toString(), b.toString(),
                              caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftBoolean: {
      // Booleans compare as 0 and 1, so false sorts before true.
      const qint64 x = a.toLongLong(), y = b.toLongLong();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ftFloat:
    case ftCurrency: {
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ftDate:
    case ftDateTime: {
      const QDateTime x = ToDateTime(a), y = ToDateTime(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ftBlob:
      return a.toByteArray().compare(b.toByteArray());
    case ftUnknown:
      break;
  }
  // Values that compare neither less nor equal, unordered ones included, give 1.
  return QVariant::compare(a, b) == QPartialOrdering::Less ? -1 : (a == b ? 0 : 1);
}

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size) {
  defs_.push_back({name, type, size, 0});
  return defs_.back();
}

int TFieldDefs::IndexOf(const QString& name) const {
  // Names match in any case; the first of any duplicates wins, and -1 means no match.
  for (size_t i = 0; i < defs_.size(); ++i)
    if (defs_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &defs_[i];
}

TField::TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind)
    : dataSet_(dataSet), type_(type), size_(size), kind_(kind), DisplayLabel(name), name_(name) {}

QVariant TField::AsVariant() const {
  return dataSet_->FieldValue(this);
}

bool TField::IsNull() const {
  return dataSet_->FieldIsNull(this);
}

QString TField::AsString() const {
  return FieldValueText(AsVariant());
}

QString TField::DisplayText() const {
  QString text = AsString();
  if (OnGetText) OnGetText(this, text);
  return text;
}

int TField::AsInteger() const {
  const QVariant value = AsVariant();
  // A null value reads as 0 instead of going through the conversion, which would return an invalid
  // variant.
  return value.isNull() ? 0 : ConvertFieldValue(value, ftInteger).toInt();
}

qint64 TField::AsLargeInt() const {
  const QVariant value = AsVariant();
  return value.isNull() ? 0 : ConvertFieldValue(value, ftLargeint).toLongLong();
}

double TField::AsFloat() const {
  const QVariant value = AsVariant();
  return value.isNull() ? 0.0 : ConvertFieldValue(value, ftFloat).toDouble();
}

bool TField::AsBoolean() const {
  const QVariant value = AsVariant();
  // A null value reads as false.
  return !value.isNull() && ConvertFieldValue(value, ftBoolean).toBool();
}

QDateTime TField::AsDateTime() const {
  const QVariant value = AsVariant();
  return value.isNull() ? QDateTime() : ConvertFieldValue(value, ftDateTime).toDateTime();
}

QVariant TField::OldValue() const {
  return dataSet_->OldFieldValue(this);
}

void TField::SetAsVariant(QVariant value) {
  dataSet_->SetFieldValue(this, std::move(value));
}

void TField::SetCoerced(QVariant value) {
  dataSet_->SetFieldValue(this, std::move(value), true);
}

void TField::SetAsString(const QString& value) {
  // A plain text is read straight into the field's stored form, which the coercion keeps as it is.
  if (std::optional<QVariant> plain = PlainTextValue(value, type_)) {
    dataSet_->SetFieldValue(this, *std::move(plain), true);
    return;
  }
  QVariant texto(value);
  dataSet_->SetFieldValue(this, std::move(texto));
}

QVariant TField::Coerce(const QVariant& value) const {
  QVariant result = value;
  CoerceInPlace(result);
  return result;
}

void TField::CoerceInPlace(QVariant& value) const {
  ConvertFieldValueInPlace(value, type_);
  if (type_ == ftString && size_ > 0 && value.typeId() == QMetaType::QString) {
    const auto* text = static_cast<const QString*>(value.constData());
    // The cheap size test runs first, so TextLength is called only on texts with more units than
    // size_, and TextLeft cuts only when both exceed it.
    if (text->size() > size_ && TextLength(*text) > size_) value = TextLeft(*text, size_);
  }
}

int TField::DisplayWidth() const {
  // An explicit width wins; otherwise each type has a default width, and an unsized string gets
  // 20.
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case ftString:
      return size_ > 0 ? size_ : 20;
    case ftSmallint:
      return 6;
    case ftInteger:
      return 11;
    case ftLargeint:
      return 20;
    case ftBoolean:
      return 5;
    case ftDate:
      return 10;
    case ftDateTime:
      return 19;
    default:
      return 10;
  }
}
