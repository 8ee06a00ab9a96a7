// Sums of a query's fields added up from the rows the report reads: each group's and the whole query's,
// printed through the fields' formats, none where no row has a value, and the same whether the report is
// laid out at once or its opening pages first.
#include "PagesDrawn.h"
#include "PdfText.h"

#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/text/Money.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using reporttest::pageTexts;
using reporttest::pdfText;
using reporttest::squeezed;

namespace {

// Charges of three departments: whole pesos and centavos, a credit, a row without an amount; only the
// x-ray has discounts.
const char* Charges = R"SQL(
CREATE TABLE RptCharges (Dept TEXT, DeptName TEXT, Code TEXT, Qty INTEGER, Amount NUMERIC, Discount NUMERIC);
INSERT INTO RptCharges VALUES
  ('LB', 'LABORATORY', 'LB1', 1, 250, NULL), ('LB', 'LABORATORY', 'LB2', 2, 1200.10, NULL),
  ('LB', 'LABORATORY', 'LB3', -1, -120.05, NULL), ('LB', 'LABORATORY', 'LB4', 1, NULL, NULL),
  ('US', 'ULTRASOUND', 'US1', 1, 2500, NULL),
  ('XR', 'X-RAY', 'XR1', 1, 350.2, 35.02), ('XR', 'X-RAY', 'XR2', 3, 0.1, 0.2);
)SQL";

QString chargesReport(const QString& where) {
    return QStringLiteral(R"(title: Charges
group: Charges.Dept
group-label: DeptName
format: Amount Discount = #,##0.00
sum: Charges.Amount Charges.Qty
sum: Charges.Discount
query Charges:
    SELECT Dept, DeptName, Code, Qty, Amount, Discount FROM RptCharges %1 ORDER BY Dept, Code
----
{{#Groups}}<h2><a name="{{Anchor}}">{{DeptName}}</a></h2>
<p>{{#Rows}}[{{Code}} {{Amount}}] {{/Rows}}</p>
<p>{{DeptName}}: {{Sum.Count}} lines, qty {{Sum.Qty}},
amount {{Sum.Amount}}{{#Sum.Discount}}, discounts {{Sum.Discount}}{{/Sum.Discount}}.</p>
{{/Groups}}
<p>ALL: {{Sum.Count}} lines, qty {{Sum.Qty}}{{^Sum.Qty}}0{{/Sum.Qty}},
amount {{Sum.Amount}}{{^Sum.Amount}}0.00{{/Sum.Amount}}{{#Sum.Discount}},
discounts {{Sum.Discount}}{{/Sum.Discount}}.</p>
)")
        .arg(where);
}

QString printed(const report::Report& r, reporttest::TemplateDir& dir) {
    const QString pdf = dir.path("out.pdf");
    r.Build()->WritePdf(pdf);
    return squeezed(pdfText(pdf)).simplified();
}

} // namespace

TEST(ReportSums, EachGroupsAndTheWholeQuerysFromTheRowsRead) {
    auto db = testsupport::freshDb(Charges);
    reporttest::TemplateDir dir;
    struct Case {
        const char* what;
        QString where;
        QStringList shown;
        int discountsSaid;
    };
    const Case cases[] = {
        // Centavos add up exactly; a row without an amount counts as a line but adds nothing; a group
        // whose rows have no discount says nothing of discounts, and neither does the whole without any.
        {"every department",
         "",
         {"LABORATORY: 4 lines, qty 3, amount 1,330.05.", "ULTRASOUND: 1 lines, qty 1, amount 2,500.00.",
          "X-RAY: 2 lines, qty 4, amount 350.30, discounts 35.22.",
          "ALL: 7 lines, qty 8, amount 4,180.35, discounts 35.22."},
         2},
        {"no discounts anywhere",
         "WHERE Dept <> 'XR'",
         {"LABORATORY: 4 lines, qty 3, amount 1,330.05.", "ALL: 5 lines, qty 4, amount 3,830.05."},
         0},
        // A group of one row without a value: it has no amount to print.
        {"a line without an amount",
         "WHERE Code = 'LB4'",
         {"LABORATORY: 1 lines, qty 1, amount .", "ALL: 1 lines"},
         0},
        // No rows: no groups, a count of none and the template's own zeros.
        {"no rows", "WHERE Dept = 'EC'", {"ALL: 0 lines, qty 0, amount 0.00."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = report::Report::open(dir.write("Charges.rpt", chargesReport(c.where)));
        r->LogOnTables(*db, "Clinical_Area");
        const QString text = printed(*r, dir);
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.count("discounts"), c.discountsSaid) << text.toStdString();
    }
}

// A field the query does not have is a fault of the template, named when the report is built.
TEST(ReportSums, AFieldTheQueryDoesNotHaveIsATemplateFault) {
    auto db = testsupport::freshDb(Charges);
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write(
        "NoField.rpt", "sum: Charges.Price\nquery Charges:\n    SELECT Code, Amount FROM RptCharges\n---\n"
                       "<p>{{Sum.Price}}</p>"));
    r->LogOnTables(*db, "Clinical_Area");
    try {
        r->Build();
        FAIL() << "built";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Number, report::Error::TemplateFault);
        EXPECT_TRUE(e.Description.contains("NoField.rpt")) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains("Price")) << e.Description.toStdString();
    }
}

namespace {

// Twelve departments of 1 to 23 lines, enough to run over several pages.
QString departmentLines() {
    QString sql = "CREATE TABLE RptLines (Dept TEXT, DeptName TEXT, Code TEXT, Amount NUMERIC);";
    for (int d = 0; d < 12; ++d)
        for (int i = 1; i <= (d * 7) % 23 + 1; ++i)
            sql += QStringLiteral("INSERT INTO RptLines VALUES ('D%1', 'DEPARTMENT %1', 'C%1-%2', %3);")
                       .arg(d, 2, 10, QChar('0'))
                       .arg(i, 2, 10, QChar('0'))
                       .arg(i * 10 + d * 0.25);
    return sql;
}

const char* DepartmentTotals = R"(title: Lines
group: Lines.Dept
group-label: DeptName
format: Amount = #,##0.00
sum: Lines.Amount
query Lines:
    SELECT Dept, DeptName, Code, Amount FROM RptLines ORDER BY Dept, Code
----
{{#Groups}}<h2><a name="{{Anchor}}">{{DeptName}}</a></h2>
<table width="100%" border="1" cellspacing="0"><thead><tr><th>Code</th><th>Amount</th></tr></thead>
{{#Rows}}<tr><td>{{Code}}</td><td align="right">{{Amount}}</td></tr>
{{/Rows}}<tr><td>TOTAL OF {{DeptName}} ({{Sum.Count}})</td><td align="right">{{Sum.Amount}}</td></tr></table>
{{/Groups}}
<p>GRAND TOTAL ({{Sum.Count}}) {{Sum.Amount}}</p>
)";

} // namespace

// Sums printed after their rows do not hold the opening pages back, and the whole report read a part at a
// time prints the totals the database gives.
TEST(ReportSums, OpeningPagesFirstAndTheWholeReportsTotalsFromEveryRow) {
    auto db = testsupport::freshDb(departmentLines());
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Lines.rpt", DepartmentTotals));
    r->LogOnTables(*db, "Clinical_Area");

    auto parts = r->BuildInParts(10);
    ASSERT_TRUE(parts.Whole) << "the opening pages wait for every line";
    while (parts.ReadMore())
        ;
    const auto whole = parts.Whole();
    const QStringList wholePages = pageTexts(*whole, dir);
    EXPECT_EQ(wholePages, pageTexts(*r->Build(), dir));
    const QStringList opening = pageTexts(*parts.First, dir);
    ASSERT_GE(opening.size(), 1);
    for (int page = 0; page < opening.size(); ++page)
        EXPECT_EQ(opening[page].toStdString(), wholePages[page].toStdString()) << "page " << page + 1;

    const QString text = wholePages.join(' ');
    db::Recordset expected =
        db->open("SELECT DeptName, COUNT(*) AS Lines, SUM(Amount) AS Amount FROM RptLines GROUP BY DeptName",
                 db::Params{});
    int lines = 0;
    Money amount;
    for (; !expected.Eof(); expected.MoveNext()) {
        const QString total = QStringLiteral("TOTAL OF %1 (%2) %3")
                                  .arg(expected.Fields("DeptName").toString())
                                  .arg(expected.Fields("Lines").toInt())
                                  .arg(expected.Fields("Amount").toMoney().toString("#,##0.00"));
        EXPECT_TRUE(text.contains(total)) << total.toStdString();
        lines += static_cast<int>(expected.Fields("Lines").toInt());
        amount += expected.Fields("Amount").toMoney();
    }
    EXPECT_TRUE(
        text.contains(QStringLiteral("GRAND TOTAL (%1) %2").arg(lines).arg(amount.toString("#,##0.00"))))
        << text.toStdString();
}
