/*
 * Gives the assessment-window tests a seeded hospital database, a signed-in user and a selected
 * cash patient, and closes the windows again after each test. A test opens the window, types keys
 * into its cell editor and compares grid rows as lists of text. Derived fixtures run this set-up
 * first and then add their own rows through the connection it leaves behind. Besides ordinary
 * items the seed rows hold edge cases: medicine 2002 has no stock, and film X9 has a zero rate in
 * every column.
 */
#pragma once

#include "assessment/ui/frmAssessmentEntry.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "shell/ui/frmGenMain.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/ui/CellEditor.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/Rows.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCurrentUser.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace entrytest {

using testsupport::Rows;

// A cash patient (H100, visit 7001B, doctor D042), the same patient admitted to a class-B room (5001,
// no doctor), the departments the clerk E100 charges: x-ray, laboratory, pharmacy with stock at 20,
// doctors' fees, operating-room fees (other revenue) and miscellaneous fees typed by amount.
inline const QString Hospital = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR)
  VALUES (0, 0, 0, 0, 0);
UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = 20, HolidayRate = 25, AfterFivePmRate = 10, WeekendRate = 15,
  MaxMarkupRate = 50;
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate) VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DoctorID1) VALUES ('7001B', 'H100', 'H100', '2024-03-05 08:00:00', 'D042');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES
  ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A'), ('D050', 'REYES', 'JOSE', 'P', 'A');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID) VALUES
  ('LB', 'LABORATORY', 'Y', 0, NULL), ('XR', 'X-RAY', 'Y', 0, NULL), ('PH', 'PHARMACY', 'Y', 1, '20'),
  ('MD', 'DOCTORS FEE', 'N', 0, NULL), ('OR', 'OPERATING ROOM', 'Y', 0, NULL), ('MS', 'MISCELLANEOUS', 'N', 0, NULL);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'XR', 'X-RAY', 'Y', 1), ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'PH', 'PHARMACY', 'Y', 0);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ) VALUES
  ('XR', 'X1', 'CHEST PA', 'A', 'Y', 250, 260, 270, 280, 290, 300, 300, 320, 330, 340),
  ('XR', 'X9', 'FREE FILM', 'A', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  ('LB', 'L1', 'COMPLETE BLOOD COUNT', 'A', 'Y', 150, 160, 170, 180, 190, 200, 180, 220, 230, 240),
  ('OR', 'R1', 'MINOR OR FEE', 'A', 'Y', 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID) VALUES ('L1', 'CBC', '1');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut, Status) VALUES
  ('2001', 'BIOGESIC 500MG TAB', 'PARACETAMOL', 'PH', 5.75, 5.5, 'A'),
  ('2002', 'AMOXIL 500MG CAP', 'AMOXICILLIN', 'PH', 14.95, 13, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2001', '20', 100), ('2002', '20', 0);
)SQL";

class EntryWindow : public ::testing::Test {
  protected:
    // The order matters: the connection must exist before the sign-in that takes it, and all of
    // this runs before a test body can open the window. A derived SetUp has to call this one
    // before it touches conn.
    void SetUp() override {
        conn = coretest::hospital(Hospital);
        coretest::signInAs(conn);
        Module1.ClientName = "SLGH";
        coretest::connectEntryComponents();
        // Visit 7001B carries doctor D042, so the window opens with SANTOS, MARIA already filled
        // in and a test can save without typing a doctor. The name passed here is the one that the
        // audit trail lines repeat, while the printed slip shows the full name from the patient
        // table.
        frmGenMain::get().SetPatient("H100", "7001B", "DELA CRUZ, JUAN S", "C");
    }
    void TearDown() override {
        coretest::closeEverything();
        // Runs the pending deletions now, so that no window of this test is still waiting to be
        // destroyed when the next one starts.
        testsupport::flushDeletes();
    }

    // The window shown and active, with the focus in the grid as after the doctor boxes.
    frmAssessmentEntry& open() {
        frmAssessmentEntry& w = frmAssessmentEntry::get();
        w.Show();
        QApplication::setActiveWindow(&w);
        w.grdTable->setFocus();
        return w;
    }
    // Types into the cell editor; "\r" is Enter.
    static void type(frmAssessmentEntry& w, const QString& keys) { testsupport::type(w.txtEntry, keys); }
    // Columns 1 to 6 and 8 of a row (department, code, particular, price, quantity, amount, price flag).
    static QStringList shown(frmAssessmentEntry& w, int row) {
        // Column 7 is left out, and the row must have at least nine cells for index 8 to be valid.
        // After XR, X1 and quantity 3 the result is XR, X1, CHEST PA, 250.00, 3, 750.00, N.
        const QStringList r = testsupport::gridRow(w.grdTable, row);
        return r.mid(1, 6) << r[8];
    }

    // Tests also use it directly, to change stock or settings behind an open window and to read
    // back what a save wrote.
    std::shared_ptr<db::Connection> conn;
    testsupport::ScriptedDialogs dialogs;
};

} // namespace entrytest
