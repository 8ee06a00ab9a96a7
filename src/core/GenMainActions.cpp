/*
 * Supplies the main window's captions and tooltip, and answers two questions about the selected
 * patient's account. The texts are built from the arguments, the version constants and the
 * department and revenue values in Module1. The account checks query the database through Module1
 * or the search component passed in.
 */
#include "core/GenMainActions.h"

#include "core/Module1.h"
#include "platform/components/clsPatientSearch.h"

namespace GenMain {

namespace {

// A billing date counts as set unless it is empty or the zero date.
bool isSet(const QDateTime& d) {
    return d.isValid() && d.date() != QDate(1899, 12, 30);
}

} // namespace

QString Caption() {
    // With the constants 1, 0 and 0 the text ends in "Version: 1.0.0".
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

std::optional<QString> PatientTypeTooltip(const QString& type) {
    if (type == "I") return QStringLiteral("In-Patient");
    if (type == "O") return QStringLiteral("Out-Patient");
    if (type == "C") return QStringLiteral("Cash Patient");
    return std::nullopt;
}

bool PersonalAccountRefused(const QString& idNum, const QString& hospNum) {
    // A different account number ends the check here, without a read of the switch, so
    // TransactionMode[1] keeps its earlier value.
    if (Module1.GetPatientAccountNum(idNum) != hospNum) return false;
    Module1.LoadAllowPersonalAccountCharging();
    return !Module1.TransactionMode[1];
}

bool IsPatientAccountClosed(Karbeno::clsPatientSearch& search, const QString& idNum, const QString& hospNum,
                            const QString& patientType) {
    if (patientType == "I") {
        if (!search.ValidateAdmission(idNum.trimmed())) return false;
        // Refresh comes first because && stops at a failure: a billing date is judged only after a
        // successful refresh, and a failed one counts as not closed.
        return search.Admission.Refresh() && isSet(search.Admission.BillingDate);
    }
    auto& visit = search.PatientClass.clsOutPatient;
    if (!visit.OpenOutPatient(idNum.trimmed(), hospNum.trimmed())) return false;
    return visit.Refresh() && isSet(visit.BillingDate);
}

} // namespace GenMain
