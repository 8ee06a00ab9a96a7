/*
 * Opens a template as Module1.CurrentReport and passes its tables one by one to SetTableLocation.
 * The returned reference is to that shared report, which the next call replaces.
 */
#include "ecg/EcgReport.h"

#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

namespace ecg {

report::Report& OpenEcgReport(const QString& file) {
    Module1.CurrentReport = report::Report::open(report::TemplatePath(report::ProgramFolder() + file));
    report::Report& r = *Module1.CurrentReport;
    for (report::DatabaseTable& table : r.Tables()) {
        QString database;
        modFunctions::SetTableLocation(table, database);
    }
    return r;
}

} // namespace ecg
