// RTF as a file or the database hands it over: read into a document, written, and read back. What the
// writer makes must read back whole, to a document that shows the same text in the same formats as the
// first (compared as the tests compare documents), and write again to the same bytes.
#include "FuzzInput.h"

#include "platform/rtf/Rtf.h"
#include "support/DocView.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& first, const QString& second) {
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, qPrintable(first), qPrintable(second));
    std::abort();
}

void roundTrip(const QTextDocument& first) {
    const QByteArray written = rtf::write(first);
    QTextDocument second;
    if (const QStringList lost = rtf::read(written, second); !lost.isEmpty())
        fail("the writer wrote something the reader drops", lost.join(' '), QString::fromLatin1(written));
    if (const QString a = rtftest::describe(first), b = rtftest::describe(second); a != b)
        fail("the document read back shows differently", a, b);
    if (const QByteArray again = rtf::write(second); again != written)
        fail("the document read back writes differently", QString::fromLatin1(written),
             QString::fromLatin1(again));
}

} // namespace

// The toolkit's font database keeps what fontconfig found for the life of the process and hands it back
// to nobody at exit: not a leak of any document.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the documents' default font
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument bytes;
    rtf::read(QByteArrayView(data, static_cast<qsizetype>(size)), bytes);
    roundTrip(bytes);

    QTextDocument text; // the same input as the database's text
    rtf::read(fuzz::text(data, size), text);
    roundTrip(text);
    return 0;
}
