/*
 * Works the modal report viewer on small templates written to a temporary folder and on a fresh
 * test database. A test opens a report, logs its tables on, leaves it in Module1.CurrentReport and
 * queues a callback; ShowReportViewer then blocks while the callback uses the viewer, and returns
 * once it has closed. Layout and printing can go on beside the window, so callbacks poll with
 * waitUntil before they count files or judge what is visible. The fixture skips its tests on a
 * machine with a printer, since they count the PDFs written without one.
 */
#include "core/MainWindow.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/frmReportViewer.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/report/Disk.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "platform/ui/Twips.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Above the dashes stand the title, the parameter, the grouping and the query; below them the
// HTML, whose sections repeat for each group and row. The query sorts by DeptName, so LABORATORY
// comes first although its rows are inserted last.
const char* Grouped = R"(title: Departments
parameter: Heading text
group: Items.Dept
group-label: DeptName
query Items:
    SELECT Dept, DeptName, Code, Name FROM RptItems ORDER BY DeptName, Code
----
<p>{{Heading}}</p>
{{#Groups}}<h2><a name="{{Anchor}}">{{DeptName}}</a></h2>
<table><thead><tr><th>Code</th><th>Name</th></tr></thead>
{{#Rows}}<tr><td>{{Code}}</td><td>{{Name}}</td></tr>
{{/Rows}}</table>
{{/Groups}}
)";

// Gives 92 rows: one for X-RAY, one for ULTRASOUND and 90 for LABORATORY. The long first group
// pushes X-RAY beyond page 1, which the group tree test needs.
QString fixture() {
    QString sql = "CREATE TABLE RptItems (Dept TEXT, DeptName TEXT, Code TEXT, Name TEXT);"
                  "INSERT INTO RptItems VALUES ('XR', 'X-RAY', 'XR001', 'CHEST PA');"
                  "INSERT INTO RptItems VALUES ('US', 'ULTRASOUND', 'US001', 'WHOLE ABDOMEN');";
    // The number is padded to three digits and fills both places marked %1: 90 gives LB090 and LAB
    // EXAM 090, the text the print tests look for.
    for (int i = 1; i <= 90; ++i)
        sql += QStringLiteral("INSERT INTO RptItems VALUES ('LB', 'LABORATORY', 'LB%1', 'LAB EXAM %1');")
                   .arg(i, 3, 10, QChar('0'));
    return sql;
}

// If pdftotext is not installed or runs over 30 seconds, the text comes back empty or cut short,
// so the fault shows as failed contains checks.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Colour of the PRINT button as painted, away from its border and caption.
QColor printColour(frmReportViewer* v) {
    // The place is reckoned from the image's own size, which on a high-resolution screen is larger
    // than the button's size in widget units.
    const QImage img = v->cmdPrint->grab().toImage();
    return img.pixelColor(img.width() / 10, img.height() / 2);
}

// A grouped report of 3,000 lines in 82 wards of 37 lines: read a part at a time and laid out beside the
// viewer; some wards' headings are moved to the next page to stay with their lines.
const char* Wards = R"(title: Wards
group: Lines.Ward
group-label: WardName
query Lines:
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
    SELECT (i - 1) / 37 AS Ward, 'WARD ' || ((i - 1) / 37 + 100) AS WardName, i AS No, 'LINE ' || i AS Name
    FROM n
----
{{#Groups}}<h2><a name="{{Anchor}}">{{WardName}}</a></h2>
<table border="1"><thead><tr><th>No.</th><th>Name</th></tr></thead>
{{#Rows}}<tr><td>{{No}}</td><td>{{Name}}</td></tr>
{{/Rows}}</table>
{{/Groups}}
)";

// The messages the toolkit writes to the console while it lives, from any thread.
class ConsoleMessages {
  public:
    // Messages of an earlier object are dropped before the handler goes in. Keep one object alive
    // at a time: a second would store record as its previous handler, and record would then call
    // itself without end.
    ConsoleMessages() {
        std::lock_guard<std::mutex> hold(lock());
        all().clear();
        previous() = qInstallMessageHandler(&record);
    }
    // As a destructor this also runs when an ASSERT leaves the test early, so the handler does not
    // outlast the test.
    ~ConsoleMessages() { qInstallMessageHandler(previous()); }
    QStringList containing(const QString& part) const {
        std::lock_guard<std::mutex> hold(lock());
        return all().filter(part);
    }

  private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        {
            std::lock_guard<std::mutex> hold(lock());
            all() << message;
        }
        // Called after the lock is released: the mutex is not recursive, and it should not be held
        // while another handler runs.
        if (previous())
            previous()(type, context, message);
    }
    // Static, like the lock and the list, because Qt takes a plain function as its handler and
    // hands it no object to find them through.
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static QStringList& all() {
        static QStringList messages;
        return messages;
    }
};

// The texts of the progress while a print or a page waits for the rest of the report.
const QRegularExpression WaitText(QStringLiteral("^(Reading the report…|Laying out page \\d+…)$"));

class ReportViewer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this machine has a printer";
        Module1 = {};
        report::setPrintFolder(prints.path());
        // The file is closed when SetUp ends, so the template is complete on disk before
        // openReport() reads it.
        QFile f(templates.filePath("Departments.rpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Grouped);
    }
    // Members are destroyed after TearDown, so the report is dropped while the connection it was
    // logged on to still exists.
    void TearDown() override { Module1 = {}; }

    // What a printing window does: open the report as the current one, then show the viewer.
    void openReport() {
        Module1.CurrentReport = report::Report::open(templates.filePath("Departments.rpt"));
        // Logging on and giving the values both come before the viewer, which is what runs the
        // query. The single value fills the template's one parameter, Heading.
        Module1.CurrentReport->LogOnTables(*db, "Clinical_Area");
        Module1.CurrentReport->SetParameterValues({"ALL DEPARTMENTS"});
    }
    void openWards() {
        QFile f(templates.filePath("Wards.rpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Wards);
        // Closed before the template is opened, since QFile may still hold part of the text in its
        // buffer.
        f.close();
        Module1.CurrentReport = report::Report::open(templates.filePath("Wards.rpt"));
        Module1.CurrentReport->LogOnTables(*db, "Clinical_Area");
    }
    QStringList printed() const { return QDir(prints.path()).entryList({"*.pdf"}, QDir::Files); }

    testsupport::TempSettings settingsFolder;
    QTemporaryDir prints, templates;
    std::unique_ptr<db::Connection> db = testsupport::freshDb(fixture());
    testsupport::ScriptedDialogs dialogs;
};

} // namespace

// Every way of closing the viewer releases the current report; only PRINT and Enter print.
TEST_F(ReportViewer, EveryWayOfClosingReleasesTheReport) {
    struct Case {
        const char* name;
        std::function<void(frmReportViewer*)> close;
        bool prints;
    };
    const Case cases[] = {
        {"Enter", [](frmReportViewer* v) { testsupport::pressEnter(v->CRViewer1->Preview()); }, true},
        {"PRINT", [](frmReportViewer* v) { testsupport::click(v->cmdPrint); }, true},
        {"Esc", [](frmReportViewer* v) { testsupport::pressEsc(v->CRViewer1->Preview()); }, false},
        {"Close", [](frmReportViewer* v) { testsupport::click(v->cmdClose); }, false},
        {"close box", [](frmReportViewer* v) { v->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of earlier cases stay in the folder, so each case is measured against the count
        // before it.
        const int before = printed().size();
        openReport();
        // If the viewer never opened, the callback and the checks in it would not run at all; this
        // flag makes that a failure.
        bool wasOpen = false;
        dialogs.onModal([&](QWidget* w) {
            auto* v = qobject_cast<frmReportViewer*>(w);
            ASSERT_NE(v, nullptr);
            wasOpen = v->isVisible();
            EXPECT_EQ(v->windowTitle(), "Department List");
            EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(v->cmdPrint->text(), "&PRINT");
            EXPECT_EQ(v->cmdClose->text(), "&Close");
            EXPECT_FALSE(v->CRViewer1->Preview()->isHidden()) << "previewed";
            EXPECT_EQ(v->CRViewer1->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
            EXPECT_EQ(printed().size(), before) << "nothing printed before the user asks";
            // Enter and PRINT close the viewer once the print is done, so its visibility is judged
            // after the wait below, not right after this call.
            c.close(v);
            testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }); // a print runs beside
            EXPECT_FALSE(v->isVisible());
        });
        modFunctions::ShowReportViewer(false, "Department List", false);
        EXPECT_TRUE(wasOpen);
        EXPECT_EQ(Module1.CurrentReport, nullptr);
        EXPECT_EQ(printed().size(), before + (c.prints ? 1 : 0));
    }
    const QStringList files = printed();
    // One file from Enter and one from PRINT; the other three ways must have added none. The texts
    // looked for come from the parameter, the end of the first group and the second group, so more
    // than the first lines must have been printed.
    ASSERT_EQ(files.size(), 2);
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith("Departments ")) << f.toStdString();
        const QString text = pdfText(QDir(prints.path()).filePath(f));
        EXPECT_TRUE(text.contains("ALL DEPARTMENTS"));
        EXPECT_TRUE(text.contains("LAB EXAM 090"));
        EXPECT_TRUE(text.contains("WHOLE ABDOMEN"));
    }
}

TEST_F(ReportViewer, GroupTreeJumpsToTheGroupsPage) {
    openReport();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        QTreeWidget* tree = v->CRViewer1->GroupTree();
        ASSERT_FALSE(tree->isHidden());
        // One item for each department, in the order of DeptName that the query sorts by, not in
        // the order of insertion.
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "LABORATORY");
        EXPECT_EQ(tree->topLevelItem(1)->text(0), "ULTRASOUND");
        EXPECT_EQ(tree->topLevelItem(2)->text(0), "X-RAY");
        const auto& groups = v->CRViewer1->document()->Groups();
        // Guards the test itself: with X-RAY on page 1 as well, the jump below would prove
        // nothing.
        ASSERT_GT(groups[2].Page, 1);
        // The signal is emitted directly, so the test does not depend on where the item is drawn.
        emit tree->itemClicked(tree->topLevelItem(2), 0);
        EXPECT_EQ(v->CRViewer1->CurrentPage(), groups[2].Page);
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        EXPECT_EQ(v->CRViewer1->CurrentPage(), 1);
        testsupport::pressEsc(v);
    });
    modFunctions::ShowReportViewer(true, "Price List", false);

    // The same grouped report again, now with false as the first argument: the tree has to stay
    // hidden even though there are groups.
    openReport();
    dialogs.onModal([&](QWidget* w) {
        EXPECT_TRUE(static_cast<frmReportViewer*>(w)->CRViewer1->GroupTree()->isHidden());
        testsupport::pressEsc(w);
    });
    modFunctions::ShowReportViewer(false, "Print ChargeSlip", false);
}

TEST_F(ReportViewer, ShowButtonHidesAndRestoresTheBar) {
    openReport();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        // Replaces the maximised size with a known one, to which the later resize returns, so that
        // the button's place can be compared with home.
        v->resize(1000, 700);
        // Qt's right() is the last column inside the rectangle, one less than left plus width;
        // adding 1 gives the edge itself.
        const int right = v->CRViewer1->geometry().right() + 1;
        EXPECT_EQ(v->Toolbar1->height(), ui::twipsToPxY(795));
        EXPECT_EQ(v->cmdShow->text(), "<<");
        const QPoint home = v->cmdShow->pos();
        // The button stands 465 twips from the right edge while the bar is shown and 800 while it
        // is hidden. At 15 twips to a pixel, 465 would be 31 pixels.
        EXPECT_EQ(home.x(), right - ui::twipsToPx(465));
        EXPECT_EQ(v->cmdPrint->x(), (v->CRViewer1->width() - v->cmdPrint->width()) / 2);
        EXPECT_EQ(v->cmdClose->x(), v->width() - v->cmdClose->width() - ui::twipsToPx(500));

        testsupport::click(v->cmdShow);
        EXPECT_EQ(v->cmdShow->text(), ">>");
        EXPECT_TRUE(v->Toolbar1->isHidden());
        EXPECT_EQ(v->cmdShow->x(), right - ui::twipsToPx(800));
        // The pages take the bar's room: they begin under the button, as a resize with the bar hidden puts it.
        EXPECT_EQ(v->CRViewer1->y(), 0);
        EXPECT_EQ(v->cmdShow->y(), ui::twipsToPxY(100));
        const QPoint hidden = v->cmdShow->pos();
        // Ten pixels less in height make the viewer lay itself out with the bar hidden; the button
        // must stay at the height the click gave it.
        v->resize(1000, 690);
        EXPECT_EQ(v->cmdShow->y(), hidden.y());
        v->resize(1000, 700);

        testsupport::click(v->cmdShow);
        EXPECT_EQ(v->cmdShow->text(), "<<");
        EXPECT_FALSE(v->Toolbar1->isHidden());
        // Both coordinates are compared, so hiding and showing the bar must leave no shift behind.
        EXPECT_EQ(v->cmdShow->pos(), home);
        testsupport::click(v->cmdClose);
    });
    modFunctions::ShowReportViewer(false, "Print", false);
}

TEST_F(ReportViewer, PrintButtonColourFollowsThePointer) {
    openReport();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        // The colour at rest, before the pointer has moved over anything.
        EXPECT_EQ(printColour(v), QColor(208, 225, 247));
        // The move is sent to the widget as an event, so the real pointer's position plays no
        // part.
        QMouseEvent overPrint(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(v->cmdPrint, &overPrint);
        EXPECT_EQ(printColour(v), QColor(158, 170, 121));
        QMouseEvent overBar(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
        // Leaving the button is noticed through a move over the bar behind it. The colour then is
        // a third one, not the one at rest.
        QCoreApplication::sendEvent(v->Toolbar1, &overBar);
        EXPECT_EQ(printColour(v), QColor(56, 164, 252));
        testsupport::click(v->cmdClose);
    });
    modFunctions::ShowReportViewer(false, "Print", false);
}

TEST_F(ReportViewer, DirectPrintPrintsAsItOpens) {
    openReport();
    dialogs.onModal([&](QWidget* w) {
        // Nothing is clicked: the third argument of ShowReportViewer starts the print, and the
        // callback just waits for its end.
        testsupport::waitUntil([&] { return !static_cast<frmReportViewer*>(w)->CRViewer1->IsPrinting(); });
        EXPECT_EQ(printed().size(), 1);
        testsupport::pressEsc(w);
    });
    modFunctions::ShowReportViewer(false, "Print", true);
    // Counted again after closing, because Esc must not print a second copy.
    EXPECT_EQ(printed().size(), 1);
    EXPECT_EQ(Module1.CurrentReport, nullptr);
}

// A report that cannot be built reaches the printing window as an error; no viewer opens and the
// opened report stays current until the next one.
TEST_F(ReportViewer, FailingReportOpensNoViewer) {
    // The template itself can be read, so opening and logging on succeed; the missing table is met
    // when ShowReportViewer runs the query.
    QFile f(templates.filePath("Broken.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("query Rows:\n    SELECT x FROM NoSuchTable\n---\n{{#Rows}}{{x}}{{/Rows}}");
    f.close();
    Module1.CurrentReport = report::Report::open(templates.filePath("Broken.rpt"));
    Module1.CurrentReport->LogOnTables(*db, "Clinical_Area");
    try {
        modFunctions::ShowReportViewer(false, "Print", false);
        FAIL() << "shown";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.contains("Broken.rpt"));
    }
    // The list would also hold a modal window, so an empty one means that neither a viewer nor a
    // message box came up.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_NE(Module1.CurrentReport, nullptr);
}

// A print that fails is reported and the viewer stays open with its report.
TEST_F(ReportViewer, FailedPrintIsReportedAndTheViewerStays) {
    // An ordinary file stands where the print folder's path needs a folder, so "sub" cannot be
    // created beneath it, whatever rights the user has.
    QFile blocker(prints.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    report::setPrintFolder(prints.filePath("not-a-folder/sub"));
    openReport();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        testsupport::click(v->cmdPrint);
        // A print asked for while the rest of the report is laid out says why it fails once it begins.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }));
        EXPECT_TRUE(v->isVisible());
        EXPECT_NE(Module1.CurrentReport, nullptr);
        // One message for one failed print, and it has to name the report.
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_TRUE(dialogs.prompts()[0].contains("Departments")) << dialogs.prompts()[0].toStdString();
        testsupport::click(v->cmdClose);
    });
    modFunctions::ShowReportViewer(false, "Print", false);
    EXPECT_EQ(Module1.CurrentReport, nullptr);
}

// The main window's status line, as the viewer tells it where a report was written.
struct StatusLine : MainWindow::Link {
    SelectedPatient none;
    QStringList shown;
    const SelectedPatient& Patient() const override { return none; }
    void SetPatient(const QString&, const QString&, const QString&, const QString&) override {}
    void tmrCheckPending_Timer() override {}
    // Texts are kept in the order they come, so a test can tell that nothing was announced as well
    // as what was; the number passed along is dropped.
    void ShowStatus(const QString& text, int) override { shown << text; }
    void SetRevenue() override {}
};

// PRINT without a printer on a disk that fills up part way says that the report cannot be written, never
// that it was, leaves no file and keeps the viewer with its report; with room on the disk, PRINT again
// writes it and says where. The same when the report is printed as the viewer opens.
TEST_F(ReportViewer, APdfTheDiskCannotHoldIsReportedAndLeavesNoFile) {
    StatusLine status;
    MainWindow::setLink(&status);
    // status is a local variable, so the link to it must be taken off however the test ends, a
    // failed ASSERT included.
    const auto unlink = qScopeGuard([] { MainWindow::setLink(nullptr); });
    // The folder's path is escaped because characters such as a dot have a meaning of their own in
    // a pattern. The part of the file's name after "Departments " is left open.
    const QRegularExpression cannot(
        "^Report \"Departments\" cannot be written to " + QRegularExpression::escape(prints.path()) +
        "/Departments [^/]+\\.pdf: not all of it could be written; the disk may be full\\.$");
    for (const bool directPrint : {false, true}) {
        SCOPED_TRACE(directPrint ? "printed as it opens" : "PRINT");
        dialogs.clear();
        status.shown.clear();
        openReport();
        // Held by a pointer so that the callback can end the limit half way with reset() and print
        // again with room on the disk.
        auto disk = std::make_unique<reporttest::Disk>(4000);
        dialogs.onModal([&](QWidget* w) {
            auto* v = static_cast<frmReportViewer*>(w);
            // In the second round the print has already begun with the opening of the viewer, and
            // a click would ask for another.
            if (!directPrint)
                testsupport::click(v->cmdPrint);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }));
            EXPECT_EQ(disk->Files(), 1);
            ASSERT_EQ(dialogs.prompts().size(), 1);
            EXPECT_TRUE(cannot.match(dialogs.prompts()[0]).hasMatch()) << dialogs.prompts()[0].toStdString();
            EXPECT_EQ(status.shown, QStringList()) << "told the report was written";
            // Hidden files are listed too, so a part-written file under a hidden name would also
            // be noticed.
            EXPECT_EQ(QDir(prints.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            EXPECT_TRUE(v->isVisible());
            EXPECT_NE(Module1.CurrentReport, nullptr);

            disk.reset();
            testsupport::click(v->cmdPrint);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }));
            EXPECT_FALSE(v->isVisible()) << "closed once printed";
        });
        modFunctions::ShowReportViewer(false, "Print", directPrint);
        // Still the one message from the failed print; the second print, which succeeds, must add
        // none.
        EXPECT_EQ(dialogs.prompts().size(), 1);
        ASSERT_EQ(printed().size(), 1);
        const QString pdf = QDir(prints.path()).filePath(printed()[0]);
        ASSERT_EQ(status.shown.size(), 1);
        EXPECT_EQ(status.shown[0], "No printer: the report was written to " + pdf);
        EXPECT_TRUE(pdfText(pdf).contains("LAB EXAM 090"));
        // Removed so that the next round finds its own file alone.
        QFile::remove(pdf);
    }
}

// PRINT of a long report runs beside the program: the viewer shows which page is being printed of how
// many, Cancel stops it and leaves no file, and closing the viewer stops it too; a printer is sent none of
// the pages drawn before the stop.
TEST_F(ReportViewer, LongPrintShowsItsProgressAndStopsWhenCancelled) {
    QFile f(templates.filePath("Long.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 12000 rows make a print long enough to be stopped while it is still running.
    f.write("title: Long\n"
            "query Lines:\n"
            "    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)\n"
            "    SELECT i AS No, 'LINE ' || i AS Name FROM n\n"
            "---\n"
            "<table border=\"1\"><thead><tr><th>No.</th><th>Name</th></tr></thead>\n"
            "{{#Lines}}<tr><td>{{No}}</td><td>{{Name}}</td></tr>\n{{/Lines}}</table>\n");
    f.close();
    // Printed on a printer (one that writes what it is sent to a file), or as a PDF without one.
    const QString printerOutput = templates.filePath("printer-output.pdf");
    // Both ways of stopping are tried with and without a printer, as what must not be left behind
    // differs: a PDF in the print folder, or pages already sent to the printer.
    const struct {
        bool toPrinter, closeViewer;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        const bool toPrinter = c.toPrinter, closeViewer = c.closeViewer;
        SCOPED_TRACE(toPrinter ? "printer" : "no printer");
        SCOPED_TRACE(closeViewer ? "viewer closed" : "Cancel");
        Module1.CurrentReport = report::Report::open(templates.filePath("Long.rpt"));
        Module1.CurrentReport->LogOnTables(*db, "Clinical_Area");
        dialogs.onModal([&](QWidget* w) {
            auto* v = static_cast<frmReportViewer*>(w);
            // Asking for the document first gives the full page count to compare the progress
            // with, and the print can start on its pages without waiting for the layout.
            const int pages = v->CRViewer1->document()->PageCount();
            if (toPrinter) {
                auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(printerOutput);
                // From here on the viewer prints on this printer instead of writing its own PDF,
                // and the output file shows whether anything was sent to it.
                v->CRViewer1->setPrinter(printer);
            }
            testsupport::click(v->cmdPrint);
            ASSERT_TRUE(v->CRViewer1->IsPrinting());
            QProgressDialog* progress = v->CRViewer1->PrintProgress();
            // Stopped once two pages are printed.
            ASSERT_TRUE(
                testsupport::waitUntil([&] { return progress->isVisible() && progress->value() >= 2; }));
            EXPECT_EQ(progress->maximum(), pages);
            EXPECT_TRUE(progress->labelText().contains(
                QRegularExpression(QStringLiteral("^Printing page \\d+ of %1$").arg(pages))))
                << progress->labelText().toStdString();
            // Here closing alone has to stop the print, so the callback returns without waiting;
            // the checks after ShowReportViewer look for files left behind.
            if (closeViewer) {
                testsupport::click(v->cmdClose);
                EXPECT_FALSE(v->isVisible());
                return;
            }
            // The button is looked up as a child, as QProgressDialog has no call that returns its
            // Cancel button.
            testsupport::click(progress->findChild<QPushButton*>());
            EXPECT_TRUE(testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }));
            EXPECT_TRUE(v->isVisible()) << "the viewer stays with its report";
            EXPECT_NE(Module1.CurrentReport, nullptr);
            testsupport::pressEsc(v);
        });
        modFunctions::ShowReportViewer(false, "Print", false);
        EXPECT_TRUE(printed().isEmpty()) << "a print begun leaves no file";
        EXPECT_FALSE(QFile::exists(printerOutput)) << "the printer was sent the pages drawn before the stop";
        EXPECT_TRUE(dialogs.prompts().empty()) << dialogs.prompts().join('|').toStdString();
    }
}

// PRINT while the rest of a long report is still read and laid out shows its progress at once, with
// Cancel, and the viewer answers and closes meanwhile; left alone, the print follows once the report is
// laid out, and no thread of the report's layout or print writes the toolkit's timer warning.
TEST_F(ReportViewer, PrintAnswersAtOnceWhileTheReportIsRead) {
    ConsoleMessages console;
    struct Case {
        const char* name;
        // Runs after the checks common to the three cases, with the progress already showing, and
        // has to end with the viewer closed.
        std::function<void(frmReportViewer*, QProgressDialog*)> then;
        int files; // PDFs printed
    };
    const Case cases[] = {
        {"left alone",
         [](frmReportViewer* v, QProgressDialog* progress) {
             // Two waits for two stages: the label first changes from reading or laying out to
             // printing, then the print ends. The limits are long because the first stage covers
             // the rest of the layout.
             EXPECT_TRUE(testsupport::waitUntil(
                 [&] { return progress->labelText().startsWith("Printing page"); }, 120000));
             EXPECT_TRUE(testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }, 120000));
             EXPECT_FALSE(v->isVisible()) << "closed once printed";
         },
         1},
        {"Cancel",
         [](frmReportViewer* v, QProgressDialog* progress) {
             testsupport::click(progress->findChild<QPushButton*>());
             // Checked with no wait: while the report is still being read there is no page to
             // finish, so Cancel has to take effect at once.
             EXPECT_FALSE(v->CRViewer1->IsPrinting());
             EXPECT_FALSE(progress->isVisible());
             // The report laid out after all prints nothing.
             v->CRViewer1->document();
             // A condition that never holds makes this a plain pause, time in which a print still
             // pending would show itself.
             testsupport::waitUntil([] { return false; }, 300);
             EXPECT_FALSE(progress->isVisible());
             EXPECT_TRUE(v->isVisible());
             testsupport::pressEsc(v);
         },
         0},
        {"viewer closed",
         [](frmReportViewer* v, QProgressDialog*) {
             testsupport::click(v->cmdClose);
             EXPECT_FALSE(v->isVisible());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the case before, so that c.files can be compared with the whole
        // folder.
        for (const QString& f : printed())
            QFile::remove(QDir(prints.path()).filePath(f));
        openWards();
        dialogs.onModal([&](QWidget* w) {
            auto* v = static_cast<frmReportViewer*>(w);
            testsupport::click(v->cmdPrint);
            // Handles what the click left pending, once and without waiting: the progress has to
            // be up before the report is read to its end.
            QCoreApplication::processEvents();
            QProgressDialog* progress = v->CRViewer1->PrintProgress();
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->isVisible());
            EXPECT_TRUE(v->CRViewer1->IsPrinting());
            // The label must be one of the waiting texts; "Printing page" here would mean that the
            // layout was already done and the case tests nothing.
            EXPECT_TRUE(WaitText.match(progress->labelText()).hasMatch())
                << progress->labelText().toStdString();
            EXPECT_TRUE(v->CRViewer1->Preview()->isVisible());
            c.then(v, progress);
        });
        modFunctions::ShowReportViewer(true, "Wards", false);
        EXPECT_EQ(Module1.CurrentReport, nullptr);
        EXPECT_TRUE(dialogs.prompts().empty()) << dialogs.prompts().join('|').toStdString();
        const QStringList files = printed();
        ASSERT_EQ(files.size(), c.files);
        if (c.files > 0) {
            const QString text = pdfText(QDir(prints.path()).filePath(files[0]));
            for (const char* line : {"WARD 100", "LINE 999", "WARD 181", "LINE 3000"})
                EXPECT_TRUE(text.contains(line)) << line;
        }
    }
    // Looked at after all three cases, so the threads of a cancelled print and of a closed viewer
    // are covered as well.
    EXPECT_EQ(console.containing("QBasicTimer"), QStringList());
}

// The last page and a group's page, asked for before the report is laid out, show the wait as a print
// does and are gone to once they are known.
TEST_F(ReportViewer, PagesAskedForBeforeTheyAreKnownAreShownOnceKnown) {
    struct Case {
        const char* name;
        std::function<void(frmReportViewer*)> ask;
        // Worked out from the document after the wait, because the number is not yet known when
        // ask runs.
        std::function<int(const report::Document&)> page;
    };
    const Case cases[] = {
        {"End", [](frmReportViewer* v) { testsupport::pressKey(v->CRViewer1->Preview(), Qt::Key_End); },
         [](const report::Document& d) { return d.PageCount(); }},
        {"a ward half way",
         [](frmReportViewer* v) {
             QTreeWidget* tree = v->CRViewer1->GroupTree();
             emit tree->itemClicked(tree->topLevelItem(40), 0);
         },
         [](const report::Document& d) { return d.Groups().at(40).Page; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWards();
        dialogs.onModal([&](QWidget* w) {
            auto* v = static_cast<frmReportViewer*>(w);
            // The groups are listed once every row is read, their pages known once laid out.
            ASSERT_TRUE(
                testsupport::waitUntil([&] { return v->CRViewer1->GroupTree()->topLevelItemCount() == 82; }));
            c.ask(v);
            QProgressDialog* progress = v->CRViewer1->PrintProgress();
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->isVisible());
            EXPECT_TRUE(WaitText.match(progress->labelText()).hasMatch())
                << progress->labelText().toStdString();
            // The progress window also serves a page that is waited for; it showing must not be
            // taken for a print.
            EXPECT_FALSE(v->CRViewer1->IsPrinting());
            ASSERT_TRUE(testsupport::waitUntil([&] { return !progress->isVisible(); }, 120000));
            const int page = c.page(*v->CRViewer1->document());
            // The viewer starts at the front of the report, so a target on the first pages would
            // not show that it moved.
            EXPECT_GT(page, 2);
            EXPECT_EQ(v->CRViewer1->CurrentPage(), page);
            testsupport::pressEsc(v);
        });
        modFunctions::ShowReportViewer(true, "Wards", false);
        EXPECT_TRUE(printed().isEmpty());
    }
}

// Home and End, with or without Ctrl, go to the first and the last page from the pages and from the
// bar; in the group tree they stay the tree's own keys.
TEST_F(ReportViewer, HomeAndEndGoToTheFirstAndTheLastPage) {
    openWards();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        const int pages = v->CRViewer1->document()->PageCount();
        // With more than ten pages the first, the middle and the last are well apart, and a wrong
        // jump cannot pass for a right one.
        ASSERT_GT(pages, 10);
        // The preview can have fewer pages than the document until it catches up, and the middle
        // page must exist in it before it can be chosen.
        ASSERT_TRUE(testsupport::waitUntil([&] { return v->CRViewer1->Preview()->pageCount() == pages; }));
        const int middle = pages / 2;
        struct Case {
            const char* name;
            QWidget* to;
            int key;
            Qt::KeyboardModifiers modifiers;
            int page;
        };
        const Case cases[] = {
            {"End", v->CRViewer1->Preview(), Qt::Key_End, Qt::NoModifier, pages},
            {"Home", v->CRViewer1->Preview(), Qt::Key_Home, Qt::NoModifier, 1},
            {"Ctrl+End", v->CRViewer1->Preview(), Qt::Key_End, Qt::ControlModifier, pages},
            {"Ctrl+Home", v->CRViewer1->Preview(), Qt::Key_Home, Qt::ControlModifier, 1},
            {"End on PRINT", v->cmdPrint, Qt::Key_End, Qt::NoModifier, pages},
            {"Home on Close", v->cmdClose, Qt::Key_Home, Qt::NoModifier, 1},
            {"End in the group tree", v->CRViewer1->GroupTree(), Qt::Key_End, Qt::NoModifier, middle},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Back to the middle before each key, so that a key which does nothing is told from
            // one that goes to either end.
            v->CRViewer1->Preview()->setCurrentPage(middle);
            ASSERT_EQ(v->CRViewer1->CurrentPage(), middle);
            testsupport::pressKey(c.to, c.key, c.modifiers);
            EXPECT_EQ(v->CRViewer1->CurrentPage(), c.page);
        }
        // PrintProgress() may be null when no wait was needed, hence the first half. With the
        // pages known, none of the keys may bring up the wait.
        EXPECT_FALSE(v->CRViewer1->PrintProgress() && v->CRViewer1->PrintProgress()->isVisible());
        testsupport::pressEsc(v);
    });
    modFunctions::ShowReportViewer(true, "Wards", false);
    EXPECT_TRUE(printed().isEmpty());
}
