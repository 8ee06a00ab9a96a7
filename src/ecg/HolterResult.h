#pragma once

#include "ecg/LogBook.h"

#include <QString>

#include <optional>

namespace Varnex_User {
class clsCurrentUser;
}

// The 24-hour Holter result of one request. Every statement runs through the sign-in component (its
// Execute and its transaction), on the connection's default database.
namespace ecg {

// The patient's address as the Holter report prints it: the house and street, barangay and town, each
// followed by ", " when it is not empty, then the province; a comma left at the end goes.
QString HolterAddress(const QString& houseStreet, const QString& barangay, const QString& town,
                      const QString& province);

// What the Holter window saves and prints: its boxes as they stand.
struct HolterEntries : ResultRequest {
    QString Height, Weight, BP, ExamTime, FinalReport;

    // What only the report data takes.
    QString LastName, FirstName, MiddleName, Age, Sex, Reader;
    QString Address; // built at load
};

// Saves the result in one transaction of the component: the log-book entry, the measurements and the
// final report ("1" when an existing result is edited, "0" for a new one), and for a new result the
// request's status and the ward's request and log-book entry. A failing statement rolls every one of
// them back and reaches the caller.
void SaveHolterResult(Varnex_User::clsCurrentUser& user, const HolterEntries& e, bool viewingMode);

// Prepares the Holter report's data for the signed-in user.
void PrepareHolterReport(Varnex_User::clsCurrentUser& user, const HolterEntries& e);

// The stored measurements and final report of a request (its number trimmed); none when it has none.
struct StoredHolterReport {
    QString Height, Weight, BP, FinalReport, ExamTime;
};
std::optional<StoredHolterReport> LoadHolterReport(Varnex_User::clsCurrentUser& user, const QString& requestNum);

// The patient as the patient master stores it (the sex as its code); none when there is no such patient.
struct MasterPatient {
    QString LastName, FirstName, MiddleName, BirthDate, Age, Sex;
};
std::optional<MasterPatient> LoadMasterPatient(Varnex_User::clsCurrentUser& user, const QString& hospNum);

} // namespace ecg
