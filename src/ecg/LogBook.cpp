/*
 * Builds the procedure calls that the electrocardiogram and Holter saves have in common, without
 * running them. Each save executes them on its own connection and inside its own transaction, so
 * the values' order here must fit the procedures.
 */
#include "ecg/LogBook.h"

#include "platform/text/Format.h"

#include <QTime>

namespace ecg {

// Works on its own copy, so the caller's text keeps its apostrophes.
QString BackQuoted(QString text) {
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

// A calendar date needs no time-zone work: it is formatted as a UTC date-time.
QString ResultDateText(const QDate& d) {
    return d.isValid() ? fmt::Format(QDateTime(d, QTime(0, 0), Qt::UTC), QStringLiteral("mm/dd/yyyy")) : QString();
}

ProcedureCall LogBookCall(const ResultRequest& r, const QString& employeeCode) {
    fmt::DateParts p;
    // A text that cannot be read as a date, or names a day that does not exist, is passed as an
    // empty value instead of stopping the save.
    const QDate transDate = fmt::parseDateParts(r.TransDate, p) ? QDate(p.year, p.month, p.day) : QDate();
    return {QStringLiteral("spECG_AddLogBook"),
            {r.HospNum.trimmed(), r.IdNum.trimmed(), r.RequestNumBox.trimmed(), r.ItemID,
             transDate.isValid() ? db::Value(transDate, QTime(0, 0)) : db::Value(), ResultDateText(r.ResultDate),
             r.PatientType, employeeCode, r.DoctorID, QStringLiteral("A"), r.CardiologistID}};
}

std::vector<ProcedureCall> FirstResultCalls(const ResultRequest& r, const QString& employeeCode) {
    // The savers run these in list order.
    return {{QStringLiteral("spECG_UpdateRequestStatus"), {r.RequestNum}},
            {QStringLiteral("spECG_UpdateNurseCommunication"), {r.IdNum, r.ItemID.trimmed(), r.PatientType, QString()}},
            {QStringLiteral("spECG_UpdateNurseLogBook"),
             {r.IdNum, r.ItemID, r.PatientType, QString(), ResultDateText(r.ResultDate), employeeCode}}};
}

} // namespace ecg
