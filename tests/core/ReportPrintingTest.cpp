/*
 * Takes the Price List template from opening through preview to the words in the PDF written, and
 * checks how a table is pointed at a database. Module1 holds the shared state: SetUp puts a
 * signed-in user with a test database there, OpenReport sets CurrentReport, and the viewer
 * releases it on closing. The printing test relies on a machine without a printer, where a print
 * becomes a PDF in a temporary folder.
 */
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/frmReportViewer.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Both rows carry the code Q1, so the exam stands under the group AAA TEST IMAGING; its RateA of
// 350.5 has to be printed as 350.50.
const char* PriceFiles = R"(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('Q1', 'AAA TEST IMAGING');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB)
    VALUES ('Q1', 'Q1-001', 'CHEST PA', 350.5, 400);
)";

QString pdfText(const QString& path) {
    QProcess p;
    // The final "-" sends the text to standard output, where it is read back; -layout keeps the
    // columns in their places.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A signed-in program: the sign-in's connection on a fresh stand-in, the hospital record read, and the
// templates found in the source tree's Reports folder.
class ReportPrinting : public ::testing::Test {
  protected:
    void SetUp() override {
        // With a printer the pages would go there, and no PDF would be found to count.
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this machine has a printer";
        // Module1 is global, so it is reset before the test as well as after it; a report or user
        // left by another test must not be seen here.
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseDatabase(std::shared_ptr<db::Connection>(testsupport::freshDb(PriceFiles)));
        Module1.HospitalCompany = "DEMO GENERAL HOSPITAL";
        Module1.HospitalAddress = "1 Hospital Road, Demo City";
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        report::setPrintFolder(prints.path());
    }
    void TearDown() override {
        Module1 = {};
        report::setProgramFolder({});
    }
    QStringList printed() const { return QDir(prints.path()).entryList({"*.pdf"}, QDir::Files); }

    testsupport::TempSettings settingsFolder;
    QTemporaryDir prints;
    testsupport::ScriptedDialogs dialogs;
};

} // namespace

// The main window's Price List: the hospital's name and address as the two values, the group tree on,
// previewed; Enter prints it and closes the viewer.
TEST_F(ReportPrinting, PriceListPreviewedWithGroupTreeAndPrinted) {
    // The full path is given here, while other tests pass it from "\\Reports" on; both forms have
    // to open the template.
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\PriceList.rpt",
                             {Module1.HospitalCompany, Module1.HospitalAddress});
    ASSERT_NE(Module1.CurrentReport, nullptr);
    // Queued first, because ShowReportViewer returns only when the viewer has closed.
    dialogs.onModal([&](QWidget* w) {
        auto* v = static_cast<frmReportViewer*>(w);
        EXPECT_EQ(v->windowTitle(), "Price List");
        QTreeWidget* tree = v->CRViewer1->GroupTree();
        EXPECT_FALSE(tree->isHidden());
        EXPECT_FALSE(tree->findItems("AAA TEST IMAGING", Qt::MatchExactly).isEmpty());
        testsupport::pressEnter(v->CRViewer1->Preview());
        testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }); // the print runs beside
    });
    modFunctions::ShowReportViewer(true, "Price List", false);
    EXPECT_EQ(Module1.CurrentReport, nullptr);
    ASSERT_EQ(printed().size(), 1);
    // The name begins with the template's name and a blank; the rest is not fixed, so it is left
    // unchecked.
    EXPECT_TRUE(printed()[0].startsWith("PriceList "));
    const QString text = pdfText(QDir(prints.path()).filePath(printed()[0]));
    EXPECT_TRUE(text.contains("DEMO GENERAL HOSPITAL"));
    EXPECT_TRUE(text.contains("1 Hospital Road, Demo City"));
    EXPECT_TRUE(text.contains("CHEST PA"));
    EXPECT_TRUE(text.contains("350.50"));
}

// A template that cannot be opened reaches the caller as an error naming it, and the current report
// stays as it was.
TEST_F(ReportPrinting, FailuresReachTheCallerNamingTheTemplate) {
    modFunctions::OpenReport("\\Reports\\PriceList.rpt", {});
    // Kept to compare by identity: after the failed call the very same report must be current,
    // neither cleared nor replaced.
    const auto opened = Module1.CurrentReport;
    ASSERT_NE(opened, nullptr);
    try {
        modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\Nowhere.rpt", {"A"});
        FAIL() << "opened";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.contains("Nowhere.rpt")) << e.Description.toStdString();
    }
    EXPECT_EQ(Module1.CurrentReport, opened);
}

TEST_F(ReportPrinting, SetTableLocationPointsAtTheConnectionsDatabase) {
    modFunctions::OpenReport("\\Reports\\PriceList.rpt", {});
    report::DatabaseTable& table = Module1.CurrentReport->Tables().at(0);
    db::Connection& connection = Module1.CurrentUser->sqlconnection();

    // The connection's default database comes before the user's own: both name and the first part
    // of Location become ECG_Data.
    connection.setDefaultDatabase("ECG_Data");
    QString name = "ignored";
    EXPECT_TRUE(modFunctions::SetTableLocation(table, name).isNull());
    EXPECT_EQ(name, "ECG_Data");
    EXPECT_EQ(table.Location, "ECG_Data.dbo.Items");
    EXPECT_EQ(table.LoggedOnConnection(), &connection);

    // Without a default database the user's Database() is taken, and the table moves on from
    // ECG_Data.dbo.Items to that name.
    connection.setDefaultDatabase("");
    modFunctions::SetTableLocation(table, name);
    EXPECT_EQ(name, Module1.CurrentUser->Database());
    EXPECT_EQ(table.Location, Module1.CurrentUser->Database() + ".dbo.Items");

    // A bare table name has no database part to replace, and is refused with an error instead of
    // being completed.
    table.Location = "Items";
    EXPECT_THROW(modFunctions::SetTableLocation(table, name), db::Error);
}
