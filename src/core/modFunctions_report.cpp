#include "core/modFunctions.h"

#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

namespace modFunctions {

namespace {
// The database a report's tables are logged on to.
const QString ReportDatabase = QStringLiteral("Clinical_Area");
} // namespace

void OpenReport(const QString& templatePath, const db::Params& ReportParameterList) {
    const auto upperBound = static_cast<long>(ReportParameterList.size()) - 1;
    Module1.CurrentReport = report::Report::open(report::TemplatePath(templatePath));
    report::Report& r = *Module1.CurrentReport;
    r.HospitalName = Module1.HospitalCompany;
    r.HospitalAddress = Module1.HospitalAddress;
    // The tables run on the program's own connection, which the sign-in has already opened: no server
    // password is handed to the report.
    r.LogOnTables(Module1.CurrentUser->sqlconnection(), ReportDatabase);
    if (upperBound >= 0)
        r.SetParameterValues(ReportParameterList);
}

db::Value SetTableLocation(report::DatabaseTable& table, QString& databaseName) {
    db::Connection& connection = Module1.CurrentUser->sqlconnection();
    databaseName = connection.DefaultDatabase();
    if (databaseName.isEmpty())
        databaseName = Module1.CurrentUser->Database();
    const qsizetype dot = table.Location.indexOf('.');
    if (dot < 0)
        throw report::Error(
            report::Error::TableLocation,
            QStringLiteral("The table location \"%1\" names no database object.").arg(table.Location));
    table.Location = databaseName + table.Location.mid(dot);
    table.SetLogOnInfo(connection, databaseName);
    return {};
}

} // namespace modFunctions
