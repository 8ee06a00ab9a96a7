/*
 * Opens the receivables entry window on a test hospital database and checks what it shows before
 * anything is typed: patient header, charge grid, revenue codes, rate labels and buttons. The
 * patient keys travel through the shared Module1 globals, so they have to be set before the window
 * is fetched. One test instead sets the keys on the open window and calls Opening() again. Another
 * checks that opening and closing leave other Module1 values as they were.
 */
#include "ReceivablesFixture.h"
#include "core/Module1.h"
#include "receivables/ui/frmReceivableEntry.h"

#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using testsupport::cell;

namespace {

class ReceivableEntryOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(rcvtest::PatientsSql);
        coretest::signInAs(conn);
        Module1.IsHmoRate = true;
    }
    void TearDown() override {
        coretest::closeEverything();
        // Closing only schedules the deletion of windows, so it is carried out here, while the
        // fixture's dialogs and connection still exist.
        testsupport::flushDeletes();
    }

    // The returned reference is good only until the window is unloaded and the pending deletes are
    // flushed.
    static frmReceivableEntry& open(const QString& hospNum, const QString& idNum, const QString& type) {
        Module1.ReceivableHospNum = hospNum;
        Module1.ReceivableIdNum = idNum;
        Module1.ReceivablePatientType = type;
        return frmReceivableEntry::get();
    }

    // Expected lists must follow this order of boxes: the ID is the ninth entry, the hospital
    // number the tenth and the in/out letter the last.
    static QStringList header(const frmReceivableEntry& w) {
        QStringList out;
        for (const QLineEdit* box : {w.txtLastName, w.txtFirstName, w.txtMiddleName, w.txtSex, w.txtStatus, w.txtDob,
                                     w.txtAge, w.txtAddress, w.txtId, w.txtPno, w.txtRoom, w.txtDateAdmitted,
                                     w.txtDoctorName, w.txtCompanyName, w.txtInOut})
            out << box->text();
        return out;
    }

    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(ReceivableEntryOpening, HeaderOfAnInPatientAndAnOutPatient) {
    struct Case {
        const char* hospNum;
        const char* idNum;
        const char* type;
        QStringList header;
        const char* roomClass;
        const char* companyAccount; // the account whose item rates price the examinations, "" for none
    };
    const Case cases[] = {
        {"H1001", "300001", "I",
         {"DELA CRUZ", "JUAN", "SANTOS", "M", "MARRIED", "03/05/1970", "56", "SAN ROQUE", "300001", "H1001", "R201",
          "11/02/2026", "RAMOS, LUIS", "", "I"},
         "B", ""},
        {"H1002", "400001B", "O",
         {"DELA PAZ", "MARIA", "LOPEZ", "F", "SINGLE", "11/20/1988", "37", "POBLACION", "400001B", "H1002", "",
          "11/20/2026", "TAN, GRACE", "ACME HEALTH", "O"},
         "H", "C0500"}, // a company HMO account of a hospital with HMO rates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idNum);
        frmReceivableEntry& w = open(c.hospNum, c.idNum, c.type);
        EXPECT_EQ(header(w), c.header);
        EXPECT_EQ(w.PatientType, c.type);
        EXPECT_EQ(w.RoomClassID, c.roomClass);
        // Tests the first character: "" starts with the terminating zero and gives false, "C0500"
        // starts with 'C' and gives true.
        EXPECT_EQ(w.CompanyAccountRates, *c.companyAccount != 0);
        EXPECT_EQ(w.CompanyAccountNum, c.companyAccount);
        // The first case's window has to be gone before the next open(), or the second patient
        // would not be tested on a fresh window. w must not be used after this.
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ReceivableEntryOpening, NoPatientRowLeavesNothingOfAnEarlierPatient) {
    frmReceivableEntry& w = open("H1001", "300001", "I");
    // Without a filled header first, the blanks expected below would prove nothing.
    ASSERT_EQ(w.txtLastName->text(), "DELA CRUZ");
    // The same window opened again for keys that name no admission.
    w.ReceivableHospNum = "H9999";
    w.ReceivableIdNum = "999999";
    w.Opening();
    // The ID and hospital number still show the keys themselves, and "I" stays because the type
    // was not changed; what comes from the patient row is blank.
    EXPECT_EQ(header(w), (QStringList{"", "", "", "", "", "", "", "", "999999", "H9999", "", "", "", "", "I"}));
    EXPECT_EQ(w.RoomClassID, "");
    EXPECT_FALSE(w.CompanyAccountRates);
}

TEST_F(ReceivableEntryOpening, GridLegendAndRateLabels) {
    frmReceivableEntry& w = open("H1001", "300001", "I");
    EXPECT_EQ(w.Caption(), "ReceivableEntry");
    EXPECT_EQ(w.grdTable->Cols(), 16);
    EXPECT_EQ(w.grdTable->Rows(), 2);
    EXPECT_EQ(testsupport::gridRow(w.grdTable, 0),
              (QStringList{"", "Department", "Code", "Description", "Price", "Quantity", "Amount", "", "", "", "",
                           "Stat", "", "", "", ""}));
    EXPECT_EQ(w.grdTable->ColWidth(3), 3900);
    EXPECT_EQ(w.grdTable->ColWidth(10), 0);
    // Only the codes the user may charge under (setting 'Y', status 1).
    ASSERT_EQ(w.grdRevenue->Rows(), 3);
    EXPECT_EQ(cell(w.grdRevenue, 1, 0) + cell(w.grdRevenue, 1, 1), "LB -LABORATORY");
    EXPECT_EQ(cell(w.grdRevenue, 2, 0) + cell(w.grdRevenue, 2, 1), "XR -X-RAY");
    EXPECT_EQ(w.lblHolidayRate->text(), "25%");
    EXPECT_EQ(w.lblStatRate->text(), "30%");
    EXPECT_EQ(w.lblAfterFivePmRate->text(), "%");
    EXPECT_EQ(w.lblWeekendRate->text(), "10%");
    EXPECT_TRUE(w.cmdSave->isEnabled());
    // Cancelling and reprinting act on a charge picked from the list, and none is picked yet.
    EXPECT_FALSE(w.cmdCancelCharge->isEnabled());
    EXPECT_FALSE(w.cmdReprint->isEnabled());
}

TEST_F(ReceivableEntryOpening, LeavesTheChargeWindowsValuesAndClosesWithEsc) {
    // These differ from what this patient yields, room class "B" and type "I", so an overwrite by
    // the window would show at the end.
    Module1.RoomClassID = "D";
    Module1.PatientType = "O";
    Module1.NurseRequestMode = true;
    Module1.NurseRequestDoctorID = "D02";
    frmReceivableEntry& w = open("H1001", "300001", "I");
    w.show();
    // Ward requests handed to charging: their doctor, fixed.
    EXPECT_TRUE(w.NurseRequestMode);
    EXPECT_EQ(w.txtDoctorID->text(), "D02");
    // The patient's own doctor is RAMOS, LUIS, so this name can only come from the request's D02.
    EXPECT_EQ(w.txtDoctor->text(), "TAN, GRACE");
    EXPECT_FALSE(w.txtDoctorID->isEnabled());
    EXPECT_FALSE(w.txtDoctor->isEnabled());
    testsupport::pressEsc(w.txtRemarks);
    // loaded() is checked only after the deferred deletion has run; from here w is no longer
    // valid.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmReceivableEntry::loaded());
    EXPECT_EQ(Module1.RoomClassID, "D");
    EXPECT_EQ(Module1.PatientType, "O");
    EXPECT_TRUE(Module1.NurseRequestMode);
}

} // namespace
