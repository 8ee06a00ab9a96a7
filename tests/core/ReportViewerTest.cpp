#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/frmReportViewer.h"
#include "core/ui/modFunctions_ui.h"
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
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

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

QString fixture() {
    QString sql = "CREATE TABLE RptItems (Dept TEXT, DeptName TEXT, Code TEXT, Name TEXT);"
                  "INSERT INTO RptItems VALUES ('XR', 'X-RAY', 'XR001', 'CHEST PA');"
                  "INSERT INTO RptItems VALUES ('US', 'ULTRASOUND', 'US001', 'WHOLE ABDOMEN');";
    for (int i = 1; i <= 90; ++i)
        sql += QStringLiteral("INSERT INTO RptItems VALUES ('LB', 'LABORATORY', 'LB%1', 'LAB EXAM %1');")
                   .arg(i, 3, 10, QChar('0'));
    return sql;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Colour of the PRINT button as painted, away from its border and caption.
QColor printColour(frmReportViewer* v) {
    const QImage img = v->cmdPrint->grab().toImage();
    return img.pixelColor(img.width() / 10, img.height() / 2);
}

class ReportViewer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this machine has a printer";
        Module1 = {};
        report::setPrintFolder(prints.path());
        QFile f(templates.filePath("Departments.rpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Grouped);
    }
    void TearDown() override { Module1 = {}; }

    // What a printing window does: open the report as the current one, then show the viewer.
    void openReport() {
        Module1.CurrentReport = report::Report::open(templates.filePath("Departments.rpt"));
        Module1.CurrentReport->LogOnTables(*db, "Clinical_Area");
        Module1.CurrentReport->SetParameterValues({"ALL DEPARTMENTS"});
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
        const int before = printed().size();
        openReport();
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
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "LABORATORY");
        EXPECT_EQ(tree->topLevelItem(1)->text(0), "ULTRASOUND");
        EXPECT_EQ(tree->topLevelItem(2)->text(0), "X-RAY");
        const auto& groups = v->CRViewer1->document()->Groups();
        ASSERT_GT(groups[2].Page, 1);
        emit tree->itemClicked(tree->topLevelItem(2), 0);
        EXPECT_EQ(v->CRViewer1->CurrentPage(), groups[2].Page);
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        EXPECT_EQ(v->CRViewer1->CurrentPage(), 1);
        testsupport::pressEsc(v);
    });
    modFunctions::ShowReportViewer(true, "Price List", false);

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
        v->resize(1000, 700);
        const int right = v->CRViewer1->geometry().right() + 1;
        EXPECT_EQ(v->Toolbar1->height(), ui::twipsToPxY(795));
        EXPECT_EQ(v->cmdShow->text(), "<<");
        const QPoint home = v->cmdShow->pos();
        EXPECT_EQ(home.x(), right - ui::twipsToPx(465));
        EXPECT_EQ(v->cmdPrint->x(), (v->CRViewer1->width() - v->cmdPrint->width()) / 2);
        EXPECT_EQ(v->cmdClose->x(), v->width() - v->cmdClose->width() - ui::twipsToPx(500));

        testsupport::click(v->cmdShow);
        EXPECT_EQ(v->cmdShow->text(), ">>");
        EXPECT_TRUE(v->Toolbar1->isHidden());
        EXPECT_EQ(v->cmdShow->x(), right - ui::twipsToPx(800));

        testsupport::click(v->cmdShow);
        EXPECT_EQ(v->cmdShow->text(), "<<");
        EXPECT_FALSE(v->Toolbar1->isHidden());
        EXPECT_EQ(v->cmdShow->pos(), home);
        testsupport::click(v->cmdClose);
    });
    modFunctions::ShowReportViewer(false, "Print", false);
}

TEST_F(ReportViewer, PrintButtonColourFollowsThePointer) {
    openReport();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        EXPECT_EQ(printColour(v), QColor(208, 225, 247));
        QMouseEvent overPrint(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(v->cmdPrint, &overPrint);
        EXPECT_EQ(printColour(v), QColor(158, 170, 121));
        QMouseEvent overBar(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(v->Toolbar1, &overBar);
        EXPECT_EQ(printColour(v), QColor(56, 164, 252));
        testsupport::click(v->cmdClose);
    });
    modFunctions::ShowReportViewer(false, "Print", false);
}

TEST_F(ReportViewer, DirectPrintPrintsAsItOpens) {
    openReport();
    dialogs.onModal([&](QWidget* w) {
        testsupport::waitUntil([&] { return !static_cast<frmReportViewer*>(w)->CRViewer1->IsPrinting(); });
        EXPECT_EQ(printed().size(), 1);
        testsupport::pressEsc(w);
    });
    modFunctions::ShowReportViewer(false, "Print", true);
    EXPECT_EQ(printed().size(), 1);
    EXPECT_EQ(Module1.CurrentReport, nullptr);
}

// A report that cannot be built reaches the printing window as an error; no viewer opens and the
// opened report stays current until the next one.
TEST_F(ReportViewer, FailingReportOpensNoViewer) {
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
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_NE(Module1.CurrentReport, nullptr);
}

// A print that fails is reported and the viewer stays open with its report.
TEST_F(ReportViewer, FailedPrintIsReportedAndTheViewerStays) {
    QFile blocker(prints.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    report::setPrintFolder(prints.filePath("not-a-folder/sub"));
    openReport();
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        testsupport::click(v->cmdPrint);
        EXPECT_TRUE(v->isVisible());
        EXPECT_NE(Module1.CurrentReport, nullptr);
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_TRUE(dialogs.prompts()[0].contains("Departments")) << dialogs.prompts()[0].toStdString();
        testsupport::click(v->cmdClose);
    });
    modFunctions::ShowReportViewer(false, "Print", false);
    EXPECT_EQ(Module1.CurrentReport, nullptr);
}

// PRINT of a long report runs beside the program: the viewer shows which page is being printed of how
// many, Cancel stops it and leaves no file, and closing the viewer stops it too.
TEST_F(ReportViewer, LongPrintShowsItsProgressAndStopsWhenCancelled) {
    QFile f(templates.filePath("Long.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("title: Long\n"
            "query Lines:\n"
            "    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)\n"
            "    SELECT i AS No, 'LINE ' || i AS Name FROM n\n"
            "---\n"
            "<table border=\"1\"><thead><tr><th>No.</th><th>Name</th></tr></thead>\n"
            "{{#Lines}}<tr><td>{{No}}</td><td>{{Name}}</td></tr>\n{{/Lines}}</table>\n");
    f.close();
    for (const bool closeViewer : {false, true}) {
        SCOPED_TRACE(closeViewer ? "viewer closed" : "Cancel");
        Module1.CurrentReport = report::Report::open(templates.filePath("Long.rpt"));
        Module1.CurrentReport->LogOnTables(*db, "Clinical_Area");
        dialogs.onModal([&](QWidget* w) {
            auto* v = static_cast<frmReportViewer*>(w);
            const int pages = v->CRViewer1->document()->PageCount();
            testsupport::click(v->cmdPrint);
            ASSERT_TRUE(v->CRViewer1->IsPrinting());
            QProgressDialog* progress = v->CRViewer1->PrintProgress();
            ASSERT_TRUE(
                testsupport::waitUntil([&] { return progress->isVisible() && progress->value() > 0; }));
            EXPECT_EQ(progress->maximum(), pages);
            EXPECT_TRUE(progress->labelText().contains(
                QRegularExpression(QStringLiteral("^Printing page \\d+ of %1$").arg(pages))))
                << progress->labelText().toStdString();
            if (closeViewer) {
                testsupport::pressEsc(v);
                return;
            }
            testsupport::click(progress->findChild<QPushButton*>());
            EXPECT_TRUE(testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }));
            EXPECT_TRUE(v->isVisible()) << "the viewer stays with its report";
            EXPECT_NE(Module1.CurrentReport, nullptr);
            testsupport::pressEsc(v);
        });
        modFunctions::ShowReportViewer(false, "Print", false);
        EXPECT_TRUE(printed().isEmpty()) << "a print begun leaves no file";
        EXPECT_TRUE(dialogs.prompts().empty()) << dialogs.prompts().join('|').toStdString();
    }
}
