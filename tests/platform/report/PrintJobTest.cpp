#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ui/Printing.h"
#include "support/Drive.h"

#include <QFileInfo>
#include <QPrinter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

} // namespace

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

// A print that fails leaves no file: a printer that cannot begin says so and makes none, and a PDF whose
// writing an error stops part way is removed, the error reaching the caller.
TEST(PrintJob, FailedPrintLeavesNoFile) {
    reporttest::TemplateDir dir;
    const auto doc = longReport(dir, 400);
    ASSERT_GE(doc->PageCount(), 4);

    const QString nowhere = dir.path("no-such-folder/out.pdf");
    report::PrintJob job(*doc, filePrinter(nowhere));
    ASSERT_TRUE(testsupport::waitUntil([&] { return job.Finished(); }));
    EXPECT_EQ(job.Failure(), "Report \"Long\" cannot be printed.");
    EXPECT_FALSE(job.Cancelled());
    EXPECT_FALSE(QFileInfo::exists(nowhere));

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
