#include "Disk.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/Printing.h"
#include "support/Drive.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <QSaveFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using reporttest::pdfText;

namespace {

// A report of a few thousand lines, long enough that a print is still drawing when it is stopped.
std::unique_ptr<report::Document> longReport(reporttest::TemplateDir& dir, int lines) {
    QString rows;
    for (int i = 1; i <= lines; ++i)
        rows += QStringLiteral("<tr><td>ITEM%1</td><td>Line %1</td></tr>\n").arg(i, 4, 10, QChar('0'));
    const QString path =
        dir.write("Long.rpt", QStringLiteral("title: Long List\n---\n<table border=\"1\">"
                                             "<thead><tr><th>Code</th><th>Name</th></tr></thead>\n") +
                                  rows + "</table>\n");
    return report::Report::open(path)->Build();
}

// A printer that writes what it is sent to a file, standing in for the printer's queue.
std::shared_ptr<QPrinter> filePrinter(const QString& path) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

// What poppler's pdfinfo says of a PDF, but for the times it was made.
QString pdfInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    lines.removeIf(
        [](const QString& line) { return line.startsWith("CreationDate") || line.startsWith("ModDate"); });
    return lines.join('\n');
}

// The disk under the PDF files made while it lives: the first file begun holds its first write until let
// go, then takes it, or fails it as a full disk would; the files after it are written at once.
class HeldFirstFile {
  public:
    explicit HeldFirstFile(bool fails)
        : fails_(fails), before_(report::PdfFile::setMaker([this](const QString& path) {
              return std::unique_ptr<QSaveFile>(
                  std::make_unique<File>(path, made_.exchange(true) ? nullptr : this));
          })) {}
    ~HeldFirstFile() {
        LetGo();
        report::PdfFile::setMaker(before_);
    }
    HeldFirstFile(const HeldFirstFile&) = delete;
    HeldFirstFile& operator=(const HeldFirstFile&) = delete;
    bool Holding() const { return holding_; }
    void LetGo() { held_ = false; }

  private:
    class File final : public QSaveFile {
      public:
        File(const QString& path, HeldFirstFile* disk) : QSaveFile(path), disk_(disk) {}

      protected:
        qint64 writeData(const char* data, qint64 len) override {
            if (disk_) {
                disk_->holding_ = true;
                while (disk_->held_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (disk_->fails_) {
                    setErrorString(QStringLiteral("No space left on device"));
                    return -1;
                }
            }
            return QSaveFile::writeData(data, len);
        }

      private:
        HeldFirstFile* disk_;
    };

    const bool fails_;
    std::atomic<bool> made_{false}, holding_{false}, held_{true};
    report::PdfFile::Maker before_;
};

} // namespace

// Two prints of one report begun together on a machine without a printer write two files, each job
// telling its own; the one that does not end whole (cancelled, or its disk full) removes its own file and
// leaves the other's, finished meanwhile, whole.
TEST(PrintJob, TwoPrintsOfOneReportKeepTheirOwnFiles) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    testsupport::TempSettings settings;
    reporttest::TemplateDir dir;
    const QString folder = dir.path("prints");
    report::setPrintFolder(folder);
    const auto doc = longReport(dir, 400);
    ASSERT_GE(doc->PageCount(), 4);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the other's disk full" : "the other cancelled");
        QDir(folder).removeRecursively();
        HeldFirstFile disk(fails);
        auto first = std::make_unique<report::PrintJob>(*doc);
        auto second = std::make_unique<report::PrintJob>(*doc);
        EXPECT_NE(first->PdfPath(), second->PdfPath());
        // One is held at its first write; the other runs to its end.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return disk.Holding() && (first->Finished() || second->Finished()); }, 120000));
        report::PrintJob& whole = first->Finished() ? *first : *second;
        report::PrintJob& stopped = first->Finished() ? *second : *first;
        ASSERT_FALSE(stopped.Finished());
        if (!fails)
            stopped.Cancel();
        disk.LetGo();
        ASSERT_TRUE(testsupport::waitUntil([&] { return stopped.Finished(); }, 120000));
        EXPECT_EQ(stopped.Cancelled(), !fails);
        EXPECT_EQ(stopped.Failure(), fails ? "Report \"Long\" cannot be written to " + stopped.PdfPath() +
                                                 ": No space left on device."
                                           : QString());
        EXPECT_TRUE(whole.Failure().isEmpty()) << whole.Failure().toStdString();
        EXPECT_FALSE(whole.Cancelled());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(whole.PdfPath()).fileName()})
            << "the files are not the two jobs' own";
        const QString text = pdfText(whole.PdfPath());
        EXPECT_EQ(text.count('\f'), doc->PageCount());
        EXPECT_TRUE(text.contains("ITEM0001"));
        EXPECT_TRUE(text.contains("ITEM0400"));
    }
}

// A print stopped after its first pages, by Cancel or by the viewer closing (which drops the job), sends
// none of them: the printer's output holds nothing. Left alone, the same print sends every page.
TEST(PrintJob, StoppedPrintSendsNothing) {
    reporttest::TemplateDir dir;
    const auto doc = longReport(dir, 4000);
    ASSERT_GE(doc->PageCount(), 40);
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<report::PrintJob>&)> stop; // none: the print runs to its end
    };
    const Case cases[] = {
        {"Cancel", [](std::unique_ptr<report::PrintJob>& job) { job->Cancel(); }},
        {"viewer closed", [](std::unique_ptr<report::PrintJob>& job) { job.reset(); }},
        {"not stopped", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.path(QStringLiteral("%1.pdf").arg(c.name));
        auto job = std::make_unique<report::PrintJob>(*doc, filePrinter(out));
        EXPECT_TRUE(job->PdfPath().isEmpty()) << "the printer given is used";
        if (c.stop) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return job->PagesDone() >= 2; }));
            ASSERT_FALSE(job->Finished());
            c.stop(job);
        }
        if (job) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return job->Finished(); }, 120000));
            EXPECT_TRUE(job->Failure().isEmpty()) << job->Failure().toStdString();
            EXPECT_EQ(job->Cancelled(), c.stop != nullptr);
            job.reset();
        }
        if (c.stop) {
            EXPECT_FALSE(QFileInfo::exists(out)) << "the pages drawn before the stop were sent";
        } else {
            const QString text = pdfText(out);
            EXPECT_EQ(text.count('\f'), doc->PageCount());
            EXPECT_TRUE(text.contains("ITEM0001"));
            EXPECT_TRUE(text.contains("ITEM4000"));
        }
    }
}

// A print that fails leaves no file: a printer that prints to a file it cannot make says which file and
// why, as a PDF written there does, and makes none; a PDF whose writing an error stops part way is removed,
// the error reaching the caller.
TEST(PrintJob, FailedPrintLeavesNoFile) {
    reporttest::TemplateDir dir;
    const auto doc = longReport(dir, 400);
    ASSERT_GE(doc->PageCount(), 4);

    QDir(dir.path("a-folder")).mkpath(".");
    const struct {
        QString path, why;
    } cannotMake[] = {
        {dir.path("no-such-folder/out.pdf"), "No such file or directory"},
        {dir.path("a-folder"), "Filename refers to a directory"},
    };
    for (const auto& c : cannotMake) {
        SCOPED_TRACE(c.path.toStdString());
        const QString cannot = "Report \"Long\" cannot be written to " + c.path + ": ";
        report::PrintJob job(*doc, filePrinter(c.path));
        ASSERT_TRUE(testsupport::waitUntil([&] { return job.Finished(); }));
        EXPECT_EQ(job.Failure(), cannot + c.why + ".");
        EXPECT_FALSE(job.Cancelled());
        try {
            doc->WritePdf(c.path);
            ADD_FAILURE() << "written";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.Description, cannot + c.why + ".");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("no-such-folder")));
    EXPECT_EQ(QDir(dir.path("a-folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());

    const QString pdf = dir.path("stopped.pdf");
    try {
        doc->WritePdf(pdf, [](int done, int) {
            if (done == 2)
                throw report::Error(report::Error::FileNotFound, QStringLiteral("the disk is full"));
            return true;
        });
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Description, "the disk is full");
    }
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "a PDF of the pages before the error was left";
}

// A print queue sends whatever its painter drew once the painter ends, and cannot take it back: a queue
// gets a print only once every page is drawn, as one file of all of them. Stopped part way, it gets
// nothing and no file is left behind; a queue that refuses the print is reported as the print's failure.
TEST(PrintJob, AQueueGetsOnlyAWholePrint) {
    reporttest::TemplateDir dir;
    const auto doc = longReport(dir, 4000);
    ASSERT_GE(doc->PageCount(), 40);
    // The job's own files go to the system's temporary folder: one of the test's here.
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    QDir(dir.path("tmp")).mkpath(".");
    qputenv("TMPDIR", dir.path("tmp").toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });

    struct Sent {
        QString file, title, text;
        bool existed = false;
    };
    struct Case {
        const char* name;
        bool cancel;
        QString refusal; // what the queue answers
        int sent;
        QString failure;
    };
    const Case cases[] = {
        {"whole print", false, {}, 1, {}},
        {"cancelled after two pages", true, {}, 0, {}},
        {"refused by the queue", false, "the printer is stopped", 1,
         "Report \"Long\" cannot be printed on %1: the printer is stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sent> sent;
        const report::PrintJob::Spooler spool = [&](const QString&, const QString& file, const QString& title,
                                                    const QPageLayout&) {
            sent.push_back({file, title, pdfText(file), QFileInfo::exists(file)});
            return c.refusal;
        };
        // A printer without an output file: the machine's queue.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        auto job = std::make_unique<report::PrintJob>(*doc, printer, spool);
        if (c.cancel) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return job->PagesDone() >= 2; }));
            ASSERT_FALSE(job->Finished());
            job->Cancel();
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return job->Finished(); }, 120000));
        // The queue is named, where the machine has one.
        const QString queue = printer->printerName().isEmpty() ? QStringLiteral("the printer") : printer->printerName();
        EXPECT_EQ(job->Failure(), c.failure.isEmpty() ? QString() : c.failure.arg(queue));
        EXPECT_EQ(job->Cancelled(), c.cancel);
        job.reset();
        ASSERT_EQ(static_cast<int>(sent.size()), c.sent);
        if (c.sent) {
            EXPECT_TRUE(sent[0].existed);
            EXPECT_EQ(sent[0].title, doc->Title());
            EXPECT_EQ(sent[0].text.count('\f'), doc->PageCount());
            EXPECT_TRUE(sent[0].text.contains("ITEM0001"));
            EXPECT_TRUE(sent[0].text.contains("ITEM4000"));
        }
        EXPECT_TRUE(QDir(dir.path("tmp")).isEmpty()) << "the job's own file was left behind";
        EXPECT_TRUE(printer->outputFileName().isEmpty()) << "the printer is a queue again for the next print";
    }
}

// A print that the disk cannot hold whole fails, says so and leaves nothing: no PDF, no printer's output
// file (an earlier print there stays as it was), no job handed to a queue and no job file left behind.
// The disk fills up at a write, or holds the bytes back and fails as the file is closed.
TEST(PrintJob, APrintTheDiskCannotHoldFailsAndLeavesNothing) {
    reporttest::TemplateDir dir;
    const auto doc = longReport(dir, 4000);
    ASSERT_GE(doc->PageCount(), 40);
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    const QString tmp = dir.path("tmp"), out = dir.path("out");
    QDir(tmp).mkpath(".");
    qputenv("TMPDIR", tmp.toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });

    enum class Output { Pdf, FilePrinter, Queue };
    using Fails = reporttest::Disk::Fails;
    const QString file = QDir(out).filePath("Long.pdf");
    // A file takes what is left of the disk in part of a write, of which the system says nothing.
    const QString written = "Report \"Long\" cannot be written to " + file +
                            ": not all of it could be written; the disk may be full.";
    const QString printed =
        "Report \"Long\" cannot be printed: not all of it could be written; the disk may be full.";
    struct Case {
        const char* name;
        Output output;
        Fails how;
        QString failure;
    };
    const Case cases[] = {
        {"PDF, a write refused", Output::Pdf, Fails::AtAWrite, written},
        {"PDF, failed as it is closed", Output::Pdf, Fails::AtTheCommit, written},
        {"file printer, a write refused", Output::FilePrinter, Fails::AtAWrite, written},
        {"file printer, failed as it is closed", Output::FilePrinter, Fails::AtTheCommit, written},
        {"queue, a write refused", Output::Queue, Fails::AtAWrite, printed},
        {"queue, failed as it is closed", Output::Queue, Fails::AtTheCommit, printed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out).removeRecursively();
        QDir(out).mkpath(".");
        if (c.output == Output::FilePrinter) {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier print");
        }
        int sent = 0;
        QString failure;
        {
            const reporttest::Disk disk(40000, c.how); // a few pages of the report's 40
            if (c.output == Output::Pdf) {
                try {
                    doc->WritePdf(file);
                    ADD_FAILURE() << "written";
                } catch (const report::Error& e) {
                    failure = e.Description;
                }
            } else {
                auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
                if (c.output == Output::FilePrinter)
                    printer = filePrinter(file);
                report::PrintJob job(*doc, printer,
                                     [&](const QString&, const QString&, const QString&, const QPageLayout&) {
                                         ++sent;
                                         return QString();
                                     });
                ASSERT_TRUE(testsupport::waitUntil([&] { return job.Finished(); }, 120000));
                EXPECT_FALSE(job.Cancelled());
                failure = job.Failure();
            }
            EXPECT_EQ(disk.Files(), 1);
            EXPECT_GE(disk.Bytes(), 40000) << "the disk filled up";
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(sent, 0) << "a queue was handed the pages written";
        const QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden);
        if (c.output == Output::FilePrinter) {
            EXPECT_EQ(left, QStringList{"Long.pdf"});
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), "an earlier print");
        } else {
            EXPECT_EQ(left, QStringList()) << "a file was left";
        }
        EXPECT_EQ(QDir(tmp).entryList(QDir::Files | QDir::Hidden), QStringList())
            << "the job's file was left";
    }
}

// A printer that prints to a file gets the very pages it would draw itself: the same paper, text and
// pixels on every page, and the document's name as the file's title.
TEST(PrintJob, AFilePrinterGetsThePagesItWouldDrawItself) {
    reporttest::TemplateDir dir;
    QString rows;
    for (int i = 1; i <= 300; ++i)
        rows += QStringLiteral("<tr><td>ITEM%1</td><td bgcolor=\"#d0e1f7\">Line %1 <b>bold</b></td></tr>\n")
                    .arg(i, 4, 10, QChar('0'));
    const auto doc =
        report::Report::open(dir.write("Wide.rpt", "title: Wide List\npaper: Letter landscape\n---\n"
                                                   "<h1 style=\"color:#c00000\">WIDE</h1>"
                                                   "<table border=\"1\">" +
                                                       rows + "</table>\n"))
            ->Build(20);
    ASSERT_GE(doc->PageCount(), 6);
    const QString byJob = dir.path("job.pdf"), byPrinter = dir.path("printer.pdf");
    {
        report::PrintJob job(*doc, filePrinter(byJob));
        ASSERT_TRUE(testsupport::waitUntil([&] { return job.Finished(); }, 120000));
        ASSERT_TRUE(job.Failure().isEmpty()) << job.Failure().toStdString();
    }
    {
        const auto printer = filePrinter(byPrinter);
        printer->setDocName(doc->Title());
        ASSERT_TRUE(doc->Print(*printer));
    }
    const QString info = pdfInfo(byJob);
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Wide List\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +792 x 612 pts"))) << info.toStdString();
    EXPECT_EQ(info, pdfInfo(byPrinter));
    for (int page = 1; page <= doc->PageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(pdfText(byJob, page, page), pdfText(byPrinter, page, page));
        const QImage drawn = reporttest::pdfPage(byJob, page);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_TRUE(drawn == reporttest::pdfPage(byPrinter, page));
    }
}
