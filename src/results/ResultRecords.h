#pragma once

#include "core/SelectedPatient.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace db {
class Connection;
class Recordset;
}

// What every result window shares: its patient header, the next result number and the save that
// records a new result against its charge or paid cash assessment.
namespace results {

// The patient header boxes of a result window, as they are filled from the selected patient.
struct PatientHeader {
    QString IdNum, HospNum, InOut; // from the selected patient
    bool Found = false;            // the rest only when the patient-info procedure returned a row
    QString LastName, FirstName, MiddleName, Sex, Status, Dob, Age, Room, CompanyName, DateAdmitted, Address;
    QString RoomClassID;
};
// Reads the header of the selected patient. A failure raises db::Error.
PatientHeader ReadPatientHeader(db::Connection& conn, const SelectedPatient& patient);

// Where the result numbers start: the template and standard windows draw "1" first, the ear-care, EEG
// and EMG windows "0".
enum class FirstResultID { One = 1, Zero = 0 };
// One more than the highest result number of the master table, or the first number when there is none.
// A failure raises db::Error.
QString GetNextResultID(db::Connection& conn, FirstResultID first);

// The row of a written result, read with the window's load procedure (positioned on it); a number
// without a result raises db::Error, as a read past the last record does, as does a failure.
db::Recordset ReadWrittenResult(db::Connection& conn, const QString& procedure, const QString& resultID);

// The audiometrists of the staff picker: code, then name. A failure raises db::Error.
db::Recordset LoadAudiometrists(db::Connection& conn);

// The transaction fields and the boxes of a result window that the master-row steps write.
struct ResultTransaction {
    QString ResultID; // "NEW" or the written result's number, as txtResultID holds it
    QString RefNum;
    QString HospNum;
    QString IdNum;
    QString ItemID;
    QString Amount;
    QString PatientType; // txtInOut; "C" is a cash assessment
    QString Room;
    QString ReaderID;    // the verifying doctor
    QString RevenueID;   // the revenue code the master-row steps carry
    QString UserID;      // the signed-in user's employee code
    QString TransNum;    // a cash assessment's line as the list showed it; empty: not known
};

// What every detail save writes after the result number: the row's reference, patient and item, and the
// verifying doctor's and the staff member's codes.
struct ResultKeys {
    QString RefNum, HospNum, IdNum, ItemID, ReaderID, AudiometristID;
};

// A result window's own detail procedure: runs its statement(s) with the result number first.
using DetailSave = std::function<void(db::Connection& conn, const QString& resultID)>;

// Saves a result in one transaction: the result number (drawn after the write lock is taken, for a new
// result), the window's detail, then for a new result the master-row steps; the error list is looked at
// after each statement. A new cash result is linked to exactly one line of the assessment: the row's
// own line (`TransNum`) when it is known, otherwise the first of the slip's lines of that examination
// still awaiting a result, so that a slip assessing one examination twice takes two results. A result
// without a number, a new result whose charge is already numbered, and a new result of a cash
// assessment line that is no longer paid, valid and without a result are refused with nothing
// written. `last`, when given, runs after them in the same transaction (a window's audit line).
// Returns the result number. A failure raises db::Error with nothing written.
QString SaveResult(db::Connection& conn, const ResultTransaction& t, FirstResultID first, const DetailSave& detail,
                   const DetailSave& last = {});

// The message of a new cash patient's result whose amount is no number; nothing is written.
inline const QString AmountNotANumber = QStringLiteral("The amount \"%1\" is not a number. The result was not saved.");

// The message of a save whose charge or cash assessment was resulted meanwhile elsewhere.
inline const QString AlreadyResulted =
    QStringLiteral("This examination already has a result. The result was not saved.");
// The messages of a cash assessment's result that finds it revoked, or no longer paid, since it was listed.
inline const QString AssessmentRevoked =
    QStringLiteral("This assessment was revoked. The result was not saved.");
inline const QString AssessmentNotPaid = QStringLiteral("This assessment is not paid. The result was not saved.");
// The message of a save without a result number; nothing is written.
inline const QString NoResultNumber = QStringLiteral("The result has no result number. The result was not saved.");

} // namespace results
