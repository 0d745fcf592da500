/*
 * Counts and cuts text by characters (code points), so that a surrogate pair is never split, and
 * holds a QLineEdit to one line and a character limit. LimitText installs one TextLimitValidator,
 * a child of the edit, and wraps whatever validator the edit had as its inner one. Each validation
 * first turns line breaks into spaces and then fits the text, so the spaces count toward the
 * limit. Only after that does the inner validator judge what is left. TextLimit reports the limit
 * only while that validator is still the edit's own.
 */
#include "platform/db/DBText.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace {

// Keeps the text on one line and fits it to its limit before the edit's own validator, if any,
// sees it.
class TextLimitValidator : public QValidator {
 public:
  explicit TextLimitValidator(QLineEdit* edit) : QValidator(edit) {}
  int limit = 0;
  // A QPointer, so an inner validator that is destroyed reads as null and the text is then simply
  // Acceptable.
  QPointer<const QValidator> inner;

  State validate(QString& input, int& pos) const override {
    OneLine(input, pos);
    if (limit > 0) FitText(input, pos, limit);
    return inner ? inner->validate(input, pos) : Acceptable;
  }
  void fixup(QString& input) const override {
    if (inner) inner->fixup(input);
  }
};

TextLimitValidator* LimitOf(const QLineEdit& edit) {
  for (QObject* child : edit.children())
    if (auto* limit = dynamic_cast<TextLimitValidator*>(child)) return limit;
  return nullptr;
}

// Where the character that ends before `end` begins.
qsizetype CharacterBefore(QStringView text, qsizetype end) {
  // Example: for "a😀" (a, high, low) and end 3, the character before starts at 1, not 2.
  return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2
                                                                                       : end - 1;
}

}  // namespace

qsizetype TextLength(QStringView text) {
  qsizetype length = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++length)
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  return length;
}

QString TextLeft(const QString& text, qsizetype length) {
  qsizetype end = 0;
  for (qsizetype taken = 0; taken < length && end < text.size(); ++taken)
    end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
               ? 2
               : 1;
  // Returns the string itself when nothing is cut.
  return end == text.size() ? text : text.left(end);
}

void OneLine(QString& text, int& cursor) {
  const auto breaks = [](QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
  };
  if (std::none_of(text.cbegin(), text.cend(), breaks)) return;
  QString line;
  line.reserve(text.size());
  int moved = cursor;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // CR LF collapses to one space: the CR is skipped and the LF becomes the space. For "a\r\nb"
    // with the cursor at 3, the result is "a b" with the cursor at 2.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      if (i < cursor) --moved;  // the pair becomes one space
      continue;
    }
    line += breaks(text[i]) ? QChar(u' ') : text[i];
  }
  text = line;
  cursor = std::clamp(moved, 0, int(text.size()));
}

void FitText(QString& text, int& cursor, qsizetype limit) {
  qsizetype excess = TextLength(text) - limit;
  if (excess <= 0) return;
  qsizetype from = std::clamp<qsizetype>(cursor, 0, text.size());
  const qsizetype to = from;
  // Removes whole characters just before the cursor. Example: "abcdefg", limit 5, cursor 4: excess
  // 2, so from becomes 2, "cd" goes, the text is "abefg" and the cursor is 2.
  for (; excess > 0 && from > 0; --excess) from = CharacterBefore(text, from);
  text.remove(from, to - from);
  cursor = int(from);
  // Too few characters before the cursor, so the rest of the excess is cut from the end.
  if (excess > 0) {
    text = TextLeft(text, limit);
    cursor = std::min(cursor, int(text.size()));
  }
}

void LimitText(QLineEdit& edit, int limit) {
  TextLimitValidator* fit = LimitOf(edit);
  // Parented to the edit, so LimitOf finds this same validator on later calls.
  if (!fit) fit = new TextLimitValidator(&edit);
  // A validator set on the edit after LimitText replaced this one; it becomes the new inner
  // validator instead of being lost.
  if (edit.validator() != fit) {
    fit->inner = edit.validator();
    edit.setValidator(fit);
  }
  fit->limit = limit;
}

int TextLimit(const QLineEdit& edit) {
  const TextLimitValidator* fit = LimitOf(edit);
  return fit && edit.validator() == fit ? fit->limit : 0;
}
