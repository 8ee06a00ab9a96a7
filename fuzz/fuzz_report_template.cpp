// A report template as the program reads it from Reports/: its header and its Mustache body; a template
// without queries is also laid out, as printing it would.
#include "FuzzInput.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

QString templatePath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Fuzz.rpt"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts for the layout
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile f(templatePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        auto r = report::Report::open(templatePath());
        // Queries would run whatever the input says on a database: only templates without them are built,
        // and only one in eight, as laying out pages takes a hundred times as long as reading a template.
        if (r->Tables().empty() && size <= 2048 && data[0] % 8 == 0) {
            r->HospitalName = QStringLiteral("San Lorenzo General Hospital");
            std::vector<db::Value> values;
            for (std::size_t k = 0; k < r->ParameterFields().size(); ++k)
                values.push_back(db::Value(QStringLiteral("12")));
            r->SetParameterValues(values);
            r->Build();
        }
    } catch (const db::Error&) {
    }
    return 0;
}
