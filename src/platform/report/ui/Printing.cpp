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

PrintJob::PrintJob(const Document& document) : pages_(document.PageCount()) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        const QString folderPath = PrintFolder();
        QDir folder(folderPath);
        if (!folder.mkpath(QStringLiteral(".")))
            throw Error(Error::FileNotFound,
                        QStringLiteral("Report \"%1\" cannot be printed: the folder %2 cannot be made.")
                            .arg(document.ReportName(), folderPath));
        pdf_ = freshPdfPath(folder, document.ReportName());
    }
    const Document::Progress progress = [this](int done, int) {
        done_ = done;
        return !cancel_;
    };
    thread_ = std::thread([this, &document, printer, progress] {
        bool all = false;
        QString failure;
        try {
            if (pdf_.isEmpty()) {
                QPrinter device(printer, QPrinter::HighResolution);
                device.setDocName(document.Title());
                all = document.Print(device, progress);
            } else {
                all = document.WritePdf(pdf_, progress);
            }
        } catch (const db::Error& e) {
            failure = e.Description;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            cancelled_ = failure.isEmpty() && !all;
            failure_ = failure;
        }
        finished_ = true;
    });
}

PrintJob::~PrintJob() {
    cancel_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool PrintJob::Cancelled() const {
    std::lock_guard<std::mutex> hold(lock_);
    return cancelled_;
}

QString PrintJob::Failure() const {
    std::lock_guard<std::mutex> hold(lock_);
    return failure_;
}

} // namespace report
