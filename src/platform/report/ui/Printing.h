#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QPageLayout;
class QPrinter;
class QThread;

namespace report {

class Document;

// A print of a report beside the program: its pages are drawn on a thread of their own while the program
// goes on answering, and it stops between two pages when cancelled. It prints on the printer it is given,
// else on the default printer; a machine without a printer writes a PDF file in PrintFolder(), named
// after the report and the time ("PriceList 2026-12-14 09.30.12.pdf"), numbered when that name is taken.
// The job makes that file as it takes the name, so no other print takes it, and removes that file, its own
// and no other, when the print does not end whole. Every file it writes (the PDF, the output file of a
// printer that prints to a file, a print queue's job) is a PdfFile, there only once every page is written
// whole: a print cancelled or failed part way, a disk that fills up among them, leaves no file. A print
// queue would send the pages drawn so far as soon as the print's painter ends, whatever stopped it: its
// pages are drawn into a file of the job's own and handed to the queue only once the file is whole. The
// document must outlive the job.
class PrintJob {
  public:
    // Hands a finished print to a queue: the queue's name, the file of its pages, the title and the page
    // layout it was drawn on. Returns why the queue refused it, empty when it took it.
    using Spooler = std::function<QString(const QString& queue, const QString& file, const QString& title,
                                          const QPageLayout& layout)>;
    // The system's print queues.
    static QString SendToQueue(const QString& queue, const QString& file, const QString& title,
                               const QPageLayout& layout);

    // Chooses the printer or the file and starts; a printer given is used on the job's thread until the
    // job ends, a printer without an output file through `spool` (the system's queues when none is given).
    // Throws report::Error when the PDF file cannot be made.
    explicit PrintJob(const Document& document, std::shared_ptr<QPrinter> printer = nullptr,
                      Spooler spool = {});
    // Cancels the print and waits for its thread, which stops after the page it is drawing.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    int PagesDone() const { return done_; }
    int PageCount() const { return pages_; }
    void Cancel() { cancel_ = true; }
    bool Finished() const { return finished_; }

    // Once finished: whether it was cancelled, the failure's description (empty when every page was
    // printed), and the PDF written (empty for a printer).
    bool Cancelled() const;
    QString Failure() const;
    const QString& PdfPath() const { return pdf_; }

  private:
    void run(const Document& document, const std::shared_ptr<QPrinter>& printer);

    QString pdf_;
    Spooler spool_;
    int pages_ = 0;
    std::atomic<int> done_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    mutable std::mutex lock_;
    bool cancelled_ = false;
    QString failure_;
    // A thread of the toolkit's own: the text layout starts timers on the thread that lays it out.
    std::unique_ptr<QThread> thread_;
};

} // namespace report
