/*
 * Puts the request form's tests on a seeded hospital database with the application's globals
 * signed in to it. SetUp builds the database and hands it to useConnection, which rebuilds the
 * global Module1 around it. A test then opens a patient, ticks lines in the form's lists while
 * queued handlers answer the dialogs, and reads the result from the order grid or by SQL. The form
 * and the queries share one connection, so saved rows can be checked directly.
 */
#pragma once

#include "core/Module1.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/clsRequest.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "request_dialogs/RequestDialogsFixture.h"
#include "request_dialogs/ui/ExamPicker.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/ExamLines.h"
#include "request_orders/OrderList.h"
#include "requests/ui/frmFinal.h"
#include "support/Drive.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace rftest {

// The small hospital of the dialogs' tests, with the patients' details, doctors, a company, common
// examinations for the form's own lists, and the Other Departments items.
inline const QString FormSql = rdtest::HospitalSql + R"SQL(
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('M', 'Married'), ('S', 'Single');
INSERT INTO Build_File..tbCoAddress (Zipcode, Town, Province) VALUES ('1100', 'Quezon City', 'Metro Manila');
UPDATE Patient_Data..tbMaster SET CivilStatus = 'M', HouseStreet = '12 Mabini St.', Barangay = 'San Roque',
  Zipcode = '1100' WHERE HospNum = 'H1';
UPDATE Patient_Data..tbMaster SET CivilStatus = 'S', BirthDate = NULL WHERE HospNum = 'H2';
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
  ('D1', 'Santos', 'Jose', 'Rizal'), ('D2', 'Garcia', 'Ana', '');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company) VALUES ('C1', 'Acme Corp');
UPDATE Patient_Data..tbPatient SET AttendingDr1 = 'D1', AccountNum = 'C1' WHERE IdNum = '1001';
UPDATE Patient_Data..tbOutPatient SET DoctorID1 = 'D2' WHERE IdNum = '2001B';
UPDATE Billing..tbBillExamListing SET Common = 'Y' WHERE RevenueID IN ('LB', 'XR', 'US');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, Common, RateC) VALUES
  ('XR', '101', 'Skull series', 'A', 'Y', 410),
  ('XR', '202', 'Old film', 'I', 'Y', 10),
  ('US', '302', 'Not common', 'A', 'N', 10);
INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (500);
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName)
  VALUES ('E100', 'GC', 'Reyes', 'Ana', 'Cruz');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, IsRequestable) VALUES
  ('PT', 'PHYSICAL THERAPY', 1), ('MI', 'MRI', 1), ('EY', 'EYE CENTER', 1), ('LB', 'LABORATORY', 0);
)SQL";

class Fixture : public ::testing::Test {
  protected:
    // A derived fixture with further rows overrides this with its own useHospital call; a test may
    // also call that again for each of its cases.
    void SetUp() override { useHospital(); }
    // A fresh hospital with the statements added, everyone signed in on it again.
    void useHospital(const QString& extraSql = {}) {
        // The extra statements follow FormSql, so they can update the patients and examinations
        // seeded there.
        useConnection(testsupport::freshDb(FormSql + extraSql));
    }
    // Everyone signed in again on the connection given (a file that other connections share, say).
    void useConnection(std::shared_ptr<db::Connection> c) {
        // Windows go first, while the connection and the Module1 objects they were opened on still
        // exist.
        testsupport::closeAllWindows();
        conn = std::move(c);
        // Drops what an earlier test or case left in the globals, such as RoomClassID.
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseSession(conn, "E100");
        Module1.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
        Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        Module1.CodeSearch->SearchMode = true;
        Module1.CodeSearch->Initialize_Classes();
        // A bare pointer: the fixture's conn has to keep the connection alive for as long as
        // Module1 refers to it.
        Module1.CodeSearch->Connection = conn.get();
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*conn, "");
        Module1.NursingRequests = std::make_unique<Obrelan::clsRequest>();
        Module1.NursingRequests->Connection = conn.get();
    }
    void TearDown() override {
        testsupport::closeAllWindows();
        // Module1 outlives the test, so it is emptied here, before the fixture's members and with
        // them conn are destroyed.
        Module1 = {};
    }

    // A second patient is loaded into the same form, so a reference from an earlier call stays
    // usable until the windows are closed.
    frmFinal& open(const QString& hospNum, const QString& idNum) {
        frmFinal::OpenFor(hospNum, idNum);
        return frmFinal::get();
    }
    // Compares the whole parsed code, so "1055" does not find the line of "10555"; -1 means no
    // line has it.
    static int indexOf(ui::CheckList* list, const QString& code) {
        for (int i = 0; i < list->ListCount(); ++i)
            if (request_orders::ReadExamLine(list->List(i)).Code == code)
                return i;
        return -1;
    }
    // The index is passed on unchecked, so the code must be on the list.
    bool ticked(ui::CheckList* list, const QString& code) { return list->Selected(indexOf(list, code)); }
    // Clicks the line of the code; the remarks dialog, if it opens, is answered by `remarks`.
    void clickLine(ui::CheckList* list, const QString& code, std::function<void(frmRemarks&)> remarks = {}) {
        // Queued before the click, because a modal dialog holds up userClick until it is answered.
        if (remarks)
            dialogs.onModal([remarks](QWidget* w) { remarks(static_cast<frmRemarks&>(*w)); });
        list->userClick(indexOf(list, code));
    }
    static void accept(frmRemarks& r) { testsupport::click(r.Command1); }
    // Column 0 is skipped, so index i here is grid column i + 1. An empty list still has a blank
    // row 1, so check its cells, not Rows(), for "no orders".
    QStringList orderRow(int row) const {
        QStringList cells;
        for (int c = 1; c < request_orders::OrderCols; ++c)
            cells << frmFinal::get().mshflexOrders->TextMatrix(row, c);
        return cells;
    }
    QString scalar(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn->open(sql, params);
        return rs.Eof() ? QStringLiteral("<none>") : rs.Fields(0).toString();
    }
    // Every row of a query, its cells joined by "|", the rows by line breaks.
    QString rows(const QString& sql) {
        // Rows keep the query's order, so give an ORDER BY when several are compared; no rows give
        // an empty string.
        QStringList out;
        for (const QStringList& cells : testsupport::query(*conn, sql))
            out << cells.join('|');
        return out.join('\n');
    }

    std::shared_ptr<db::Connection> conn;
    // New for each test, but useHospital does not clear it: a loop over cases still sees earlier
    // messages.
    testsupport::ScriptedDialogs dialogs;
};

} // namespace rftest
