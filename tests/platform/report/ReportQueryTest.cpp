/*
 * These tests run report templates against a freshly filled database. Each one writes a template
 * to a directory, opens it, logs its tables on to the database and builds the document. Where the
 * build should succeed, the document is printed to PDF and the text read back from that file is
 * checked, so query, formatting and layout are covered together. Where it should fail, the thrown
 * error's number or description is checked instead.
 */
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using reporttest::pdfText;
using reporttest::squeezed;

namespace {

// Items of three departments; the laboratory has enough of them to run over a page.
QString fixture() {
    // X-RAY rows come first here although its name sorts last, so a listing in name order can only
    // come from a query's ORDER BY. The rate of 0 and the NULL date are there for the formatting
    // checks.
    QString sql =
        "CREATE TABLE RptItems (Dept TEXT, DeptName TEXT, Code TEXT, Name TEXT, Rate NUMERIC, "
        "Since DATETIME);"
        "INSERT INTO RptItems VALUES ('XR', 'X-RAY', 'XR001', 'CHEST PA', 1234.5, '2026-01-02 00:00:00');"
        "INSERT INTO RptItems VALUES ('XR', 'X-RAY', 'XR002', 'O''BRIEN VIEW', 0, '2026-02-03 00:00:00');"
        "INSERT INTO RptItems VALUES ('US', 'ULTRASOUND', 'US001', 'WHOLE ABDOMEN', 2500, NULL);";
    // Codes are padded to three digits so that text order equals number order. For i = 7 the row
    // is LB007, LAB EXAM 007, rate 107; both %1 marks take the same padded number.
    for (int i = 1; i <= 120; ++i)
        sql += QStringLiteral(
                   "INSERT INTO RptItems VALUES ('LB', 'LABORATORY', 'LB%1', 'LAB EXAM %1', %2, NULL);")
                   .arg(i, 3, 10, QChar('0'))
                   .arg(100 + i);
    return sql;
}

// The parameter lines set the order in which values are passed: Dept, then MinRate. The Items
// section repeats for each row, and the inverted one prints only when the query returns none.
const char* Items = R"(title: Items
parameter: Dept text
parameter: MinRate number
format: Rate = ###,###.00
format: Since = mm/dd/yyyy
query Items:
    SELECT Code, Name, Rate, Since FROM RptItems
     WHERE Dept = @Dept AND Rate >= @MinRate ORDER BY Code
----
{{#Items}}<p>{{Code}} | {{Name}} | {{Rate}} | {{Since}}</p>
{{/Items}}{{^Items}}<p>No items for {{Dept}}.</p>{{/Items}}
)";

// Sorting by DeptName keeps each department's rows together. The heading carries the Anchor field,
// without which the build of a grouped report fails, as the last test shows.
const char* Grouped = R"(title: Grouped
group: Items.Dept
group-label: DeptName
query Items:
    SELECT Dept, DeptName, Code, Name FROM RptItems ORDER BY DeptName, Code
----
{{#Groups}}<h2><a name="{{Anchor}}">{{DeptName}}</a></h2>
<table><thead><tr><th>Code</th><th>Name</th></tr></thead>
{{#Rows}}<tr><td>{{Code}}</td><td>{{Name}}</td></tr>
{{/Rows}}</table>
{{/Groups}}
)";

// Keeps the document beside its text, so a test can compare its groups with the printed pages.
struct Printed {
    std::unique_ptr<report::Document> doc;
    QString text;
};

// The file is always out.pdf in the given directory: a later call replaces it, and a caller can
// read single pages from it afterwards.
Printed print(const report::Report& r, reporttest::TemplateDir& dir) {
    Printed p{r.Build(), {}};
    const QString pdf = dir.path("out.pdf");
    p.doc->WritePdf(pdf);
    p.text = squeezed(pdfText(pdf));
    return p;
}

} // namespace

TEST(ReportQueries, ParametersBoundFromTheFields) {
    auto db = testsupport::freshDb(fixture());
    reporttest::TemplateDir dir;
    const QString path = dir.write("Items.rpt", Items);
    struct Case {
        std::vector<db::Value> values;
        QStringList shown;
        QStringList notShown;
    };
    // MinRate is given once as the text "0" and otherwise as a number. With 1, XR001 stays (1234.5
    // >= 1) and XR002 drops out (0 >= 1 is false). The US001 line ends at its last bar because its
    // date is NULL.
    const Case cases[] = {
        {{"XR", "0"},
         {"XR001 | CHEST PA | 1,234.50 | 01/02/2026", "XR002 | O'BRIEN VIEW | .00 | 02/03/2026"},
         {"US001"}},
        {{"XR", 1}, {"XR001"}, {"XR002"}},
        {{"US", 0}, {"US001 | WHOLE ABDOMEN | 2,500.00 |"}, {"XR001"}},
        // A text that looks like SQL is only a value: nothing matches and the table stays.
        {{"XR' OR '1'='1", 0}, {"No items for XR' OR '1'='1."}, {"XR001", "US001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values[0].toString().toStdString());
        auto r = report::Report::open(path);
        r->LogOnTables(*db, "Clinical_Area");
        r->SetParameterValues(c.values);
        const QString text = print(*r, dir).text;
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.notShown)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    // 2 X-RAY, 1 ULTRASOUND and 120 LABORATORY rows make 123.
    EXPECT_EQ(db->open(QStringLiteral("SELECT COUNT(*) FROM RptItems"), db::Params{}).Fields(0).toInt(), 123);
}

TEST(ReportQueries, FailingQueryNamesTemplateAndQuery) {
    auto db = testsupport::freshDb(fixture());
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write(
        "Broken.rpt",
        "query Totals:\n    SELECT Amount FROM NoSuchTable\n---\n{{#Totals}}{{Amount}}{{/Totals}}"));
    r->LogOnTables(*db, "Clinical_Area");
    try {
        r->Build();
        // Reached only if Build returns normally, so the test cannot pass without an error being
        // thrown.
        FAIL() << "built";
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.Description.contains("Broken.rpt")) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains("Totals")) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains("NoSuchTable")) << e.Description.toStdString();
    }
}

// Groups follow the query's order; each starts on the page where its heading is printed.
TEST(ReportQueries, GroupsListedWithTheirPages) {
    auto db = testsupport::freshDb(fixture());
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Grouped.rpt", Grouped));
    r->LogOnTables(*db, "Clinical_Area");
    const Printed p = print(*r, dir);
    const auto& groups = p.doc->Groups();
    // Stops the test here on a wrong count, since the lines below index three groups.
    ASSERT_EQ(groups.size(), 3u);
    // Labels come from DeptName, named by group-label, not from the Dept code the rows are grouped
    // by.
    EXPECT_EQ(groups[0].Label, "LABORATORY");
    EXPECT_EQ(groups[1].Label, "ULTRASOUND");
    EXPECT_EQ(groups[2].Label, "X-RAY");
    EXPECT_EQ(groups[0].Page, 1);
    EXPECT_GT(groups[1].Page, 1) << "the laboratory's 120 rows fill more than a page";
    const QString pdf = dir.path("out.pdf");
    for (const auto& g : groups) {
        SCOPED_TRACE(g.Label.toStdString());
        EXPECT_TRUE(pdfText(pdf, g.Page, g.Page).contains(g.Label));
        // The label must be missing from the page before, which proves the group starts here
        // rather than continuing. Page 1 has no page before it.
        if (g.Page > 1) {
            EXPECT_FALSE(pdfText(pdf, g.Page - 1, g.Page - 1).contains(g.Label));
        }
    }
    // The table's titles are repeated on the laboratory's second page.
    EXPECT_TRUE(squeezed(pdfText(pdf, 2, 2)).contains("Code Name"));
}

TEST(ReportQueries, GroupHeadingWithoutAnchorIsATemplateFault) {
    auto db = testsupport::freshDb(fixture());
    reporttest::TemplateDir dir;
    auto r = report::Report::open(
        dir.write("NoAnchor.rpt", "group: Items.Dept\nquery Items:\n    SELECT Dept FROM "
                                  "RptItems\n---\n{{#Groups}}<h2>{{Dept}}</h2>{{/Groups}}"));
    r->LogOnTables(*db, "Clinical_Area");
    try {
        r->Build();
        FAIL() << "built";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Number, report::Error::TemplateFault);
        EXPECT_TRUE(e.Description.contains("NoAnchor")) << e.Description.toStdString();
    }
}
