#pragma once

#include "platform/db/Value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The checks and look-ups that run before an examination is added to a request: open requests,
// postings of today, the stat default, the patient's rate class, the price and the largest quantity.
// Each takes the connection and plain values; the windows show the messages.
namespace request_orders {

// The time of the patient's open request for the item in the department
// (STATION..Nurse_CheckExamStatus), as text; nothing when there is none. Values are trimmed.
std::optional<QString> OpenRequestTime(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                       const QString& deptCode);
// The time at which the item was processed for the patient today (STATION..Nurse_CheckExam_Posted);
// nothing when it was not.
std::optional<QString> ProcessedTodayTime(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                          const QString& deptCode);

QString AlreadyRequestedMessage(const QString& requestTime);
QString RepeatQuestion(const QString& processTime);

// The priority a laboratory examination is offered with in the remarks dialog.
enum class StatDefault {
    Unchanged,      // no such examination: the options stay as they are
    StatOnly,       // flag "Y": Stat selected, Routine disabled
    RoutineOnly,    // flag "N": Routine selected, Stat disabled
    StatProposed,   // any other flag, on day 7 of the server's week or after 17:00:00 server time
    RoutineProposed // any other flag, otherwise
};
// Reads the examination's stat flag and the server's clock in one statement.
StatDefault ReadStatDefault(db::Connection& conn, const QString& labExamCode);
// The rule for a flag at a server time: day 7 is Saturday (Sunday is day 1); "after five" is later than
// 17:00:00 of that day.
StatDefault StatDefaultFor(const QString& statFlag, const QDateTime& serverNow);

// The room's rate class (STATION..sp_Nurse_Get_RoomClassification), upper-cased; empty when none.
QString GetRoomClassification(db::Connection& conn, const QString& room);
// The rate class by which the request dialogs price: "A" when the patient-type procedure knows
// nothing, "F" for a special patient, "A" for an ordinary out-patient, else the room's class.
QString GetPatientRateClass(db::Connection& conn, const QString& idNum, const QString& patientType,
                            const QString& room);

// The largest quantity of an examination: MaxQty for a procedure with an open quantity, else 1.
double GetLabExamMaxQty(db::Connection& conn, const QString& code);
double GetXrayExamMaxQty(db::Connection& conn, const QString& code);
double GetUltraExamMaxQty(db::Connection& conn, const QString& code);
// The largest quantity of another department's own item (its MaxQty; 1 when it has none or no row).
double GetOtherRevenueMaxQty(db::Connection& conn, const QString& deptCode, const QString& code);

// The examination's price for a room class (STATION..Nurse_GetExamAmount, or the department's own
// amount procedure of the same arguments); nothing when there is no row. The value is as the procedure
// gives it (possibly null).
inline const QString NurseExamAmount = QStringLiteral("STATION..Nurse_GetExamAmount");
std::optional<db::Value> GetExamAmount(db::Connection& conn, const QString& deptCode,
                                       const QString& roomClass, const QString& code,
                                       const QString& procedure = NurseExamAmount);
// Column rateF, named Amount, of the exam table's row for the code (special patients' price);
// nothing when there is no row. The table and its ID column are the caller's fixed names.
std::optional<db::Value> GetExamRateF(db::Connection& conn, const QString& table, const QString& idColumn,
                                      const QString& code);

// Whether an ID number is an out-patient visit by the request form's rule: trimmed and upper-cased, it
// ends in "B".
bool IsOutPatientID(const QString& idNum);
// "O" for an out-patient visit by that rule, "I" otherwise: the form's own patient type, never the one
// another window set.
QString PatientTypeOf(const QString& idNum);

} // namespace request_orders
