#include "core/Module1.h"

#include "core/PatientAccount.h"

#include <QChar>
#include <QDate>

Module1State Module1;

db::Connection& Module1State::connection() const {
    if (!CurrentUser) throw db::Error(91, "Module1", "Object variable or With block variable not set");
    return CurrentUser->sqlconnection();
}

namespace {

// Assigning a null to a Boolean is an error, as the hospital record's flags must be set.
bool requiredBool(const db::Value& v) {
    if (v.isNull()) throw db::Error(94, "Module1", "Invalid use of Null");
    return v.toBool();
}

} // namespace

void Module1State::LoadHospitalInfo() {
    db::Recordset rs = connection().open("SELECT * FROM Patient_Data..tbHospitalInfo", {});
    HospitalCompany = rs.Fields("Company").toString();
    HospitalAddress = rs.Fields("Address1").toString();
    IsHmoRate = requiredBool(rs.Fields("isHmoRate"));
    ClientName = rs.Fields("ClientName").toString();
    MTSServerName = rs.Fields("MTSServerName").toString();
    const db::Value& byGeneric = rs.Fields("ByGeneric");
    if (byGeneric.isNull()) throw db::Error(94, "Module1", "Invalid use of Null");
    ByGeneric = db::Value(byGeneric.toString()).toBool();
}

void Module1State::LoadModuleSettings() {
    db::Recordset rs = connection().open(
        "SELECT ISNULL(AllowSingleRevenue, 0) AS AllowSingleRevenue, "
        "ISNULL(IsAllowShowLabSpecimen, 0) AS IsAllowShowLabSpecimen, "
        "ISNULL(IsAllowShowDiscount, 0) AS IsAllowShowDiscount, "
        "ISNULL(isAllowNewStatRate, 0) AS isAllowNewStatRate, "
        "ISNULL(IsAllowHMORate, 0) AS IsAllowHMORate, "
        "ISNULL(IsAllowAssessmentRateG, 0) AS IsAllowAssessmentRateG, "
        "ISNULL(AllowHmoSocializedPricing, 0) AS AllowHmoSocializedPricing "
        "FROM Clinical_Area..tbGenericModuleSettings",
        {});
    auto flag = [&](const char* column) { return rs.Fields(column).toDouble() != 0; };
    AllowSingleRevenue = flag("AllowSingleRevenue");
    AllowShowLabSpecimen = flag("IsAllowShowLabSpecimen");
    AllowShowDiscount = flag("IsAllowShowDiscount");
    AllowNewStatRate = flag("isAllowNewStatRate");
    AllowHMORate = flag("IsAllowHMORate");
    AllowAssessmentRateG = flag("IsAllowAssessmentRateG");
    AllowHmoSocializedPricing = flag("AllowHmoSocializedPricing");
}

void Module1State::LoadWorkingRevenue() {
    db::Recordset rs =
        connection().exec("Clinical_Area..spGeneric_GetRevenueAccess", {CurrentUser->employeecode()});
    // Every revenue the user can access is taken in turn, so the last one listed is the working revenue.
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields("Setting").toString() != "Can Access") continue;
        RevenueCode = rs.Fields("MenuID").toString();
        RevenueName = rs.Fields("Menu").toString();
        SetGenericTableNames();
    }
}

void Module1State::LoadUserDepartment() {
    db::Recordset rs = connection().open(
        "SELECT M.DepartmentID AS Code, D.Department AS Department, F.Department AS DefaultDept "
        "FROM Password..tbPasswordMain M "
        "LEFT JOIN Password..tbpassworddepartment D ON M.DepartmentID = D.DepartmentID "
        "LEFT OUTER JOIN Password..tbPasswordFesk F ON M.EmployeeID = F.EmployeeID "
        "WHERE M.EmployeeID = ?",
        {CurrentUser->employeecode()});
    if (rs.Eof()) return;
    DeptCode = rs.Fields("Code").toString();
    DeptName = rs.Fields("Department").toString();
    // The user's default department (stored by name) wins over the first one, except department "20".
    for (; !rs.Eof(); rs.MoveNext()) {
        const db::Value& name = rs.Fields("Department");
        const db::Value& defaultName = rs.Fields("DefaultDept");
        if (name.isNull() || defaultName.isNull()) continue;
        if (rs.Fields("Code").toString() == "20") continue;
        if (name.toString().compare(defaultName.toString(), Qt::CaseInsensitive) != 0) continue;
        DeptCode = rs.Fields("Code").toString();
        DeptName = name.toString();
    }
}

void Module1State::SetGenericTableNames() {
    GenericDatabase = "Clinical_Area";
    GenericModule = "Generic";
    MasterTable = "Clinical_Area..tbGenericMaster";
}

QDateTime Module1State::GetServerDate() {
    db::Recordset rs = connection().open("SELECT GETDATE() AS Tdate FROM Patient_Data..tbHospitalInfo", {});
    ServerDate = rs.Fields("Tdate").toDateTime();
    return ServerDate;
}

int Module1State::NormalizeKeyAscii(int KeyAscii) {
    if (KeyAscii >= 'a' && KeyAscii <= 'z') return KeyAscii - ('a' - 'A');
    if (KeyAscii == '\'') return '`';
    return KeyAscii;
}

int Module1State::UpperCaseKeyAscii(int KeyAscii) {
    if (KeyAscii <= 0 || KeyAscii > 0xFFFF) return KeyAscii;
    return QChar(static_cast<char16_t>(KeyAscii)).toUpper().unicode();
}

QString Module1State::GetPatientAccountNum(const QString& idNum) {
    return PatientAccount::AccountNum(connection(), idNum);
}

void Module1State::LoadAllowPersonalAccountCharging() {
    TransactionMode[1] = false;
    TransactionMode[1] = PatientAccount::AllowPersonalAccountCharging(connection());
}
