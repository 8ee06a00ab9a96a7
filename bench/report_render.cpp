// Rendering reports: a report of 2,000 lines (the size of a month's income report) and of 10,000 lines
// built, written to PDF and opened in the viewer to its first page; the price list of the hospital
// (GC_BENCH_DB) opened in the viewer as the Reports menu opens it, and laid out whole; a heading moved to
// the next page to stay with its first lines.
#include "BenchHospital.h"
#include "BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Headings.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <functional>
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
        for (int i = 0; i < 10000; ++i)
            db->execute(QStringLiteral("INSERT INTO BenchLines VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("GC%1").arg(100000 + i),
                         QStringLiteral("2026-12-%1 10:00:00").arg(1 + i % 28, 2, 10, QChar('0')),
                         i < 2000 ? "LB" : "XR", QStringLiteral("LABORATORY EXAMINATION %1").arg(i % 97),
                         1 + i % 3, 150.25 + i});
        db->CommitTrans();
        QFile f(templatePath);
        f.open(QIODevice::WriteOnly);
        f.write(Template);
    }

    // Department "LB" has 2,000 lines, "XR" 8,000 more.
    std::shared_ptr<report::Report> open(const char* department = "LB") {
        auto r = report::Report::open(templatePath);
        r->HospitalName = QStringLiteral("DEMO GENERAL HOSPITAL");
        r->HospitalAddress = QStringLiteral("1 Hospital Road");
        r->LogOnTables(*db, QStringLiteral("Clinical_Area"));
        r->SetParameterValues({QString::fromLatin1(department)});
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

// From the report handed to the viewer to its first page shown: the queries, the layout and the
// preview's pages, as the viewer window opens a report (a long report shows its opening pages while the
// rest is laid out on another thread; `pages` counts the pages shown first). With `whole`, until the
// whole report's pages are in the preview.
void previewToFirstPage(benchmark::State& state, const std::function<std::shared_ptr<report::Report>()>& open,
                        bool whole = false) {
    int pages = 0;
    for (auto _ : state) {
        report::ReportView view;
        view.resize(1366, 700);
        view.setReportSource(open());
        view.setZoom(1);
        view.ViewReport();
        view.show();
        QApplication::processEvents(); // painted
        pages = view.Preview()->pageCount();
        if (whole) {
            view.document();
            QApplication::processEvents();
            pages = view.Preview()->pageCount();
        }
        state.PauseTiming(); // the rest of the report laid out before the next round
        view.document();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

void BM_Preview2000Lines(benchmark::State& state) {
    previewToFirstPage(state, [] { return fixture().open("LB"); });
}
BENCHMARK(BM_Preview2000Lines)->Unit(benchmark::kMillisecond);

void BM_Preview2000LinesWhole(benchmark::State& state) {
    previewToFirstPage(
        state, [] { return fixture().open("LB"); }, true);
}
BENCHMARK(BM_Preview2000LinesWhole)->Unit(benchmark::kMillisecond);

void BM_Preview10000Lines(benchmark::State& state) {
    previewToFirstPage(state, [] { return fixture().open("XR"); });
}
BENCHMARK(BM_Preview10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Preview10000LinesWhole(benchmark::State& state) {
    previewToFirstPage(
        state, [] { return fixture().open("XR"); }, true);
}
BENCHMARK(BM_Preview10000LinesWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole 10,000 lines' preview drawn again, as when the whole report arrives or the view is zoomed.
void BM_RedrawPreview10000Lines(benchmark::State& state) {
    report::ReportView view;
    view.resize(1366, 700);
    view.setReportSource(fixture().open("XR"));
    view.setZoom(1);
    view.ViewReport();
    view.show();
    view.document();
    QApplication::processEvents();
    for (auto _ : state) {
        view.ViewReport();
        QApplication::processEvents(); // painted
    }
    state.counters["pages"] = view.Preview()->pageCount();
}
BENCHMARK(BM_RedrawPreview10000Lines)->Unit(benchmark::kMillisecond);

// The price list of the hospital, as the Reports menu opens it.
std::shared_ptr<report::Report> openPriceList(db::Connection& db) {
    auto r = report::Report::open(QStringLiteral(GC_SOURCE_DIR "/Reports/PriceList.rpt"));
    r->HospitalName = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
    r->HospitalAddress = QStringLiteral("1 Hospital Road");
    r->LogOnTables(db, QStringLiteral("Clinical_Area"));
    r->SetParameterValues({r->HospitalName, r->HospitalAddress});
    return r;
}

void BM_PreviewPriceList(benchmark::State& state) {
    std::unique_ptr<db::Connection> db = db::Connection::open(bench::hospitalFile());
    previewToFirstPage(state, [&] { return openPriceList(*db); });
}
BENCHMARK(BM_PreviewPriceList)->Unit(benchmark::kMillisecond);

// The whole price list laid out, as the printer, the PDF and the viewer's whole report have it: the query,
// the body, its pages and every department's heading kept with its first rows (`moved` counts the
// headings that start a page of their own); range 0 is 1, or 0 for the same laid out without moving anything.
void BM_PriceListWholeLayout(benchmark::State& state) {
    std::unique_ptr<db::Connection> db = db::Connection::open(bench::hospitalFile());
    auto r = openPriceList(*db);
    report::setKeepingWhole(state.range(0) != 0);
    int pages = 0, moved = 0;
    for (auto _ : state) {
        auto doc = r->Build();
        pages = doc->PageCount();
        state.PauseTiming();
        moved = 0;
        for (QTextBlock b = doc->Body().begin(); b.isValid(); b = b.next())
            moved += b.blockFormat().headingLevel() != 0 &&
                     b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        doc.reset(); // freed outside the timing
        state.ResumeTiming();
    }
    report::setKeepingWhole(true);
    state.counters["pages"] = pages;
    state.counters["moved"] = moved;
}
BENCHMARK(BM_PriceListWholeLayout)->ArgName("keep")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A heading moved to the next page to stay with its first lines: a heading at the foot of a page and a
// table after it, laid out, then the heading moved and what follows it laid out again (`moved` counts the
// headings moved: one). With 256 rows, the window of rows a long report is laid out at a time, in which
// its layout meets the heading; with 10,000, a long report laid out as one document.
void BM_HeadingMovedToTheNextPage(benchmark::State& state) {
    const QSizeF page(1008, 700); // a landscape Letter page's body at 96 dpi, under the page header
    QString rows;
    for (int i = 0; i < state.range(0); ++i)
        rows +=
            QStringLiteral(
                "<tr><td>11/%1/2026 08:%2 AM</td><td>GC%3</td><td>SANTOS, MARIA %4</td><td>LB%5</td>"
                "<td>COMPLETE BLOOD COUNT</td><td align=\"right\">1</td><td align=\"right\">350.00</td></tr>")
                .arg(i % 30 + 1)
                .arg(i % 60, 2, 10, QChar('0'))
                .arg(100000 + i)
                .arg(i)
                .arg(i % 90);
    const QString style =
        QStringLiteral("<html><head><style>h2 { font-size: 10pt; margin-top: 10px; margin-bottom: "
                       "3px; } td { padding: 1px 3px; }</style></head><body>");
    const QString table =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" style=\"font-size: 8pt;\"><thead>"
                       "<tr><th>Date</th><th>Slip</th><th>Patient</th><th>Item</th><th>Description</th>"
                       "<th>Qty</th><th>Amount</th></tr></thead>") +
        rows + QStringLiteral("</table>");
    // As many lines above the heading as put it at the foot of the first page.
    auto body = [&](int lines) {
        QString above;
        for (int i = 0; i < lines; ++i)
            above += QStringLiteral("<p>Line %1</p>").arg(i);
        return style + above + QStringLiteral("<h2>LABORATORY (LB)</h2>") + table +
               QStringLiteral("</body></html>");
    };
    auto headingMoved = [](QTextDocument& doc) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().headingLevel() != 0)
                return (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
        return false;
    };
    QString html;
    for (int lines = 0; lines < 200 && html.isEmpty(); ++lines) {
        auto doc = report::htmlDocument(body(lines), page);
        report::keepTogether(*doc);
        if (headingMoved(*doc))
            html = body(lines);
    }
    if (html.isEmpty()) {
        state.SkipWithError("no heading falls at the foot of a page");
        return;
    }
    int moved = 0, pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = report::htmlDocument(html, page);
        doc->pageCount(); // laid out before the heading is judged, as the window is
        state.ResumeTiming();
        report::keepTogether(*doc);
        pages = doc->pageCount();
        state.PauseTiming();
        moved = headingMoved(*doc);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["moved"] = moved;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_HeadingMovedToTheNextPage)->Unit(benchmark::kMillisecond)->Arg(256)->Arg(10000);

// The lines of made paragraph `p`: one to six, in no order the pages keep step with, so that many of
// them reach a page's foot and move whole to the next page.
int linesOf(int p) {
    return 1 + (p * 7 + p / 5) % 6;
}

// A report laid out whole as the printer has it: built, its pages counted and its last page drawn (which
// lays out the piece that holds it). The second argument keeps rows and paragraphs whole (1), or lays the
// same report out without moving anything (0); `pages` differ by what the moves add.
void layOutWhole(benchmark::State& state, const report::Report& r) {
    const bool keep = state.range(1) != 0;
    report::setKeepingWhole(keep);
    int pages = 0;
    for (auto _ : state) {
        auto doc = r.Build();
        pages = doc->PageCount();
        QImage sheet(report::Document::ContentSize(doc->PageLayout()).toSize(), QImage::Format_RGB32);
        QPainter painter(&sheet);
        doc->PaintPage(painter, pages - 1, 96);
        painter.end();
        state.PauseTiming();
        doc.reset(); // freed outside the timing
        state.ResumeTiming();
    }
    report::setKeepingWhole(true);
    state.counters["pages"] = pages;
}

// A made body of paragraphs of one to six lines (`range(0)` of them), laid out as one piece.
void BM_MadeBodyOfParagraphs(benchmark::State& state) {
    static QTemporaryDir dir;
    QString body = QStringLiteral("title: Notes\npaper: A4 portrait\n---\n");
    for (int p = 1; p <= state.range(0); ++p) {
        QStringList lines;
        for (int j = 1; j <= linesOf(p); ++j)
            lines << QStringLiteral("Paragraph %1, line %2 of the notes").arg(p).arg(j);
        body += "<p>" + lines.join(QStringLiteral("<br/>")) + "</p>\n";
    }
    const QString path = dir.filePath(QStringLiteral("Notes%1.rpt").arg(state.range(0)));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body.toUtf8());
    f.close();
    layOutWhole(state, *report::Report::open(path));
}
BENCHMARK(BM_MadeBodyOfParagraphs)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{750, 1500, 3000}, {1, 0}})
    ->Iterations(3);

// The standard result's report with a result of `range(0)` rich-text paragraphs (one to six lines each)
// under its patient's table, the template's body as shipped, its values read from a made table.
void BM_StandardResultOfParagraphs(benchmark::State& state) {
    static QTemporaryDir dir;
    static std::unique_ptr<db::Connection> db = [] {
        auto c = db::Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral(
            "CREATE TABLE BenchResult (Paragraphs INTEGER, ResultID TEXT, RefNum TEXT, HospNum TEXT, IDNum "
            "TEXT, "
            "ItemID TEXT, VerifiedDate DATETIME, LastName TEXT, FirstName TEXT, MiddleName TEXT, Sex TEXT, "
            "Age TEXT, "
            "BirthDate DATETIME, Examination TEXT, Subtitle TEXT, Resultrtf TEXT, CaseTitle TEXT, CaseNum "
            "TEXT, "
            "FindingsTitle TEXT, Findings TEXT, InterpretationTitle TEXT, Interpretation TEXT, ReaderTitle "
            "TEXT, "
            "ReaderComma TEXT, ReaderLastName TEXT, ReaderFirstName TEXT, StaffName TEXT, StaffComma TEXT, "
            "StaffFirstName TEXT, StaffMiddleName TEXT)"));
        for (int n : {180, 360}) {
            QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
            for (int p = 1; p <= n; ++p)
                rtf += QStringLiteral("Finding %1: ").arg(p) +
                       QStringLiteral("the structure is of normal size and echo pattern, without a mass. ")
                           .repeated(linesOf(p) * 2 - 1) +
                       QStringLiteral("\\par ");
            rtf += QStringLiteral("}");
            c->execute(
                QStringLiteral("INSERT INTO BenchResult VALUES (?, 'R000123', 'G15592C', 'H1', '5001', "
                               "'US01', '2026-12-15 10:00:00', 'SANTOS', 'MARIA', 'REYES', 'F', '42', "
                               "'1984-03-02 00:00:00', 'ULTRASOUND, WHOLE ABDOMEN', 'SCREENING RESULTS', ?, "
                               "'Case #:', 'C-1', '', NULL, '', NULL, 'DR. ', ', ', 'CRUZ', 'JOSE', "
                               "'LIM', ', ', 'ANA', 'B')"),
                {n, rtf});
        }
        return c;
    }();
    // The shipped template, its query replaced by one over the made table.
    QFile shipped(QStringLiteral(GC_SOURCE_DIR "/Reports/StandardResults.rpt"));
    shipped.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(shipped.readAll());
    const qsizetype query = text.indexOf(QStringLiteral("query StandardResult:"));
    const qsizetype body = text.indexOf(QStringLiteral("\n----\n"));
    text = text.left(query) +
           QStringLiteral(
               "query StandardResult:\n    SELECT * FROM BenchResult WHERE Paragraphs = @Paragraphs\n") +
           text.mid(body + 1);
    text.replace(QStringLiteral("parameter: ResultID text"), QStringLiteral("parameter: Paragraphs number"));
    const QString path = dir.filePath(QStringLiteral("Result.rpt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    f.close();
    auto r = report::Report::open(path);
    r->LogOnTables(*db, QStringLiteral("Clinical_Area"));
    r->SetParameterValues({QStringLiteral("SAN LORENZO GENERAL HOSPITAL"), QStringLiteral("1 Hospital Road"),
                           static_cast<int>(state.range(0))});
    layOutWhole(state, *r);
}
BENCHMARK(BM_StandardResultOfParagraphs)->Unit(benchmark::kMillisecond)->ArgsProduct({{180, 360}, {1, 0}});

// A body of `range(0)` rows whose middle cell holds a table of its own, of one to three rows, laid out whole
// as the printer has it.
void BM_RowsHoldingTables(benchmark::State& state) {
    static QTemporaryDir dir;
    QString body = QStringLiteral("title: Findings\npaper: A4 portrait\n---\n<table width=\"100%\" border=\"1\">"
                                  "<thead><tr><th>Code</th><th>Findings</th><th>Amount</th></tr></thead>");
    for (int row = 1; row <= state.range(0); ++row) {
        QString inner;
        for (int r = 0; r <= row % 3; ++r)
            inner += QStringLiteral("<tr><td>FINDING %1.%2</td><td>NORMAL</td></tr>").arg(row).arg(r);
        body += QStringLiteral("<tr><td>CODE%1</td><td>LEFT%1<table border=\"1\" width=\"100%\">%2</table>RIGHT%1</td>"
                               "<td>%3.00</td></tr>")
                    .arg(row)
                    .arg(inner)
                    .arg(row * 7);
    }
    body += QStringLiteral("</table><p>CLOSING</p>");
    const QString path = dir.filePath(QStringLiteral("Findings%1.rpt").arg(state.range(0)));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body.toUtf8());
    f.close();
    layOutWhole(state, *report::Report::open(path));
}
BENCHMARK(BM_RowsHoldingTables)->Unit(benchmark::kMillisecond)->ArgsProduct({{80, 300}, {1}})->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
