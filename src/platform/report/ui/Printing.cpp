#include "platform/report/ui/Printing.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>

#include <vector>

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

// Prints on the printer. A print stopped part way aborts the printer's job; a printer that writes to a
// file (and the toolkit's own file printers cannot abort) has the file it began removed.
bool printOn(QPrinter& printer, const Document& document, const Document::Progress& progress) {
    bool dropped = false;
    const auto removeBegun = qScopeGuard([&] {
        if (dropped && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
    });
    return document.Print(printer, progress, [&] {
        dropped = true;
        printer.abort();
    });
}

// Prints on a print queue. The toolkit cannot abort a queue's job: ending the painter sends the pages
// drawn so far. So the pages go into a file of the job's own, in the printer's format and layout, which
// the queue gets only when every page is drawn; a print stopped part way leaves nothing anywhere.
bool printOnQueue(QPrinter& printer, const Document& document, const Document::Progress& progress,
                  const PrintJob::Spooler& spool) {
    // Without a ".pdf" ending, so that the printer keeps its own format and settings.
    QTemporaryFile held(QDir(QDir::tempPath()).filePath(QStringLiteral("gc-print-XXXXXX")));
    held.setAutoRemove(false);
    if (!held.open())
        throw Error(Error::FileNotFound,
                    QStringLiteral("Report \"%1\" cannot be printed: %2.").arg(document.ReportName(), held.errorString()));
    const QString file = held.fileName();
    held.close();
    const QString queue = printer.printerName();
    printer.setOutputFileName(file);
    const auto release = qScopeGuard([&] {
        printer.setOutputFileName(QString());
        QFile::remove(file);
    });
    if (!printOn(printer, document, progress))
        return false;
    const QString refused = spool(queue, file, document.Title(), printer.pageLayout());
    if (!refused.isEmpty())
        throw Error(Error::FileNotFound,
                    QStringLiteral("Report \"%1\" cannot be printed on %2: %3.")
                        .arg(document.ReportName(), queue.isEmpty() ? QStringLiteral("the printer") : queue, refused));
    return true;
}
} // namespace

QString PrintJob::SendToQueue(const QString& queue, const QString& file, const QString& title,
                              const QPageLayout& layout) {
    if (queue.isEmpty())
        return QStringLiteral("no printer is chosen");
    // The paper and its orientation, as the pages were drawn; the queue's own defaults for the rest.
    const QByteArray media = layout.pageSize().key().toLocal8Bit();
    std::vector<cups_option_t> options{{const_cast<char*>("media"), const_cast<char*>(media.constData())}};
    if (layout.orientation() == QPageLayout::Landscape)
        options.push_back({const_cast<char*>("landscape"), const_cast<char*>("")});
    const int job = cupsPrintFile(queue.toLocal8Bit().constData(), QFile::encodeName(file).constData(),
                                  title.toUtf8().constData(), static_cast<int>(options.size()), options.data());
    return job == 0 ? QString::fromUtf8(cupsLastErrorString()) : QString();
}

PrintJob::PrintJob(const Document& document, std::shared_ptr<QPrinter> printer, Spooler spool)
    : spool_(spool ? std::move(spool) : Spooler(&PrintJob::SendToQueue)), pages_(document.PageCount()) {
    const QPrinterInfo defaultPrinter = printer ? QPrinterInfo() : QPrinterInfo::defaultPrinter();
    if (!printer && defaultPrinter.isNull()) {
        const QString folderPath = PrintFolder();
        QDir folder(folderPath);
        if (!folder.mkpath(QStringLiteral(".")))
            throw Error(Error::FileNotFound,
                        QStringLiteral("Report \"%1\" cannot be printed: the folder %2 cannot be made.")
                            .arg(document.ReportName(), folderPath));
        pdf_ = freshPdfPath(folder, document.ReportName());
    }
    if (!printer && pdf_.isEmpty())
        printer = std::make_shared<QPrinter>(defaultPrinter, QPrinter::HighResolution);
    thread_.reset(QThread::create([this, &document, printer] { run(document, printer); }));
    thread_->start();
}

void PrintJob::run(const Document& document, const std::shared_ptr<QPrinter>& printer) {
    const Document::Progress progress = [this](int done, int) {
        done_ = done;
        // The timers the text layout started on this thread (the rest of a piece laid out in steps, its
        // size reported) run between pages.
        QCoreApplication::processEvents();
        return !cancel_;
    };
    bool all = false;
    QString failure;
    try {
        if (!pdf_.isEmpty()) {
            all = document.WritePdf(pdf_, progress);
        } else {
            printer->setDocName(document.Title());
            all = printer->outputFileName().isEmpty() ? printOnQueue(*printer, document, progress, spool_)
                                                      : printOn(*printer, document, progress);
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
}

PrintJob::~PrintJob() {
    cancel_ = true;
    if (thread_)
        thread_->wait();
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
