#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class QTextBlock;
class QTextDocument;

// The rich text of results and result forms, kept in the database as RTF, read into and written from a
// QTextDocument. The reader takes what the rich text box shows (fonts, sizes, colours, bold, italic,
// underline, strikethrough, raised and lowered text, paragraph alignment and indents, bullets, tabs and
// line breaks) and leaves the rest; the writer writes the same subset as an RTF 1 document in code page
// 1252, so that other programs read it too.
namespace rtf {

// What a reading could not keep, each once, in the order met.
inline const QString Pictures = QStringLiteral("pictures");
inline const QString Objects = QStringLiteral("objects");
inline const QString Tables = QStringLiteral("tables"); // their cells are kept as text separated by tabs
inline const QString Footnotes = QStringLiteral("footnotes");

// Replaces the document's content with the RTF's and returns what it could not keep. Bytes are RTF as a
// file holds it; text is RTF as the database hands it over (characters beyond ASCII outside the escapes are
// taken as they stand). Input that does not start as RTF is taken as plain text. No input stops it: too
// deep groups, overlong control words and parameters, a cut-off end and stray bytes are read as far as
// they make sense, in time linear in the input.
QStringList read(QByteArrayView rtf, QTextDocument& document);
QStringList read(const QString& rtf, QTextDocument& document);
inline QStringList read(const QByteArray& rtf, QTextDocument& document) {
    return read(QByteArrayView(rtf), document);
}
inline QStringList read(const char* rtf, QTextDocument& document) {
    return read(QByteArrayView(rtf), document);
}

// The document as RTF: ASCII only, 8-bit characters as \'hh of code page 1252, others as \uN with a
// question mark for readers that do not know it.
QByteArray write(const QTextDocument& document);

// Whether the paragraph is an item of a bulleted list, the one list form kept.
bool isBullet(const QTextBlock& block);

// Limits of the reader.
inline constexpr int MaxGroupDepth = 200;    // groups deeper than this share the state of the deepest
inline constexpr int MaxControlWordLength = 32; // letters beyond these are read and ignored
inline constexpr int MaxFontSize = 1638;     // points; larger sizes are brought down to it
inline constexpr int MaxIndent = 31680;      // twips (22 inches), either way

} // namespace rtf
