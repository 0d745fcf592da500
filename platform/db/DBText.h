// DBText.h — lengths of text as the database server counts them: in characters (code points),
// a surrogate pair being one character that is never split; and line edits held to such a length
// and to one line.
#pragma once
#include <QString>

class QLineEdit;

qsizetype TextLength(QStringView text);

// The text's first `length` characters.
QString TextLeft(const QString& text, qsizetype length);

// Fits an edit's text into `limit` characters: the characters just before the cursor (where what
// was typed or pasted ends) go first, then the last ones; the cursor keeps its place in what stays.
void FitText(QString& text, int& cursor, qsizetype limit);

// Keeps a text on one line: a tab or a line break (CR LF, CR, LF, a line or paragraph separator)
// becomes one space; the cursor keeps its place in what stays.
void OneLine(QString& text, int& cursor);

// Limits a line edit to `limit` characters (0 for none): what is typed or pasted past it is
// dropped, as a maximum length drops it. Tabs and line breaks pasted or dropped into it become
// spaces (OneLine). A validator the edit has, or is given later, still judges what stays.
void LimitText(QLineEdit& edit, int limit);

// The limit LimitText gave the edit; 0 for none.
int TextLimit(const QLineEdit& edit);
