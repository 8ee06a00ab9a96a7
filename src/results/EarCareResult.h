#pragma once

#include "results/ResultRecords.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The ear-care (hearing screening) result record, as its detail procedure writes it and its load reads it.
namespace results {

// A written result as it is read back. An ear is PASS (true), REFER (false) or neither (empty).
struct EarCareRecord {
    QString ReadersID, AudiometristID, StaffName, ReaderName, VerifiedDate;
    std::optional<bool> FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar;
    QString Comments;
};
// Reads the written result of that number; a number without a result raises db::Error, as does a failure.
EarCareRecord LoadEarCareResult(db::Connection& conn, const QString& resultID);

// What the detail save writes besides the result number; the ears are "1" PASS or "0".
struct EarCareDetail : ResultKeys {
    QString FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar;
    QString Comments;
};
// The detail statement of a save (run inside the save frame's transaction).
void SaveEarCareDetail(db::Connection& conn, const QString& resultID, const EarCareDetail& d);

} // namespace results
