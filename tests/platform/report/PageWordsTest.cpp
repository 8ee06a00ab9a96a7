// Every word a report's pages show, read with its place from the PDF: within the body's part of its page,
// never drawn twice, and across the pages the body's text in order, on the report dialog's templates and
// on long made bodies.
#include "PageWords.h"
#include "PdfText.h"

#include "admin/AuditReport.h"
#include "core/CoreFixture.h"
#include "core/modFunctions.h"
#include "demo/DemoHospital.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "support/TestDb.h"

#include <QPdfWriter>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <random>

using reporttest::pageFaults;
using reporttest::placedWords;

namespace {

// The pages (1-based) each word of a PDF is found on.
std::map<QString, std::vector<int>> pagesOfWords(const QString& pdf, const report::Document& doc) {
    std::map<QString, std::vector<int>> pages;
    const auto placed = placedWords(pdf, doc.PageLayout());
    for (std::size_t p = 0; p < placed.size(); ++p)
        for (const auto& w : placed[p])
            pages[w.text].push_back(static_cast<int>(p) + 1);
    return pages;
}

// Some hundreds of paragraphs of 1 to 12 lines, headings between them, laid out as one piece (no table):
// every word its own, so the words in order say which paragraph and line they are.
struct MadeBody {
    QString html;
    QStringList words;
    struct Paragraph {
        QString heading, first, last; // the heading above it (if any), its first and its last word
    };
    std::vector<Paragraph> paragraphs;
};
MadeBody paragraphs(int count) {
    MadeBody made;
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> lines(1, 12), headingEvery(3, 9);
    int nextHeading = headingEvery(random);
    for (int p = 1; p <= count; ++p) {
        MadeBody::Paragraph paragraph;
        if (p == nextHeading) {
            paragraph.heading = QStringLiteral("HEADING%1").arg(p, 4, 10, QChar('0'));
            made.html += QStringLiteral("<h2>%1</h2>\n").arg(paragraph.heading);
            made.words << paragraph.heading;
            nextHeading += headingEvery(random);
        }
        QStringList text;
        for (int l = 1, n = lines(random); l <= n; ++l) {
            QStringList line;
            for (const char* part : {"A", "B", "C", "D"})
                line << QStringLiteral("P%1L%2%3")
                            .arg(p, 4, 10, QChar('0'))
                            .arg(l, 2, 10, QChar('0'))
                            .arg(part);
            made.words << line;
            text << line.join(' ');
        }
        made.html += QStringLiteral("<p>%1</p>\n").arg(text.join(QStringLiteral("<br/>")));
        paragraph.first = text.first().section(' ', 0, 0);
        paragraph.last = text.last().section(' ', -1);
        made.paragraphs.push_back(paragraph);
    }
    return made;
}

std::string faultsText(const QStringList& faults) {
    return faults.join('\n').toStdString();
}

} // namespace

// A long body of paragraphs on A4 and on A5, past its hundredth page: paragraphs that reach a page's foot
// start the next page whole, a heading goes with the paragraph after it, and no line of one page is also
// drawn, hidden or not, on another.
TEST(PageWords, ALongBodyOfParagraphsShowsEachLineOnceWithinItsPages) {
    reporttest::TemplateDir dir;
    const MadeBody made = paragraphs(900);
    for (const char* paper : {"A4 portrait", "A5 portrait"}) {
        SCOPED_TRACE(paper);
        const QString path = dir.write(
            "Paragraphs.rpt", QStringLiteral("title: Paragraphs\npaper: %1\n---\n%2").arg(paper, made.html));
        const auto doc = report::Report::open(path)->Build();
        ASSERT_GT(doc->PageCount(), 100);
        const QString pdf = dir.path("paragraphs.pdf");
        doc->WritePdf(pdf);
        EXPECT_EQ(faultsText(pageFaults(*doc, pdf, made.words, {}, true)), "");
        // Each paragraph on one page, under its heading.
        const auto pages = pagesOfWords(pdf, *doc);
        QStringList cut, alone;
        for (const MadeBody::Paragraph& p : made.paragraphs) {
            const auto first = pages.find(p.first), last = pages.find(p.last);
            if (first == pages.end() || last == pages.end() || first->second != last->second)
                cut << p.first.left(5);
            else if (!p.heading.isEmpty() && pages.count(p.heading) && pages.at(p.heading) != first->second)
                alone << p.heading;
        }
        EXPECT_EQ(cut.join(' ').toStdString(), "") << "paragraphs not on one page";
        EXPECT_EQ(alone.join(' ').toStdString(), "") << "headings on another page than their paragraph";
    }
}

// A heading over a table of two title rows, its first row of two lines placed down the page from 30 to 70
// lines below the top: the heading, the titles and the whole first row on one page, each word once where
// it belongs (the titles repeated only on the pages the table runs onto).
TEST(PageWords, AHeadingOverTwoTitleRowsKeepsTheFirstRowWhole) {
    reporttest::TemplateDir dir;
    int opened = 0; // tables moved to a new page
    for (int lines = 30; lines <= 70; ++lines) {
        SCOPED_TRACE(QStringLiteral("%1 lines above").arg(lines).toStdString());
        QString body = QStringLiteral("title: Two titles\n---\n");
        for (int i = 1; i <= lines; ++i)
            body += QStringLiteral("<p style=\"margin: 0\">LINE%1</p>").arg(i);
        body += QStringLiteral("<h2>HEADING</h2><table width=\"100%\"><thead>"
                               "<tr><th>Item</th><th colspan=\"2\">In-patients</th></tr>"
                               "<tr><th>Code</th><th>Count</th><th>Amount</th></tr></thead>");
        for (int row = 1; row <= 40; ++row)
            body += QStringLiteral("<tr><td>CODE%1</td><td>DESCA%1<br/>DESCB%1</td><td>%2.00</td></tr>")
                        .arg(row, 4, 10, QChar('0'))
                        .arg(row * 3);
        body += QStringLiteral("</table><p>CLOSING</p>");
        const auto doc = report::Report::open(dir.write("Two.rpt", body))->Build();
        const QString pdf = dir.path("two.pdf");
        doc->WritePdf(pdf);
        EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
        const auto pages = pagesOfWords(pdf, *doc);
        ASSERT_TRUE(pages.count("DESCA0001") && pages.count("DESCB0001") && pages.count("HEADING"));
        EXPECT_EQ(pages.at("DESCA0001"), pages.at("DESCB0001")) << "the first row on one page";
        EXPECT_EQ(pages.at("HEADING"), pages.at("DESCA0001")) << "the heading with the first row";
        if (pages.at("HEADING").front() > 1)
            ++opened;
    }
    EXPECT_GE(opened, 1) << "a heading and its table moved to the next page";
}

// A table whose titles are taller than a page prints every row and the lines after it.
TEST(PageWords, ATableWithTitlesTallerThanAPagePrintsEveryRow) {
    reporttest::TemplateDir dir;
    QString titles;
    for (int i = 1; i <= 90; ++i)
        titles += QStringLiteral("TITLE%1<br/>").arg(i);
    QString body = QStringLiteral("title: Tall\n---\n<p>OPENING</p><table width=\"100%\"><thead><tr><th>") +
                   titles + QStringLiteral("</th><th>Amount</th></tr></thead>");
    for (int row = 1; row <= 120; ++row)
        body += QStringLiteral("<tr><td>ROW%1</td><td>%2.00</td></tr>").arg(row, 3, 10, QChar('0')).arg(row);
    body += QStringLiteral("</table><p>CLOSING</p>");
    const auto doc = report::Report::open(dir.write("Tall.rpt", body))->Build();
    const QString pdf = dir.path("tall.pdf");
    doc->WritePdf(pdf);
    EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
    const auto pages = pagesOfWords(pdf, *doc);
    QStringList missing;
    for (int row = 1; row <= 120; ++row)
        if (pages.count(QStringLiteral("ROW%1").arg(row, 3, 10, QChar('0'))) != 1)
            missing << QString::number(row);
    EXPECT_EQ(missing.join(' ').toStdString(), "") << "rows not printed once";
    EXPECT_EQ(pages.count(QStringLiteral("CLOSING")), 1u);
}

// Tables and pictures too large for the page, in a report of few rows at a time and of many: every word
// of the body is drawn once, in order, within the body's part of its page, none past the page's edge. A
// column set wider than the page whose line reaches only a little past it is narrowed with the table's
// frame (narrowed by its lines alone, a little each round, it kept a word past the edge); a picture as tall
// as a page's share under a table's title rows is scaled down with the words of its line, which stood below
// the body's end, where they were not drawn.
TEST(PageWords, TablesAndPicturesLargerThanThePageKeepTheirWordsOnIt) {
    reporttest::TemplateDir dir;
    const auto words = [](const QString& prefix, int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QChar('0'));
        return out.join(' ');
    };
    // Its one line just past the page's edge: ten words on A5 upright, fourteen across.
    const auto wideColumn = [&](int n) {
        return QStringLiteral("<table border=\"1\" cellpadding=\"4\"><tr><td width=\"40\">%1</td>"
                              "<td width=\"800\">%2</td></tr></table>")
            .arg(words("LEFT", 1), words("WIDE", n));
    };
    QString tallPicture = QStringLiteral("<table width=\"100%\" border=\"1\" cellpadding=\"6\"><thead>");
    for (const char* title : {"TITLEA", "TITLEB"})
        tallPicture += QStringLiteral("<tr><th>%1</th><th>%1</th></tr>").arg(words(title, 4).replace(' ', "<br/>"));
    tallPicture += QStringLiteral("</thead>");
    for (int row = 1; row <= 3; ++row)
        tallPicture += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                           .arg(words(QStringLiteral("ROW%1X").arg(row), 2),
                                row == 2 ? QStringLiteral("PICA <img src=\"%1\" width=\"60\" height=\"3000\"> PICB")
                                               .arg(reporttest::picture())
                                         : words(QStringLiteral("CELL%1X").arg(row), 3));
    tallPicture += QStringLiteral("</table>");
    const struct {
        const char* name;
        QString upright, across; // the body on A5 upright and across
    } cases[] = {
        {"a column set wider than the page", wideColumn(10), wideColumn(14)},
        {"a picture as tall as a page under two title rows", tallPicture, tallPicture},
    };
    for (const auto& c : cases)
        for (const bool across : {false, true})
            for (const std::size_t rows : {std::size_t{3}, report::Report::RowsAtATime}) {
                const QString paper = across ? QStringLiteral("A5 landscape") : QStringLiteral("A5 portrait");
                SCOPED_TRACE(QStringLiteral("%1 on %2, %3 rows at a time").arg(c.name, paper).arg(rows).toStdString());
                const QString path =
                    dir.write("Large.rpt", QStringLiteral("title: Large\npaper: %1\n---\n<p>OPENING</p>%2<p>CLOSING</p>")
                                               .arg(paper, across ? c.across : c.upright));
                const auto doc = report::Report::open(path)->Build(rows);
                const QString pdf = dir.path("large.pdf");
                ASSERT_TRUE(doc->WritePdf(pdf));
                EXPECT_EQ(faultsText(pageFaults(*doc, pdf)), "");
                const double width = report::Document::ContentSize(doc->PageLayout()).width();
                QStringList past;
                for (const auto& page : placedWords(pdf, doc->PageLayout()))
                    for (const auto& w : page)
                        if (w.box.left() < -4 || w.box.right() > width + 8)
                            past << w.text;
                EXPECT_EQ(past.join(' ').toStdString(), "") << "words past the page's edge";
            }
}

// Rows whose middle cell holds a small table of its own, over many pages, on A4 and A5, cut into pieces
// of a few rows and of many: each row is printed once, whole on one page, its words in order.
TEST(PageWords, RowsHoldingTablesArePrintedOnce) {
    reporttest::TemplateDir dir;
    QString body = QStringLiteral("<table width=\"100%\" border=\"1\"><thead><tr><th>Code</th><th>Findings</th>"
                                  "<th>Amount</th></tr></thead>");
    for (int row = 1; row <= 80; ++row)
        body += QStringLiteral("<tr><td>CODE%1</td><td>LEFT%1<table border=\"1\" width=\"100%\"><tr><td>INA%1</td>"
                               "<td>INB%1</td></tr><tr><td>INC%1</td><td>IND%1<br/>INE%1</td></tr></table>"
                               "RIGHT%1</td><td>%2.00</td></tr>")
                    .arg(row, 3, 10, QChar('0'))
                    .arg(row * 7);
    body += QStringLiteral("</table><p>CLOSING</p>");
    for (const char* paper : {"A4 portrait", "A5 portrait"})
        for (const std::size_t rows : {std::size_t{4}, report::Report::RowsAtATime}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 rows at a time").arg(paper).arg(rows).toStdString());
            const QString path =
                dir.write("Inner.rpt", QStringLiteral("title: Inner\npaper: %1\n---\n%2").arg(paper, body));
            const auto doc = report::Report::open(path)->Build(rows);
            ASSERT_GT(doc->PageCount(), 3);
            const QString pdf = dir.path("inner.pdf");
            doc->WritePdf(pdf);
            EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
            const auto pages = pagesOfWords(pdf, *doc);
            QStringList split;
            for (int row = 1; row <= 80; ++row) {
                const QString n = QStringLiteral("%1").arg(row, 3, 10, QChar('0'));
                std::vector<int> at;
                for (const char* part : {"CODE", "LEFT", "INA", "INE", "RIGHT"})
                    at.push_back(pages.count(part + n) ? pages.at(part + n).front() : 0);
                if (std::count(at.begin(), at.end(), at.front()) != static_cast<long>(at.size()) ||
                    pages.at("CODE" + n).size() != 1)
                    split << n;
            }
            EXPECT_EQ(split.join(' ').toStdString(), "") << "rows not whole on one page, or printed twice";
        }
}

namespace {

// A month of the laboratory (LB) of a small hospital, its lines added one at a time by the test.
const QString Laboratory = R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('LB', 'LABORATORY'), ('XR', 'X-RAY');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'XR', 'X-RAY', 'Y', 1);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H1', 'DELA CRUZ', 'JUAN', 'REYES'), ('H2', 'SANTOS', 'MARIA', 'LIM'), ('H3', 'AQUINO', 'PEDRO', 'DIAZ');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description) VALUES
  ('LB', '1001', 'COMPLETE BLOOD COUNT'), ('XR', '2001', 'CHEST PA');
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, UserID,
  Description, PatientType, DRCR, RefNum) VALUES
  ('H2', '7001B', '1001', 275, 1, '2025-03-03 09:00:00', 'LB', 'E100', 'COMPLETE BLOOD COUNT', 'O', 'D', 'G20C'),
  ('H2', '7001B', '2001', 350, 1, '2025-03-03 11:00:00', 'XR', 'E100', 'CHEST PA', 'O', 'D', 'G21C');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, PatientName, RevenueID, ItemID, Quantity, Amount,
  UserID, TransDate, ORNumber, RecordStatus) VALUES
  ('GC1', 'H3', '8001B', 'AQUINO, PEDRO', 'LB', '1001', 1, 300, 'E100', '2025-03-03 14:00:00', 'OR5501', '1');
)SQL";

class PageWordsOfTemplates : public ::testing::Test {
  protected:
    void SetUp() override { report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR)); }
    void TearDown() override {
        Module1 = {};
        report::setProgramFolder({});
    }
    // The report the dialog opens for the choice, written to a PDF; the faults of its pages.
    QStringList faultsOf(const AuditReport::Choice& choice, const AuditReport::Printer& printer,
                         int* pageCount = nullptr, QString* firstOfPage2 = nullptr) {
        const auto call = AuditReport::ReportFor(choice, printer);
        if (!call) {
            ADD_FAILURE() << "no report";
            return {};
        }
        modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
        return faultsOfOpened(pageCount, firstOfPage2);
    }
    // The same of the report opened last.
    QStringList faultsOfOpened(int* pageCount = nullptr, QString* firstOfPage2 = nullptr) {
        const auto doc = Module1.CurrentReport->Build();
        const QString pdf = dir.path("report.pdf");
        doc->WritePdf(pdf);
        if (pageCount)
            *pageCount = doc->PageCount();
        if (firstOfPage2) {
            // What opens the second page's body below its titles: "GRAND" (the closing total), "Total" (the
            // revenue's or the patients' kind's) or "row" (a line of the report).
            const auto pages = placedWords(pdf, doc->PageLayout());
            const double top = report::Document::ContentSize(doc->PageLayout()).height() - 28 -
                               doc->Body().pageSize().height();
            firstOfPage2->clear();
            if (pages.size() > 1) {
                for (const auto& w : reporttest::inReadingOrder(pages[1]))
                    if (w.box.center().y() > top &&
                        (w.text == QStringLiteral("GRAND") || w.text == QStringLiteral("Total"))) {
                        *firstOfPage2 = w.text;
                        break;
                    } else if (w.box.center().y() > top && w.text.contains(QRegularExpression("^G\\d+C$"))) {
                        *firstOfPage2 = QStringLiteral("row");
                        break;
                    }
            }
        }
        return pageFaults(*doc, pdf);
    }
    reporttest::TemplateDir dir;
};

} // namespace

// The audit and the detailed income of one revenue, their lines added one at a time until the closing
// GRAND TOTAL opens the second page, after none or one line of a description of two lines (each moves
// what follows by a line's height, not a row's): on no page is the total, or any line, drawn below the
// body's end or twice.
TEST_F(PageWordsOfTemplates, AGrandTotalThatOpensAPageIsDrawnOnlyThere) {
    const AuditReport::Printer printer{"E100", "Ana Reyes", "St. Anne General Hospital", "12 Rizal Avenue"};
    const AuditReport::Choice laboratory{
        {}, AuditReport::ScopeSingle, QDate(2025, 3, 1), QDate(2025, 3, 31), "LB", "LABORATORY"};
    for (const QString& type : {AuditReport::Audit, AuditReport::IncomeDetailed}) {
        int opened = 0; // reports whose GRAND TOTAL opens the second page
        for (int longLines = 0; longLines <= 1; ++longLines) {
            SCOPED_TRACE(QStringLiteral("%1 after %2 lines of two").arg(type).arg(longLines).toStdString());
            auto hospital = coretest::hospital(Laboratory);
            coretest::signInAs(hospital);
            AuditReport::Choice choice = laboratory;
            choice.settingType = type;
            for (int line = 1; line <= 120; ++line) {
                hospital->execute(
                    "INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, "
                    "TransDate, "
                    "RevenueID, UserID, Description, PatientType, DRCR, RefNum) VALUES ('H1', '5001', "
                    "'1001', 250, "
                    "1, ?, 'LB', 'E100', ?, 'I', 'D', ?)",
                    {QStringLiteral("2025-03-%1 10:%2:00")
                         .arg(1 + line % 28, 2, 10, QChar('0'))
                         .arg(line % 60, 2, 10, QChar('0')),
                     line <= longLines
                         ? QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET COUNT, DIFFERENTIAL "
                                          "COUNT AND PERIPHERAL BLOOD SMEAR REVIEWED BY A PATHOLOGIST")
                         : QStringLiteral("COMPLETE BLOOD COUNT"),
                     QStringLiteral("G%1C").arg(100 + line)});
                SCOPED_TRACE(QStringLiteral("%1 lines").arg(line).toStdString());
                // Read whole only from where the lines reach the second page (a page holds more than 15).
                if (line < 15)
                    continue;
                {
                    const auto call = AuditReport::ReportFor(choice, printer);
                    ASSERT_TRUE(call);
                    modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
                    if (Module1.CurrentReport->Build()->PageCount() < 2)
                        continue;
                }
                int pages = 0;
                QString first;
                const QStringList faults = faultsOf(choice, printer, &pages, &first);
                EXPECT_EQ(faultsText(faults), "");
                if (first == QStringLiteral("GRAND"))
                    ++opened;
                if (first == QStringLiteral("row"))
                    break; // the lines go on onto the second page: the total no longer opens it
            }
        }
        EXPECT_GE(opened, 1) << type.toStdString() << ": a GRAND TOTAL opening the second page";
    }
}

// Every template of the report dialog, for all the revenues and some, over a month and a day of the demo
// hospital, and its price list: no word out of its place on any page.
TEST_F(PageWordsOfTemplates, EveryReportOfTheDialogOnTheDemoHospital) {
    std::shared_ptr<db::Connection> demoHospital = testsupport::freshDb();
    demo::Options o;
    o.today = QDate(2026, 12, 15);
    o.patients = 1000;
    demo::generate(*demoHospital, o);
    coretest::signInAs(demoHospital, "1001");
    Module1.HospitalCompany = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
    Module1.HospitalAddress = QStringLiteral("RIZAL AVENUE");
    const AuditReport::Printer printer{"1001", "SANTOS, RICARDO", Module1.HospitalCompany,
                                       Module1.HospitalAddress};
    // The revenues of the most lines, and one of a few (a report of a page or two).
    const QStringList revenues{"LB", "NE"};
    struct Period {
        QDate from, to;
    };
    const Period periods[] = {{QDate(2026, 11, 1), QDate(2026, 11, 30)},
                              {QDate(2026, 12, 15), QDate(2026, 12, 15)}};
    int longest = 0;
    for (const QString& type :
         {AuditReport::Audit, AuditReport::Summary, AuditReport::IncomeDetailed, AuditReport::IncomeSummary})
        for (const Period& period : periods) {
            QStringList scopes = revenues;
            if (AuditReport::OffersAllRevenues(type))
                scopes.prepend(QString());
            for (const QString& revenue : scopes) {
                SCOPED_TRACE(QStringLiteral("%1 of %2 from %3")
                                 .arg(type, revenue.isEmpty() ? QStringLiteral("all") : revenue,
                                      period.from.toString(Qt::ISODate))
                                 .toStdString());
                int pages = 0;
                const QStringList faults =
                    faultsOf({type, revenue.isEmpty() ? AuditReport::ScopeAll : AuditReport::ScopeSingle,
                              period.from, period.to, revenue, revenue},
                             printer, &pages);
                EXPECT_EQ(faultsText(faults), "");
                longest = std::max(longest, pages);
            }
        }
    EXPECT_GE(longest, 3);

    // The main window's price list: every department's items under its heading.
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\PriceList.rpt",
                             {Module1.HospitalCompany, Module1.HospitalAddress});
    int pages = 0;
    EXPECT_EQ(faultsText(faultsOfOpened(&pages)), "") << "the price list";
    EXPECT_GE(pages, 2);
}

namespace {

// A text of `words` words, each its own (the prefix and a number), in one paragraph.
QString longText(const QString& prefix, int words) {
    QStringList out;
    for (int i = 1; i <= words; ++i)
        out << QStringLiteral("%1%2").arg(prefix).arg(i, 4, 10, QChar('0'));
    return out.join(' ');
}

// A small RTF result of paragraphs of the texts, the second in a larger font.
QString rtfOf(const QStringList& paragraphs) {
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    for (int i = 0; i < paragraphs.size(); ++i)
        rtf += (i == 1 ? QStringLiteral("\\fs28 ") : QStringLiteral("\\fs20 ")) + paragraphs[i] +
               QStringLiteral("\\par ");
    return rtf + QStringLiteral("}");
}

} // namespace

// The results' reports with a result whose one paragraph is longer than a page (and, for the standard and
// the EMG result, longer than three): each prints every word, its last paragraph and its signature block
// below it, by the PDF, by the printer's pages and by the viewer's pages drawn one at a time.
TEST_F(PageWordsOfTemplates, ResultsLongerThanAPagePrintWholeWithTheirSignatures) {
    auto hospital = coretest::hospital(R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H1', 'DELA CRUZ', 'JUAN', 'REYES');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D01', 'REYES', 'ANA');
INSERT INTO Clinical_Area..tbgenericaudiometrist (AudioMetristID, StaffName) VALUES ('A1', 'LIM, ROSA');
)SQL");
    coretest::signInAs(hospital);
    const QString tall = longText("TALL", 1400), taller = longText("LONG", 4000);
    const QString closing = QStringLiteral("CLOSING PARAGRAPH OF THE RESULT");
    hospital->execute("INSERT INTO Clinical_Area..tbGenericStandardResults (ResultID, RefNum, HospNum, IDNum, "
                      "ItemID, ReadersID, AudiometristID, Findings, Interpretation, VerifiedDate) VALUES "
                      "(11, 'G16C', 'H1', '5001', '901', 'D01', 'A1', ?, ?, '2026-11-21 10:00:00'), "
                      "(12, 'G17C', 'H1', '5001', '901', 'D01', 'A1', ?, ?, '2026-11-21 10:00:00')",
                      {tall, closing, QStringLiteral("FIRST LINE\n") + taller, closing});
    hospital->execute("INSERT INTO Clinical_Area..tbGenericResults (HospNum, Idnum, ResultID, Refnum, RevenueID, "
                      "ExamID, VerifiedDate, ReadersID, UserID, FormatId, Resultrtf, CaseNum) VALUES "
                      "('H1', '5001', '13', 'G18C', 'US', 'US01', '2026-11-22 10:00:00', 'D01', 'E100', 1, ?, 'C-1')",
                      {rtfOf({QStringLiteral("OPENING"), tall, closing})});
    hospital->execute("INSERT INTO Clinical_Area..tbGenericOAEResults (ResultID, RefNum, HospNum, IDNum, ItemID, "
                      "ReadersID, AudiometristID, FirstRightEar, FirstLeftEar, Comments) VALUES "
                      "(14, 'G19C', 'H1', '5001', '801', 'D01', 'A1', 1, 0, ?)",
                      {tall + QStringLiteral("\n") + closing});
    hospital->execute("INSERT INTO Clinical_Area..tbGenericEMGResults (ResultID, RefNum, HospNum, IDNum, ItemID, "
                      "ReadersID, AudiometristID, Findings1, Findings2, Findings3, Findings4, Interpretation) VALUES "
                      "(15, 'G20C', 'H1', '5001', '701', 'D01', 'A1', 'MEDIAN NERVE', ?, 'ULNAR NERVE', ?, ?)",
                      {taller, tall, closing});
    hospital->execute("INSERT INTO Clinical_Area..tbGenericEEGResults (ResultID, RefNum, HospNum, IDNum, ItemID, "
                      "ReadersID, AudiometristID, Findings, Interpretation) VALUES "
                      "(16, 'G21C', 'H1', '5001', '601', 'D01', 'A1', ?, ?)",
                      {tall, closing});
    const QString name = QStringLiteral("SAN LORENZO GENERAL HOSPITAL"), address = QStringLiteral("RIZAL AVENUE");
    struct Case {
        const char* what;
        QString report;
        db::Params values;
        QString lastOfTheLong; // the long paragraph's last word
        QString signature;     // the last words of the signature block
    };
    const std::vector<Case> cases{
        {"standard", "StandardResults", {name, address, QStringLiteral("11")}, "TALL1400", "Prepared By"},
        {"standard, longer than three pages", "StandardResults", {name, address, QStringLiteral("12")}, "LONG4000", "Prepared By"},
        {"template", "StandardResults", {name, address, QStringLiteral("13")}, "TALL1400", "Prepared By"},
        {"ear care", "OAEResults", {QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("11/23/2026"), name, address}, "TALL1400", "Audiometrist"},
        {"EMG", "EMGResults", {QStringLiteral("15"), QStringLiteral("11/24/2026"), name, address}, "LONG4000", "Audiometrist"},
        {"EEG", "EEGResults", {QStringLiteral("16"), QStringLiteral("11/25/2026"), name, address}, "TALL1400", "Prepared By"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\" + c.report + ".rpt", c.values);
        int pages = 0;
        EXPECT_EQ(faultsText(faultsOfOpened(&pages)), "");
        EXPECT_GE(pages, 2);
        const auto doc = Module1.CurrentReport->Build();
        const QString pdf = dir.path("result.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        const QString text = reporttest::squeezed(reporttest::pdfText(pdf));
        for (const QString& w : {c.lastOfTheLong, closing, QStringLiteral("Verified By"), c.signature})
            EXPECT_EQ(text.count(w), 1) << w.toStdString();
        // The viewer's pages, each drawn alone by a report of its own, as the preview draws the pages in
        // view: the same text as the PDF's page.
        for (int page = 1; page <= pages; ++page) {
            const auto shown = Module1.CurrentReport->Build();
            const QString alone = dir.path("page.pdf");
            {
                QPdfWriter writer(alone);
                shown->Print(writer, page - 1, page - 1);
            }
            EXPECT_EQ(reporttest::squeezed(reporttest::pdfText(alone, page, page)).toStdString(),
                      reporttest::squeezed(reporttest::pdfText(pdf, page, page)).toStdString())
                << "page " << page;
        }
    }
}
