#pragma once

#include <QString>

#include <optional>

namespace db {
class Connection;
}

// What start-up reads from the database before the main window opens, as plain values; Module1's
// loaders keep them in the shared state. A failing statement raises its error to start-up, which
// reports it and ends the program.
namespace StartupLoaders {

// The hospital record (first row of Patient_Data..tbHospitalInfo). A missing row, or a null isHmoRate
// or ByGeneric, is an error.
struct HospitalInfo {
    QString Company;
    QString Address1;
    bool isHmoRate = false;
    QString ClientName;
    QString MTSServerName;
    bool ByGeneric = false;
    QString TIN; // the hospital's tax identification number
};
HospitalInfo LoadHospitalInfo(db::Connection& conn);

// The module's flags (first row of Clinical_Area..tbGenericModuleSettings; a null is 0, any other value
// than 0 is on). A missing row is an error.
struct ModuleSettings {
    bool AllowSingleRevenue = false;
    bool AllowShowLabSpecimen = false;
    bool AllowShowDiscount = false;
    bool AllowNewStatRate = false;
    bool AllowHMORate = false;
    bool AllowAssessmentRateG = false;
    bool AllowHmoSocializedPricing = false;
};
ModuleSettings LoadModuleSettings(db::Connection& conn);

// The revenue the user works under: the last one he "Can Access"; none when there is no such row.
struct WorkingRevenue {
    QString RevenueCode;
    QString RevenueName;
};
std::optional<WorkingRevenue> LoadWorkingRevenue(db::Connection& conn, const QString& employeeCode);

// The user's department: the first of his departments, unless one (other than department "20") is named
// like his default department; none when he has no department row.
struct UserDepartment {
    QString DeptCode;
    QString DeptName;
};
std::optional<UserDepartment> LoadUserDepartment(db::Connection& conn, const QString& employeeCode);

} // namespace StartupLoaders
