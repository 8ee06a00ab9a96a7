#include "ReceivablesFixture.h"
#include "core/Module1.h"
#include "core/ui/frmReportViewer.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "receivables/ui/frmReceivable.h"
#include "receivables/ui/frmReceivableEntry.h"

#include "support/Drive.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rcvtest::typeIn;

namespace {

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QString CountersSql = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (isForBIR) VALUES (0);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (1532);
)SQL";

class ReceivableFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this machine has a printer";
        conn = coretest::hospital(rcvtest::PatientsSql + rcvtest::ItemsSql + CountersSql);
        coretest::signInAs(conn);
        rcvtest::createComponents();
        Module1.HospitalCompany = "ST. ANNE GENERAL HOSPITAL";
        Module1.HospitalAddress = "12 Rizal Avenue, Quezon City";
        Module1.RevenueCode = "LB";
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        report::setPrintFolder(prints.path());
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
        report::setProgramFolder({});
    }
    QStringList printed() const { return QDir(prints.path()).entryList({"*.pdf"}, QDir::Files); }

    testsupport::TempSettings settingsFolder;
    QTemporaryDir prints;
    testsupport::ScriptedDialogs dialogs;
    rcvtest::ScriptedPickLists pickLists;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(ReceivableFlow, LateChargesPostedPrintedAndOneCancelled) {
    frmReceivable& list = frmReceivable::get();
    list.show();
    testsupport::click(list.Option1[0]);
    testsupport::type(list.txtSearch, "DELA C\r");
    ASSERT_EQ(list.mshflexList->TextMatrix(1, 2), "300001");
    testsupport::dblClickCell(list.mshflexList, 1, 3);
    frmReceivableEntry& w = frmReceivableEntry::get();

    // Without a known requesting doctor nothing is saved; the list still searches again.
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please enter patient's requesting doctor"});
    EXPECT_EQ(dialogs.last().title, "Assessment");
    EXPECT_TRUE(frmReceivableEntry::loaded());

    testsupport::type(w.txtDoctorID, "d01\r");
    EXPECT_EQ(w.txtDoctor->text(), "DR. RAMOS, LUIS G");
    w.txtEntry->place();
    typeIn(w, "LB\r1001\r1\rDA\rPAR500\r10\rMD\rD01\r500\r");
    ASSERT_EQ(w.txtGross->text(), "785.00");
    dialogs.clear();
    QString caption;
    dialogs.onModal([&caption](QWidget* viewer) {
        caption = viewer->windowTitle();
        auto* v = static_cast<frmReportViewer*>(viewer);
        testsupport::pressEnter(v->CRViewer1->Preview());
        testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }); // the print runs beside
    });
    testsupport::click(w.cmdSave);
    testsupport::flushDeletes();

    EXPECT_EQ(caption, "Print ChargeSlip");
    EXPECT_EQ(Module1.PrintChargeSlipNo, "G1532C");
    EXPECT_FALSE(frmReceivableEntry::loaded());
    // Nothing is left to post: the patient has left the list.
    EXPECT_EQ(dialogs.prompts(), QStringList{"No Patient Found."});
    EXPECT_EQ(list.mshflexList->TextMatrix(1, 1), "");
    ASSERT_EQ(printed().size(), 1);
    const QString slip = pdfText(QDir(prints.path()).filePath(printed()[0]));
    for (const char* text : {"ST. ANNE GENERAL HOSPITAL", "CHARGE SLIP", "G1532C", "DELA CRUZ", "300001",
                             "COMPLETE BLOOD COUNT", "PARACETAMOL 500MG TAB", "(PF) DR. RAMOS, LUIS", "785.00"})
        EXPECT_TRUE(slip.contains(QString::fromLatin1(text))) << text << "\n" << slip.toStdString();

    // The laboratory charge is listed, its slip printed again, and it is cancelled.
    Module1.ReceivableHospNum = "H1001";
    Module1.ReceivableIdNum = "300001";
    Module1.ReceivablePatientType = "I";
    frmReceivableEntry& again = frmReceivableEntry::get();
    testsupport::click(again.cmdListofCharges);
    ASSERT_EQ(again.mshflexList->Rows(), 2);
    EXPECT_EQ(again.lblTotalCharge->text(), "260.00");
    again.mshflexList->userClick(1, 2);
    dialogs.onModal([](QWidget* viewer) {
        auto* v = static_cast<frmReportViewer*>(viewer);
        testsupport::pressEnter(v->CRViewer1->Preview());
        testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }); // the print runs beside
    });
    testsupport::click(again.cmdReprint);
    ASSERT_EQ(printed().size(), 2);
    dialogs.clear();
    dialogs.answer(ui::vbYes);
    again.mshflexList->userClick(1, 2);
    testsupport::click(again.cmdCancelCharge);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"});
    testsupport::click(again.cmdListofCharges);
    EXPECT_EQ(again.mshflexList->Rows(), 3);
    EXPECT_EQ(again.lblTotalCharge->text(), ".00");
}

// A code typed over after the quantity prices the row's new item at once, amount and total with it, and
// the save posts what the row shows.
TEST_F(ReceivableFlow, ACodeTypedOverAfterTheQuantityIsPricedAtOnce) {
    frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
    testsupport::type(w.txtDoctorID, "d01\r");
    w.txtEntry->place();
    typeIn(w, "LB\r1001\r3\r");
    ASSERT_EQ(rcvtest::rowCells(w, 1).mid(0, 6),
              (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "3", "780.00"}));
    testsupport::clickCell(w.grdTable, 1, 2);
    w.txtEntry->setText(QString());
    typeIn(w, "1002\r");
    EXPECT_EQ(rcvtest::rowCells(w, 1).mid(0, 6),
              (QStringList{"LB", "1002", "FASTING BLOOD SUGAR", "150.00", "3", "450.00"}));
    EXPECT_EQ(w.txtGross->text(), "450.00");
    dialogs.onModal([](QWidget*) {});
    testsupport::click(w.cmdSave);
    EXPECT_EQ(testsupport::query(*conn, "SELECT ItemID, Quantity, Amount FROM Clinical_Area..tbGenericMaster"),
              (testsupport::Rows{{"1002", "3", "450"}}));
}

// A second click on Save/Print, waiting while the save lets events run or coming while the slip is shown,
// is one click too many: the late charges are posted once, under one slip, with no refusal after it, and
// the window closes as after one save.
TEST_F(ReceivableFlow, ASecondClickWhileTheSaveRunsPostsNothingMore) {
    for (const bool whileSlipShown : {false, true}) {
        SCOPED_TRACE(whileSlipShown ? "while the slip is shown" : "waiting while the save lets events run");
        dialogs.clear();
        frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
        testsupport::type(w.txtDoctorID, "d01\r");
        w.txtEntry->place();
        typeIn(w, "LB\r1001\r1\r");
        testsupport::clickWithASecondQueued(w.cmdSave, dialogs, whileSlipShown);
        testsupport::flushDeletes();
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        EXPECT_FALSE(frmReceivableEntry::loaded());
        const QString slip = whileSlipShown ? "G1533C" : "G1532C";
        EXPECT_EQ(Module1.PrintChargeSlipNo, slip);
        EXPECT_EQ(testsupport::query(*conn, "SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"),
                  (testsupport::Rows{{whileSlipShown ? "1534" : "1533"}}));
        EXPECT_EQ(
            testsupport::query(*conn, "SELECT ItemID FROM Clinical_Area..tbGenericMaster WHERE RefNum = '" +
                                          slip + "'"),
            (testsupport::Rows{{"1001"}}));
    }
}

// A value left in the editor that its Enter step refuses stops Save/Print, clicked or pressed with its
// access key: the step's message, no number drawn, nothing written, the row as the refusal left it.
TEST_F(ReceivableFlow, AValueItsCellRefusesStopsTheSave) {
    struct Case {
        const char* name;
        QString rows; // typed from the first cell, "\r" for Enter
        QString left; // typed into row 2's amount, not entered
        QStringList shown; // row 2's columns 1 to 6 afterwards
    };
    const std::vector<Case> cases = {
        {"a negative typed amount", "LB\r1001\r1\rER\r", "-100", {"ER", "", "EMERGENCY ROOM FEE", "", "", ""}},
        {"a negative doctor's fee", "LB\r1001\r1\rMD\rD01\r", "-500", {"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", ""}},
    };
    for (const bool accessKey : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (accessKey ? ", Alt+S" : ", clicked"));
            frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
            testsupport::type(w.txtDoctorID, "d01\r");
            w.txtEntry->place();
            typeIn(w, c.rows);
            ASSERT_EQ(std::make_pair(w.grdTable->Row(), w.grdTable->Col()), std::make_pair(2, 6));
            typeIn(w, c.left);
            dialogs.clear();
            if (accessKey)
                testsupport::pressKey(w.txtEntry, Qt::Key_S, Qt::AltModifier);
            else
                testsupport::click(w.cmdSave);
            testsupport::flushDeletes();
            ASSERT_TRUE(frmReceivableEntry::loaded());
            EXPECT_EQ(dialogs.prompts(), QStringList{"Can't charge a Negative Amount!"});
            EXPECT_EQ(rcvtest::rowCells(w, 2).mid(0, 6), c.shown);
            EXPECT_EQ(rcvtest::rowCells(w, 1).mid(0, 2), (QStringList{"LB", "1001"}));
            EXPECT_EQ(testsupport::query(*conn, "SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"),
                      (testsupport::Rows{{"1532"}}));
            EXPECT_EQ(testsupport::query(*conn, "SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"),
                      (testsupport::Rows{{"0"}}));
            EXPECT_TRUE(printed().isEmpty());
            frmReceivableEntry::Unload();
            testsupport::flushDeletes();
        }
}

// A department or a doctor's code that the look-up refuses leaves the row as it was, whether it was
// entered, picked from a list left without a choice or left in the editor: Save/Print posts the row as it
// shows, never the refused code.
TEST_F(ReceivableFlow, ARefusedDepartmentOrDoctorsCodeIsNeverCharged) {
    struct Case {
        const char* name;
        int row, col;
        QString typed;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"a department the hospital does not have", 1, 1, "ZZ\r", {"Item does not exists."}},
        {"a department list left without a choice", 1, 1, "L\r", {}},
        {"a department left in the editor", 1, 1, "ZZ", {}},
        {"a doctor who is not on file", 2, 2, "D99\r", {"Invalid Code"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->execute("DELETE FROM Clinical_Area..tbGenericMaster", db::Params{});
        frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
        testsupport::type(w.txtDoctorID, "d01\r");
        w.txtEntry->place();
        typeIn(w, "LB\r1001\r1\rMD\rD01\r500\r");
        testsupport::clickCell(w.grdTable, c.row, c.col);
        ASSERT_EQ(w.grdTable->Col(), c.col);
        w.txtEntry->selectAll();
        dialogs.clear();
        if (c.typed == "L\r")
            dialogs.onModal([](QWidget*) {}); // the department list, left without a choice
        typeIn(w, c.typed);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        if (c.typed.endsWith('\r')) {
            EXPECT_EQ(rcvtest::rowCells(w, 1).mid(0, 6),
                      (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00"}));
            EXPECT_EQ(rcvtest::rowCells(w, 2).mid(0, 6),
                      (QStringList{"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", "500.00"}));
            // The doctor's fee keeps its amount open, as it was.
            testsupport::clickCell(w.grdTable, 2, 6);
            EXPECT_EQ(w.grdTable->Col(), 6);
        }
        dialogs.onModal([](QWidget*) {}); // the slip
        testsupport::click(w.cmdSave);
        testsupport::flushDeletes();
        EXPECT_FALSE(frmReceivableEntry::loaded());
        EXPECT_EQ(testsupport::query(*conn, "SELECT RevenueID, ItemID, Quantity, Amount FROM Clinical_Area..tbGenericMaster"),
                  (testsupport::Rows{{"LB", "1001", "1", "260"}, {"MD", "D01", "1", "500"}}));
    }
}

// A doctor's fee whose amount was never typed is refused as an item without quantity is, not left out.
// A requesting doctor's code typed with blanks around it is taken at Save as its Enter takes it, and saved
// without them.
TEST_F(ReceivableFlow, ADoctorsCodeWithBlanksAroundItIsTakenAsItsEnterTakesIt) {
    frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
    w.txtDoctorID->setText(" D01 ");
    w.txtEntry->place();
    typeIn(w, "LB\r1001\r1\r");
    dialogs.onModal([](QWidget*) {});
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{});
    EXPECT_EQ(testsupport::query(*conn, "SELECT ItemID, DoctorID FROM Clinical_Area..tbGenericMaster"),
              (testsupport::Rows{{"1001", "D01"}}));
}

TEST_F(ReceivableFlow, ADoctorsFeeWithoutItsAmountIsRefused) {
    frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
    testsupport::type(w.txtDoctorID, "d01\r");
    w.txtEntry->place();
    typeIn(w, "LB\r1001\r1\rMD\rD01\r");
    ASSERT_EQ(w.grdTable->Col(), 6);
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Can't Save Zero/Blank Amount..."});
    EXPECT_TRUE(frmReceivableEntry::loaded());
    EXPECT_EQ(rcvtest::rowCells(w, 2).mid(0, 6), (QStringList{"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", ""}));
    EXPECT_EQ(testsupport::query(*conn, "SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"),
              (testsupport::Rows{{"1532"}}));
    EXPECT_EQ(testsupport::query(*conn, "SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"),
              (testsupport::Rows{{"0"}}));
}

} // namespace
