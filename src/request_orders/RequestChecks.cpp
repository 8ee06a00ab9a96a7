/*
 * Each look-up here runs on the caller's connection and turns the first row of a query or
 * procedure into a plain value. An empty result is an ordinary answer, not an error: depending on
 * the look-up it gives nothing, an empty string, "A" or a quantity of 1. No result is kept between
 * calls, so a repeated question reads the database again. The message builders, the stat rule and
 * the ID rule use only their arguments and need no connection.
 */
#include "request_orders/RequestChecks.h"

#include "platform/db/Connection.h"

#include <QTime>

namespace request_orders {

namespace {

// A row decides that a time was found, not its text: a field of blanks gives an engaged optional
// holding an empty string. Callers must therefore test the optional itself.
std::optional<QString> firstTime(db::Connection& conn, const QString& procedure, const QString& idNum,
                                 const QString& itemCode, const QString& deptCode, const char* field) {
    db::Recordset rs = conn.exec(procedure, {idNum.trimmed(), itemCode.trimmed(), deptCode.trimmed()});
    if (rs.Eof())
        return std::nullopt;
    return rs.Fields(field).toString().trimmed();
}

// Table and key are pasted into the statement, because names cannot be bound as parameters, so
// they must stay fixed names; only the code is bound. With both flags 1 and MaxQty 5 the result is
// 5; with Openquantity 0 or null it is 1, whatever MaxQty holds.
double maxQty(db::Connection& conn, const QString& table, const QString& key, const QString& code) {
    db::Recordset rs =
        conn.open(QStringLiteral("SELECT CASE WHEN ISNULL(Isprocedure, 0) = 1 AND "
                                 "ISNULL(Openquantity, 0) = 1 THEN MaxQty ELSE 1 END AS MaxQty "
                                 "FROM %1 WHERE %2 = ?")
                      .arg(table, key),
                  {code.trimmed()});
    if (rs.Eof())
        return 1;
    // A procedure with an open quantity but no maximum is limited to one, like any other.
    const db::Value& v = rs.Fields("MaxQty");
    return v.isNull() ? 1 : v.toDouble();
}

} // namespace

std::optional<QString> OpenRequestTime(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                       const QString& deptCode) {
    return firstTime(conn, QStringLiteral("STATION..Nurse_CheckExamStatus"), idNum, itemCode, deptCode,
                     "RequestDate");
}

std::optional<QString> ProcessedTodayTime(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                          const QString& deptCode) {
    return firstTime(conn, QStringLiteral("STATION..Nurse_CheckExam_Posted"), idNum, itemCode, deptCode,
                     "processdate");
}

QString AlreadyRequestedMessage(const QString& requestTime) {
    return QStringLiteral("Item is already requested. Time: ") + requestTime;
}

QString RepeatQuestion(const QString& processTime) {
    return QStringLiteral("This Request has been PROCCESSED TODAY AT ") + processTime +
           QStringLiteral("! Do you wish to REPEAT it ?");
}

// The flag is compared exactly, so "y" or an empty flag falls through to the clock rule.
StatDefault StatDefaultFor(const QString& statFlag, const QDateTime& serverNow) {
    if (statFlag == QLatin1String("Y"))
        return StatDefault::StatOnly;
    if (statFlag == QLatin1String("N"))
        return StatDefault::RoutineOnly;
    // The server counts Sunday as day 1, so Saturday is day 7.
    const int dayOfWeek = serverNow.date().dayOfWeek() % 7 + 1;
    // Strictly later: 17:00:00 itself still proposes routine, 17:00:01 proposes stat. The rule
    // starts afresh at midnight, so Tuesday 02:00 proposes routine, while Saturday (6 % 7 + 1 = 7)
    // proposes stat at any hour.
    const bool afterFive = serverNow.time() > QTime(17, 0, 0);
    return dayOfWeek == 7 || afterFive ? StatDefault::StatProposed : StatDefault::RoutineProposed;
}

// The time comes from the same row as the flag, so the workstation's clock plays no part. ISNULL
// turns a missing flag into empty text, which leaves the choice to the clock.
StatDefault ReadStatDefault(db::Connection& conn, const QString& labExamCode) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT ISNULL(Stat, '') AS Stat, GETDATE() AS ServerNow "
                                                "FROM Build_File..tbcoLabExam WHERE LabexamID = ?"),
                                 {labExamCode});
    if (rs.Eof())
        return StatDefault::Unchanged;
    return StatDefaultFor(rs.Fields("Stat").toString(), rs.Fields("ServerNow").toDateTime());
}

QString GetRoomClassification(db::Connection& conn, const QString& room) {
    db::Recordset rs =
        conn.exec(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {room.trimmed()});
    if (rs.Eof())
        return {};
    return rs.Fields("RoomClassID").toString().toUpper();
}

// With isSpecial 0, type "O" gives "A" and "I" gives the room's class; 1 or 9 gives "F" for either
// type. The type is compared as passed, so it must be exactly "O" to count as an out-patient.
QString GetPatientRateClass(db::Connection& conn, const QString& idNum, const QString& patientType,
                            const QString& room) {
    db::Recordset rs = conn.exec(QStringLiteral("Clinical_Area..sp_Generic_Get_PatientType"),
                                 {idNum.trimmed(), patientType.trimmed()});
    if (rs.Eof())
        return QStringLiteral("A");
    const db::Value& special = rs.Fields("isSpecial");
    const QString text = special.toString().trimmed();
    // The null test keeps a missing mark from counting as 0, however null is rendered as text.
    // Such a patient gets the room's class, even as an out-patient.
    if (!special.isNull() && text == QLatin1String("0"))
        return patientType == QLatin1String("O") ? QStringLiteral("A") : GetRoomClassification(conn, room);
    if (text == QLatin1String("1") || text == QLatin1String("9"))
        return QStringLiteral("F");
    return GetRoomClassification(conn, room);
}

double GetLabExamMaxQty(db::Connection& conn, const QString& code) {
    return maxQty(conn, QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabexamID"), code);
}
double GetXrayExamMaxQty(db::Connection& conn, const QString& code) {
    return maxQty(conn, QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayexamID"), code);
}
double GetUltraExamMaxQty(db::Connection& conn, const QString& code) {
    return maxQty(conn, QStringLiteral("BUILD_FILE..tbCoultraExam"), QStringLiteral("UltraexamID"), code);
}

// Unlike the examination tables, no procedure or open-quantity flag is consulted here: a MaxQty
// that is set applies as it stands. The item is found by code and department together, bound in
// that order, the reverse of the parameters.
double GetOtherRevenueMaxQty(db::Connection& conn, const QString& deptCode, const QString& code) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT MaxQty FROM Build_File..tbCoOtherRevenue "
                                                "WHERE OtherRevenueID = ? AND OtherSectionid = ?"),
                                 {code.trimmed(), deptCode.trimmed()});
    if (rs.Eof() || rs.Fields("MaxQty").isNull())
        return 1;
    return rs.Fields("MaxQty").toDouble();
}

// The arguments are positional, so a substitute procedure must take department, room class and
// code in this order and return a column Amount. Callers have two empty cases to handle: no
// optional means no row, an optional holding null means a row without a price.
std::optional<db::Value> GetExamAmount(db::Connection& conn, const QString& deptCode,
                                       const QString& roomClass, const QString& code,
                                       const QString& procedure) {
    db::Recordset rs = conn.exec(procedure, {deptCode, roomClass, code});
    if (rs.Eof())
        return std::nullopt;
    return rs.Fields("Amount");
}

std::optional<db::Value> GetExamRateF(db::Connection& conn, const QString& table, const QString& idColumn,
                                      const QString& code) {
    db::Recordset rs =
        conn.open(QStringLiteral("SELECT rateF AS Amount FROM %1 WHERE %2 = ?").arg(table, idColumn), {code});
    if (rs.Eof())
        return std::nullopt;
    return rs.Fields("Amount");
}

// For example " 123b " counts as an out-patient visit; an empty ID does not, so PatientTypeOf
// gives "I" for it.
bool IsOutPatientID(const QString& idNum) {
    return idNum.trimmed().toUpper().endsWith(QLatin1Char('B'));
}

QString PatientTypeOf(const QString& idNum) {
    return IsOutPatientID(idNum) ? QStringLiteral("O") : QStringLiteral("I");
}

} // namespace request_orders
