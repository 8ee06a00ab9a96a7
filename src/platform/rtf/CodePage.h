#pragma once

#include <QByteArray>
#include <QString>

namespace rtf {

// The Windows code pages an RTF document names for its 8-bit text (\ansicpg, a font's \fcharset or \cpg).
namespace codepage {

inline constexpr int Ansi = 1252; // the code page the writer uses and the reader assumes
inline constexpr int Utf8 = 65001;

// The code page of a font's character set (\fcharsetN); 0 when the set names none of its own.
int ofCharset(int charset);

// Decodes bytes of that code page; an unknown code page is read as 1252, a byte that does not decode
// becomes U+FFFD.
QString decode(const QByteArray& bytes, int codePage);

// The byte of code page 1252 that stands for c, or -1 when it has none.
int ansiByte(char16_t c);

} // namespace codepage
} // namespace rtf
