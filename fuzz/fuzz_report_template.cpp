// A report template as the program reads it from Reports/: its header and its Mustache body; a template
// without queries is also laid out, as printing it would.
#include "FuzzInput.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

using report::ParameterField;

QString templatePath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Fuzz.rpt"));
}

// A value of the field's type, as the printing windows hand them over; a text is rich text as well, for a
// field printed as rtf, and markup that must print as text for any other.
db::Value valueFor(const ParameterField& field) {
    switch (field.Type) {
    case ParameterField::Kind::Number:
        return 1234.5;
    case ParameterField::Kind::Date:
        return QDateTime(QDate(2026, 12, 14), QTime(13, 5, 9));
    case ParameterField::Kind::Text:
        break;
    }
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b 12} <i>&amp;</i>\\par second}");
}

} // namespace

// The toolkit's font database keeps what fontconfig found for the life of the process and hands it back
// to nobody at exit: not a leak of any template.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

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
        // Queries would run whatever the input says on a database: only templates without them are laid
        // out, and only short ones, as laying out pages takes a hundred times as long as reading a template.
        if (r->Tables().empty() && size <= 4096) {
            r->HospitalName = QStringLiteral("San Lorenzo General Hospital");
            r->HospitalAddress = QStringLiteral("12 Rizal Avenue <Manila> & \"Sons\"");
            std::vector<db::Value> values;
            for (const auto& field : r->ParameterFields())
                values.push_back(valueFor(field));
            r->SetParameterValues(values);
            r->Build();
        }
    } catch (const db::Error&) {
    }
    return 0;
}
