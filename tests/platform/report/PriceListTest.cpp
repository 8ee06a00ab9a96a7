#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <vector>

using reporttest::pdfText;
using reporttest::squeezed;

namespace {

// Two departments of their own (codes no demo department uses), with the stand-in's price files when
// they are there.
const char* PriceFiles = R"(
CREATE TABLE IF NOT EXISTS Build_File..tbCoRevenueCode (RevenueID TEXT PRIMARY KEY, ItemName TEXT);
CREATE TABLE IF NOT EXISTS Billing..tbBillExamListing (RevenueID TEXT, ItemID TEXT, Description TEXT,
    RateA NUMERIC, RateB NUMERIC, RateC NUMERIC, RateD NUMERIC, RateE NUMERIC,
    RateF NUMERIC, RateG NUMERIC, RateH NUMERIC, RateI NUMERIC, RateJ NUMERIC);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('Q1', 'AAA TEST IMAGING');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('Q2', 'AAB TEST THERAPY');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, RateE,
    RateF, RateG, RateH, RateI, RateJ)
    VALUES ('Q1', 'Q1-002', 'SKULL SERIES', 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, RateE,
    RateF, RateG, RateH, RateI, RateJ)
    VALUES ('Q1', 'Q1-001', 'CHEST PA', 350.5, 400, 450, 500, 550, 600, 650, 700, 750, NULL);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA)
    VALUES ('Q2', 'Q2-001', 'HOT PACK', 12345.675);
)";

} // namespace

// The price list as the main window prints it: hospital name and address, one section per department
// with its items and their rates per room class, and the departments in the group tree.
TEST(PriceList, DepartmentsWithTheirItemsAndRates) {
    auto db = testsupport::freshDb(PriceFiles);
    auto r = report::Report::open(QStringLiteral(GC_SOURCE_DIR "/Reports/PriceList.rpt"));
    r->HospitalName = "DEMO GENERAL HOSPITAL";
    r->HospitalAddress = "1 Hospital Road, Demo City";
    r->LogOnTables(*db, "Clinical_Area");
    r->SetParameterValues({"DEMO GENERAL HOSPITAL", "1 Hospital Road, Demo City"});
    auto doc = r->Build();

    ASSERT_GE(doc->Groups().size(), 2u);
    EXPECT_EQ(doc->Groups()[0].Label, "AAA TEST IMAGING");
    EXPECT_EQ(doc->Groups()[1].Label, "AAB TEST THERAPY");

    reporttest::TemplateDir dir;
    const QString pdf = dir.path("pricelist.pdf");
    doc->WritePdf(pdf);
    const QString first = squeezed(pdfText(pdf, 1, 1));
    EXPECT_TRUE(first.contains("DEMO GENERAL HOSPITAL"));
    EXPECT_TRUE(first.contains("1 Hospital Road, Demo City"));
    EXPECT_TRUE(first.contains("AAA TEST IMAGING (Q1)"));
    EXPECT_TRUE(first.contains(
        "Code Description Rate A Rate B Rate C Rate D Rate E Rate F Rate G Rate H Rate I Rate J"));
    // Items by description within the department; rates "###,###.00", an empty rate stays empty.
    const qsizetype chest =
        first.indexOf("Q1-001 CHEST PA 350.50 400.00 450.00 500.00 550.00 600.00 650.00 700.00 750.00\n");
    const qsizetype skull =
        first.indexOf("Q1-002 SKULL SERIES 1,500.00 1,600.00 1,700.00 1,800.00 1,900.00 2,000.00 2,100.00 "
                      "2,200.00 2,300.00 2,400.00");
    EXPECT_GE(chest, 0) << first.toStdString();
    EXPECT_GT(skull, chest);
    EXPECT_TRUE(first.contains("Q2-001 HOT PACK 12,345.68")) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of %1").arg(doc->PageCount())));
}

// A department's heading never ends a page with its rows on the next: it starts the next page instead.
TEST(PriceList, AHeadingStaysWithItsFirstRows) {
    QString sql = PriceFiles;
    // Forty departments of one to seven items, so that headings fall at every height of a page.
    for (int d = 3; d < 43; ++d) {
        sql += QStringLiteral("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('Q%1', 'AAC DEPT %1');\n")
                   .arg(d);
        for (int i = 0; i < d % 7 + 1; ++i)
            sql += QStringLiteral("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA) "
                                  "VALUES ('Q%1', 'Q%1-%2', 'ITEM %2', 100);\n")
                       .arg(d)
                       .arg(i);
    }
    auto db = testsupport::freshDb(sql);
    auto r = report::Report::open(QStringLiteral(GC_SOURCE_DIR "/Reports/PriceList.rpt"));
    r->LogOnTables(*db, "Clinical_Area");
    r->SetParameterValues({"DEMO GENERAL HOSPITAL", "1 Hospital Road, Demo City"});
    auto doc = r->Build();
    ASSERT_GE(doc->PageCount(), 3);

    const QTextDocument& body = doc->Body();
    const double pageHeight = body.pageSize().height();
    auto* layout = body.documentLayout();
    int headings = 0;
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 0)
            continue;
        ++headings;
        const QRectF heading = layout->blockBoundingRect(b);
        // The table's title row, then its first item row.
        std::vector<double> rowTops;
        for (QTextBlock n = b.next(); n.isValid() && rowTops.size() < 2; n = n.next()) {
            const double top = layout->blockBoundingRect(n).top();
            if (rowTops.empty() || top > rowTops.back() + 1)
                rowTops.push_back(top);
        }
        ASSERT_EQ(rowTops.size(), 2u) << b.text().toStdString();
        EXPECT_EQ(std::floor(heading.top() / pageHeight), std::floor(rowTops[1] / pageHeight))
            << b.text().toStdString();
    }
    EXPECT_EQ(headings, 42);
}

// The price list printed as its one layout foresees its pages, the heading moves made: departments of
// unequal lengths (none to twelve items, some descriptions of several lines, rates of zero among them) so
// that headings and rows fall at every height of a page. Every item is printed once, in order, its
// description on one page; each heading on the page of its department's first item; the group tree names the
// page the heading is printed on; and the page count is the PDF's.
TEST(PriceList, ItsPagesAreThoseItsLayoutForesees) {
    QString sql = PriceFiles;
    QStringList items; // in the printed order: departments by name, items by description
    for (int d = 10; d < 50; ++d) {
        sql += QStringLiteral(
                   "INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('Q%1', 'AAC "
                   "DEPT %1');\n")
                   .arg(d);
        for (int i = 0; i < (d * 7) % 13; ++i) {
            const QString id = QStringLiteral("Q%1I%2").arg(d).arg(i, 2, 10, QChar('0'));
            const QString description =
                (d + i) % 5 == 0
                    ? QStringLiteral("ITEM %1 WITH A DESCRIPTION LONG ENOUGH TO TAKE TWO LINES OF "
                                     "ITS COLUMN UNDER THE TITLES %2")
                          .arg(i, 2, 10, QChar('0'))
                          .arg(id)
                    : QStringLiteral("ITEM %1").arg(i, 2, 10, QChar('0'));
            sql += QStringLiteral(
                       "INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, "
                       "RateB) VALUES ('Q%1', '%2', '%3', %4, %5);\n")
                       .arg(d)
                       .arg(id, description)
                       .arg((d * i) % 3 == 0 ? 0 : 125 * i)
                       .arg(i % 4 == 0 ? 0 : 99.5 * d);
            items << id;
        }
    }
    auto db = testsupport::freshDb(sql);
    auto r = report::Report::open(QStringLiteral(GC_SOURCE_DIR "/Reports/PriceList.rpt"));
    r->LogOnTables(*db, "Clinical_Area");
    r->SetParameterValues({"DEMO GENERAL HOSPITAL", "1 Hospital Road, Demo City"});
    auto doc = r->Build();
    reporttest::TemplateDir dir;
    const QString pdf = dir.path("prices.pdf");
    ASSERT_TRUE(doc->WritePdf(pdf));
    ASSERT_GE(doc->PageCount(), 4);
    EXPECT_EQ(pdfText(pdf).count(QLatin1Char('\f')), doc->PageCount()) << "the PDF's pages";

    // Each department's items (and the ends of their long descriptions) with the page they are found on.
    const QRegularExpression word(QStringLiteral("\\bQ\\d\\dI\\d\\d\\b|\\bAAC DEPT \\d\\d\\b"));
    QStringList read;
    std::map<QString, std::vector<int>> pages;
    for (int page = 1; page <= doc->PageCount(); ++page)
        for (auto m = word.globalMatch(squeezed(pdfText(pdf, page, page))); m.hasNext();) {
            const QString w = m.next().captured();
            read << w;
            pages[w].push_back(page);
        }
    QStringList expected;
    for (int d = 10; d < 50; ++d) {
        const QString department = QStringLiteral("AAC DEPT %1").arg(d);
        if ((d * 7) % 13 != 0)
            expected << department;
        for (const QString& id : items.filter(QRegularExpression(QStringLiteral("^Q%1I").arg(d)))) {
            expected << id;
            if (id.mid(4).toInt() % 5 == (5 - d % 5) % 5) // a long description ends with the item's code
                expected << id;
        }
    }
    EXPECT_EQ(read.join(' ').toStdString(), expected.join(' ').toStdString());
    for (const auto& [w, on] : pages) {
        if (w.startsWith(QStringLiteral("AAC")))
            continue;
        EXPECT_EQ(on.front(), on.back()) << w.toStdString() << " on one page";
    }
    int headings = 0;
    for (const report::GroupEntry& g : doc->Groups()) {
        if (!g.Label.startsWith(QStringLiteral("AAC")))
            continue; // the two departments of the price files
        const QString department = g.Label.section(QLatin1Char(' '), 0, 2);
        const auto heading = pages.find(department);
        ASSERT_NE(heading, pages.end()) << g.Label.toStdString();
        ++headings;
        EXPECT_EQ(g.Page, heading->second.front()) << g.Label.toStdString() << " in the group tree";
        const int d = department.right(2).toInt();
        const auto first = pages.find(QStringLiteral("Q%1I00").arg(d));
        ASSERT_NE(first, pages.end()) << department.toStdString();
        EXPECT_EQ(heading->second.front(), first->second.front())
            << department.toStdString() << " with its first item";
    }
    EXPECT_GE(headings, 30);
}
