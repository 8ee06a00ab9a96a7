#include "EntryFixture.h"

namespace {

using namespace entrytest;
using testsupport::cell;
using testsupport::gridRow;

TEST_F(EntryWindow, OpensForTheSelectedPatientWithItsDoctorLegendGridAndRates) {
    Module1.RoomClassID = "F"; // left by a window of another patient
    Module1.PackageCode = "PKG9";
    frmAssessmentEntry& w = open();
    EXPECT_EQ(w.windowTitle(), "Assessment Entry - Cash Transaction ");
    EXPECT_EQ(w.txtSname->text(), "DELA CRUZ, JUAN S");
    EXPECT_EQ(w.txtIdnum->text(), "7001B");
    EXPECT_EQ(w.txtHospNum->text(), "H100");
    EXPECT_EQ(w.txtDoctorID->text(), "D042");
    EXPECT_EQ(w.txtDoctor->text(), "SANTOS, MARIA");
    // The class is the window's own; the one another window keeps for its patient stays.
    EXPECT_EQ(w.RoomClassID, "A");
    EXPECT_EQ(Module1.RoomClassID, "F");
    EXPECT_EQ(Module1.PackageCode, "");

    // Only the active codes, in the database's order.
    EXPECT_EQ(w.grdRevenue->Rows(), 3);
    EXPECT_EQ(gridRow(w.grdRevenue, 1), (QStringList{"LB -", "LABORATORY"}));
    EXPECT_EQ(gridRow(w.grdRevenue, 2), (QStringList{"XR -", "X-RAY"}));

    EXPECT_EQ(w.grdTable->Rows(), 2);
    EXPECT_EQ(w.grdTable->Cols(), 14);
    EXPECT_EQ(gridRow(w.grdTable, 0), (QStringList{"", "Department", "Code", "Particular", "Price", "Quantity",
                                                    "Amount", "", "", "", "", "Stat", "", ""}));
    const int widths[] = {300, 1000, 1000, 3900, 1000, 1000, 1200, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(w.grdTable->ColWidth(c), widths[c]) << c;
    for (int c = 1; c < 14; ++c)
        EXPECT_EQ(w.LockedColumns(c), !(c == 1 || c == 2 || c == 5)) << c;
    EXPECT_EQ(w.lblHolidayRate->text(), "25%");
    EXPECT_EQ(w.lblStatRate->text(), "20%");
    EXPECT_EQ(w.lblAfterFivePmRate->text(), "10%");
    EXPECT_EQ(w.lblWeekendRate->text(), "15%");
    EXPECT_EQ(w.txtGross->text(), "");
    EXPECT_FALSE(w.chkStat->isChecked());
}

TEST_F(EntryWindow, RequestingDoctorOfTheAdmissionOrVisit) {
    conn->execute("INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, DoctorID1) VALUES "
                  "('7002B', 'H100', 'H100', 'D999')");
    struct Case {
        const char* idNum;
        const char* type;
        const char* doctorID;
        const char* doctor;
        const char* roomClass;
    } cases[] = {
        {"7001B", "C", "D042", "SANTOS, MARIA", "A"},
        {"5001", "I", "", ", ", "B"},     // an admission without an attending doctor
        {"7002B", "C", "", ", ", "A"},    // a doctor code the doctors' file does not know
        {"9999", "I", "", "", ""},        // neither admission nor visit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idNum);
        frmGenMain::get().SetPatient("H100", c.idNum, "DELA CRUZ, JUAN S", c.type);
        frmAssessmentEntry& w = frmAssessmentEntry::get();
        EXPECT_EQ(w.txtDoctorID->text(), c.doctorID);
        EXPECT_EQ(w.txtDoctor->text(), c.doctor);
        EXPECT_EQ(w.RoomClassID, c.roomClass);
        frmAssessmentEntry::Unload();
        testsupport::flushDeletes();
    }
}

// A whole keyboard session: an x-ray, a laboratory exam and a medicine typed from the keyboard.
TEST_F(EntryWindow, EveryPrintableCharacterTypedInACellArrivesWhole) {
    frmAssessmentEntry& w = open();
    EXPECT_EQ(testsupport::typedNotWholeInCell(w.txtEntry, 2, 1), QStringList{}); // the department
}

TEST_F(EntryWindow, ThreeRowsTypedFromTheKeyboard) {
    frmAssessmentEntry& w = open();
    type(w, "xr\rx1\r1\r");
    type(w, "lb\rl1\r2\r");
    type(w, "ph\r2001\r4\r");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.prompts().join("|").toStdString();
    EXPECT_EQ(shown(w, 1), (QStringList{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", "N"}));
    EXPECT_EQ(shown(w, 2), (QStringList{"LB", "L1", "COMPLETE BLOOD COUNT", "150.00", "2", "300.00", "N"}));
    EXPECT_EQ(shown(w, 3), (QStringList{"PH", "2001", "BIOGESIC 500MG TAB", "5.5", "4", "22.00", "N"}));
    EXPECT_EQ(cell(w.grdTable, 3, 7), "20"); // the stock location of the medicine
    EXPECT_EQ(cell(w.grdTable, 1, 11), "N");
    EXPECT_EQ(w.txtGross->text(), "572.00");
    // The cursor waits in the department of a fresh fourth row.
    EXPECT_EQ(w.grdTable->Rows(), 5);
    EXPECT_EQ(w.grdTable->Row(), 4);
    EXPECT_EQ(w.grdTable->Col(), 1);
    EXPECT_TRUE(w.txtEntry->isVisible());
}

TEST_F(EntryWindow, ExaminationPriceByRateGAndHolidayPremium) {
    conn->execute("INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName, HolidayGreeting) "
                  "VALUES (GETDATE(), 'RIZAL DAY', 'HAPPY RIZAL DAY')");
    struct Case {
        bool rateG, newStat;
        const char* code;
        const char* price;
        const char* flag;
        double basePrice;
    } cases[] = {
        {true, false, "X1", "300.00", "N", 300},  {false, false, "X1", "250.00", "N", 250},
        {false, true, "X1", "312.50", "N", 250},  // a holiday raises the shown price by 25 %
        {false, false, "X9", "0.00", "Y", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.rateG ? " rate G" : "") + (c.newStat ? " premium" : ""));
        Module1.AllowAssessmentRateG = c.rateG;
        Module1.AllowNewStatRate = c.newStat;
        frmAssessmentEntry& w = open();
        type(w, QStringLiteral("XR\r%1\r").arg(c.code));
        EXPECT_EQ(cell(w.grdTable, 1, 4), c.price);
        EXPECT_EQ(cell(w.grdTable, 1, 8), c.flag);
        EXPECT_DOUBLE_EQ(Module1.BasePrice, c.basePrice);
        frmAssessmentEntry::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(EntryWindow, OtherRevenueIsPricedByThisPatientsRoomClass) {
    // An earlier window left class F; this admission's room is class B.
    frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN S", "I");
    Module1.RoomClassID = "F";
    frmAssessmentEntry& w = open();
    type(w, "OR\rR1\r1\r");
    EXPECT_EQ(shown(w, 1), (QStringList{"OR", "R1", "MINOR OR FEE", "1100.00", "1", "1100.00", "N"}));
    EXPECT_EQ(Module1.RowRevenueID, "OR");
}

TEST_F(EntryWindow, DuplicatesAreRefusedWithinADepartment) {
    conn->execute("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA) "
                  "VALUES ('OR', 'X1', 'OR SUPPLY X1', 40), ('XR', 'X2', 'SKULL AP', 300)");
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r1\r");
    type(w, "XR\rX2\r1\r");
    // Typed over the priced second row, the first row's code leaves that row without an item.
    testsupport::clickCell(w.grdTable, 2, 2);
    type(w, "X1\r");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Exam already selected.");
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(dialogs.last().title, "Assessment");
    EXPECT_EQ(shown(w, 2), (QStringList{"XR", "", "", "", "1", "", ""}));
    EXPECT_EQ(w.txtGross->text(), "250.00");
    EXPECT_EQ(w.grdTable->Col(), 2);
    EXPECT_TRUE(w.txtEntry->isVisible());
    EXPECT_EQ(w.txtEntry->text(), "");
    w.txtEntry->setCurrentCell(3, 1);

    // The same code in another department is another item.
    dialogs.clear();
    w.txtEntry->setText("");
    w.grdTable->setTextMatrix(2, 1, "");
    w.txtEntry->setCurrentCell(2, 1);
    type(w, "OR\rX1\r1\r");
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(shown(w, 2), (QStringList{"OR", "X1", "OR SUPPLY X1", "40.00", "1", "40.00", "N"}));
    w.txtEntry->setCurrentCell(3, 1);

    // A medicine charged twice: its particular is emptied and the code stays.
    type(w, "PH\r2001\r2\r");
    type(w, "PH\r2001\r");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Can't charge the same Medicine/Supply !");
    EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_EQ(cell(w.grdTable, 4, 2), "2001");
    EXPECT_EQ(cell(w.grdTable, 4, 3), "");
    EXPECT_TRUE(w.DrugFound);

    // The last row of the grid is compared too: a medicine there is not charged again above it.
    w.grdTable->setRows(5);
    w.grdTable->setTextMatrix(4, 1, "PH");
    w.grdTable->setTextMatrix(4, 2, "2002");
    w.grdTable->setRow(1);
    w.grdTable->setTextMatrix(1, 1, "PH");
    EXPECT_TRUE(w.Check_Code("2002"));
    EXPECT_FALSE(w.Check_Code("9999"));
}

TEST_F(EntryWindow, EnterRouteByColumnWithItsMessages) {
    frmAssessmentEntry& w = open();
    // A revenue without item list or stock: Enter goes to the amount, which is typed.
    type(w, "MS\r");
    EXPECT_EQ(w.grdTable->Col(), 6);
    EXPECT_EQ(cell(w.grdTable, 1, 3), "MISCELLANEOUS");
    type(w, "75\r");
    EXPECT_EQ(cell(w.grdTable, 1, 6), "75.00");
    EXPECT_EQ(w.txtGross->text(), "75.00");
    EXPECT_EQ(w.grdTable->Row(), 2);
    EXPECT_EQ(w.grdTable->Col(), 1);

    // A doctor's fee: the doctor's code, then the amount; an unknown code is refused.
    type(w, "MD\rZZZ\r");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Invalid Code");
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_EQ(w.grdTable->Col(), 2);
    w.txtEntry->setText("");
    type(w, "D050\r");
    EXPECT_EQ(w.grdTable->Col(), 6);
    type(w, "1500\r");
    EXPECT_EQ(shown(w, 2), (QStringList{"MD", "D050", "(PF) DR. REYES, JOSE", "", "", "1500.00", "N"}));
    EXPECT_EQ(w.txtGross->text(), "1575.00");

    // An empty quantity, and a quantity above the stock.
    dialogs.clear();
    type(w, "LB\rL1\r\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Input quantity."});
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(w.grdTable->Col(), 5);
    type(w, "1\r");
    dialogs.clear();
    type(w, "PH\r2001\r150\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Available stockOnhand for this item is : (100) \r\n Please enter "
                                             "quantity not greater than the stock onhand"});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(cell(w.grdTable, 4, 5), "1");
    EXPECT_EQ(w.txtEntry->text(), "1");
    EXPECT_EQ(w.grdTable->Col(), 5);

    // A medicine without stock.
    type(w, "\r");
    dialogs.clear();
    type(w, "PH\r2002\r");
    EXPECT_EQ(dialogs.prompts(),
              QStringList{"AMOXIL 500MG CAP has no stocks left. The system can't process the specified item."});
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(dialogs.last().title, "Notification");
    EXPECT_EQ(gridRow(w.grdTable, 5).mid(2, 3), (QStringList{"", "", ""}));
}

TEST_F(EntryWindow, PriceOfANonFixedItemIsTypedAndAHospitalsLaboratoryRowStopsAtStat) {
    conn->execute("INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, FixRate, RateA) "
                  "VALUES ('XR', 'X5', 'FLUOROSCOPY', 'N', 900), ('XR', 'X6', 'MYELOGRAM', 'N', 2000)");
    frmAssessmentEntry& w = open();
    // The price of an item whose rate is not fixed is typed: the editor goes to it from the code, on every
    // such row (Enter keeps the rate found).
    type(w, "XR\rX5\r");
    EXPECT_EQ(w.grdTable->Col(), 4);
    type(w, "\r1\r");
    type(w, "XR\rX6\r");
    EXPECT_EQ(w.grdTable->Col(), 4);
    w.txtEntry->setText("");
    type(w, "1250\r");
    // No quantity yet: the amount is the price, and the total follows it at once.
    EXPECT_EQ(cell(w.grdTable, 2, 4), "1250.00");
    EXPECT_EQ(cell(w.grdTable, 2, 6), "1250.00");
    EXPECT_EQ(w.txtGross->text(), "2150.00");
    type(w, "3\r");
    EXPECT_EQ(cell(w.grdTable, 2, 6), "3750.00");
    EXPECT_EQ(w.txtGross->text(), "4650.00");

    frmAssessmentEntry::Unload();
    testsupport::flushDeletes();

    Module1.ClientName = "TRESK";
    frmAssessmentEntry& t = open();
    t.chkStat->setChecked(true);
    type(t, "LB\rL1\r1\r");
    EXPECT_EQ(t.grdTable->Row(), 1);
    EXPECT_EQ(t.grdTable->Col(), 11);
    EXPECT_EQ(cell(t.grdTable, 1, 11), "Y");
    EXPECT_EQ(cell(t.grdTable, 1, 6), "180.00");
    type(t, "\r");
    EXPECT_EQ(t.grdTable->Row(), 2);
    EXPECT_EQ(t.txtGross->text(), "180.00");
}

TEST_F(EntryWindow, TheNinthRowIsRefused) {
    frmAssessmentEntry& w = open();
    for (int i = 0; i < 8; ++i)
        type(w, "MS\r10\r");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Data entry is limited to 8 items only.");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(w.grdTable->Rows(), 9);
    EXPECT_EQ(w.grdTable->Row(), 8);
    EXPECT_EQ(w.txtGross->text(), "80.00");
}

TEST_F(EntryWindow, StatBoxRepricesEveryRowWhenTheStatRateSettingIsOn) {
    Module1.AllowNewStatRate = true;
    frmAssessmentEntry& w = open();
    type(w, "XR\rX1\r2\r");
    type(w, "MD\rD050\r150\r");
    EXPECT_EQ(w.txtGross->text(), "650.00");
    w.chkStat->click();
    EXPECT_EQ(cell(w.grdTable, 1, 6), "600.00");
    EXPECT_EQ(cell(w.grdTable, 1, 11), "Y");
    EXPECT_EQ(cell(w.grdTable, 2, 6), "150.00");
    EXPECT_EQ(w.txtGross->text(), "750.00");
    w.chkStat->click();
    EXPECT_EQ(cell(w.grdTable, 1, 6), "500.00");
    EXPECT_EQ(w.txtGross->text(), "650.00");

    // With the setting off the box waits for the next quantity.
    Module1.AllowNewStatRate = false;
    w.chkStat->click();
    EXPECT_EQ(w.txtGross->text(), "650.00");

    // A failing rate read stops the pass with its message and changes no amount.
    conn->execute("DROP TABLE \"Clinical_Area.tbGenericModuleSettings\"");
    dialogs.clear();
    type(w, "XR\rX9\r1\r");
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(cell(w.grdTable, 1, 6), "500.00");
    EXPECT_EQ(cell(w.grdTable, 3, 6), "");
}

TEST_F(EntryWindow, DeleteRefusesAnEmptyRowAsksAndRemovesOrEmpties) {
    frmAssessmentEntry& w = open();
    w.cmdDelete->click();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Row cannot be deleted because there are no entries yet."});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "MESSAGE");

    type(w, "MS\r10\r");
    type(w, "MS\r20\r");
    w.txtEntry->setCurrentCell(1, 1);
    dialogs.clear();
    dialogs.answer(ui::vbNo);
    w.cmdDelete->click();
    EXPECT_EQ(dialogs.last().prompt, "Are you sure to delete the request?");
    EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.last().title, "MESSAGE");
    EXPECT_EQ(w.grdTable->Rows(), 4);
    EXPECT_EQ(cell(w.grdTable, 2, 0), "2"); // numbered even on No

    dialogs.answer(ui::vbYes);
    w.cmdDelete->click();
    EXPECT_EQ(w.grdTable->Rows(), 3);
    EXPECT_EQ(cell(w.grdTable, 1, 6), "20.00");
    EXPECT_EQ(w.txtGross->text(), "20.00");

    // The only row left is emptied and kept.
    w.grdTable->setRows(2);
    dialogs.answer(ui::vbYes);
    w.cmdDelete->click();
    EXPECT_EQ(w.grdTable->Rows(), 2);
    EXPECT_EQ(gridRow(w.grdTable, 1), (QStringList{"1"} << QStringList(13, QString())));
    EXPECT_EQ(w.txtGross->text(), "0.00");
}

// Alt+E, a letter that no control of the window takes, types nothing into the department cell and looks
// nothing up; the department typed next is taken as typed.
TEST_F(EntryWindow, AnAltLetterTypesNothingIntoACell) {
    frmAssessmentEntry& w = open();
    ASSERT_TRUE(w.txtEntry->isVisible());
    ASSERT_EQ(w.grdTable->Col(), 1);
    testsupport::pressKey(w.txtEntry, 'E', Qt::AltModifier);
    EXPECT_EQ(w.txtEntry->text(), "");
    EXPECT_EQ(cell(w.grdTable, 1, 1), "");
    type(w, "XR\r");
    EXPECT_EQ(cell(w.grdTable, 1, 1), "XR");
    EXPECT_EQ(cell(w.grdTable, 1, 3), "X-RAY");
    EXPECT_EQ(w.grdTable->Col(), 2);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.prompts().join('|').toStdString();
}

// Rows 1001, 1002, 1003 and X1: Delete twice removes the rows the user chose, from the first, a middle and
// the last row; the editor then holds the code of the row that took the removed one's place.
TEST_F(EntryWindow, DeleteTwiceRemovesTheRowsChosen) {
    struct Case {
        const char* what;
        int row;
        QStringList left; // the codes left, top to bottom
        int current;
        const char* total;
    };
    const Case cases[] = {
        {"the first row", 1, {"1003", "X1"}, 1, "70.00"},
        {"a middle row", 2, {"1001", "X1"}, 2, "50.00"},
        {"the last row", 4, {"1001", "1002"}, 2, "30.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmAssessmentEntry& w = open();
        const QStringList codes{"1001", "1002", "1003", "X1"};
        w.grdTable->setRows(5);
        for (int r = 1; r <= 4; ++r) {
            const QString n = QString::number(r);
            for (auto [col, text] : std::vector<std::pair<int, QString>>{
                     {1, "LB"}, {2, codes[r - 1]}, {3, "TEST " + n}, {4, n + "0.00"}, {5, "1"}, {6, n + "0.00"}})
                w.grdTable->setTextMatrix(r, col, text);
        }
        testsupport::clickCell(w.grdTable, c.row, 2);
        ASSERT_EQ(w.txtEntry->text(), codes[c.row - 1]);
        for (int i = 0; i < 2; ++i) {
            dialogs.answer(ui::vbYes);
            w.cmdDelete->click();
        }
        QStringList left;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            left << cell(w.grdTable, r, 2);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(w.grdTable->Row(), c.current);
        EXPECT_EQ(w.txtEntry->text(), c.left[c.current - 1]);
        EXPECT_EQ(w.txtGross->text(), c.total);
        TearDown();
        SetUp();
    }
}

TEST_F(EntryWindow, DoctorBoxesSearchOrTakeATypedName) {
    frmAssessmentEntry& w = open();
    w.txtDoctorID->clear();
    testsupport::type(w.txtDoctorID, "d050\r");
    EXPECT_EQ(w.txtDoctorID->text(), "D050");
    EXPECT_EQ(w.txtDoctor->text(), "DR. REYES, JOSE P");

    w.txtDoctorID->setText("0");
    w.txtDoctor->setFocus();
    w.txtDoctor->clear();
    testsupport::type(w.txtDoctor, "dr. lim\r");
    EXPECT_EQ(w.txtDoctor->text(), "DR. LIM");
    EXPECT_EQ(w.txtDoctorID->text(), "0");
}

TEST_F(EntryWindow, EscClosesWithoutSaving) {
    frmAssessmentEntry& w = open();
    type(w, "MS\r10\r");
    // In the cell editor Esc only leaves the cell; the typed rows stay.
    testsupport::pressEsc(w.txtEntry);
    testsupport::flushDeletes();
    ASSERT_TRUE(frmAssessmentEntry::loaded());
    EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "MS");
    testsupport::pressEsc(w.txtDoctorID);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmAssessmentEntry::loaded());
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM Billing..tbCashAssessment", {}).Fields(0).toInt(), 0);
}

} // namespace
