/*
 * Builds the main window's texts from the version constants, the caller's values and the shared
 * Module1, so the department and revenue captions show what Module1 holds at the moment of the
 * call.
 */
#include "shell/GenMainActions.h"

#include "core/Module1.h"

namespace GenMain {

QString Caption() {
    return QStringLiteral("VARNEX Tessaly. Version: %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

QString StatusUserText(const QString& employeeName, const QString& serverName) {
    return "User: " + employeeName + "           SERVER NAME: " + serverName;
}

QString DepartmentCaption() {
    return Module1.DeptCode + " " + Module1.DeptName;
}

QString RevenueCaption() {
    return Module1.RevenueCode + " " + Module1.RevenueName;
}

// The match is exact: "i" or "I " gets no tooltip.
std::optional<QString> PatientTypeTooltip(const QString& type) {
    if (type == "I") return QStringLiteral("In-Patient");
    if (type == "O") return QStringLiteral("Out-Patient");
    if (type == "C") return QStringLiteral("Cash Patient");
    return std::nullopt;
}

} // namespace GenMain
