/*
 * Builds the database, session and global state that assessment tests run on. SetUp fills Module1
 * around a fresh database made from hospitalSql and signs in E1; TearDown closes the windows and
 * empties Module1 again. The cipher key has to be saved before the SQL is built, because the
 * supervisor's access code is enciphered into it with the current key. Tests add assessment lines
 * with assess and read the audit trail with audit.
 */
#pragma once

#include "core/Module1.h"
#include "core/modEncryption.h"
#include "platform/report/ReportSettings.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/Rows.h"
#include "support/TestDb.h"
#include "platform/components/clsCurrentUser.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace assesstest {

using testsupport::Rows;
using testsupport::query;

// Uses the key in force at the moment of the call, so a text made before the key is changed no
// longer fits the settings after it.
inline QString enciphered(const QString& accessCode) {
    return modEncryption::EncryptDecrypt("E", modEncryption::DeploymentSettings::current().AccessCodeKey,
                                         accessCode);
}

// A small hospital: a cash patient H1 (visit 5001B) and an in-patient H2 (admission 1001), two doctors,
// the x-ray and laboratory departments with their price lists, the clerk E1 and the supervisor S1
// (access code "s3cret"), the counters (assessment 532, credit memo 57) and switch 2 on.
inline QString hospitalSql() {
    // The %1 is filled by arg with the enciphered code. Any other percent sign followed by a digit
    // in this text would be taken for a place marker too.
    return QStringLiteral(R"SQL(
INSERT INTO Patient_Data..tbHospitalInfo (Company, Address1, ClientName) VALUES ('ST. ANNE GENERAL HOSPITAL', '12 Rizal Avenue', 'SAGH');
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H1', 'DELA CRUZ', 'JUAN', 'S'), ('H2', 'SANTOS', 'MARIA', 'L');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DoctorID1) VALUES ('5001B', 'H1', 'H1', '2026-03-02 08:00:00', 'D1');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, AttendingDr1) VALUES ('1001', 'H2', '201', 'C1', '2026-03-01 08:00:00', 'D2');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES ('D1', 'REYES', 'ANA', 'M'), ('D2', 'LIM', 'JOSE', 'P');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems) VALUES ('XR', 'X-RAY', 'Y'), ('LB', 'LABORATORY', 'Y');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateG)
    VALUES ('XR', 'X1', 'CHEST PA', 250, 300), ('XR', 'X2', 'SKULL AP', 400, 450), ('LB', 'L1', 'CBC', 150, 180);
INSERT INTO Password..tbPasswordMaster (EmployeeID, Status) VALUES ('E1', 'A'), ('S1', 'A');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName)
    VALUES ('E1', 'GC', 'GARCIA', 'TERESITA', 'V'), ('S1', 'GC', 'NAVARRO', 'ANGELICA', 'P');
INSERT INTO Password..tbPasswordModuleAccess (EmployeeID, ModuleID, AccessCode) VALUES ('S1', 'GC', '%1');
INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (532, 57);
INSERT INTO Clinical_Area..tblGenericSettings (ID, Description, Status) VALUES ('2', 'CASH CREDIT MEMO', 1);
)SQL")
        .arg(enciphered("s3cret"));
}

// Writes one assessment line as the save does.
inline void assess(db::Connection& c, const QString& number, const QString& item, const QString& quantity,
                   const QString& amount, const QString& user = "E1", const QString& idNum = "5001B",
                   const QString& dept = "XR") {
    // The values go by position. Only the visit number can be changed by the caller: the name, H1
    // and the doctor stay those of the cash patient, even with another idNum.
    c.exec("Patient_Data..spPatient_data_Assessment",
           {number, "DELA CRUZ, JUAN S", item, dept, quantity, amount, "GC", user, idNum, "H1", "D1",
            "REYES, ANA", "", ""});
}

// A signed-in clerk E1 on a fresh hospital; report templates from the source tree.
class AssessmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Module1 is global, so whatever an earlier test left in it is dropped before anything is
        // set.
        Module1 = {};
        // Must come before hospitalSql runs two lines down, which enciphers the supervisor's code
        // with this key.
        modEncryption::DeploymentSettings::save("HOSPITALGCKEY", 0xA7); // the access codes' cipher
        conn = std::shared_ptr<db::Connection>(testsupport::freshDb(hospitalSql()));
        // The user object has to exist before its department and session can be set.
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(conn, "E1");
        Module1.DeptCode = "GC";
        Module1.HospitalCompany = "ST. ANNE GENERAL HOSPITAL";
        Module1.HospitalAddress = "12 Rizal Avenue";
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        // The windows close first, while Module1 still holds the user and department they were
        // opened with.
        testsupport::closeAllWindows();
        Module1 = {};
        report::setProgramFolder({});
    }

    // Ordered by LogID, so tests can compare the rows by position.
    Rows audit() { return query(*conn, "SELECT UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY LogID"); }

    // A member, so it is constructed before SetUp saves the key and destroyed only after TearDown,
    // as is the dialog recorder below.
    testsupport::TempSettings settings;
    std::shared_ptr<db::Connection> conn;
    testsupport::ScriptedDialogs dialogs;
};

} // namespace assesstest
