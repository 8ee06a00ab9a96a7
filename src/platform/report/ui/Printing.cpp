#include "platform/report/ui/Printing.h"

#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>

#include <functional>
#include <vector>

namespace report {

namespace {
// A new file in the folder, named after the report and the time, numbered when a report of the same
// name was printed within the same second. The name is taken by making the file, which only one print can
// do: two prints begun together, in this program or another sharing the folder, never share a file.
QString takePdfFile(const QDir& folder, const QString& reportName) {
    const QString stem =
        reportName + ' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = folder.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2;; ++n) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        const QFileInfo there(path);
        if (!there.exists() && !there.isSymLink())
            throw Error(Error::FileNotFound, QStringLiteral("Report \"%1\" cannot be written to %2: %3.")
                                                 .arg(reportName, path, file.errorString()));
        path = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    }
}

// What a print into a file says when the file cannot be made or written whole, and why.
using Cannot = std::function<QString(const QString& why)>;

// Draws the report into a PDF file as the printer would write it (its resolution, document name, creator
// and PDF version), and keeps the file only when every page was written whole. Returns false when the
// progress stopped it; throws report::Error saying `cannot` when the file cannot be made or written.
bool printToFile(const QString& path, QPrinter& printer, const Document& document,
                 const Document::Progress& progress, const Cannot& cannot) {
    PdfFile file(path);
    if (!file.Open())
        throw Error(Error::FileNotFound, cannot(file.ErrorString()));
    QPdfWriter& writer = file.Writer();
    writer.setResolution(printer.resolution());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    writer.setPdfVersion(printer.pdfVersion());
    if (!document.Print(writer, progress))
        return false;
    if (!file.Commit())
        throw Error(Error::FileNotFound, cannot(file.ErrorString()));
    return true;
}

// Prints on a printer that prints to a file. The toolkit's printer writes its file whatever its writes
// did, so the pages go through a PdfFile in its place: a print stopped or failed part way leaves no file.
bool printOnFilePrinter(QPrinter& printer, const Document& document, const Document::Progress& progress) {
    const QString path = printer.outputFileName();
    return printToFile(path, printer, document, progress, [&](const QString& why) {
        return QStringLiteral("Report \"%1\" cannot be written to %2: %3.")
            .arg(document.ReportName(), path, why);
    });
}

// Prints on a print queue. The toolkit cannot abort a queue's job: ending the painter sends the pages
// drawn so far. So the pages go into a file of the job's own, written whole or not at all, which the queue
// gets only when every page is drawn; a print stopped or failed part way leaves nothing anywhere.
bool printOnQueue(QPrinter& printer, const Document& document, const Document::Progress& progress,
                  const PrintJob::Spooler& spool) {
    // The job's name is taken here; its file takes the name's place once written whole.
    QTemporaryFile held(QDir(QDir::tempPath()).filePath(QStringLiteral("gc-print-XXXXXX")));
    held.setAutoRemove(false);
    if (!held.open())
        throw Error(Error::FileNotFound,
                    QStringLiteral("Report \"%1\" cannot be printed: %2.").arg(document.ReportName(), held.errorString()));
    const QString file = held.fileName();
    held.close();
    const auto release = qScopeGuard([&] { QFile::remove(file); });
    const bool whole = printToFile(file, printer, document, progress, [&](const QString& why) {
        return QStringLiteral("Report \"%1\" cannot be printed: %2.").arg(document.ReportName(), why);
    });
    if (!whole)
        return false;
    const QString queue = printer.printerName();
    // The queue is told the paper by the name the printer knows it by, as the pages were drawn.
    printer.setPageLayout(document.PageLayout());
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
        pdf_ = takePdfFile(folder, document.ReportName());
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
                                                      : printOnFilePrinter(*printer, document, progress);
        }
    } catch (const db::Error& e) {
        failure = e.Description;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The job's own file, made when it was begun, goes with a print that did not end whole; a PDF written
    // whole has taken its place.
    if (!pdf_.isEmpty() && !all)
        QFile::remove(pdf_);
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
