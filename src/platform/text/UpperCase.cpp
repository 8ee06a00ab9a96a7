#include "platform/text/UpperCase.h"

#include <QString>

namespace fmt {

namespace {

// Whether the character is one of code page 1252: ASCII, the Latin-1 block from no-break space on, and
// the 27 characters the code page puts at 0x80-0x9F.
bool inCodePage1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    switch (c) {
    case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2026: case 0x2020: case 0x2021:
    case 0x02C6: case 0x2030: case 0x0160: case 0x2039: case 0x0152: case 0x017D: case 0x2018:
    case 0x2019: case 0x201C: case 0x201D: case 0x2022: case 0x2013: case 0x2014: case 0x02DC:
    case 0x2122: case 0x0161: case 0x203A: case 0x0153: case 0x017E: case 0x0178:
        return true;
    default:
        return false;
    }
}

} // namespace

int upperCaseKey(int KeyAscii) {
    if (KeyAscii <= 0 || KeyAscii > 0xFFFF)
        return KeyAscii;
    // The full mapping, so that a letter whose capital is two characters (ß to SS) is seen as such.
    const QString up = QString(QChar(static_cast<char16_t>(KeyAscii))).toUpper();
    if (up.size() != 1 || !inCodePage1252(up.at(0).unicode()))
        return KeyAscii;
    return up.at(0).unicode();
}

} // namespace fmt
