// The access-code cipher: deciphering any stored text, and giving back every text it enciphered.
#include "FuzzInput.h"

#include "core/modEncryption.h"

#include <cstdlib>

namespace {

// Whether the character is one the workstation's code page holds with a code of 1 to 254: those
// come back from a round trip unchanged.
bool roundTrips(QChar c) {
    if (c.unicode() >= 1 && c.unicode() <= 254 && !(c.unicode() >= 0x80 && c.unicode() < 0xA0))
        return true;
    static const QString high = QString::fromUtf8(
        "\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D\u2018\u2019\u201C"
        "\u201D"
        "\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178\u0081\u008D\u008F\u0090\u009D");
    return high.contains(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int start = in.ConsumeIntegralInRange(0, 255);
    const QString key = fuzz::text(in, 20);
    const QString text = fuzz::text(in, 64);

    modEncryption::EncryptDecrypt(QStringLiteral("D"), key, text, start);

    const QString sealed = modEncryption::EncryptDecrypt(QStringLiteral("E"), key, text, start);
    bool plain = true;
    for (QChar c : text)
        plain = plain && roundTrips(c);
    if (plain && modEncryption::EncryptDecrypt(QStringLiteral("D"), key, sealed, start) != text)
        std::abort();
    return 0;
}
