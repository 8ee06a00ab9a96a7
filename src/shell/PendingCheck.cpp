/*
 * Finds out whether requests wait for an employee and keeps the colour and timer state of the
 * button that blinks for them. The check turns its exceptions into a result and remembers between
 * runs only whether a failure was already shown.
 */
#include "shell/PendingCheck.h"

#include <exception>

void PendingBlink::onCheck(bool pending) {
    timerEnabled_ = pending;
    if (pending)
        toggle();
}

void PendingBlink::toggle() {
    // An unset colour also turns light grey, so the first toggle gives grey and the second white.
    color_ = (color_ && *color_ == PendingLightGrey) ? PendingWhite : PendingLightGrey;
}

PendingCheckResult PendingCheck::run(db::Connection& connection, const QString& employeeCode) {
    PendingCheckResult result;
    try {
        db::Recordset rs = connection.exec("Clinical_Area..spGeneric_CheckPending", {employeeCode});
        // Reading the first row of an empty result fails like any other error of the check.
        const db::Value total = rs.Fields("TotalPending");
        result.pending = !total.isNull() && total.toDouble() > 0;
        result.ok = true;
        failureShown_ = false;
    } catch (const db::Error& e) {
        result.error = e.Description;
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    if (!result.ok) {
        result.showError = !failureShown_;
        failureShown_ = true;
    }
    return result;
}
