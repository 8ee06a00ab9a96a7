#include "PagesDrawn.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

using reporttest::bodyBand;
using reporttest::drawnPage;
using reporttest::pdfText;
using reporttest::wholeBodyPage;

namespace {

// 600 lines, and notes that have no rows.
const char* Fixture = "CREATE TABLE RptLines (Num TEXT);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                      "INSERT INTO RptLines SELECT printf('%04d', i) FROM n;"
                      "CREATE TABLE RptNotes (Note TEXT);";

const char* Header = "title: Lines\n"
                     "query Lines:\n    SELECT Num FROM RptLines ORDER BY Num\n"
                     "query Notes:\n    SELECT Note FROM RptNotes\n"
                     "----\n";

// A long table of the lines, each printed as the letter and its number.
QString longTable(const QString& letter) {
    return QStringLiteral(
               "<table width=\"100%\" border=\"1\" cellspacing=\"0\"><thead><tr><th>Line</th>"
               "<th>Description</th></tr></thead>\n{{#Lines}}<tr><td>%1{{Num}}</td><td>LINE OF THE "
               "LIST</td></tr>\n{{/Lines}}</table>\n")
        .arg(letter);
}

// The list of notes as the template's README writes a list: a table with nothing in it when there are none.
const QString Notes =
    QStringLiteral("<table border=\"1\">{{#Notes}}<tr><td>{{Note}}</td></tr>{{/Notes}}</table>\n");

// The lines a report should print, in order: each of the tables' letters followed by the 600 numbers.
QStringList linesOf(const QString& letters) {
    QStringList lines;
    for (const QChar letter : letters)
        for (int i = 1; i <= 600; ++i)
            lines << QStringLiteral("%1%2").arg(letter).arg(i, 4, 10, QChar('0'));
    return lines;
}

struct Body {
    const char* name;
    QString html;
    QString tables; // the letters of the long tables, in order
};

} // namespace

// Tables the layout leaves out or mends: a list table with no rows, a table inside a comment, a cell never
// opened. A body with them is cut into pieces by the tables the layout keeps: its pages are the body's pages
// laid out as one document, every line printed once and in order, no page lost. Thirty rows at a time, the
// long tables' pages are also foreseen on several threads.
TEST(ReportTablesLaidOut, PagesAreTheWholeBodysWithTablesTheLayoutDrops) {
    const std::vector<Body> bodies = {
        {"an empty list before a long table", "<p>OPENING</p>\n" + Notes + longTable("A") + "<p>CLOSING</p>",
         "A"},
        {"an empty list between long tables", longTable("A") + Notes + longTable("B"), "AB"},
        {"an empty list after a long table", longTable("A") + Notes + "<p>CLOSING</p>", "A"},
        {"empty lists around short tables and a long one",
         Notes + "<table><tr><td>SHORT</td></tr></table>\n" + Notes + Notes + longTable("A") + Notes, "A"},
        {"a table inside a comment",
         "<!-- <table><tr><td>OLD LINE</td></tr><tr><td>OLD LINE</td></tr></table> -->\n" + longTable("A"),
         "A"},
        // The layout mends a row whose cell was never opened in a table inside a cell by ending the
        // outer table there: it lays out a table more than the body holds.
        {"a cell the layout mends",
         "<table border=\"1\"><tr><td>NOTE <table><tr>MENDED</td><td>CELL</td></tr></table></td></tr>"
         "<tr><td>AFTER</td></tr></table>\n" +
             longTable("A"),
         "A"},
    };
    auto db = testsupport::freshDb(Fixture);
    static const QRegularExpression line(QStringLiteral("\\b[AB]\\d{4}\\b"));
    for (const Body& body : bodies) {
        SCOPED_TRACE(body.name);
        reporttest::TemplateDir dir;
        auto r = report::Report::open(dir.write("Lines.rpt", Header + body.html));
        r->LogOnTables(*db, "Clinical_Area");
        const auto doc = r->Build(30);
        ASSERT_EQ(doc->PageCount(), doc->Body().pageCount());

        const QString pdf = dir.path("lines.pdf");
        doc->WritePdf(pdf);
        QStringList printed;
        for (auto it = line.globalMatch(pdfText(pdf)); it.hasNext();)
            printed << it.next().captured();
        EXPECT_EQ(printed, linesOf(body.tables));

        const QRect band = bodyBand(*doc);
        for (int page = 0; page < doc->PageCount(); ++page)
            EXPECT_TRUE(wholeBodyPage(*doc, page).copy(band) == drawnPage(*doc, page).copy(band))
                << "page " << page + 1;
    }
}
