#pragma once

#include <QString>

#include <optional>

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

} // namespace GenMain
