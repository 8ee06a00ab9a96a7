#include "platform/report/ui/Printing.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {
// A new file name in the folder: the report's name and the time, numbered when a report of the same
// name was printed within the same second.
QString freshPdfPath(const QDir& folder, const QString& reportName) {
    const QString stem =
        reportName + ' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = folder.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    return path;
}
} // namespace

QString PrintReport(const Document& document) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) {
        QPrinter device(printer, QPrinter::HighResolution);
        device.setDocName(document.Title());
        document.Print(device);
        return {};
    }
    const QString folderPath = PrintFolder();
    QDir folder(folderPath);
    if (!folder.mkpath(QStringLiteral(".")))
        throw Error(Error::FileNotFound,
                    QStringLiteral("Report \"%1\" cannot be printed: the folder %2 cannot be made.")
                        .arg(document.ReportName(), folderPath));
    const QString path = freshPdfPath(folder, document.ReportName());
    document.WritePdf(path);
    return path;
}

} // namespace report
