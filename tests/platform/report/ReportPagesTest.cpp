#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

using reporttest::pdfText;
using reporttest::squeezed;

// A long table runs over several pages: every page carries the page header, the table's column titles
// and "Page N of M".
TEST(ReportPages, LongTableRepeatsHeadersAndNumbersPages) {
    QString rows;
    for (int i = 1; i <= 200; ++i)
        rows += QStringLiteral("<tr><td>ITEM%1</td><td>Line %1</td></tr>\n").arg(i, 3, 10, QChar('0'));
    reporttest::TemplateDir dir;
    const QString path = dir.write(
        "Long.rpt",
        QStringLiteral("title: Long List\n"
                       "page-header: <b>{{Hospital.Name}}</b> Long List\n"
                       "---\n"
                       "<table border=\"1\"><thead><tr><th>Code</th><th>Description</th></tr></thead>\n") +
            rows + "</table>\n");
    auto r = report::Report::open(path);
    r->HospitalName = "DEMO HOSPITAL";
    auto doc = r->Build();
    const int pages = doc->PageCount();
    ASSERT_GE(pages, 3);

    const QString pdf = dir.path("long.pdf");
    doc->WritePdf(pdf);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = squeezed(pdfText(pdf, page, page));
        EXPECT_TRUE(text.contains("DEMO HOSPITAL Long List"));
        EXPECT_TRUE(text.contains("Code Description"));
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
    }
    const QString all = pdfText(pdf);
    for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(all.count(QStringLiteral("ITEM%1").arg(i, 3, 10, QChar('0'))), 1) << i;
}
