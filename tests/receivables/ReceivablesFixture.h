/*
 * Seeds the database and drives the receivable entry window as a user would, so a test holds only
 * its keystrokes and expected cells. The two SQL strings supply patients, charge codes, prices and
 * stock; their keys do not clash, so both fit in one database. After seeding and signing in, the
 * order is createComponents(), openEntry(), then typeIn() and rowCells(). The patient reaches the
 * window through the global Module1, so its values stay there for later code until something
 * resets them.
 */
#pragma once

#include "core/CoreFixture.h"
#include "support/ScriptedPickLists.h"

#include <QString>

namespace rcvtest {

// Discharged patients with late charges still to post (H1001's admission, H1002's visit), one without
// (H1003), and the user's charge codes for the legend.
inline const QString PatientsSql = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, CivilStatus, Barangay) VALUES
 ('H1001', 'DELA CRUZ ', 'JUAN ', 'SANTOS ', '1970-03-05 00:00:00', 'M', '56', 'MARRIED', 'SAN ROQUE'),
 ('H1002', 'DELA PAZ', 'MARIA', 'LOPEZ', '1988-11-20 00:00:00', 'F', '37', 'SINGLE', 'POBLACION'),
 ('H1003', 'DELACRUZ', 'PEDRO', 'REYES', '1990-01-01 00:00:00', 'M', '36', 'SINGLE', 'BALITE');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
 ('D01', 'RAMOS', 'LUIS', 'G'), ('D02', 'TAN', 'GRACE', 'O');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES
 ('R201', '2F', 'B', 'Semi-private');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO, CanAddItems) VALUES
 ('C0500', 'ACME HEALTH', 'Y', 1);
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, DcrDate, AttendingDr1, LateCharges) VALUES
 ('300001', 'H1001', 'R201', 'H1001', '2026-11-02 08:30:00', '2026-11-09 14:00:00', 'D01', '1'),
 ('300002', 'H1003', 'R201', 'H1003', '2026-10-01 08:00:00', '2026-10-04 10:00:00', 'D01', '0');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DcrDate, DoctorID1, LateCharges) VALUES
 ('400001B', 'H1002', 'C0500', '2026-11-20 10:00:00', '2026-11-20 16:00:00', 'D02', '1');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
 ('E100', 'LB', 'LABORATORY', 'Y', 1),
 ('E100', 'XR', 'X-RAY', 'Y', 1),
 ('E100', 'PH', 'PHARMACY', 'N', 1),
 ('E100', 'US', 'ULTRASOUND', 'Y', 0);
UPDATE Clinical_Area..tbGenericModuleSettings SET HolidayRate = 25, STATRATE = 30, AfterFivePmRate = NULL, WeekendRate = 10;
)SQL";

} // namespace rcvtest

#include "core/Module1.h"
#include "platform/components/PickList.h"
#include "platform/error/Error.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"
#include "receivables/ui/frmReceivableEntry.h"
#include "support/Drive.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCurrentUser.h"

#include <deque>
#include <optional>

namespace rcvtest {

// Departments, price files, doctors and stock for typing rows: H1004 lies in a class F room.
inline const QString ItemsSql = R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID) VALUES
 ('LB', 'LABORATORY', 'Y', 0, NULL, NULL),
 ('XR', 'X-RAY', 'Y', 0, NULL, NULL),
 ('MD', 'DOCTORS'' FEES', 'N', 0, NULL, NULL),
 ('ER', 'EMERGENCY ROOM FEE', 'N', 0, NULL, NULL),
 ('OR', 'OPERATING ROOM', 'Y', 0, NULL, NULL),
 ('DA', 'DRUGS AND MEDICINES', 'Y', 0, '20', 'PH'),
 ('PH', 'PHARMACY', 'Y', 1, '20', 'PH'),
 ('RS', 'RESPIRATORY SUPPLIES', 'Y', 0, '21', 'CS');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ) VALUES
 ('LB', '1001', 'COMPLETE BLOOD COUNT', 250, 260, 270, 280, 290, 300, 310, 320, 330, 340),
 ('LB', '1002', 'FASTING BLOOD SUGAR', 150, 150, 150, 150, 150, 150, 150, 150, 150, 150),
 ('XR', '2001', 'CHEST PA', 400, 410, 420, 430, 440, 450, 460, 470, 480, 490),
 ('OR', 'OR01', 'MINOR OR USE', 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID) VALUES ('1001', 'CBC', '1'), ('1002', 'FBS', '2');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES ('R301', '3F', 'F', 'Ward');
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H1004', 'REYES', 'ANA', 'CRUZ');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, DcrDate, LateCharges) VALUES
 ('300004', 'H1004', 'R301', 'H1004', '2026-11-01 08:00:00', '2026-11-03 08:00:00', '1');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut) VALUES
 ('PAR500', 'PARACETAMOL 500MG TAB', 'PARACETAMOL', 'PH', 3.75, 2.5),
 ('AMX250', 'AMOXICILLIN 250MG CAP', 'AMOXICILLIN', 'PH', 0, 0),
 ('NEB01', 'NEBULIZER KIT', 'NEBULIZER', 'CS', 120, 95);
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES
 ('PAR500', '20', 500), ('AMX250', '20', 0), ('NEB01', '21', 10), ('NEB01', '134', 4);
)SQL";

using testsupport::ScriptedPickLists;

// The components that the entry window uses, on the signed-in user's connection, as start-up makes them.
inline void createComponents() {
    // Comes first because the next statement goes through the CodeSearch pointer, which is null in
    // a freshly reset Module1. The user must be signed in by then.
    coretest::connectEntryComponents();
    // Set after the call above, since a value set earlier would be lost if that call makes a new
    // object.
    Module1.CodeSearch->SearchMode = true;
}

// The entry window for a patient of the receivable list, shown, with the editor on row 1's department.
inline frmReceivableEntry& openEntry(const QString& hospNum, const QString& idNum, const QString& type) {
    // All three fields are filled before get() and show(), so they are in place at whichever point
    // the window reads them. They must belong together, as H1001 with 300001 or H1002 with
    // 400001B; a mismatch is passed on unchecked.
    Module1.ReceivableHospNum = hospNum;
    Module1.ReceivableIdNum = idNum;
    Module1.ReceivablePatientType = type;
    frmReceivableEntry& w = frmReceivableEntry::get();
    w.show();
    // Follows show(), so the editor is placed on a visible window and typeIn() can be called right
    // after the return, with no click first.
    w.txtEntry->place();
    return w;
}

// Types into the editor over the grid ("\r" is Enter).
inline void typeIn(frmReceivableEntry& w, const QString& text) {
    // Keys go to the editor, not to a chosen cell, so what they fill depends on where earlier keys
    // left it. Enter can sit inside the string, so one call can carry several entries.
    testsupport::type(w.txtEntry, text);
}

// Cells 1 to 8 of a grid row.
inline QStringList rowCells(const frmReceivableEntry& w, int row) {
    // The list has eight entries even when cells are blank, so positions stay fixed: index 0 is
    // column 1, index 7 is column 8. Text still in the editor is missing until the window writes
    // it to the grid.
    QStringList out;
    // Starting at 0 would shift the list by one against the expected cells. The row is not checked
    // here, so it must exist in the grid.
    for (int c = 1; c <= 8; ++c)
        out << w.grdTable->TextMatrix(row, c);
    return out;
}

} // namespace rcvtest
