#pragma once

#include "platform/db/Value.h"
#include "results/ResultRecords.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The results written as findings and an interpretation: the EMG result (four findings), the EEG
// result and the standard result (one findings text each), as their detail procedures write them and
// their loads read them back.
namespace results {

enum class FindingsKind { EMG, EEG, Standard };

// A written result as it is read back; a missing value is an empty text. `Dated` is the date the
// result carries (the EMG and EEG report date, the standard result's verified date).
struct FindingsRecord {
    QString ReadersID, AudiometristID, StaffName, ReaderName;
    db::Value Dated;
    QStringList Findings; // four for EMG, one otherwise
    QString Interpretation;
};
// Reads the written result of that number; a number without a result raises db::Error, as does a failure.
FindingsRecord LoadFindingsResult(db::Connection& conn, FindingsKind kind, const QString& resultID);

// What the detail save writes besides the result number; findings and interpretation as typed.
struct FindingsDetail : ResultKeys {
    QStringList Findings; // four for EMG, one otherwise
    QString Interpretation;
};
// The detail statement of a save (run inside the save frame's transaction).
void SaveFindingsDetail(db::Connection& conn, FindingsKind kind, const QString& resultID, const FindingsDetail& d);

} // namespace results
