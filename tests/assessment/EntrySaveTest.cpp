#include "EntryFixture.h"

#include "charging/ui/frmChargeSlipNo.h"
#include "charging/ui/frmOPDPackage.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

namespace {

using namespace entrytest;
using testsupport::cell;

// Laboratory L1 has two specimens; a package P01 of an x-ray and a laboratory test.
const char* const Extra = R"SQL(
INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('01', 'BLOOD'), ('02', 'SERUM');
INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES ('L1', '01'), ('L1', '02');
INSERT INTO Build_File..tbCoADmPackage (PackageID, Package, Gross, PackageType) VALUES ('P01', 'PRE-EMPLOYMENT', 400, 18);
INSERT INTO Build_File..tbCoADmPackageItem (PackageID, ItemID, RevenueID, Description, Quantity, Amount, Mark) VALUES
  ('P01', 'X1', 'XR', 'CHEST PA', 1, 250, '1'), ('P01', 'L1', 'LB', 'COMPLETE BLOOD COUNT', 1, 150, '1');
INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (532, 57);
)SQL";

class EntrySave : public EntryWindow {
  protected:
    void SetUp() override {
        EntryWindow::SetUp();
        conn->execute(Extra, db::Params{});
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        report::setProgramFolder({});
        EntryWindow::TearDown();
    }
    Rows query(const QString& sql) { return testsupport::query(*conn, sql); }
    Rows lines() {
        return query("SELECT RefNum, RevenueID, ItemID, Quantity, Amount, coalesce(SpecimenID, ''), "
                     "coalesce(PackageID, '') FROM Billing..tbCashAssessment ORDER BY TransNum");
    }
};

TEST_F(EntrySave, TheSpecimenOfAFoundLaboratoryExamIsAskedOnce) {
    Module1.AllowShowLabSpecimen = true;
    frmAssessmentEntry& w = open();
    dialogs.onModal([](QWidget* picker) {
        auto* p = qobject_cast<frmSpecimenEntry*>(picker);
        ASSERT_NE(p, nullptr);
        testsupport::dblClickCell(p->grdSpecimen, 1, 1); // the second specimen by name
        testsupport::click(p->cmdEnter);
    });
    type(w, "LB\rL1\r");
    EXPECT_EQ(dialogs.messages().size(), 1u) << dialogs.prompts().join("|").toStdString();
    EXPECT_EQ(cell(w.grdTable, 1, 12), "02");
    EXPECT_EQ(cell(w.grdTable, 1, 13), "1");
    EXPECT_EQ(Module1.LabSectionID, "1");
}

TEST_F(EntrySave, SaveWritesTheRowsShowsTheNumberAndCloses) {
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r2\r");
    type(w, "MS\r75\r");
    QString shownNumber;
    dialogs.onModal([&](QWidget* d) {
        shownNumber = qobject_cast<frmChargeSlipNo*>(d)->lblChargeSlip->text();
        testsupport::click(qobject_cast<frmChargeSlipNo*>(d)->cmdOK);
    });
    testsupport::click(w.cmdSave);
    testsupport::flushDeletes();
    EXPECT_EQ(shownNumber, "GC532");
    EXPECT_FALSE(frmAssessmentEntry::loaded());
    EXPECT_EQ(lines(), (Rows{{"GC532", "XR", "X1", "2", "500", "", ""}, {"GC532", "MS", "", "0", "75", "", ""}}));
}

TEST_F(EntrySave, SavePrintWritesTheSlipLinesAndPreviewsTheOriginalCopy) {
    // Another user's slip lines stay; this user's earlier ones go.
    conn->exec("Hemodialysis..spKidney_GlobalDumpChargeSlip", {"XRX9", "OLD LINE", "1", "1", "1", "E100"});
    conn->exec("Hemodialysis..spKidney_GlobalDumpChargeSlip", {"XRX9", "OTHER USER", "1", "1", "1", "E200"});
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r2\r");
    type(w, "MS\r75\r");
    QString caption, slipText;
    QStringList slipValues;
    dialogs.onModal([&](QWidget* viewer) {
        caption = viewer->windowTitle();
        for (const auto& f : Module1.CurrentReport->ParameterFields())
            slipValues << f.CurrentValue().toString();
        slipText = Module1.CurrentReport->Build()->Body().toPlainText();
    });
    testsupport::click(w.cmdSavePrint);
    testsupport::flushDeletes();

    EXPECT_FALSE(frmAssessmentEntry::loaded());
    EXPECT_EQ(caption, "Print ChargeSlip");
    EXPECT_EQ(slipValues, (QStringList{Module1.HospitalCompany, Module1.HospitalAddress, "GC532", "7001B", "1",
                                       "ORIGINAL COPY"}));
    for (const char* text : {"ORIGINAL COPY", "GC532", "CHEST PA", "MISCELLANEOUS", "500.00", "75.00", "575.00"})
        EXPECT_TRUE(slipText.contains(text)) << text << "\n" << slipText.toStdString();
    // The patient is the visit's, named once.
    EXPECT_EQ(slipText.count("Patient:"), 1) << slipText.toStdString();
    EXPECT_TRUE(slipText.contains("DELA CRUZ, JUAN SANTOS"));
    EXPECT_TRUE(slipText.contains("7001B"));
    EXPECT_EQ(lines(), (Rows{{"GC532", "XR", "X1", "2", "500", "", ""}, {"GC532", "MS", "", "0", "75", "", ""}}));
    EXPECT_EQ(query("SELECT UserID, ItemKey, Particular, Quantity, Price, Amount, DumpKind FROM REPORTS..tbChargeSlip "
                    "ORDER BY LineID"),
              (Rows{{"E200", "XRX9", "OTHER USER", "1", "1", "1", "G"},
                    {"E100", "XRX1", "CHEST PA", "2", "250", "500", "G"},
                    {"", "XRX1", "CHEST PA", "2", "", "500", "K"},
                    {"E100", "MS", "MISCELLANEOUS", "0", "0", "75", "G"},
                    {"", "MS", "MISCELLANEOUS", "0", "", "75", "K"}}));
    // One line per assessment row and one for the print.
    EXPECT_EQ(query("SELECT remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY LogID"),
              (Rows{{"Save Assessment for Patient: DELA CRUZ, JUAN S( GC532 - X1 ) "},
                    {"Save Assessment for Patient: DELA CRUZ, JUAN S( GC532 -  ) "},
                    {"Save/Print Assessment for Patient: DELA CRUZ, JUAN S( GC532 ) "}}));
}

TEST_F(EntrySave, AFailingSlipAfterTheSaveClosesTheWindowSoTheRowsAreSavedOnce) {
    conn->execute("DROP TABLE REPORTS..tbChargeSlip", db::Params{});
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r2\r");
    testsupport::click(w.cmdSavePrint);
    testsupport::flushDeletes();

    // The error is shown with the number saved, the saved assessment stays, and no window is left to
    // save it again.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_TRUE(dialogs.last().prompt.startsWith(
        "The assessment was saved under Assessment No. GC532, but then this error occurred:\n"));
    EXPECT_TRUE(dialogs.last().prompt.contains("tbChargeSlip")) << dialogs.last().prompt.toStdString();
    EXPECT_FALSE(frmAssessmentEntry::loaded());
    EXPECT_EQ(lines(), (Rows{{"GC532", "XR", "X1", "2", "500", "", ""}}));
}

// A second click on Save or Save/Print, waiting while the save lets events run, is one click too many:
// the assessment is written once, under one number, and the window closes as after one save.
TEST_F(EntrySave, ASecondClickWhileTheSaveRunsSavesNothingMore) {
    struct Case {
        bool print;       // the first click on Save/Print, else on Save
        bool secondPrint; // the second on Save/Print, else on Save
    } cases[] = {{false, false}, {false, true}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.print ? "Save/Print" : "Save") + " then " +
                     (c.secondPrint ? "Save/Print" : "Save"));
        conn->execute("DELETE FROM Billing..tbCashAssessment", db::Params{});
        conn->execute("UPDATE Billing..tbAssessmentNum SET AssessmentNum = 532", db::Params{});
        dialogs.clear();
        frmAssessmentEntry& w = open();
        type(w, "XR\rX1\r2\r");
        dialogs.onModal([](QWidget* d) {
            if (auto* number = qobject_cast<frmChargeSlipNo*>(d))
                testsupport::click(number->cmdOK);
        });
        testsupport::queueClick(c.secondPrint ? w.cmdSavePrint : w.cmdSave);
        testsupport::click(c.print ? w.cmdSavePrint : w.cmdSave);
        testsupport::runEvents();
        testsupport::flushDeletes();
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join("|").toStdString();
        EXPECT_FALSE(frmAssessmentEntry::loaded());
        EXPECT_EQ(lines(), (Rows{{"GC532", "XR", "X1", "2", "500", "", ""}}));
        EXPECT_EQ(query("SELECT AssessmentNum FROM Billing..tbAssessmentNum"), (Rows{{"533"}}));
    }
}

// A quantity changed and left without Enter, by an arrow, a click on another cell or Save itself, is
// priced before the assessment is written.
TEST_F(EntrySave, AQuantityLeftWithoutEnterIsPricedBeforeTheSave) {
    enum class Leave { Arrow, Click, Save };
    for (Leave how : {Leave::Arrow, Leave::Click, Leave::Save}) {
        SCOPED_TRACE(static_cast<int>(how));
        frmAssessmentEntry& w = open();
        type(w, "LB\rL1\r1\r");
        type(w, "XR\rX1\r1\r");
        testsupport::clickCell(w.grdTable, 2, 5);
        type(w, "3");
        if (how == Leave::Arrow)
            testsupport::pressKey(w.txtEntry, 38); // Up
        else if (how == Leave::Click)
            testsupport::clickCell(w.grdTable, 1, 1);
        if (how != Leave::Save) {
            EXPECT_EQ(shown(w, 2), (QStringList{"XR", "X1", "CHEST PA", "250.00", "3", "750.00", "N"}));
            EXPECT_EQ(w.txtGross->text(), "900.00");
        }
        dialogs.onModal([](QWidget* d) { testsupport::click(qobject_cast<frmChargeSlipNo*>(d)->cmdOK); });
        testsupport::click(w.cmdSave);
        testsupport::flushDeletes();
        EXPECT_FALSE(frmAssessmentEntry::loaded());
    }
    EXPECT_EQ(query("SELECT group_concat(Quantity || ' x ' || Amount, ', ') FROM Billing..tbCashAssessment "
                    "WHERE ItemID = 'X1'"),
              (Rows{{"3 x 750, 3 x 750, 3 x 750"}}));
}

// A code typed over after the quantity prices the row's new item at once, amount and total with it, and
// the save writes what the row shows.
TEST_F(EntrySave, ACodeTypedOverAfterTheQuantityIsPricedAtOnce) {
    conn->execute("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA) "
                  "VALUES ('XR', 'X2', 'SKULL AP', 'A', 'Y', 180)",
                  db::Params{});
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r3\r");
    ASSERT_EQ(shown(w, 1), (QStringList{"XR", "X1", "CHEST PA", "250.00", "3", "750.00", "N"}));
    testsupport::clickCell(w.grdTable, 1, 2);
    w.txtEntry->setText(QString());
    type(w, "X2\r");
    EXPECT_EQ(shown(w, 1), (QStringList{"XR", "X2", "SKULL AP", "180.00", "3", "540.00", "N"}));
    EXPECT_EQ(w.txtGross->text(), "540.00");
    dialogs.onModal([](QWidget* d) { testsupport::click(qobject_cast<frmChargeSlipNo*>(d)->cmdOK); });
    testsupport::click(w.cmdSave);
    EXPECT_EQ(query("SELECT ItemID, Quantity, Amount FROM Billing..tbCashAssessment"), (Rows{{"X2", "3", "540"}}));
}

// A medicine's code typed over after its quantity holds that quantity to the new item's stock, as Enter in
// the quantity does: the stock message, the quantity 1 and its amount. A row beyond its stock when Save is
// pressed (the stock fell meanwhile) stops the save with the same message, on that row's quantity: nothing
// written, no number drawn.
TEST_F(EntrySave, AQuantityIsHeldToTheStockOfTheItemTypedOverIt) {
    conn->execute("INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, "
                  "SellingPriceOut, Status) VALUES ('2003', 'NEURONTIN 300MG CAP', 'GABAPENTIN', 'PH', 8.5, 8, 'A');"
                  "INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2003', '20', 5)",
                  db::Params{});
    auto stock = [](const char* onHand) {
        return QStringList{QStringLiteral("Available stockOnhand for this item is : (%1) \r\n Please enter quantity "
                                          "not greater than the stock onhand")
                               .arg(onHand)};
    };
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r1\rPH\r2001\r50\r");
    ASSERT_EQ(testsupport::gridRow(w.grdTable, 2).mid(1, 6),
              (QStringList{"PH", "2001", "BIOGESIC 500MG TAB", "5.5", "50", "275.00"}));
    testsupport::clickCell(w.grdTable, 2, 2);
    w.txtEntry->selectAll();
    dialogs.clear();
    type(w, "2003\r");
    EXPECT_EQ(dialogs.prompts(), stock("5"));
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_EQ(testsupport::gridRow(w.grdTable, 2).mid(1, 6),
              (QStringList{"PH", "2003", "NEURONTIN 300MG CAP", "8", "1", "8.00"}));
    EXPECT_EQ(w.txtGross->text(), "258.00");
    EXPECT_EQ(w.grdTable->Col(), 5);
    EXPECT_EQ(w.txtEntry->text(), "1");

    type(w, "4\r");
    ASSERT_EQ(cell(w.grdTable, 2, 6), "32.00");
    conn->execute("UPDATE Inventory..tbinvent SET OnHand = 3 WHERE ItemID = '2003'", db::Params{});
    dialogs.clear();
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), stock("3"));
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_TRUE(frmAssessmentEntry::loaded());
    EXPECT_EQ(w.grdTable->Row(), 2);
    EXPECT_EQ(w.grdTable->Col(), 5);
    EXPECT_EQ(cell(w.grdTable, 2, 5), "4");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(query("SELECT AssessmentNum FROM Billing..tbAssessmentNum"), (Rows{{"532"}}));
}

// The requesting doctor saved is one doctor. A code typed over without Enter is looked up at Save as Enter
// looks it up, and the name saved is the one that code names; the code the window opened with keeps the name
// it opened with; a code that names no doctor stops the save.
TEST_F(EntrySave, TheDoctorSavedIsTheOneItsCodeNames) {
    struct Case {
        const char* typed; // over the code, without Enter
        QStringList messages;
        Rows saved; // the code and the name of every line
    } cases[] = {
        {"d050", {}, {{"D050", "DR. REYES, JOSE P"}, {"D050", "DR. REYES, JOSE P"}}},
        {"D042", {}, {{"D042", "SANTOS, MARIA"}, {"D042", "SANTOS, MARIA"}}},
        {"D999", {"Please enter patient's requesting doctor"}, {}},
        // Blanks around the code are no part of it, as for its Enter.
        {" D042 ", {}, {{"D042", "SANTOS, MARIA"}, {"D042", "SANTOS, MARIA"}}},
        {" 0", {}, {{"0", "SANTOS, MARIA"}, {"0", "SANTOS, MARIA"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmAssessmentEntry& w = open();
        ASSERT_EQ(w.txtDoctor->text(), "SANTOS, MARIA");
        w.txtDoctorID->selectAll();
        testsupport::type(w.txtDoctorID, c.typed);
        type(w, "XR\rX1\r1\rLB\rL1\r1\r");
        dialogs.clear();
        const Rows counter = query("SELECT AssessmentNum FROM Billing..tbAssessmentNum");
        if (c.messages.isEmpty())
            dialogs.onModal([](QWidget* d) { testsupport::click(qobject_cast<frmChargeSlipNo*>(d)->cmdOK); });
        testsupport::click(w.cmdSave);
        testsupport::flushDeletes();
        EXPECT_EQ(dialogs.prompts(), c.messages);
        EXPECT_EQ(query("SELECT requestdocid, DoctorName FROM Billing..tbCashAssessment ORDER BY TransNum"), c.saved);
        EXPECT_EQ(frmAssessmentEntry::loaded(), !c.messages.isEmpty());
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(dialogs.last().title, "Assessment");
            EXPECT_EQ(query("SELECT AssessmentNum FROM Billing..tbAssessmentNum"), counter);
        }
        frmAssessmentEntry::Unload();
        testsupport::flushDeletes();
        conn->execute("DELETE FROM Billing..tbCashAssessment", db::Params{});
    }
}

// A stat mark-up whose rate the settings lack refuses the row where it applies, at entry and at the save;
// where it does not apply the row is priced as ever.
TEST_F(EntrySave, AMissingStatRateRefusesTheRowsItWouldMarkUp) {
    conn->execute("UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = NULL", db::Params{});
    const QString refusal =
        "The Stat Rate is not set in the module settings. The item can't be charged without its mark-up.";
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r2\r");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(cell(w.grdTable, 1, 6), "500.00");

    w.chkStat->setChecked(true);
    type(w, "LB\rL1\r1\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{refusal});
    dialogs.clear();
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{refusal});
    EXPECT_TRUE(frmAssessmentEntry::loaded());
    EXPECT_TRUE(lines().empty());
}

TEST_F(EntrySave, ARefusedSaveKeepsTheWindowAndDrawsNoNumber) {
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r1\r");
    w.txtDoctorID->setText("");
    testsupport::click(w.cmdSavePrint);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please enter patient's requesting doctor"});
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(dialogs.last().title, "Assessment");
    EXPECT_TRUE(frmAssessmentEntry::loaded());
    EXPECT_EQ(cell(w.grdTable, 1, 2), "X1");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(conn->open("SELECT AssessmentNum FROM Billing..tbAssessmentNum", {}).Fields(0).toInt(), 532);
}

// A value left in the editor that its Enter step refuses stops Save and Save/Print, clicked or Save pressed
// with its access key: the step's message, no number drawn, nothing written, the row as the refusal left
// it. Alt+A, which Save/Print shares with the SAT box, moves the focus on instead: the refusal keeps the
// user on the refused cell.
TEST_F(EntrySave, AValueItsCellRefusesStopsTheSave) {
    struct Case {
        const char* name;
        QString rows;      // typed from the first cell, "\r" for Enter
        int row, col;      // the cell the value is left in
        QString left;      // typed there, not entered
        QStringList messages;
        QStringList shown; // that row's columns 1 to 6 afterwards
    };
    const std::vector<Case> cases = {
        {"a quantity above the stock", "XR\rX1\r1\rPH\r2001\r2\r", 2, 5, "500",
         {"Available stockOnhand for this item is : (100) \r\n Please enter quantity not greater than the stock onhand"},
         {"PH", "2001", "BIOGESIC 500MG TAB", "5.5", "1", "5.50"}},
        {"a negative typed amount", "XR\rX1\r1\rMS\r", 2, 6, "-100", {"Can't charge a Negative Amount!"},
         {"MS", "", "MISCELLANEOUS", "", "", ""}},
        {"a negative doctor's fee", "XR\rX1\r1\rMD\rD042\r", 2, 6, "-500", {"Can't charge a Negative Amount!"},
         {"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "", ""}},
    };
    enum class Press { Save, SavePrint, AltS, AltA };
    for (const Press press : {Press::Save, Press::SavePrint, Press::AltS, Press::AltA})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(static_cast<int>(press)));
            frmAssessmentEntry& w = open();
            type(w, c.rows);
            testsupport::clickCell(w.grdTable, c.row, c.col);
            ASSERT_EQ(w.grdTable->Col(), c.col);
            w.txtEntry->selectAll();
            type(w, c.left);
            dialogs.clear();
            switch (press) {
            case Press::Save: testsupport::click(w.cmdSave); break;
            case Press::SavePrint: testsupport::click(w.cmdSavePrint); break;
            case Press::AltS: testsupport::pressKey(w.txtEntry, Qt::Key_S, Qt::AltModifier); break;
            case Press::AltA: testsupport::pressKey(w.txtEntry, Qt::Key_A, Qt::AltModifier); break;
            }
            testsupport::flushDeletes();
            ASSERT_TRUE(frmAssessmentEntry::loaded());
            EXPECT_EQ(dialogs.prompts(), c.messages);
            if (press == Press::AltA)
                EXPECT_TRUE(w.txtEntry->hasFocus());
            EXPECT_EQ(testsupport::gridRow(w.grdTable, c.row).mid(1, 6), c.shown);
            EXPECT_EQ(testsupport::gridRow(w.grdTable, 1).mid(1, 2), (QStringList{"XR", "X1"}));
            EXPECT_TRUE(lines().empty());
            EXPECT_EQ(query("SELECT AssessmentNum FROM Billing..tbAssessmentNum"), (Rows{{"532"}}));
            EXPECT_EQ(query("SELECT COUNT(*) FROM REPORTS..tbChargeSlip"), (Rows{{"0"}}));
            frmAssessmentEntry::Unload();
            testsupport::flushDeletes();
        }
}

// A department or a doctor's code that the look-up refuses leaves the row as it was, whether it was
// entered, picked from a list left without a choice or left in the editor: the save assesses the row as
// it shows, never the refused code.
TEST_F(EntrySave, ARefusedDepartmentOrDoctorsCodeIsNeverAssessed) {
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
        {"a doctor who is not on file", 2, 2, "X999\r", {"Invalid Code"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->execute("DELETE FROM Billing..tbCashAssessment", db::Params{});
        frmAssessmentEntry& w = open();
        type(w, "XR\rX1\r1\rMD\rD042\r500\r");
        testsupport::clickCell(w.grdTable, c.row, c.col);
        ASSERT_EQ(w.grdTable->Col(), c.col);
        w.txtEntry->selectAll();
        dialogs.clear();
        if (c.typed == "L\r")
            dialogs.onModal([](QWidget*) {}); // the department list, left without a choice
        type(w, c.typed);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        if (c.typed.endsWith('\r')) {
            EXPECT_EQ(shown(w, 1), (QStringList{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", "N"}));
            EXPECT_EQ(testsupport::gridRow(w.grdTable, 2).mid(1, 6),
                      (QStringList{"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "", "500.00"}));
            // The doctor's fee keeps its amount open, as it was.
            testsupport::clickCell(w.grdTable, 2, 6);
            EXPECT_EQ(w.grdTable->Col(), 6);
        }
        dialogs.onModal([](QWidget* d) { testsupport::click(qobject_cast<frmChargeSlipNo*>(d)->cmdOK); });
        testsupport::click(w.cmdSave);
        testsupport::flushDeletes();
        EXPECT_FALSE(frmAssessmentEntry::loaded());
        EXPECT_EQ(query("SELECT RevenueID, ItemID, Quantity, Amount FROM Billing..tbCashAssessment ORDER BY TransNum"),
                  (Rows{{"XR", "X1", "1", "250"}, {"MD", "D042", "0", "500"}}));
    }
}

// A doctor's fee whose amount was never typed is refused, as every row without an amount is.
TEST_F(EntrySave, ADoctorsFeeWithoutItsAmountIsRefused) {
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r1\rMD\rD042\r");
    ASSERT_EQ(w.grdTable->Col(), 6);
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please enter the quantity for the exam (PF) DR. SANTOS, MARIA."});
    EXPECT_TRUE(frmAssessmentEntry::loaded());
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(query("SELECT AssessmentNum FROM Billing..tbAssessmentNum"), (Rows{{"532"}}));
}

TEST_F(EntrySave, APackageFillsTheGridAndItsCodeGoesWithTheSave) {
    frmAssessmentEntry& w = open();
    dialogs.onModal([](QWidget* d) {
        auto* p = qobject_cast<frmOPDPackage*>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ChargesType, "Assessment");
        testsupport::clickCell(p->mshflexPackage, 1, 2);
        testsupport::click(p->cmdOption[1]);
    });
    testsupport::click(w.cmdPackage);
    EXPECT_EQ(cell(w.grdTable, 1, 2), "L1");
    EXPECT_EQ(cell(w.grdTable, 2, 2), "X1");
    EXPECT_EQ(w.txtGross->text(), "400.00");
    dialogs.onModal([](QWidget* d) { testsupport::click(qobject_cast<frmChargeSlipNo*>(d)->cmdOK); });
    testsupport::click(w.cmdSave);
    EXPECT_EQ(lines(), (Rows{{"GC532", "LB", "L1", "1", "150", "", "P01"}, {"GC532", "XR", "X1", "1", "250", "", "P01"}}));
}

} // namespace
