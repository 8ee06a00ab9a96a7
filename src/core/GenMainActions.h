#pragma once

#include <QString>

#include <optional>

namespace Karbeno { class clsPatientSearch; }

// The work behind the main window's header, patient frame and toolbar, without the window.
namespace GenMain {

// The program's version, shown in the main window's caption.
constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;
constexpr int VersionRevision = 0;

QString Caption();
// The user and server panel of the status bar.
QString StatusUserText(const QString& employeeName, const QString& serverName);
// "<code> <name>" of the user's department and of the working revenue.
QString DepartmentCaption();
QString RevenueCaption();
// The tooltip of the patient-type box for a type; none for a type it does not know.
std::optional<QString> PatientTypeTooltip(const QString& type);

// True when the admission or visit is charged to the patient's own account and the module does not
// allow charging personal accounts (loads the switch into Module1.TransactionMode(1)).
bool PersonalAccountRefused(const QString& idNum, const QString& hospNum);

// True when the billing of the selected patient's own admission (type "I") or out-patient visit
// (any other type) has been closed. Looks the record up by its ID number first, so the answer never
// comes from a patient that another window looked up last.
bool IsPatientAccountClosed(Karbeno::clsPatientSearch& search, const QString& idNum, const QString& hospNum,
                            const QString& patientType);

} // namespace GenMain
