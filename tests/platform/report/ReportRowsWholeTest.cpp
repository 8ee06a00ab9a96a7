#include "PageWords.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Headings.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using reporttest::pdfText;

namespace {

// The words of a PDF that match the pattern, in reading order, each with its page (1-based).
struct Found {
    QStringList words;
    std::map<QString, std::vector<int>> pages;
};
Found wordsOf(const QString& pdf, int pageCount, const QRegularExpression& word) {
    Found found;
    for (int page = 1; page <= pageCount; ++page) {
        const QString text = pdfText(pdf, page, page);
        for (auto m = word.globalMatch(text); m.hasNext();) {
            const QString w = m.next().captured();
            found.words << w;
            found.pages[w].push_back(page);
        }
    }
    return found;
}

// Where two lists of words first differ, with the words around it; empty when they are the same.
std::string firstDifference(const QStringList& read, const QStringList& expected) {
    qsizetype i = 0;
    while (i < read.size() && i < expected.size() && read[i] == expected[i])
        ++i;
    if (i == read.size() && i == expected.size())
        return {};
    return QStringLiteral("word %1 of %2 read (%3 expected): read '%4', expected '%5'")
        .arg(i)
        .arg(read.size())
        .arg(expected.size())
        .arg(read.mid(std::max<qsizetype>(0, i - 2), 5).join(' '),
             expected.mid(std::max<qsizetype>(0, i - 2), 5).join(' '))
        .toStdString();
}

// A list of `rows` lines under its titles, every third line on two lines of its name column (SMITH on
// the first, NAVARRO on the second), after `intro` paragraphs that move the rows down the pages.
QString twoLineRows(int rows, int intro, const QString& border) {
    QString body = QStringLiteral("title: Lines\n---\n");
    for (int i = 0; i < intro; ++i)
        body += QStringLiteral("<p>INTRODUCTION</p>");
    body +=
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"%1><thead><tr><th>Slip</th>"
                       "<th>Name</th><th>Amount</th></tr></thead>\n")
            .arg(border);
    for (int i = 1; i <= rows; ++i)
        body += QStringLiteral("<tr><td>ROW%1</td><td>SMITH%1%2</td><td align=\"right\">%3.25</td></tr>\n")
                    .arg(i, 3, 10, QChar('0'))
                    .arg(i % 3 == 0 ? QStringLiteral("<br/>NAVARRO%1").arg(i, 3, 10, QChar('0')) : QString())
                    .arg(i * 7);
    return body + QStringLiteral("</table><p>Prepared by: CLOSING</p>\n");
}

} // namespace

// A row of two lines that reaches a page's foot starts the next page whole, under the repeated titles:
// its two lines are found on one page, and every row's words once in the whole report, in order. Laid
// out whole, in pieces of twenty rows and as the measured rows of a long table foresee its pages, with
// and without borders, the rows placed four ways down the pages.
TEST(ReportRowsWhole, ARowThatReachesAPagesFootStartsTheNextPageWhole) {
    reporttest::TemplateDir dir;
    const QRegularExpression word(QStringLiteral("\\b(ROW|SMITH|NAVARRO)\\d{3}\\b|\\bSlip\\b|\\bCLOSING\\b"));
    int opened = 0; // pages that a row of two lines opens
    for (const QString& border : {QString(), QStringLiteral(" border=\"1\"")})
        for (int intro = 0; intro < 4; ++intro) {
            auto r = report::Report::open(dir.write("Rows.rpt", twoLineRows(300, intro, border)));
            for (const std::size_t rowsAtATime : {std::size_t{20}, std::size_t{1000000}}) {
                SCOPED_TRACE(QStringLiteral("border '%1', %2 paragraphs above, %3 rows at a time")
                                 .arg(border)
                                 .arg(intro)
                                 .arg(rowsAtATime)
                                 .toStdString());
                const auto doc = r->Build(rowsAtATime);
                ASSERT_GE(doc->PageCount(), 5);
                const QString pdf = dir.path("rows.pdf");
                doc->WritePdf(pdf);
                const Found found = wordsOf(pdf, doc->PageCount(), word);

                QStringList expected;
                for (int page = 1; page <= doc->PageCount(); ++page)
                    expected << QStringLiteral("Slip"); // the titles, on every page
                for (int i = 1; i <= 300; ++i) {
                    const QString n = QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
                    expected << "ROW" + n << "SMITH" + n;
                    if (i % 3 == 0)
                        expected << "NAVARRO" + n;
                }
                expected << QStringLiteral("CLOSING");
                QStringList rowsRead = found.words;
                rowsRead.removeAll(QStringLiteral("Slip"));
                QStringList rowsExpected = expected;
                rowsExpected.removeAll(QStringLiteral("Slip"));
                EXPECT_EQ(rowsRead.join('\n').toStdString(), rowsExpected.join('\n').toStdString())
                    << "every row's words once, in order";
                EXPECT_EQ(found.words.count(QStringLiteral("Slip")), doc->PageCount());

                for (int i = 3; i <= 300; i += 3) {
                    const QString n = QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
                    const auto first = found.pages.find("ROW" + n), second = found.pages.find("NAVARRO" + n);
                    ASSERT_TRUE(first != found.pages.end() && second != found.pages.end()) << n.toStdString();
                    EXPECT_EQ(first->second, second->second) << "row " << n.toStdString() << " on one page";
                }
                // The pages that a row of two lines opens, right under the titles.
                QString previous;
                for (const QString& w : found.words) {
                    if (previous == QStringLiteral("Slip") && w.startsWith(QStringLiteral("ROW")) &&
                        w.mid(3).toInt() % 3 == 0)
                        ++opened;
                    previous = w;
                }
            }
        }
    EXPECT_GE(opened, 4) << "rows of two lines that open a page";
}

// A table whose first row reaches a page's foot starts the next page with its titles, and a heading above
// it goes with them: after 30 to 70 lines, the heading (when there is one), the titles (of one row, or of
// two as the summaries have them) and the first row of two lines are found on one page, each once.
TEST(ReportRowsWhole, ATablesFirstRowGoesWithItsTitles) {
    reporttest::TemplateDir dir;
    const QRegularExpression word(QStringLiteral("\\b(HEADING|Slip|SMITH001|NAVARRO001|ROW002)\\b"));
    const QString titles[] = {
        QStringLiteral("<tr><th>Slip</th><th>Name</th></tr>"),
        QStringLiteral("<tr><th rowspan=\"2\">Slip</th><th>Patient</th></tr><tr><th>Name</th></tr>"),
    };
    int moved = 0; // tables that start a page below lines
    for (const QString& title : titles)
        for (const QString& heading : {QString(), QStringLiteral("<h2>HEADING</h2>")})
            for (int lines = 30; lines <= 70; ++lines) {
                SCOPED_TRACE(QStringLiteral("%1 lines, %2, %3").arg(lines).arg(heading, title).toStdString());
                QString body = QStringLiteral("title: First\n---\n");
                for (int i = 1; i <= lines; ++i)
                    body += QStringLiteral("<p style=\"margin: 0\">LINE%1</p>").arg(i);
                body += heading + QStringLiteral("<table width=\"100%\"><thead>") + title +
                        QStringLiteral("</thead><tr><td>ROW001</td><td>SMITH001<br/>NAVARRO001</td></tr>"
                                       "<tr><td>ROW002</td><td>SMITH002</td></tr></table>");
                const auto doc = report::Report::open(dir.write("First.rpt", body))->Build();
                const QString pdf = dir.path("first.pdf");
                doc->WritePdf(pdf);
                const Found found = wordsOf(pdf, doc->PageCount(), word);
                QStringList expected{"Slip", "SMITH001", "NAVARRO001", "ROW002"};
                if (!heading.isEmpty())
                    expected.prepend(QStringLiteral("HEADING"));
                QStringList words =
                    found.words; // the titles once, as repeated on a page the table goes on to
                while (words.count(QStringLiteral("Slip")) > 1)
                    words.removeAt(words.lastIndexOf(QStringLiteral("Slip")));
                EXPECT_EQ(words.join(' ').toStdString(), expected.join(' ').toStdString());
                const int page = found.pages.count("Slip") ? found.pages.at("Slip").front() : 0;
                for (const QString& w : expected.mid(0, expected.size() - 1)) { // the second row may go on
                    if (found.pages.count(w)) {
                        EXPECT_EQ(found.pages.at(w).front(), page) << w.toStdString();
                    }
                }
                if (page > 1 && !pdfText(pdf, page, page).contains(QStringLiteral("LINE")) &&
                    pdfText(pdf, page - 1, page - 1).contains(QStringLiteral("LINE%1").arg(lines)))
                    ++moved;
            }
    EXPECT_GE(moved, 2) << "tables that start the page after the lines above them";
}

// A table's first row whose cell holds a table of its own, with a line after it: right after that table
// the layout may leave the line across a page's foot with most of it below, where it would be drawn on the
// next page above the body, through the page heading's rule. A row that fits on a page starts the next page
// whole, with the titles; one taller than a page, or one that shares a cell with the row after it or the
// row before it, begins where it falls, and the table inside its cell starts the next page with the line.
// The table is brought down the first page a pixel at a time, over a
// line's height: every word is drawn once, within the body of its page; and where, with nothing moved, the
// line stands above the body (so the fixture still shows the layout doing so), the words of the cell are
// on the pages the case says.
TEST(ReportRowsWhole, ALineLeftOverAPagesFootAfterATableInACellStartsTheNextPage) {
    reporttest::TemplateDir dir;
    QString tall; // of 90 lines
    for (int i = 1; i <= 90; ++i)
        tall += QStringLiteral("tall%1<br/>").arg(i);
    struct Case {
        const char* what;
        QString third; // a third cell of the row
        int before;    // the page of the cell's first line, less the page where it stands with nothing moved
        bool shared = false; // the third cell spans the row after too
        bool sharedAbove = false; // the first cell is the row before's, spanning this row too
        int lines = 63;           // before the table
    };
    const Case cases[] = {{"a row that fits on a page", QStringLiteral("ROW"), 1},
                          {"a row taller than a page", tall, 0},
                          {"a row that shares a cell with the row after it", QStringLiteral("ROW"), 0, true},
                          {"a row whose first cell the row before spans", QStringLiteral("ROW"), 0, false, true, 62}};
    const QStringList words{"SHIFT", "BEFORE", "INNER", "AFTER", "NEXT"};
    for (const Case& c : cases) {
        int above = 0; // shifts whose line stands above the body with nothing moved
        for (int shift = 0; shift < 16; ++shift) {
            SCOPED_TRACE(QStringLiteral("%1, %2 px lower").arg(c.what).arg(shift).toStdString());
            QString body = QStringLiteral("title: Inner\npaper: A4 portrait\n---\n");
            for (int i = 1; i <= c.lines; ++i)
                body += QStringLiteral("<p style=\"margin: 0\">LINE%1</p>").arg(i);
            body +=
                QStringLiteral("<p style=\"margin-top: %1px; margin-bottom: 0\">SHIFT</p>").arg(shift) +
                QStringLiteral("<table width=\"100%\" cellspacing=\"2\" cellpadding=\"3\"><thead><tr><th>Slip"
                               "</th><th>Note</th><th>More</th></tr></thead><tr>%4<td>BEFORE"
                               "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                               "<td>INNER</td></tr></table>AFTER</td><td%2>%1</td></tr><tr><td>ROW002</td>"
                               "<td>NEXT</td>%3</tr></table>")
                    .arg(c.third, c.shared ? QStringLiteral(" rowspan=\"2\"") : QString(),
                         c.shared ? QString() : QStringLiteral("<td></td>"),
                         c.sharedAbove ? QStringLiteral("<td rowspan=\"2\">ROW001</td><td>Lead</td><td></td></tr><tr>")
                                       : QStringLiteral("<td>ROW001</td>"));
            const QString path = dir.write("Inner.rpt", body);
            std::map<QString, int> pages[2]; // each word's page: nothing moved, rows kept whole
            bool lineAbove = false;          // with nothing moved
            for (const bool keep : {false, true}) {
                report::setKeepingWhole(keep);
                const auto doc = report::Report::open(path)->Build();
                report::setKeepingWhole(true);
                const QString pdf = dir.path("inner.pdf");
                ASSERT_TRUE(doc->WritePdf(pdf));
                const double bodyEnd =
                    report::Document::ContentSize(doc->PageLayout()).height() - 28; // footer
                const double bodyTop = bodyEnd - doc->Body().pageSize().height();
                const auto placed = reporttest::placedWords(pdf, doc->PageLayout());
                for (std::size_t p = 0; p < placed.size(); ++p)
                    for (const auto& w : placed[p]) {
                        if (!words.contains(w.text))
                            continue;
                        const bool inBody = w.box.top() >= bodyTop && w.box.center().y() <= bodyEnd;
                        if (keep) {
                            EXPECT_FALSE(pages[keep].count(w.text)) << w.text.toStdString() << " drawn twice";
                            EXPECT_TRUE(inBody) << w.text.toStdString() << " at " << w.box.top()
                                                << " outside the body, " << bodyTop << " to " << bodyEnd;
                        } else if (!inBody && w.text == QStringLiteral("AFTER")) {
                            lineAbove = true;
                        }
                        pages[keep].emplace(w.text, static_cast<int>(p));
                    }
            }
            ASSERT_EQ(pages[1].size(), static_cast<std::size_t>(words.size()));
            if (!lineAbove)
                continue;
            ++above;
            const int laid = pages[0].at("BEFORE");
            EXPECT_EQ(pages[1].at("BEFORE"), laid + c.before);
            EXPECT_EQ(pages[1].at("INNER"), laid + 1);
            EXPECT_EQ(pages[1].at("AFTER"), laid + 1);
        }
        EXPECT_GE(above, 1) << c.what;
    }
}

// A long table of rows that hold tables is cut into windows a quarter as long as other tables are, as each
// of its layouts lays the window's table out again for every row moved: every row's words stand on the same
// page whatever the window, each once, in rows of one to three rows of their own and of one or two lines.
TEST(ReportRowsWhole, RowsHoldingTablesStandOnTheSamePagesInShorterWindows) {
    QString body = QStringLiteral("title: Findings\npaper: A4 portrait\n---\n<table width=\"100%\" border=\"1\">"
                                  "<thead><tr><th>Code</th><th>Findings</th><th>Amount</th></tr></thead>");
    for (int row = 1; row <= 200; ++row) {
        QString inner;
        for (int r = 0; r <= row % 3; ++r)
            inner += QStringLiteral("<tr><td>FINDING %1.%2</td><td>%3</td></tr>")
                         .arg(row)
                         .arg(r)
                         .arg(row % 7 == 0 ? QStringLiteral("NORMAL<br/>SEEN AGAIN") : QStringLiteral("NORMAL"));
        body += QStringLiteral("<tr><td>CODE%1</td><td>LEFT%1<table border=\"1\" width=\"100%\">%2</table>RIGHT%1</td>"
                               "<td>%3.00</td></tr>")
                    .arg(row)
                    .arg(inner)
                    .arg(row * 7);
    }
    body += QStringLiteral("</table><p>CLOSING</p>");
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Findings.rpt", body));
    const QRegularExpression own(QStringLiteral("^(CODE|LEFT|RIGHT)\\d+$"));
    // Windows of 63 rows, too short to be shortened; of 100 and 128 rows, shortened to 25 and 32.
    const std::size_t windows[] = {63, 100, 128};
    std::map<QString, int> pages[3]; // each row's word: its page
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(windows[i]);
        const auto doc = r->Build(windows[i]);
        const QString pdf = dir.path("findings.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        const auto placed = reporttest::placedWords(pdf, doc->PageLayout());
        ASSERT_EQ(static_cast<int>(placed.size()), doc->PageCount());
        for (std::size_t p = 0; p < placed.size(); ++p)
            for (const auto& w : placed[p]) {
                if (own.match(w.text).hasMatch()) {
                    EXPECT_TRUE(pages[i].emplace(w.text, static_cast<int>(p)).second) << w.text.toStdString() << " twice";
                }
            }
        EXPECT_EQ(pages[i].size(), 600u);
        EXPECT_GE(doc->PageCount(), 15);
        if (i > 0) {
            EXPECT_TRUE(pages[i] == pages[0]);
        }
    }
}

// Nothing is printed twice, not even hidden: the words of a line that stands at the top of a page are
// not drawn again on the page above, nor a block's line above a page drawn again on it. Each word below is
// found once in the PDF's text, in order: the closing line pushed to the top of a page, the lines of a
// row taller than a page, and of a paragraph that goes on over a page's foot.
TEST(ReportRowsWhole, NothingIsPrintedTwice) {
    reporttest::TemplateDir dir;
    auto once = [&](const QString& body, const QString& words, int lines, int& pages) {
        auto r = report::Report::open(dir.write("Once.rpt", QStringLiteral("title: Once\n---\n") + body));
        const auto doc = r->Build();
        pages = doc->PageCount();
        const QString pdf = dir.path("once.pdf");
        doc->WritePdf(pdf);
        const Found found =
            wordsOf(pdf, pages, QRegularExpression(QStringLiteral("\\b%1\\d{3}\\b").arg(words)));
        QStringList expected;
        for (int i = 1; i <= lines; ++i)
            expected << words + QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
        EXPECT_EQ(found.words.join('\n').toStdString(), expected.join('\n').toStdString());
        return found;
    };
    auto numbered = [](const QString& word, int lines) {
        QStringList l;
        for (int i = 1; i <= lines; ++i)
            l << word + QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
        return l.join(QStringLiteral("<br/>"));
    };
    QString rows;
    for (int i = 1; i <= 30; ++i)
        rows += QStringLiteral("<tr><td>ROW%1</td><td>SMITH</td></tr>\n").arg(i);
    struct Case {
        const char* what;
        QString body;
        QString words;
    };
    const Case cases[] = {
        {"a row taller than a page",
         "<table width=\"100%\" border=\"1\"><thead><tr><th>Slip</th><th>Name</th></tr></thead>" + rows +
             "<tr><td>LONG</td><td>" + numbered("TALL", 150) + "</td></tr>" + rows + "</table>",
         "TALL"},
        {"a paragraph over a page's foot", "<p>OPENING</p><p>" + numbered("LINE", 150) + "</p>", "LINE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int pages = 0;
        const Found found = once(c.body, c.words, 150, pages);
        ASSERT_GE(pages, 3);
        EXPECT_GE(found.pages.at(c.words + "150").front(), found.pages.at(c.words + "001").front() + 2)
            << "its lines stand on three pages";
    }

    // The closing line after lists of 40 to 80 lines: on some of them it has no room on the page of the
    // last line and starts the next page.
    int pushed = 0;
    for (int n = 40; n <= 80; ++n) {
        SCOPED_TRACE(n);
        QString list;
        for (int i = 1; i <= n; ++i)
            list += QStringLiteral("<p style=\"margin: 0\">LIST%1</p>").arg(i, 3, 10, QChar('0'));
        int pages = 0;
        const Found found = once(list + "<p>Prepared by: CLOSE001</p>", "CLOSE", 1, pages);
        if (found.pages.count("CLOSE001") && found.pages.at("CLOSE001").front() == pages && pages > 1 &&
            !pdfText(dir.path("once.pdf"), pages, pages).contains(QStringLiteral("LIST")))
            ++pushed;
    }
    EXPECT_GE(pushed, 1) << "a closing line alone at the top of a page";
}

// A heading whose titles, over two rows as the summaries have them (a title cell over both), and first row
// fit at a page's foot stays there: after 30 to 70 lines, wherever the body laid out without moving
// anything has the heading, the titles and the first row's two lines on one page, they are on that page
// with rows kept whole too, and so at the foot of a page at least once.
TEST(ReportRowsWhole, AHeadingWhoseTitlesAndFirstRowFitStays) {
    reporttest::TemplateDir dir;
    const QRegularExpression word(QStringLiteral("\\b(HEADING|Slip|Name|SMITH001|NAVARRO001|ROW002)\\b"));
    int atTheFoot = 0; // headings that stay with the first row at a page's foot, the second row on the next
    for (int lines = 30; lines <= 70; ++lines) {
        SCOPED_TRACE(QStringLiteral("%1 lines").arg(lines).toStdString());
        QString body = QStringLiteral("title: Fits\n---\n<style>h2 { margin-top: 10px; margin-bottom: 3px; }</style>");
        for (int i = 1; i <= lines; ++i)
            body += QStringLiteral("<p style=\"margin: 0\">LINE%1</p>").arg(i);
        body += QStringLiteral("<h2>HEADING</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"><thead>"
                               "<tr><th rowspan=\"2\">Slip</th><th colspan=\"2\">Patient</th></tr>"
                               "<tr><th>Name</th><th>Ward</th></tr></thead>"
                               "<tr><td>ROW001</td><td>SMITH001<br/>NAVARRO001</td><td>A</td></tr>"
                               "<tr><td>ROW002</td><td>SMITH002</td><td>B</td></tr></table>");
        const QString path = dir.write("Fits.rpt", body);
        std::map<QString, std::vector<int>> pages[2]; // without moving anything, and with rows kept whole
        for (const bool keep : {false, true}) {
            report::setKeepingWhole(keep);
            const auto doc = report::Report::open(path)->Build();
            report::setKeepingWhole(true);
            const QString pdf = dir.path("fits.pdf");
            doc->WritePdf(pdf);
            pages[keep] = wordsOf(pdf, doc->PageCount(), word).pages;
        }
        const auto& laid = pages[0];
        const int heading = laid.at("HEADING").front();
        if (laid.at("Name").front() != heading || laid.at("NAVARRO001").front() != heading)
            continue;
        for (const char* w : {"HEADING", "Name", "SMITH001", "NAVARRO001"})
            EXPECT_EQ(pages[1].at(w).front(), heading) << w;
        if (laid.at("ROW002").front() > heading)
            ++atTheFoot;
    }
    EXPECT_GE(atTheFoot, 1);
}

// A row taller than a page begins where it falls, right below the row above, and the report has the pages
// it has laid out without moving anything: its cell of one paragraph or of several, under titles or none.
TEST(ReportRowsWhole, ARowTallerThanAPageBeginsWhereItFalls) {
    reporttest::TemplateDir dir;
    const QRegularExpression word(QStringLiteral("\\b(ABOVE|TALLFIRST|TALLLAST|BELOW)\\b"));
    QString filler;
    for (int i = 1; i <= 1000; ++i)
        filler += QStringLiteral("tall%1 ").arg(i);
    struct Case {
        const char* what;
        QString titles, tall;
    };
    const Case cases[] = {
        {"one paragraph", {}, QStringLiteral("TALLFIRST %1 %1 %1 TALLLAST").arg(filler)},
        {"several paragraphs", {}, QStringLiteral("<p>TALLFIRST %1</p><p>%1</p><p>%1 TALLLAST</p>").arg(filler)},
        {"several paragraphs under titles", QStringLiteral("<thead><tr><th>Slip</th><th>Note</th></tr></thead>"),
         QStringLiteral("<p>TALLFIRST %1</p><p>%1</p><p>%1 TALLLAST</p>").arg(filler)},
    };
    for (const Case& c : cases)
        for (int rows = 10; rows <= 30; rows += 10) {
            SCOPED_TRACE(QStringLiteral("%1, %2 rows above").arg(c.what).arg(rows).toStdString());
            QString body = QStringLiteral("title: Tall\n---\n<table width=\"100%\" border=\"1\">") + c.titles;
            for (int r = 1; r <= rows; ++r)
                body += QStringLiteral("<tr><td>ROW%1</td><td>%2</td></tr>").arg(r).arg(r == rows ? "ABOVE" : "line");
            body += QStringLiteral("<tr><td>TALL</td><td>%1</td></tr><tr><td>NEXT</td><td>BELOW</td></tr></table>")
                        .arg(c.tall);
            const QString path = dir.write("Tall.rpt", body);
            int pages[2] = {0, 0};
            for (const bool keep : {false, true}) {
                report::setKeepingWhole(keep);
                pages[keep] = report::Report::open(path)->Build()->PageCount();
                report::setKeepingWhole(true);
            }
            const auto doc = report::Report::open(path)->Build();
            const QString pdf = dir.path("tall.pdf");
            doc->WritePdf(pdf);
            const Found found = wordsOf(pdf, doc->PageCount(), word);
            EXPECT_EQ(found.words.join(' ').toStdString(), "ABOVE TALLFIRST TALLLAST BELOW");
            ASSERT_TRUE(found.pages.count("ABOVE") && found.pages.count("TALLFIRST"));
            EXPECT_EQ(found.pages.at("TALLFIRST"), found.pages.at("ABOVE"));
            EXPECT_GE(found.pages.at("TALLLAST").front(), found.pages.at("TALLFIRST").front() + 2) << "taller than a page";
            EXPECT_EQ(pages[1], pages[0]);
        }
}

// A note of two lines that reaches a page's foot starts the next page whole: after lists of 40 to 80
// lines, its two lines are found once each, on one page, and on some of the lists it is moved.
TEST(ReportRowsWhole, ANoteOfTwoLinesIsReadOnOnePage) {
    reporttest::TemplateDir dir;
    int moved = 0;
    for (int n = 40; n <= 80; ++n) {
        SCOPED_TRACE(n);
        QString body = QStringLiteral("title: Note\n---\n");
        for (int i = 1; i <= n; ++i)
            body += QStringLiteral("<p style=\"margin: 0\">LIST%1</p>").arg(i, 3, 10, QChar('0'));
        body += QStringLiteral(
            "<p>NOTE001 counted whether paid or not;<br/>NOTE002 revoked ones add nothing.</p>");
        const auto doc = report::Report::open(dir.write("Note.rpt", body))->Build();
        const QString pdf = dir.path("note.pdf");
        doc->WritePdf(pdf);
        const Found found =
            wordsOf(pdf, doc->PageCount(), QRegularExpression(QStringLiteral("\\bNOTE\\d{3}\\b")));
        ASSERT_EQ(found.words, QStringList({"NOTE001", "NOTE002"}));
        const int page = found.pages.at("NOTE001").front();
        EXPECT_EQ(found.pages.at("NOTE002").front(), page);
        if (page > 1 &&
            pdfText(pdf, page - 1, page - 1).contains(QStringLiteral("LIST%1").arg(n, 3, 10, QChar('0'))))
            ++moved;
    }
    EXPECT_GE(moved, 1) << "notes that start the page after the list";
}

// A long body of paragraphs of one to six lines, laid out as one piece over many pages: each
// line's words are found once, in order, however far down the body, and every paragraph on one page, those
// after the paragraphs moved before them too. On A4 and A5, to past the 49th and the 97th page.
TEST(ReportRowsWhole, EveryParagraphOfALongBodyIsReadOnceOnOnePage) {
    reporttest::TemplateDir dir;
    const QRegularExpression word(QStringLiteral("\\bP\\d{4}L\\d\\b"));
    struct Paper {
        const char* name;
        int paragraphs, pages; // past the page from which a long body drew a hidden line at each foot
    };
    for (const Paper& paper : {Paper{"A4", 1200, 60}, Paper{"A5", 1250, 105}}) {
        SCOPED_TRACE(paper.name);
        const int paragraphs = paper.paragraphs;
        QString body =
            QStringLiteral("title: Notes\npaper: %1 portrait\n---\n").arg(QLatin1String(paper.name));
        QStringList expected;
        for (int p = 1; p <= paragraphs; ++p) {
            const int lines = 1 + (p * 7 + p / 5) % 6; // one to six, in no order a page keeps step with
            QStringList l;
            for (int j = 1; j <= lines; ++j) {
                l << QStringLiteral("P%1L%2 noted").arg(p, 4, 10, QChar('0')).arg(j);
                expected << QStringLiteral("P%1L%2").arg(p, 4, 10, QChar('0')).arg(j);
            }
            body += "<p>" + l.join(QStringLiteral("<br/>")) + "</p>\n";
        }
        const auto doc = report::Report::open(dir.write("Notes.rpt", body))->Build();
        ASSERT_GE(doc->PageCount(), paper.pages);
        const QString pdf = dir.path("notes.pdf");
        doc->WritePdf(pdf);
        const Found found = wordsOf(pdf, doc->PageCount(), word);
        EXPECT_EQ(firstDifference(found.words, expected), "") << "every line once, in order";
        int split = 0;
        for (int p = 1; p <= paragraphs; ++p) {
            const QString n = QStringLiteral("P%1L").arg(p, 4, 10, QChar('0'));
            const auto first = found.pages.find(n + "1");
            const int lines = 1 + (p * 7 + p / 5) % 6;
            const auto last = found.pages.find(n + QString::number(lines));
            if (first != found.pages.end() && last != found.pages.end() && first->second != last->second &&
                ++split <= 5)
                ADD_FAILURE() << "paragraph " << p << " runs from page " << first->second.front() << " to "
                              << last->second.front();
        }
        EXPECT_EQ(split, 0) << "paragraphs across a page's foot";
    }
}

// A table whose titles are taller than a page prints every one of its rows, once, in order, and what
// follows it; its titles are printed once.
TEST(ReportRowsWhole, ATableOfTitlesTallerThanAPagePrintsEveryRow) {
    reporttest::TemplateDir dir;
    QStringList titleLines, expected;
    for (int i = 1; i <= 80; ++i) {
        titleLines << QStringLiteral("TITLE%1").arg(i, 3, 10, QChar('0'));
        expected << titleLines.back();
    }
    QString body = QStringLiteral("title: Tall\n---\n<p>OPENING</p><table width=\"100%\" border=\"1\" "
                                  "cellspacing=\"0\"><thead><tr><th>Slip</th><th>") +
                   titleLines.join(QStringLiteral("<br/>")) + QStringLiteral("</th></tr></thead>\n");
    for (int i = 1; i <= 120; ++i) {
        body += QStringLiteral("<tr><td>ROW%1</td><td>SMITH</td></tr>\n").arg(i, 3, 10, QChar('0'));
        expected << QStringLiteral("ROW%1").arg(i, 3, 10, QChar('0'));
    }
    body += QStringLiteral("</table><p>CLOSING</p>\n");
    expected << QStringLiteral("CLOSING");
    const auto doc = report::Report::open(dir.write("Tall.rpt", body))->Build();
    const QString pdf = dir.path("tall.pdf");
    doc->WritePdf(pdf);
    const Found found = wordsOf(pdf, doc->PageCount(),
                                QRegularExpression(QStringLiteral("\\b(TITLE\\d{3}|ROW\\d{3}|CLOSING)\\b")));
    EXPECT_EQ(firstDifference(found.words, expected), "") << "titles once, then every row once, in order";
    std::vector<int> wordsOnPage(static_cast<std::size_t>(doc->PageCount()) + 1);
    for (const auto& [w, pages] : found.pages)
        for (int page : pages)
            ++wordsOnPage[static_cast<std::size_t>(page)];
    for (int page = 1; page <= doc->PageCount(); ++page)
        EXPECT_GT(wordsOnPage[static_cast<std::size_t>(page)], 0)
            << "page " << page << " holds no title nor row";
}
