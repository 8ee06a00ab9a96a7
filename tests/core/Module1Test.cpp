/*
 * Checks that the global Module1 is filled correctly from the hospital database, and that the
 * lookups and key conversions around it give the right answers. The database tests share one path:
 * hospital() supplies base data, changed by SQL where a case needs it, signInAs() makes it
 * current, a loader or lookup runs, and then Module1's fields or the returned values are compared.
 * Sign-in has to come first, because the loaders take no arguments and depend on that current
 * hospital. Most tests are tables of cases, with SCOPED_TRACE naming the failing row.
 */
#include "core/CoreFixture.h"
#include "core/modFunctions.h"

#include <gtest/gtest.h>

using namespace coretest;

namespace {

class Module1Test : public ::testing::Test {
protected:
    // Module1 is one global shared by the tests, so its fields are reset here; otherwise a flag or
    // department loaded by one test could satisfy the next.
    void TearDown() override { Module1 = {}; }
};

TEST_F(Module1Test, HospitalRecordAndModuleSettingsAreLoaded) {
    signInAs(hospital());
    Module1.LoadHospitalInfo();
    Module1.LoadModuleSettings();

    EXPECT_EQ(Module1.HospitalCompany, "St. Anne General Hospital");
    EXPECT_EQ(Module1.HospitalAddress, "12 Rizal Avenue, Quezon City");
    EXPECT_EQ(Module1.HospitalTIN, "201-555-014-000");
    EXPECT_TRUE(Module1.IsHmoRate);
    EXPECT_EQ(Module1.ClientName, "TRESK");
    EXPECT_EQ(Module1.MTSServerName, "MTS01");
    EXPECT_FALSE(Module1.ByGeneric);
    // A null flag reads as 0; any value other than 0 is on.
    EXPECT_TRUE(Module1.AllowSingleRevenue);
    EXPECT_FALSE(Module1.AllowShowLabSpecimen);
    EXPECT_FALSE(Module1.AllowShowDiscount);
    EXPECT_TRUE(Module1.AllowNewStatRate);
    EXPECT_FALSE(Module1.AllowHMORate);
    EXPECT_TRUE(Module1.AllowAssessmentRateG);
    EXPECT_FALSE(Module1.AllowHmoSocializedPricing);
}

// Failure is reported by exception, not by default values. A null isHmoRate or ByGeneric counts as
// an incomplete record, unlike the module flags in the test above, where null simply means off.
TEST_F(Module1Test, AMissingOrIncompleteRecordStopsTheLoaders) {
    struct Case {
        const char* what;
        const char* sql;
        // A member pointer lets one loop drive both loaders, so a new case only has to name the
        // loader it expects to fail.
        void (Module1State::*loader)();
    } cases[] = {
        {"no hospital record", "DELETE FROM Patient_Data..tbHospitalInfo;", &Module1State::LoadHospitalInfo},
        {"null isHmoRate", "UPDATE Patient_Data..tbHospitalInfo SET isHmoRate = NULL;", &Module1State::LoadHospitalInfo},
        {"null ByGeneric", "UPDATE Patient_Data..tbHospitalInfo SET ByGeneric = NULL;", &Module1State::LoadHospitalInfo},
        {"no settings row", "DELETE FROM Clinical_Area..tbGenericModuleSettings;", &Module1State::LoadModuleSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Signing in again per case matters: the first case deletes the very record that the next
        // two update.
        signInAs(hospital(c.sql));
        // The inner parentheses are required, since a call binds tighter than .* does.
        EXPECT_THROW((Module1.*c.loader)(), db::Error);
    }
}

// Only a RevTransSetting of 'Y' grants access here; 'D', 'N' and 'I' do not. Status plays no part
// in the choice: in "the last of two", US has Status 0 and still replaces LB because it comes
// later.
TEST_F(Module1Test, TheLastRevenueTheUserCanAccessIsTheWorkingRevenue) {
    struct Case {
        const char* what;
        const char* rows;
        const char* code;
        const char* name;
        const char* masterTable;
    } cases[] = {
        {"no rows", "", "", "", ""},
        {"none can access",
         "('E100','LB','LABORATORY','D',1),('E100','XR','X-RAY','N',1),('E100','US','ULTRASOUND','I',1)", "", "", ""},
        {"one of three", "('E100','LB','LABORATORY','D',1),('E100','XR','X-RAY','Y',1),('E100','US','ULTRASOUND','N',1)",
         "XR", "X-RAY", "Clinical_Area..tbGenericMaster"},
        {"the last of two", "('E100','LB','LABORATORY','Y',1),('E100','US','ULTRASOUND','Y',0)", "US", "ULTRASOUND",
         "Clinical_Area..tbGenericMaster"},
        {"another user's", "('E200','LB','LABORATORY','Y',1)", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString sql;
        // With no rows the INSERT is left out altogether, since VALUES followed by nothing is not
        // valid SQL.
        if (*c.rows)
            sql = QString("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, "
                          "Status) VALUES %1;")
                      .arg(c.rows);
        signInAs(hospital(sql));
        Module1.LoadWorkingRevenue();
        EXPECT_EQ(Module1.RevenueCode, c.code);
        EXPECT_EQ(Module1.RevenueName, c.name);
        EXPECT_EQ(Module1.MasterTable, c.masterTable);
        // The database is the part of the master table's name before the two dots, and stays empty
        // when no revenue was chosen.
        EXPECT_EQ(Module1.GenericDatabase, *c.masterTable ? "Clinical_Area" : "");
    }
}

// The default is matched by department name, ignoring case, against the user's departments. Code
// 20 is passed over as a default but can still be used as the first row: with 10 and 20 and
// default 'nursing' the result is 10, while with 20 alone it is 20. A missing name and a null
// default do not count as a match, so ZZ does not displace GC.
TEST_F(Module1Test, TheDefaultDepartmentWinsOverTheFirstUnlessItIsDepartment20) {
    struct Case {
        const char* what;
        const char* sql;
        const char* code;
        const char* name;
    } cases[] = {
        {"one department, no default", "", "GC", "Generic Charging"},
        {"the second is the default, in another case",
         "INSERT INTO Password..tbpassworddepartment VALUES ('LB', 'Laboratory');"
         "INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('E100', 'LB');"
         "INSERT INTO Password..tbPasswordFesk (EmployeeID, Department) VALUES ('E100', 'LABORATORY');",
         "LB", "Laboratory"},
        {"the default is department 20, not first",
         "DELETE FROM Password..tbPasswordMain;"
         "INSERT INTO Password..tbpassworddepartment VALUES ('10', 'Pharmacy'), ('20', 'Nursing');"
         "INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('E100', '10'), ('E100', '20');"
         "INSERT INTO Password..tbPasswordFesk (EmployeeID, Department) VALUES ('E100', 'nursing');",
         "10", "Pharmacy"},
        {"department 20 first and the default",
         "DELETE FROM Password..tbPasswordMain;"
         "INSERT INTO Password..tbpassworddepartment VALUES ('20', 'Nursing');"
         "INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('E100', '20');"
         "INSERT INTO Password..tbPasswordFesk (EmployeeID, Department) VALUES ('E100', 'Nursing');",
         "20", "Nursing"},
        {"two defaults: the last wins",
         "INSERT INTO Password..tbpassworddepartment VALUES ('LB', 'Laboratory'), ('XR', 'laboratory');"
         "INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('E100', 'LB'), ('E100', 'XR');"
         "INSERT INTO Password..tbPasswordFesk (EmployeeID, Department) VALUES ('E100', 'Laboratory');",
         "XR", "laboratory"},
        {"a department without a name is never the default",
         "INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('E100', 'ZZ');"
         "INSERT INTO Password..tbPasswordFesk (EmployeeID, Department) VALUES ('E100', NULL);",
         "GC", "Generic Charging"},
        {"no row", "DELETE FROM Password..tbPasswordMain;", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signInAs(hospital(c.sql));
        Module1.LoadUserDepartment();
        EXPECT_EQ(Module1.DeptCode, c.code);
        EXPECT_EQ(Module1.DeptName, c.name);
    }
}

TEST_F(Module1Test, ServerDates) {
    signInAs(hospital());
    // Five seconds of slack on either side keeps the comparison from failing over small
    // differences, such as a server time without milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime server = Module1.GetServerDate();
    // The call both returns the time and stores it, and the two must agree.
    EXPECT_EQ(Module1.ServerDate, server);
    EXPECT_GE(server, before);
    EXPECT_LE(server, QDateTime::currentDateTime().addSecs(5));

    modFunctions::LoadServerDate();
    EXPECT_GE(Module1.ReportDate, before);

    // Without a hospital record the report date falls back to today; the server date fails.
    signInAs(hospital("DELETE FROM Patient_Data..tbHospitalInfo;"));
    // Cleared so that the value checked next can only come from the second load, not from the one
    // above.
    Module1.ReportDate = {};
    modFunctions::LoadServerDate();
    // The fallback is midnight at the start of today, not the current time.
    EXPECT_EQ(Module1.ReportDate, QDate::currentDate().startOfDay());
    EXPECT_THROW(Module1.GetServerDate(), db::Error);
}

TEST_F(Module1Test, KeyCodes) {
    struct Case {
        // The two conversions differ only for 39, the apostrophe: normalizing turns it into a
        // backquote (96), upper-casing leaves it alone. Both raise letters, so 97 becomes 65, and
        // both pass control codes and digits through.
        int key, normalized, upper;
    } cases[] = {
        {0, 0, 0}, {97, 65, 65}, {122, 90, 90}, {65, 65, 65}, {13, 13, 13}, {39, 96, 39}, {49, 49, 49},
        {0xF1 /* n with tilde */, 0xD1, 0xD1}, {0xE9 /* e with acute */, 0xC9, 0xC9},
        {0xB5 /* micro sign: its capital is outside the code page */, 0xB5, 0xB5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Module1State::NormalizeKeyAscii(c.key), c.normalized);
        EXPECT_EQ(Module1State::UpperCaseKeyAscii(c.key), c.upper);
    }
}

TEST_F(Module1Test, PatientChecks) {
    signInAs(hospital(R"SQL(
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AccountNum) VALUES ('5001', 'H1', 'H1'), ('5002', 'H2', NULL);
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum) VALUES ('7001B', 'H3', 'C-ACME');
INSERT INTO Patient_Data..tbPatient2 (IdNum, PatientsMed) VALUES ('5001', 1), ('5002', NULL);
INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate) VALUES
  ('5001', 'PH', '2026-12-01 10:00:00'), ('5002', 'PH', NULL), ('5001', 'LB', '2026-12-01 10:00:00');
)SQL"));
    EXPECT_EQ(Module1.GetPatientAccountNum("5001"), "H1");
    // A null account number and an unknown patient (9999, below) both give an empty string, so
    // callers cannot tell them apart.
    EXPECT_EQ(Module1.GetPatientAccountNum("5002"), "");
    EXPECT_EQ(Module1.GetPatientAccountNum("7001B"), "C-ACME");
    EXPECT_EQ(Module1.GetPatientAccountNum("9999"), "");

    // Padding around both the patient number and the department is ignored.
    EXPECT_TRUE(modFunctions::IsClearedByDepartment(" 5001 ", " PH "));
    // A clearance row is not enough: 5002 has one for PH, but its ClearDate is null. 7001B has no
    // row at all, with the same result.
    EXPECT_FALSE(modFunctions::IsClearedByDepartment("5002", "PH"));
    EXPECT_FALSE(modFunctions::IsClearedByDepartment("7001B", "PH"));

    EXPECT_TRUE(modFunctions::IsUnderPatientsMedicine("5001 "));
    // A null PatientsMed reads as no, as does a patient without a row in tbPatient2.
    EXPECT_FALSE(modFunctions::IsUnderPatientsMedicine("5002"));
    EXPECT_FALSE(modFunctions::IsUnderPatientsMedicine("7001B"));
}

// The setting with ID '3' drives TransactionMode[1]; when it is off, null or absent, charging to
// personal accounts is not allowed.
TEST_F(Module1Test, PersonalAccountSwitch) {
    struct Case {
        const char* what;
        const char* sql;
        bool allowed;
    } cases[] = {
        {"switch 3 on", "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', 1);", true},
        {"switch 3 off", "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', 0);", false},
        {"switch 3 null", "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', NULL);", false},
        {"only switch 2", "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('2', 1);", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signInAs(hospital(c.sql));
        // Starts from the opposite of the expected value, so the loader has to write the result in
        // both directions. With switch 3 off, for example, the entry begins true and must become
        // false.
        Module1.TransactionMode[1] = !c.allowed;
        Module1.LoadAllowPersonalAccountCharging();
        EXPECT_EQ(Module1.TransactionMode[1], c.allowed);
        // The loader must leave nothing behind in the shared recordset, whichever way the switch
        // is set.
        EXPECT_TRUE(Module1.SharedRecordset.empty());
    }
}

} // namespace
