#pragma once

#include "support/TestDb.h"
#include "core/Module1.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/clsRequest.h"
#include "shell/ui/frmGenMain.h"
#include "platform/ui/Form.h"

#include <QString>

#include <sodium.h>

#include <memory>

namespace coretest {

// A small hospital: its record and module settings, and the user E100 of the department GC with the
// password "Ana-pass1" (the password gate's text is "TRESKOpd#7").
inline const QString HospitalSql = R"SQL(
INSERT INTO Patient_Data..tbHospitalInfo (Company, Address1, isHmoRate, ClientName, MTSServerName, ByGeneric, OPDPassword, TIN)
  VALUES ('St. Anne General Hospital', '12 Rizal Avenue, Quezon City', 1, 'TRESK', 'MTS01', 0, 'Opd#7', '201-555-014-000');
INSERT INTO Clinical_Area..tbGenericModuleSettings (AllowSingleRevenue, IsAllowShowLabSpecimen, IsAllowShowDiscount,
  isAllowNewStatRate, IsAllowHMORate, IsAllowAssessmentRateG, AllowHmoSocializedPricing)
  VALUES (1, NULL, 0, 2, NULL, -1, 0);
INSERT INTO Password..tbpassworddepartment (DepartmentID, Department) VALUES ('GC', 'Generic Charging');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName)
  VALUES ('E100', 'GC', 'Reyes', 'Ana', 'Cruz');
INSERT INTO Password..tbPasswordMaster (EmployeeID) VALUES ('E100');
INSERT INTO Password..tbPasswordModuleAccess (EmployeeID, ModuleID, CanChangeSettings) VALUES ('E100', 'GC', 1);
)SQL";

inline const QString UserPassword = QStringLiteral("Ana-pass1");

// A password hash as the credentials table stores it (cheap parameters: only tests make them).
inline QString hashOf(const QString& password) {
    if (sodium_init() < 0) return {};
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = password.toUtf8();
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return QString::fromLatin1(out);
}

inline void setPassword(db::Connection& c, const QString& employee, const QString& password) {
    c.execute("UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?",
              {hashOf(password), employee});
}

// The hospital with the fixture's further statements.
inline std::shared_ptr<db::Connection> hospital(const QString& extraSql = {}) {
    std::shared_ptr<db::Connection> c = testsupport::freshDb(HospitalSql + extraSql);
    setPassword(*c, "E100", UserPassword);
    return c;
}

// A fresh shared state with the user signed in on the connection.
inline void signInAs(std::shared_ptr<db::Connection> c, const QString& employee = "E100") {
    Module1 = {};
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    Module1.CurrentUser->PasswordDeptCode = "GC";
    Module1.CurrentUser->UseSession(c, employee);
    // The components a window opened from the patient list reads, connected as at start-up.
    Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
    Module1.PatientSearch->InitConnection(*c, QString());
    Module1.NursingRequests = std::make_unique<Obrelan::clsRequest>();
    Module1.NursingRequests->Connection = c.get();
}

// The components the entry windows look items up through, on the signed-in user's connection, as
// start-up makes them.
inline void connectEntryComponents() {
    Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
    Module1.CodeSearch->Initialize_Classes();
    Module1.CodeSearch->Connection = &Module1.connection();
    Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
    Module1.DrugComponent->InitConnect(Module1.connection().ConnectionString());
    Module1.DrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
    Module1.DrugList->InitConnection(Module1.connection().ConnectionString());
    Module1.PlainDrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
    Module1.PlainDrugList->InitConnection(Module1.connection().ConnectionString());
}

// Every window goes, the main window without its exit question, and the shared state is reset.
inline void closeEverything() {
    if (frmGenMain::loaded()) frmGenMain::get().ProgramEnding = true;
    ui::UnloadAll();
    Module1 = {};
}

} // namespace coretest

#include "platform/db/StandIn.h"

#include <QDir>

namespace coretest {

// The hospital as a database file, as the program opens it.
inline QString hospitalFile(const QDir& dir, const QString& extraSql = {}) {
    const QString file = dir.filePath("hospital.sqlite");
    std::unique_ptr<db::Connection> c = db::Connection::open(file);
    db::loadStandIn(*c);
    for (const QString& statement : (HospitalSql + extraSql).split(';')) {
        if (!statement.trimmed().isEmpty()) c->execute(statement, db::Params{});
    }
    setPassword(*c, "E100", UserPassword);
    return file;
}

} // namespace coretest
