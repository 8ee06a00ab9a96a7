/*
 * Holds the program's shared state and the operations that fill it. The loaders read through
 * StartupLoaders on the signed-in user's connection and copy the results into fields that the
 * windows then use. CurrentUser must therefore be set before a loader runs.
 */
#include "core/Module1.h"

#include "core/PatientAccount.h"
#include "core/StartupLoaders.h"
#include "core/clsGlobal.h"
#include "core/clsUserSetting.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/KeyPress.h"
#include "platform/components/Dannovar_clsRegistration.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/clsRequest.h"
#include "platform/report/Report.h"
#include "platform/text/UpperCase.h"

#include <QDate>

Module1State Module1;

// The special members are defined here, not in the header, because destroying the unique_ptr
// members needs the complete component types, which the header only declares and the includes
// above provide.
Module1State::Module1State() = default;
Module1State::~Module1State() = default;
Module1State::Module1State(Module1State&&) noexcept = default;
Module1State& Module1State::operator=(Module1State&&) noexcept = default;

db::Connection& Module1State::connection() const {
    // Without a sign-in component there is no connection, so callers get a db::Error with number
    // 91 instead of a null dereference.
    if (!CurrentUser) throw db::Error(91, "Module1", "Object variable or With block variable not set");
    return CurrentUser->sqlconnection();
}

void Module1State::LoadHospitalInfo() {
    const StartupLoaders::HospitalInfo h = StartupLoaders::LoadHospitalInfo(connection());
    HospitalCompany = h.Company;
    HospitalAddress = h.Address1;
    HospitalTIN = h.TIN;
    IsHmoRate = h.isHmoRate;
    ClientName = h.ClientName;
    MTSServerName = h.MTSServerName;
    ByGeneric = h.ByGeneric;
}

void Module1State::LoadModuleSettings() {
    const StartupLoaders::ModuleSettings m = StartupLoaders::LoadModuleSettings(connection());
    AllowSingleRevenue = m.AllowSingleRevenue;
    AllowShowLabSpecimen = m.AllowShowLabSpecimen;
    AllowShowDiscount = m.AllowShowDiscount;
    AllowNewStatRate = m.AllowNewStatRate;
    AllowHMORate = m.AllowHMORate;
    AllowAssessmentRateG = m.AllowAssessmentRateG;
    AllowHmoSocializedPricing = m.AllowHmoSocializedPricing;
}

void Module1State::LoadWorkingRevenue() {
    const auto revenue = StartupLoaders::LoadWorkingRevenue(connection(), CurrentUser->employeecode());
    // Leaving early also skips SetGenericTableNames, so the table names are set by this loader
    // only when a revenue was found.
    if (!revenue)
        return;
    RevenueCode = revenue->RevenueCode;
    RevenueName = revenue->RevenueName;
    SetGenericTableNames();
}

void Module1State::LoadUserDepartment() {
    const auto department = StartupLoaders::LoadUserDepartment(connection(), CurrentUser->employeecode());
    if (!department)
        return;
    DeptCode = department->DeptCode;
    DeptName = department->DeptName;
}

void Module1State::SetGenericTableNames() {
    GenericDatabase = "Clinical_Area";
    GenericModule = "Generic";
    MasterTable = "Clinical_Area..tbGenericMaster";
}

QDateTime Module1State::GetServerDate() {
    db::Recordset rs = connection().open("SELECT GETDATE() AS Tdate FROM Patient_Data..tbHospitalInfo", {});
    // Takes the time from the first row and keeps it, so ServerDate is as old as the last call,
    // not a running clock.
    ServerDate = rs.Fields("Tdate").toDateTime();
    return ServerDate;
}

int Module1State::NormalizeKeyAscii(int KeyAscii) {
    // An apostrophe (39) becomes a back-quote (96) before the capitals rule is applied;
    // UpperCaseKeyAscii leaves this step out.
    if (KeyAscii == '\'') return '`';
    return fmt::upperCaseKey(KeyAscii);
}

int Module1State::UpperCaseKeyAscii(int KeyAscii) {
    return fmt::upperCaseKey(KeyAscii);
}

QString Module1State::GetPatientAccountNum(const QString& idNum) {
    return PatientAccount::AccountNum(connection(), idNum);
}

void Module1State::LoadAllowPersonalAccountCharging() {
    // Cleared before the query so that an exception in the read leaves charging to personal
    // accounts disallowed, not at an older value. The same element also serves as the charging
    // mode, so a call here overwrites that.
    TransactionMode[1] = false;
    TransactionMode[1] = PatientAccount::AllowPersonalAccountCharging(connection());
}
