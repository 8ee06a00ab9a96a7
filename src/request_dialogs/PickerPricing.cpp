/*
 * Chooses where the price of a ticked examination comes from: the exam table's F rate or the
 * amount procedure, and turns it into text.
 */
#include "request_dialogs/PickerPricing.h"

#include "request_orders/ExamLines.h"
#include "request_orders/RequestChecks.h"

namespace request_dialogs {

QString PickerAmount(db::Connection& conn, const PickerPricing& pricing, const QString& deptCode,
                     const QString& examCode, const QString& idNum, const QString& patientType,
                     const QString& room, const QString& roomClassID) {
    using Kind = PickerPricing::Kind;
    // Ends before any query, so a picker without prices costs no database call.
    if (pricing.kind == Kind::None)
        return {};
    std::optional<db::Value> amount;
    // The rate class is queried for ByRateClass alone; a Procedure picker stops at the first test
    // and takes the else branch, as does any class but "F".
    if (pricing.kind == Kind::ByRateClass &&
        request_orders::GetPatientRateClass(conn, idNum, patientType, room) == QLatin1String("F"))
        amount = request_orders::GetExamRateF(conn, pricing.rateFTable, pricing.rateFColumn, examCode);
    else
        amount = request_orders::GetExamAmount(conn, deptCode, roomClassID, examCode, pricing.procedure);
    // A price that the sources do not give, or give as null, leaves the amount empty.
    return amount ? request_orders::AmountText(*amount) : QString();
}

} // namespace request_dialogs
