/*
 * Runs the start-up queries on the caller's connection and copies their columns into plain
 * structs. The hospital and module loaders read the first row without testing for the end, so a
 * missing row is an error there. The revenue and department loaders walk through all rows and
 * answer with an empty optional when they find nothing to return. No state is kept here between
 * calls.
 */
#include "core/StartupLoaders.h"

#include "platform/db/Connection.h"

namespace StartupLoaders {

namespace {

// Assigning a null to a Boolean is an error, as the hospital record's flags must be set.
const db::Value& required(const db::Value& v) {
    if (v.isNull())
        throw db::Error(94, "Module1", "Invalid use of Null");
    return v;
}

} // namespace

HospitalInfo LoadHospitalInfo(db::Connection& conn) {
    db::Recordset rs = conn.open("SELECT * FROM Patient_Data..tbHospitalInfo", {});
    HospitalInfo h;
    h.Company = rs.Fields("Company").toString();
    h.Address1 = rs.Fields("Address1").toString();
    h.isHmoRate = required(rs.Fields("isHmoRate")).toBool();
    h.ClientName = rs.Fields("ClientName").toString();
    h.MTSServerName = rs.Fields("MTSServerName").toString();
    // The flag is read as the text of its value taken as a Boolean.
    h.ByGeneric = db::Value(required(rs.Fields("ByGeneric")).toString()).toBool();
    h.TIN = rs.Fields("TIN").toString();
    return h;
}

ModuleSettings LoadModuleSettings(db::Connection& conn) {
    db::Recordset rs = conn.open("SELECT ISNULL(AllowSingleRevenue, 0) AS AllowSingleRevenue, "
                                 "ISNULL(IsAllowShowLabSpecimen, 0) AS IsAllowShowLabSpecimen, "
                                 "ISNULL(IsAllowShowDiscount, 0) AS IsAllowShowDiscount, "
                                 "ISNULL(isAllowNewStatRate, 0) AS isAllowNewStatRate, "
                                 "ISNULL(IsAllowHMORate, 0) AS IsAllowHMORate, "
                                 "ISNULL(IsAllowAssessmentRateG, 0) AS IsAllowAssessmentRateG, "
                                 "ISNULL(AllowHmoSocializedPricing, 0) AS AllowHmoSocializedPricing "
                                 "FROM Clinical_Area..tbGenericModuleSettings",
                                 {});
    // ISNULL in the query has already replaced nulls, so this only compares numbers: 1 and -1 both
    // switch a flag on.
    auto flag = [&](const char* column) { return rs.Fields(column).toDouble() != 0; };
    ModuleSettings s;
    s.AllowSingleRevenue = flag("AllowSingleRevenue");
    s.AllowShowLabSpecimen = flag("IsAllowShowLabSpecimen");
    s.AllowShowDiscount = flag("IsAllowShowDiscount");
    s.AllowNewStatRate = flag("isAllowNewStatRate");
    s.AllowHMORate = flag("IsAllowHMORate");
    s.AllowAssessmentRateG = flag("IsAllowAssessmentRateG");
    s.AllowHmoSocializedPricing = flag("AllowHmoSocializedPricing");
    return s;
}

std::optional<WorkingRevenue> LoadWorkingRevenue(db::Connection& conn, const QString& employeeCode) {
    db::Recordset rs = conn.exec("Clinical_Area..spGeneric_GetRevenueAccess", {employeeCode});
    std::optional<WorkingRevenue> revenue;
    // Every revenue the user can access is taken in turn, so the last one listed is the working revenue.
    for (; !rs.Eof(); rs.MoveNext()) {
        // The comparison is exact, including upper and lower case. With rows A "Can Access", B
        // with another setting and C "Can Access", B is skipped and C replaces A.
        if (rs.Fields("Setting").toString() != "Can Access")
            continue;
        revenue = WorkingRevenue{rs.Fields("MenuID").toString(), rs.Fields("Menu").toString()};
    }
    return revenue;
}

std::optional<UserDepartment> LoadUserDepartment(db::Connection& conn, const QString& employeeCode) {
    // The left joins keep the user's row when his department or his default department has no
    // match. The names are then null, which the loop below has to skip.
    db::Recordset rs = conn.open("SELECT M.DepartmentID AS Code, D.Department AS Department, F.Department AS DefaultDept "
                                 "FROM Password..tbPasswordMain M "
                                 "LEFT JOIN Password..tbpassworddepartment D ON M.DepartmentID = D.DepartmentID "
                                 "LEFT OUTER JOIN Password..tbPasswordFesk F ON M.EmployeeID = F.EmployeeID "
                                 "WHERE M.EmployeeID = ?",
                                 {employeeCode});
    if (rs.Eof())
        return std::nullopt;
    // The first row is the fallback and is taken without any test, so department "20" can still be
    // the answer here.
    UserDepartment d{rs.Fields("Code").toString(), rs.Fields("Department").toString()};
    // The user's default department (stored by name) wins over the first one, except department "20".
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::Value& name = rs.Fields("Department");
        const db::Value& defaultName = rs.Fields("DefaultDept");
        if (name.isNull() || defaultName.isNull())
            continue;
        if (rs.Fields("Code").toString() == "20")
            continue;
        if (name.toString().compare(defaultName.toString(), Qt::CaseInsensitive) != 0)
            continue;
        // The loop does not stop at a match, so a later matching row replaces an earlier one. With
        // departments 10 Laboratory, 20 Ward and 30 Pharmacy, in that order, the default
        // "pharmacy" gives 30, while the default "Ward" gives 10, because 20 is skipped and the
        // fallback stays.
        d = UserDepartment{rs.Fields("Code").toString(), name.toString()};
    }
    return d;
}

} // namespace StartupLoaders
