#pragma once

#include "platform/db/Value.h"

#include <QDate>
#include <QString>

#include <vector>

namespace ecg {

// What the electrocardiogram and Holter saves both write of their request: the boxes of its header,
// the request's values kept at load, the result date and the two doctors.
struct ResultRequest {
    QString RequestNum;    // the window's request number, as the opener gave it
    QString RequestNumBox; // the request-number box
    QString HospNum, IdNum;
    QString ItemID, PatientType; // the request's
    QString TransDate;           // the transaction-date box
    QDate ResultDate;
    QString DoctorID, CardiologistID;
};

// One stored procedure with its values, in order.
struct ProcedureCall {
    QString Procedure;
    db::Params Values;
};

// The text with every apostrophe as a back-quote, as the stored results of these windows hold it.
QString BackQuoted(QString text);

// The result date as the saves pass it, "mm/dd/yyyy" (empty when there is none).
QString ResultDateText(const QDate& d);

// The request's log-book entry, written by every save of a result.
ProcedureCall LogBookCall(const ResultRequest& r, const QString& employeeCode);

// What a request's first result does besides: the request marked resulted, then the ward's
// communication entry and log-book entry of the examination updated, in this order.
std::vector<ProcedureCall> FirstResultCalls(const ResultRequest& r, const QString& employeeCode);

} // namespace ecg
