// Rendering a 2,000-line report to PDF: the size of a month's income report.
#include "BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* Template = R"(title: Transactions
paper: Letter portrait
parameter: Dept text
format: Amount Total = ###,###.00
format: TransDate = mm/dd/yyyy
query Lines:
    SELECT RefNum, TransDate, ItemName, Quantity, Amount FROM BenchLines WHERE RevenueID = @Dept ORDER BY RefNum
query Totals:
    SELECT SUM(Amount) AS Total FROM BenchLines WHERE RevenueID = @Dept
----
<h2>{{Hospital.Name}}</h2><p>{{Hospital.Address}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="2">
<thead><tr><th>Reference</th><th>Date</th><th>Item</th><th>Qty</th><th>Amount</th></tr></thead>
{{#Lines}}<tr><td>{{RefNum}}</td><td>{{TransDate}}</td><td>{{ItemName}}</td><td align="right">{{Quantity}}</td><td align="right">{{Amount}}</td></tr>
{{/Lines}}
</table>
{{#Totals}}<p align="right"><b>Total {{Total}}</b></p>{{/Totals}}
)";

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> db = db::Connection::open(QStringLiteral(":memory:"));
    QString templatePath = dir.filePath(QStringLiteral("Transactions.rpt"));

    Fixture() {
        db->execute(
            QStringLiteral("CREATE TABLE BenchLines (RefNum TEXT, TransDate DATETIME, RevenueID TEXT, "
                           "ItemName TEXT, Quantity INTEGER, Amount NUMERIC)"));
        db->BeginTrans();
        for (int i = 0; i < 2000; ++i)
            db->execute(QStringLiteral("INSERT INTO BenchLines VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("GC%1").arg(100000 + i),
                         QStringLiteral("2026-12-%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')), "LB",
                         QStringLiteral("LABORATORY EXAMINATION %1").arg(i % 97), 1 + i % 3, 150.25 + i});
        db->CommitTrans();
        QFile f(templatePath);
        f.open(QIODevice::WriteOnly);
        f.write(Template);
    }

    std::shared_ptr<report::Report> open() {
        auto r = report::Report::open(templatePath);
        r->HospitalName = QStringLiteral("DEMO GENERAL HOSPITAL");
        r->HospitalAddress = QStringLiteral("1 Hospital Road");
        r->LogOnTables(*db, QStringLiteral("Clinical_Area"));
        r->SetParameterValues({"LB"});
        return r;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Queries, Mustache and page layout.
void BM_Build2000Lines(benchmark::State& state) {
    auto r = fixture().open();
    for (auto _ : state) {
        auto doc = r->Build();
        benchmark::DoNotOptimize(doc->PageCount());
    }
}
BENCHMARK(BM_Build2000Lines)->Unit(benchmark::kMillisecond);

// The whole road: build and write every page to a PDF file.
void BM_Render2000LinesToPdf(benchmark::State& state) {
    auto r = fixture().open();
    const QString pdf = fixture().dir.filePath(QStringLiteral("out.pdf"));
    int pages = 0;
    for (auto _ : state) {
        auto doc = r->Build();
        doc->WritePdf(pdf);
        pages = doc->PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Render2000LinesToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}
