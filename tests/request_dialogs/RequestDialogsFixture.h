/*
 * Gives each dialog test a freshly seeded hospital and a plain widget that plays the request form.
 * SetUp opens the database, rebuilds the global Module1 on it, then creates the TestOpener, whose
 * constructor registers it as the current request form. The dialogs reach it through that
 * registration and change its grids and lists, which the tests read back directly; the remarks
 * dialog's results pass through Module1. TearDown takes this apart while the database connection
 * is still held.
 */
#pragma once

#include "core/Module1.h"
#include "platform/components/KeyPress.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "request_orders/OrderList.h"
#include "request_orders/Profiles.h"
#include "request_orders/ui/RequestForm.h"
#include "request_orders/ui/RequestRoutines.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace rdtest {

// A small hospital: an in-patient (1001, room 301 of class C) with transplant and dialysis marks, a
// special in-patient (1002), an out-patient visit (2001B), and examinations of the departments with
// prices per room class.
inline const QString HospitalSql = R"SQL(
INSERT INTO Patient_Data..tbHospitalInfo (Company, Address1, isHmoRate, ClientName, MTSServerName, ByGeneric)
  VALUES ('St. Anne General Hospital', '12 Rizal Avenue', 0, 'SLGH', '', 0);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex)
  VALUES ('H1', 'Dela Cruz', 'Juan', 'Santos', '1980-05-01 00:00:00', 'M'),
         ('H2', 'Reyes', 'Maria', 'Lopez', '1990-01-01 00:00:00', 'F');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES ('301', 'W3', 'c', 'Ward 301');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES ('1001', 'H1', '301', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES ('1002', 'H2', '301', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate) VALUES ('2001B', 'H2', '2024-03-02 09:00:00');
INSERT INTO Patient_Data..tbPatient2 (IdNum, transplantID, dialysisID) VALUES ('1001', '1', '2');
INSERT INTO Patient_Data..tbPatient2 (IdNum, isSpecial) VALUES ('1002', '1');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateC, RateF) VALUES
  ('PT', '11', 'Hot pack', 200, 250, 260),
  ('PT', '12', 'Ultrasound therapy', 300, 350, 360),
  ('PT', '13', 'Ultra sonic bath', 100, 150, 160),
  ('AU', '21', 'Pure tone audiometry', 500, 550, 560),
  ('HS', '31', 'Ecg 12 leads', 400, 450, NULL),
  ('NE', '41', 'Eeg', 700, 750, 760),
  ('CT', '51', 'Ct scan head', 5000, 5500, 5600),
  ('LB', '101', 'Cbc', 100, 120, 130),
  ('LB', '102', 'Fbs', 80, 90, 95),
  ('LB', '103', 'Urinalysis', 60, 70, 75);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateC, RateF, RateH) VALUES
  ('LB', '110', 'Lipid profile', 500, 550, 560, NULL),
  ('XR', '201', 'Chest pa', 300, 320, 330, NULL),
  ('US', '301', 'Whole abdomen', 900, 950, 960, NULL),
  ('MI', '601', 'Mri brain', 8000, 8500, 8600, 8700);
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID, Description) VALUES ('701', 'W7', 'G', 'Suite 701');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES ('1003', 'H1', '701', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbPatient2 (IdNum, isSpecial) VALUES ('1003', '0');
INSERT INTO Build_File..tbCoLabProfile (ProfileID, LabExamID) VALUES ('110', '102'), ('110', '103');
INSERT INTO Build_File..tbcoPTExam (PTExamID, rateF) VALUES ('11', 999.5);
INSERT INTO Build_File..tbCoHSExam (HSExamID, rateF) VALUES ('31', 455);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID, Stat) VALUES
  ('101', 'CBC', 'HEM', 'Y'), ('102', 'FBS', 'CHE', 'N'), ('103', 'URINALYSIS', 'CM', NULL),
  ('110', 'LIPID PROFILE', 'CHE', 'N');
UPDATE Build_File..tbcoLabExam SET Isprocedure = 1, Openquantity = 1, MaxQty = 3 WHERE LabExamID = '103';
INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('S1', 'Whole blood'), ('S2', 'Serum'), ('S3', 'Urine');
INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES ('101', 'S1'), ('101', 'S2'), ('103', 'S3');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, RequestDate, RecordStatus)
  VALUES ('77', '1001', 'PT', '12', '2024-03-05 10:15:00', '');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, RequestDate, RecordStatus, ProcessDate)
  VALUES ('78', '1001', 'PT', '13', '2024-03-05 10:15:00', 'X', GETDATE());
)SQL";

// The request form as the dialogs see it: an order list, a profile grid, the laboratory and Other
// Departments lists, the patient's ID number and room.
class TestOpener : public QWidget, public request_orders::RequestForm {
  public:
    TestOpener() {
        orders = new ui::FlexGrid(this);
        // Row 0 is the heading and row 1 the free row, so an empty order list still has two rows.
        // The first ticked examination fills row 1 and Rows() stays 2; a second makes it 3.
        orders->setRows(2);
        orders->setCols(request_orders::OrderCols);
        orders->setFormatString(request_orders::OrderFormat);
        profiles = new ui::FlexGrid(this);
        profiles->setRows(2);
        profiles->setCols(5);
        profiles->setFormatString(request_orders::ProfileFormat);
        lab = new ui::CheckList(this);
        others = new ui::CheckList(this);
        // Registered last, because from here on other code can call the accessors, which
        // dereference the four widgets created above.
        request_orders::setRequestForm(this);
    }
    // This body runs before the QWidget base deletes its children, so the registration is gone
    // while the grids and lists still exist.
    ~TestOpener() override { request_orders::clearRequestForm(this); }

    QString IdNumber() const override { return id; }
    QString Room() const override { return room; }
    QString RoomClassID() const override { return roomClass; }
    ui::FlexGrid& Orders() override { return *orders; }
    ui::FlexGrid& ProfileList() override { return *profiles; }
    ui::CheckList& LaboratoryList() override { return *lab; }
    ui::CheckList& OthersList() override { return *others; }
    void setNotesCaption(const QString& c) override { caption = c; }
    // Counts the calls, not the requests; a new opener starts at 0.
    void CountRequests() override { ++counted; }

    // Tests assign this to switch patient, but room and roomClass do not follow. Patient 1002
    // shares room 301, so the id is enough; 1003 lies in room 701 of class G and needs all three
    // set.
    QString id = QStringLiteral("1001");
    QString room = QStringLiteral("301");
    QString roomClass = QStringLiteral("C");
    QString caption;
    int counted = 0;
    // The constructor sets these four pointers, and Qt's parent ownership deletes the widgets with
    // the opener, so they are dangling after opener.reset().
    ui::FlexGrid* orders;
    ui::FlexGrid* profiles;
    ui::CheckList* lab;
    ui::CheckList* others;
};

// Signed in on a fresh hospital, with the key-press component and the request form's room class.
class Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = testsupport::freshDb(HospitalSql);
        // Module1 is global, so this drops what an earlier test left. It must stay above the
        // assignments below, or it would throw the new components away.
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseSession(conn, "E100");
        Module1.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
        Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        Module1.CodeSearch->SearchMode = true;
        Module1.CodeSearch->Initialize_Classes();
        // A plain pointer that owns nothing, so conn has to outlive its use by CodeSearch;
        // TearDown resets Module1 while the fixture still holds conn.
        Module1.CodeSearch->Connection = conn.get();
        // Must exist before LoadOtherInfo(), which loads the marks of the registered form's
        // patient: for 1001, TransplantID becomes "1" and DialysisID "2". A test that changes
        // opener->id calls LoadOtherInfo() again to get the new patient's marks.
        opener = std::make_unique<TestOpener>();
        // The form has loaded its patient's marks.
        request_orders::LoadOtherInfo();
    }
    void TearDown() override {
        // Windows go first, so whatever runs on closing still finds the opener, Module1 and the
        // connection.
        testsupport::closeAllWindows();
        opener.reset();
        Module1 = {};
    }

    // Cells 1 to 19 of an order row.
    QStringList orderRow(int row) const {
        // Index i holds column i + 1, so the list starts with department, code, description,
        // quantity and amount. A blanked row gives 19 empty strings, not an empty list.
        QStringList cells;
        for (int c = 1; c < request_orders::OrderCols; ++c)
            cells << opener->orders->TextMatrix(row, c);
        return cells;
    }
    QString scalar(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn->open(sql, params);
        return rs.Eof() ? QStringLiteral("<none>") : rs.Fields(0).toString();
    }

    std::shared_ptr<db::Connection> conn;
    std::unique_ptr<TestOpener> opener;
    // Built with the fixture object, before SetUp. A handler or answer has to be queued before the
    // click that opens the dialog, because a modal dialog runs inside that click.
    testsupport::ScriptedDialogs dialogs;
};

} // namespace rdtest
