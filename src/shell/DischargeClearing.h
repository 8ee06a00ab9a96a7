#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <vector>

// Discharge notices of the working revenue and the clearing of a patient for discharge: the work behind
// the main window's notice check, frmDischargeNotice and frmClearPatient.
namespace DischargeClearing {

// Number of open discharge notices for the working revenue (recCount of
// Clinical_Area..spGeneric_LoadDischargeNoticeCount); the code goes without its trailing blanks.
// A null count reads as 0. Errors go to the caller.
long noticeCount(db::Connection& connection, const QString& revenueCode);

// A date or date-time shown in the general date format (date alone at midnight); "" for a null.
QString generalDate(const db::Value& value);

// One line of the notice list.
struct NoticeRow {
    QString PatientName;
    QString RoomID;
    QString IdNum;
    QString DischargeNurse;
    QString NoticeTime;   // general date and time, "" when null
    bool cleared = false; // ClearDate is set
};

// The notices of the working revenue (untrimmed), in the order the database returns them.
std::vector<NoticeRow> loadNotices(db::Connection& connection, const QString& revenueCode);

// True when the admission still has pending requests in the working revenue.
bool checkPending(db::Connection& connection, const QString& idNum, const QString& revenueCode);

// The patient of one notice as the clearing window shows it.
struct ClearingView {
    bool found = false;   // the notice row exists
    bool cleared = false; // ClearDate is set: the clearing is shown read-only
    QString LastName, FirstName, MiddleName;
    QString HospNum, IdNum, AdmDate, RoomID, Doctor;
    QString NoticeDate, OrderDate, DischargeNurse, Remarks;
    QString ClearedBy, ClearDate, ClearRemarks;
    QString ClearingUser; // the user the clearing names (UserID), empty when it names none
};

// Reads the notice of the admission. For a patient not yet cleared "Cleared by:" names the signed-in
// user and "Cleared Date:" reads "For clearing".
ClearingView loadPatient(db::Connection& connection, const QString& revenueCode, const QString& idNum,
                         const QString& employeeCode, const QString& employeeName);

// Remark of the audit line written after a clearing.
QString auditRemark(const ClearingView& patient);

// Clears the loaded patient for discharge with the user's remarks (an apostrophe is stored as a
// back-quote) and writes the audit line naming the patient as loaded, in one transaction. True when
// this save recorded the clearing; false when the patient was cleared meanwhile (at another
// workstation): the clearing procedure recorded nothing, so no audit line is written and nothing
// changes. Refuses a view without a notice row: there is no admission to clear. Errors go to the
// caller; nothing is written then.
bool clearPatient(db::Connection& connection, const QString& revenueCode, const ClearingView& patient,
                  const QString& employeeCode, const QString& remarks);

// What the user is told when the patient was cleared meanwhile: by whom, when the clearing names a user.
QString clearedMeanwhileMessage(const ClearingView& stored);

} // namespace DischargeClearing
