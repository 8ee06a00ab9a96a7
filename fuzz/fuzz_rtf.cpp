// RTF as a file or the database hands it over: read into a document, written, and read back. What the
// writer makes must read back whole and write again to the same bytes.
#include "FuzzInput.h"

#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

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
    QTextDocument first;
    rtf::read(QByteArrayView(data, static_cast<qsizetype>(size)), first);
    const QByteArray written = rtf::write(first);

    QTextDocument second;
    if (!rtf::read(written, second).isEmpty())
        std::abort(); // the writer wrote something the reader drops
    if (second.toPlainText() != first.toPlainText())
        std::abort();
    if (rtf::write(second) != written)
        std::abort();

    QTextDocument text; // the same bytes as the database's text
    rtf::read(fuzz::text(data, size), text);
    rtf::write(text);
    return 0;
}
