#include "platform/rtf/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <cstring>

namespace rtf::codepage {

namespace {

// Bytes 0x80 to 0x9F of code page 1252; the five it leaves undefined keep their own values.
constexpr std::array<char16_t, 32> Ansi80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeAnsi(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *o++ = b >= 0x80 && b < 0xA0 ? Ansi80[b - 0x80] : char16_t(b);
    }
    return out;
}

// The code pages of the character sets RTF names, and the DOS ones of \pc and \pca; any other number is
// read as 1252.
bool known(int codePage) {
    static const int pages[] = {437,  850,  852,  855,  857,  860,  861,  862,  863,  864,  865,  866,
                                869,  874,  932,  936,  949,  950,  1250, 1251, 1253, 1254, 1255, 1256,
                                1257, 1258, 1361, 10000};
    return std::find(std::begin(pages), std::end(pages), codePage) != std::end(pages);
}

QByteArray iconvName(int codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// One converter per code page, opened on first use and kept while the thread lives (a converter is not
// shared between threads).
iconv_t converter(int codePage) {
    struct Converters {
        std::map<int, iconv_t> open;
        ~Converters() {
            for (const auto& [cp, cd] : open)
                if (cd != NoConverter)
                    iconv_close(cd);
        }
    };
    thread_local Converters converters;
    const auto it = converters.open.find(codePage);
    if (it != converters.open.end())
        return it->second;
    const iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).constData());
    converters.open.emplace(codePage, cd);
    return cd;
}

} // namespace

int ofCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default: // 1 (the system's), 2 (symbol) and unknown sets: the document's code page
        return 0;
    }
}

QString decode(const QByteArray& bytes, int codePage) {
    if (codePage == Utf8)
        return QString::fromUtf8(bytes);
    if (codePage == Ansi || codePage <= 0)
        return decodeAnsi(bytes);
    if (!known(codePage))
        return decodeAnsi(bytes);
    const iconv_t cd = converter(codePage);
    if (cd == NoConverter)
        return decodeAnsi(bytes);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QString out(bytes.size() * 2, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char* o = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = static_cast<std::size_t>(out.size()) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG || outLeft < 2)
            break;
        // A byte that starts no character of the code page, or a character cut off at the end.
        const char16_t replacement = 0xFFFD;
        std::memcpy(o, &replacement, 2);
        o += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(static_cast<qsizetype>((o - reinterpret_cast<char*>(out.data())) / 2));
    return out;
}

int ansiByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (Ansi80[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace rtf::codepage
