#pragma once

#include <QString>

// Common helpers shared by the windows.
namespace modFunctions {

// Loads the database server's date and time into Module1.ReportDate; falls back to the workstation's
// date when the server cannot tell it.
void LoadServerDate();

// True when the department has already cleared the admission or visit for discharge.
bool IsClearedByDepartment(const QString& idNum, const QString& deptCode);

// True when the admission or visit is under the patient's own medicine.
bool IsUnderPatientsMedicine(const QString& idNum);

// Closes, in the order they were opened, every open window that is not a child of the main window,
// the main window itself excepted.
void UnloadAllForms();

} // namespace modFunctions
