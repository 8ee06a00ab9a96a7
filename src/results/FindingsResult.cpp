/*
 * Loads and saves three kinds of findings results through one pair of functions. Both first ask
 * statementsOf for the kind's procedure and number of findings, then loop over that number. Load
 * and save therefore agree on how many findings a kind has, and the differences between kinds stay
 * in one place.
 */
#include "results/FindingsResult.h"

#include "platform/db/Connection.h"
#include "results/ResultRecords.h"

namespace results {

namespace {

struct Statements {
    const char* load;
    const char* save;
    const char* dated; // the column of the result's date
    int findings;
};

Statements statementsOf(FindingsKind kind) {
    switch (kind) {
    case FindingsKind::EMG:
        return {"Clinical_Area..spGeneric_GetEMGResult", "Clinical_Area..spGeneric_SaveEMGResult", "ReportDate", 4};
    case FindingsKind::EEG:
        return {"Clinical_Area..spGeneric_GetEEGResult", "Clinical_Area..spGeneric_SaveEEGResult", "ReportDate", 1};
    case FindingsKind::Standard:
        break;
    }
    // Standard leaves the switch to reach this return, as would a value outside the enumerators.
    return {"Clinical_Area..spGeneric_GetStandardResult", "Clinical_Area..spGeneric_SaveStandardResult",
            "VerifiedDate", 1};
}

// A single finding has an unnumbered column; several are numbered from 1, so for EMG index 0 gives
// Findings1 and index 3 gives Findings4.
QString findingsColumn(const Statements& s, int i) {
    return s.findings == 1 ? QStringLiteral("Findings") : QStringLiteral("Findings%1").arg(i + 1);
}

} // namespace

FindingsRecord LoadFindingsResult(db::Connection& conn, FindingsKind kind, const QString& resultID) {
    const Statements s = statementsOf(kind);
    db::Recordset rs = ReadWrittenResult(conn, QString::fromLatin1(s.load), resultID);
    auto text = [&rs](const QString& name) { return rs.Fields(name).toString(); };
    FindingsRecord r;
    r.ReadersID = text(QStringLiteral("ReadersID"));
    r.AudiometristID = text(QStringLiteral("Audiometristid"));
    r.StaffName = text(QStringLiteral("StaffName"));
    r.ReaderName = text(QStringLiteral("ReaderName"));
    r.Dated = rs.Fields(QString::fromLatin1(s.dated));
    for (int i = 0; i < s.findings; ++i)
        r.Findings << text(findingsColumn(s, i));
    r.Interpretation = text(QStringLiteral("Interpretation"));
    return r;
}

void SaveFindingsDetail(db::Connection& conn, FindingsKind kind, const QString& resultID, const FindingsDetail& d) {
    const Statements s = statementsOf(kind);
    db::Params values{resultID, d.RefNum.trimmed(), d.HospNum, d.IdNum, d.ItemID, d.ReaderID, d.AudiometristID};
    // Passes exactly the kind's number of findings: two texts for EMG are followed by two null
    // ones, and extra texts are dropped, so the interpretation stays the twelfth value.
    for (int i = 0; i < s.findings; ++i)
        values.push_back(i < d.Findings.size() ? d.Findings[i] : QString());
    values.push_back(d.Interpretation);
    conn.exec(QString::fromLatin1(s.save), values);
}

} // namespace results
