#include "Disk.h"
#include "PagesDrawn.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportView.h"
#include "support/Drive.h"
#include "support/TestDb.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QThreadPool>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <malloc.h>

using reporttest::bodyBand;
using reporttest::drawnPage;
using reporttest::drawnPages;
using reporttest::pageTexts;
using reporttest::pdfText;
using reporttest::squeezed;
using reporttest::wholeBodyPage;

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

namespace {

// Twelve departments of 1 to 23 lines; every fifth line's name runs over two lines of its column.
QString departmentLines() {
    QString sql = "CREATE TABLE RptLines (Dept TEXT, DeptName TEXT, Code TEXT, Name TEXT, Amount NUMERIC);";
    for (int d = 0; d < 12; ++d)
        for (int i = 1; i <= (d * 7) % 23 + 1; ++i)
            sql += QStringLiteral("INSERT INTO RptLines VALUES ('D%1', 'DEPARTMENT %1', 'C%1-%2', '%3', %4);")
                       .arg(d, 2, 10, QChar('0'))
                       .arg(i, 2, 10, QChar('0'))
                       .arg(i % 5 == 0 ? QStringLiteral("A NAME OF MANY SHORT WORDS THAT RUNS OVER TWO LINES")
                                       : QStringLiteral("LINE %1").arg(i))
                       .arg(i * 10);
    return sql;
}

const char* DepartmentLines = R"(title: Lines
group: Lines.Dept
group-label: DeptName
format: Amount = ###,###.00
query Lines:
    SELECT Dept, DeptName, Code, Name, Amount FROM RptLines ORDER BY Dept, Code
query Total:
    SELECT SUM(Amount) AS Amount FROM RptLines
----
<p>LINES BY DEPARTMENT</p>
{{#Groups}}<h2><a name="{{Anchor}}">{{DeptName}}</a></h2>
<table width="100%" border="1" cellspacing="0"><thead><tr><th width="20%">Code</th><th width="20%">Name</th>
<th width="60%">Amount</th></tr></thead>
{{#Rows}}<tr><td>{{Code}}</td><td>{{Name}}</td><td align="right">{{Amount}}</td></tr>
{{/Rows}}</table>
{{/Groups}}
{{#Total}}<p>TOTAL {{Amount}}</p>{{/Total}}
)";

} // namespace

// A long report is laid out in two steps: its opening pages at once, from its first lines, then the whole.
// The opening pages are the whole report's pages, headings kept with their lines and rows that wrap.
TEST(ReportPages, OpeningPagesAreTheWholeReportsFirstPages) {
    auto db = testsupport::freshDb(departmentLines());
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Lines.rpt", DepartmentLines));
    r->LogOnTables(*db, "Clinical_Area");

    auto parts = r->BuildInParts(10);
    ASSERT_TRUE(parts.Whole);
    ASSERT_TRUE(parts.First->IsOpeningPages());
    while (parts.ReadMore())
        ;
    const auto whole = parts.Whole();
    const auto built = r->Build();
    EXPECT_EQ(whole->PageCount(), built->PageCount());
    ASSERT_GE(parts.First->PageCount(), 1);
    ASSERT_LT(parts.First->PageCount(), whole->PageCount());

    const QStringList opening = pageTexts(*parts.First, dir);
    const QStringList all = pageTexts(*whole, dir);
    EXPECT_EQ(all, pageTexts(*built, dir));
    for (int page = 0; page < opening.size(); ++page)
        EXPECT_EQ(opening[page].toStdString(), all[page].toStdString()) << "page " << page + 1;
    // Until the page count is known, the footer numbers the page alone.
    const QString pdf = dir.path("opening.pdf");
    parts.First->WritePdf(pdf);
    EXPECT_TRUE(squeezed(pdfText(pdf, 1, 1)).contains(QRegularExpression("Page 1\\s*$")));

    std::vector<QString> labels;
    for (const auto& g : whole->Groups())
        labels.push_back(g.Label);
    EXPECT_EQ(parts.GroupLabels(), labels);
    EXPECT_EQ(labels.size(), 12u);

    // A whole report no longer wanted (its viewer closed) is not laid out.
    auto dropped = r->BuildInParts(10);
    while (dropped.ReadMore())
        ;
    *dropped.Stop = true;
    EXPECT_EQ(dropped.Whole(), nullptr);

    // A report whose queries fit in the first lines is laid out whole at once.
    auto small = r->BuildInParts(1000);
    EXPECT_FALSE(small.Whole);
    EXPECT_FALSE(small.First->IsOpeningPages());
    EXPECT_EQ(small.First->PageCount(), built->PageCount());
}

// The viewer shows the opening pages and lists the groups at once; the whole report replaces them when
// it is laid out, and printing or a group's page waits for it.
TEST(ReportPages, ViewerShowsTheWholeReportOnceLaidOut) {
    auto db = testsupport::freshDb(departmentLines());
    reporttest::TemplateDir dir;
    auto open = [&] {
        auto r = report::Report::open(dir.write("Lines.rpt", DepartmentLines));
        r->LogOnTables(*db, "Clinical_Area");
        return r;
    };
    const auto built = open()->Build();
    report::ReportView view;
    view.resize(1000, 700);
    view.setReportSource(open());
    view.ViewReport();
    view.show();
    EXPECT_EQ(view.GroupTree()->topLevelItemCount(), 12);

    const report::Document* whole = view.document();
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->IsOpeningPages());
    EXPECT_EQ(whole->PageCount(), built->PageCount());
    QElapsedTimer waited;
    waited.start();
    while (view.Preview()->pageCount() != built->PageCount() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_EQ(view.Preview()->pageCount(), built->PageCount());
    ASSERT_EQ(view.GroupTree()->topLevelItemCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(view.GroupTree()->topLevelItem(i)->data(0, Qt::UserRole).toInt(), built->Groups()[i].Page)
            << i;

    // A report handed over while the last is still being laid out, and a viewer closed before its report
    // is laid out, leave the viewer with the report it was given last.
    view.setReportSource(open());
    view.setReportSource(open());
    EXPECT_EQ(view.document()->PageCount(), built->PageCount());
    {
        report::ReportView closed;
        closed.setReportSource(open());
    }
}

namespace {

// The report previewed in the view, fitting the page width.
void previewed(report::ReportView& view, std::shared_ptr<report::Report> report) {
    view.resize(1000, 700);
    view.setReportSource(std::move(report));
    view.setZoom(1);
    view.ViewReport();
    view.show();
}

} // namespace

// A long report's preview draws the pages in view as they are scrolled to: the last page shows its lines
// once the view stands on it, and the page count is the report's from the start.
TEST(ReportPages, PreviewDrawsThePagesScrolledTo) {
    QString rows;
    for (int i = 1; i <= 600; ++i)
        rows += QStringLiteral("<tr><td>ITEM%1</td><td>Line %1</td></tr>\n").arg(i, 3, 10, QChar('0'));
    reporttest::TemplateDir dir;
    const QString path = dir.write("Long.rpt", QStringLiteral("title: Long List\n---\n<table border=\"1\">") +
                                                   rows + "</table>\n");
    auto r = report::Report::open(path);
    const int pages = r->Build()->PageCount();
    ASSERT_GE(pages, 10);

    report::ReportView view;
    previewed(view, report::Report::open(path));
    view.document();
    // The dark pixels of the preview's view: a drawn page's lines, beside a blank sheet's frame alone.
    auto inkInView = [&] {
        QWidget* viewport = view.Preview()->findChild<QGraphicsView*>()->viewport();
        const QImage img = viewport->grab().toImage();
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += qGray(img.pixel(x, y)) < 60;
        return ink;
    };
    using reporttest::settle;
    settle();
    EXPECT_EQ(view.Preview()->pageCount(), pages);
    const int firstPage = inkInView();

    for (int page : {pages, pages / 2}) {
        SCOPED_TRACE(page);
        view.Preview()->setCurrentPage(page);
        settle();
        EXPECT_EQ(view.CurrentPage(), page) << "the view stays where it was scrolled to";
        EXPECT_GT(inkInView(), firstPage / 2) << "the page in view drawn";
    }
}

// The rest of a long report is laid out beside the viewer. Pages drawn long after that, when the threads
// that did the work have been idle past their limit and have ended, are drawn whole, on the screen and in
// a PDF. The rows come from a query, so the viewer shows the opening pages and leaves the rest to another
// thread.
TEST(ReportPages, PagesDrawnLongAfterTheLayout) {
    auto db =
        testsupport::freshDb("CREATE TABLE RptLines (Code TEXT, Num TEXT, Amount TEXT);"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                             "INSERT INTO RptLines SELECT printf('ITEM%03d', i), printf('%03d', i), "
                             "printf('%d.50', i * 7) FROM n;");
    reporttest::TemplateDir dir;
    const QString path = dir.write(
        "Long.rpt",
        "title: Long List\nquery Lines:\n    SELECT Code, Num, Amount FROM RptLines ORDER BY Code\n---\n"
        "<h2>LONG LIST</h2><table width=\"100%\" style=\"font-size: 8pt;\"><thead><tr><th>Code</th>"
        "<th>Name</th><th>Amount</th></tr></thead>\n"
        "{{#Lines}}<tr><td>{{Code}}</td><td><i>Line</i> {{Num}}</td>"
        "<td align=\"right\"><b>{{Amount}}</b></td></tr>\n{{/Lines}}</table>\n");
    auto open = [&] {
        auto r = report::Report::open(path);
        r->LogOnTables(*db, "Clinical_Area");
        return r;
    };
    // The threads of this program, the pool's among them while they live.
    auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const auto threadsBefore = threads();
    QThreadPool* pool = QThreadPool::globalInstance();
    const int idleLimit = pool->expiryTimeout();
    pool->setExpiryTimeout(20);
    // Memory given back is overwritten, so whatever the ended threads left behind cannot be used unseen.
    mallopt(M_PERTURB, 0x5a);

    report::ReportView view;
    previewed(view, open());
    const report::Document* doc = view.document();
    ASSERT_NE(doc, nullptr);
    const int pages = doc->PageCount();
    ASSERT_GE(pages, 10);
    auto wait = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents();
    };
    wait(300); // the threads' idle limit passed many times over
    // The threads that laid out the report have ended, and what they kept for themselves with them.
    QElapsedTimer ending;
    ending.start();
    while (threads() > threadsBefore && ending.elapsed() < 10000)
        wait(20);
    pool->setExpiryTimeout(idleLimit);
    ASSERT_LE(threads(), threadsBefore) << "the threads that laid out the report have not ended";

    // Each page as a report laid out on this thread draws it.
    const auto here = open()->Build();
    ASSERT_EQ(here->PageCount(), pages);
    for (int page : {0, pages / 2, pages - 1})
        EXPECT_TRUE(drawnPage(*doc, page) == drawnPage(*here, page)) << "page " << page + 1;
    view.Preview()->setCurrentPage(pages);
    wait(200);
    EXPECT_EQ(view.CurrentPage(), pages);
    const QString pdf = dir.path("late.pdf");
    doc->WritePdf(pdf);
    const QString last = squeezed(pdfText(pdf, pages, pages));
    EXPECT_TRUE(last.contains("ITEM600 Line 600 4200.50")) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    const QString first = squeezed(pdfText(pdf, 1, 1));
    EXPECT_TRUE(first.contains("ITEM001 Line 001 7.50")) << first.toStdString();
    mallopt(M_PERTURB, 0);
}

// A long body is laid out a few pages at a time: each page is the very page of the body laid out whole,
// pixel for pixel: tables whose columns take their widths from every row (a long word far down widens
// one; cells with borders of their own), headings kept with their lines, rows that wrap, groups on their
// pages.
TEST(ReportPages, PiecesDrawTheWholeBodysPages) {
    QString rows;
    for (int i = 1; i <= 700; ++i)
        rows += QStringLiteral(
                    "<tr><td class=\"first\">GC%1</td><td>%2</td><td align=\"right\">%3.25</td></tr>\n")
                    .arg(100000 + i)
                    .arg(i == 650 ? QStringLiteral("A WORD THAT IS LONGER THAN ANY OTHER OF ITS COLUMN")
                         : i % 9 == 0
                             ? QStringLiteral("A NAME OF MANY SHORT WORDS THAT RUNS OVER TWO LINES OR THREE")
                             : QStringLiteral("LINE %1").arg(i))
                    .arg(i * 3);
    reporttest::TemplateDir dir;
    const QString wide = dir.write(
        "Wide.rpt",
        QStringLiteral("title: Wide\n---\n<html><head><style>td { padding: 1px 3px; border-right: 1px solid "
                       "#808080; } .first { border-left: 1px solid #808080; }</style></head>"
                       "<body><p>OPENING</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                       "<thead><tr><th>Slip</th><th>Description</th><th>Amount</th></tr></thead>\n") +
            rows + "</table><p>CLOSING</p></body></html>\n");
    auto db = testsupport::freshDb(
        departmentLines() + "INSERT INTO RptLines SELECT 'D99', 'DEPARTMENT 99', Code || 'X', Name, Amount "
                            "FROM RptLines; INSERT INTO RptLines SELECT 'D98', 'DEPARTMENT 98', Code || "
                            "'Y', Name, Amount FROM RptLines;");
    const QString lines = dir.write("Lines.rpt", DepartmentLines);
    // A column empty in the first rows (charge lines have no OR number; cash lines further down do), and a
    // total in bold under the rows.
    QString charges;
    for (int i = 1; i <= 700; ++i)
        charges += QStringLiteral("<tr><td>GC%1</td><td>LINE %2</td><td align=\"right\">%3.25</td><td>%4</td></tr>\n")
                       .arg(100000 + i)
                       .arg(i)
                       .arg(i * 3)
                       .arg(i > 400 ? QStringLiteral("OR%1").arg(i) : QString());
    const QString emptyColumn = dir.write(
        "Charges.rpt",
        QStringLiteral("title: Charges\n---\n<h2>CHARGES</h2><table width=\"100%\" cellspacing=\"0\" "
                       "style=\"font-size: 8pt;\"><thead><tr><th width=\"20%\">Slip</th><th>Description</th>"
                       "<th>Amount</th><th width=\"15%\">OR No.</th></tr></thead>\n") +
            charges + "<tr><td colspan=\"2\" align=\"right\"><b>Total</b></td><td><b>1.00</b></td><td></td></tr>"
                      "</table>\n");
    for (const QString& path : {wide, lines, emptyColumn}) {
        SCOPED_TRACE(path.toStdString());
        auto r = report::Report::open(path);
        r->LogOnTables(*db, "Clinical_Area");
        const auto whole = r->Build(1000000);
        const auto pieces = r->Build(20);
        ASSERT_GE(whole->PageCount(), 8);
        ASSERT_EQ(pieces->PageCount(), whole->PageCount());
        ASSERT_EQ(pieces->Groups().size(), whole->Groups().size());
        for (std::size_t g = 0; g < whole->Groups().size(); ++g)
            EXPECT_EQ(pieces->Groups()[g].Page, whole->Groups()[g].Page) << g;
        const auto expected = drawnPages(*whole), drawn = drawnPages(*pieces);
        for (std::size_t page = 0; page < expected.size(); ++page)
            EXPECT_TRUE(drawn[page] == expected[page]) << "page " << page + 1;
        // Both are drawn from pieces: each page's body is also the body laid out as one document.
        ASSERT_EQ(whole->Body().pageCount(), whole->PageCount());
        const QRect band = bodyBand(*whole);
        for (int page = 0; page < whole->PageCount(); ++page)
            EXPECT_TRUE(wholeBodyPage(*whole, page).copy(band) == drawn[static_cast<std::size_t>(page)].copy(band))
                << "the body laid out whole, page " << page + 1;
    }
}

namespace {

// The pages of a document laid out whole that a table row runs onto from a page above, and of those the
// pages that row began more than one page above.
struct RunOn {
    int pages = 0, fromFurther = 0;
};
RunOn pagesARowRunsOnto(const QTextDocument& body) {
    const double height = body.pageSize().height();
    auto* layout = body.documentLayout();
    RunOn found;
    for (QTextFrame* frame : body.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        for (int r = table ? table->format().headerRowCount() : 0; table && r < table->rows(); ++r) {
            const double top =
                layout->blockBoundingRect(table->cellAt(r, 0).firstCursorPosition().block()).top();
            double bottom = top;
            for (int c = 0; c < table->columns(); ++c)
                bottom = std::max(
                    bottom,
                    layout->blockBoundingRect(table->cellAt(r, c).lastCursorPosition().block()).bottom());
            const int first = static_cast<int>(std::floor(top / height)) + 1;
            const int last = static_cast<int>(std::ceil(bottom / height)) - 1;
            found.pages += std::max(0, last - first + 1);
            found.fromFurther += std::max(0, last - first);
        }
    }
    return found;
}

} // namespace

// A page that a row runs onto from the page above is laid out from that row, the row begun where it
// begins on the page above: each such page is the very page of the body laid out whole, pixel for pixel,
// in a table of rows of one to four lines and one row longer than a page, with the body cut into pieces
// of twenty rows and as one piece. Only the row longer than a page runs on: the others start a page
// whole where they reach a page's foot.
TEST(ReportPages, PagesARowRunsOntoAreTheWholeBodysPages) {
    QString rows;
    for (int i = 1; i <= 600; ++i) {
        const int words = i == 300 ? 700 : i % 7 == 0 ? 20 : i % 3 == 0 ? 0 : i % 2 == 0 ? 8 : 14;
        rows += QStringLiteral("<tr><td>GC%1</td><td>LINE %2 %3</td><td align=\"right\">%4.50</td></tr>\n")
                    .arg(100000 + i)
                    .arg(i)
                    .arg(QStringLiteral("WORD ").repeated(words))
                    .arg(i * 3);
    }
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write(
        "RunOn.rpt",
        QStringLiteral("title: Run on\n---\n<p>OPENING</p><table width=\"100%\" border=\"1\" "
                       "cellspacing=\"0\" style=\"font-size: 8pt;\"><thead><tr><th width=\"20%\">"
                       "Slip</th><th width=\"30%\">Description</th><th width=\"50%\">Amount</th></tr>"
                       "</thead>\n") +
            rows + "</table><p>CLOSING</p>\n"));
    for (const std::size_t rowsAtATime : {std::size_t{20}, std::size_t{1000000}}) {
        SCOPED_TRACE(rowsAtATime);
        const auto doc = r->Build(rowsAtATime);
        ASSERT_EQ(doc->Body().pageCount(), doc->PageCount());
        const RunOn runOn = pagesARowRunsOnto(doc->Body());
        EXPECT_GE(runOn.fromFurther, 1) << "a page that goes on with a row begun two pages above";
        EXPECT_EQ(runOn.pages, runOn.fromFurther + 1) << "pages that go on with a row begun above: one row's";
        const QRect band = bodyBand(*doc);
        for (int page = 0; page < doc->PageCount(); ++page)
            EXPECT_TRUE(wholeBodyPage(*doc, page).copy(band) == drawnPage(*doc, page).copy(band))
                << "page " << page + 1;
    }
}

// A long report's PDF is drawn on several threads and written in order: it holds the very pages, text for
// text, that one thread drawing page after page gives, and a print stopped midway writes no more pages.
TEST(ReportPages, PdfDrawnOnSeveralThreadsHasThePagesOfOne) {
    auto db = testsupport::freshDb(
        departmentLines() + "INSERT INTO RptLines SELECT 'D99', 'DEPARTMENT 99', Code || 'X', Name, Amount "
                            "FROM RptLines; INSERT INTO RptLines SELECT 'D98', 'DEPARTMENT 98', Code || "
                            "'Y', Name, Amount FROM RptLines;");
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Lines.rpt", DepartmentLines));
    r->LogOnTables(*db, "Clinical_Area");
    const auto doc = r->Build(20);
    const int pages = doc->PageCount();
    ASSERT_GE(pages, 8);

    const QString threads = dir.path("threads.pdf");
    std::vector<int> told;
    ASSERT_TRUE(doc->WritePdf(threads, [&](int done, int of) {
        EXPECT_EQ(of, pages);
        told.push_back(done);
        return true;
    }));
    std::vector<int> inOrder(static_cast<std::size_t>(pages));
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(told, inOrder);

    // The same pages drawn one after the other on this thread, as a PDF writer of its own takes them.
    const QString one = dir.path("one.pdf");
    {
        QPdfWriter writer(one);
        writer.setResolution(300);
        writer.setPageLayout(doc->PageLayout());
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            doc->PaintPage(painter, page, writer.logicalDpiY());
        }
    }
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(pdfText(threads, page, page).toStdString(), pdfText(one, page, page).toStdString())
            << "page " << page;
    EXPECT_TRUE(pdfText(threads, pages, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)));

    // Stopped after the third page: no file is left.
    const QString stopped = dir.path("stopped.pdf");
    EXPECT_FALSE(doc->WritePdf(stopped, [](int done, int) { return done < 3; }));
    EXPECT_FALSE(QFile::exists(stopped));
}

// A long report's progress is told on the thread that prints, never on a thread that draws, and the drawing
// goes on while it is told: the pages after the first reach the file while the progress of the first is
// still being told.
TEST(ReportPages, TheProgressIsToldOnThePrintingThreadWhileTheDrawingGoesOn) {
    auto db = testsupport::freshDb(
        departmentLines() + "INSERT INTO RptLines SELECT 'D99', 'DEPARTMENT 99', Code || 'X', Name, Amount "
                            "FROM RptLines;");
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Lines.rpt", DepartmentLines));
    r->LogOnTables(*db, "Clinical_Area");
    const auto doc = r->Build(20);
    const int pages = doc->PageCount();
    ASSERT_GE(pages, 4);

    const reporttest::Disk disk;
    std::vector<QThread*> told;
    bool drewOn = false;
    qint64 atFirst = -1, atLast = -1;
    ASSERT_TRUE(doc->WritePdf(dir.path("lines.pdf"), [&](int done, int all) {
        told.push_back(QThread::currentThread());
        if (done == 1) {
            atFirst = disk.Bytes();
            drewOn = testsupport::waitUntil([&] { return disk.Bytes() > atFirst; });
        }
        if (done == all)
            atLast = disk.Bytes();
        return true;
    }));
    // The threads may have drawn every page before the first was told (a page reaches the file as the
    // next one begins, the last one as the file ends): then nothing more comes while it is told, nor
    // until the last page is told. A drawing that waited for the progress would have written the pages
    // after the first between the two.
    EXPECT_TRUE(drewOn || atLast == atFirst) << "the drawing waited for the progress";
    EXPECT_EQ(told, std::vector<QThread*>(static_cast<std::size_t>(pages), QThread::currentThread()));
}
