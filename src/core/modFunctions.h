#pragma once

#include "platform/db/Value.h"

#include <QString>

namespace report {
struct DatabaseTable;
}

// Common helpers shared by the windows.
namespace modFunctions {

// Loads the database server's date and time into Module1.ReportDate; falls back to the workstation's
// date when the server cannot tell it.
void LoadServerDate();

// PatientAccount's tests on the program's connection: the department has already cleared the admission
// or visit for discharge; the admission or visit is under the patient's own medicine.
bool IsClearedByDepartment(const QString& idNum, const QString& deptCode);
bool IsUnderPatientsMedicine(const QString& idNum);

// --- Report printing ---------------------------------------------------------------------------------
// A window prints by opening a template with its values in order, then showing it in a new viewer
// (ShowReportViewer, with the windows in core/ui/modFunctions_ui.h).

// Opens the template (the program's folder followed by "\Reports\<Name>.rpt") into Module1.CurrentReport,
// puts the hospital's name and address into its two report texts, logs its tables on to the program's
// connection and gives value i to its i-th parameter field. Throws report::Error (a db::Error) naming
// the template when it cannot.
void OpenReport(const QString& templatePath, const db::Params& ReportParameterList);

// Points a table of an opened report at the connection's default database (the sign-in's Database
// when the connection names none) and logs it on to the program's connection. The database name used
// comes back through the second argument; the result is empty.
db::Value SetTableLocation(report::DatabaseTable& table, QString& databaseName);
// -------------------------------------------------------------------------------------------------------

} // namespace modFunctions
