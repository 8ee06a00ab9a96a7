/*
 * Reads one written ear-care result into a record and writes a result's details, each through a
 * stored procedure on the caller's connection; the load turns the ear columns into three-state
 * values, while the save passes them as texts.
 */
#include "results/EarCareResult.h"

#include "platform/db/Connection.h"
#include "results/ResultRecords.h"

namespace results {

namespace {

// A null or blank column is caught before toBool, so that an ear without an outcome stays empty
// instead of being read as a PASS or REFER.
std::optional<bool> ear(const db::Value& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toBool();
}

} // namespace

EarCareRecord LoadEarCareResult(db::Connection& conn, const QString& resultID) {
    db::Recordset rs = ReadWrittenResult(conn, QStringLiteral("Clinical_Area..spGeneric_GetEarCareResult"), resultID);
    auto text = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
    EarCareRecord r;
    r.ReadersID = text("ReadersID");
    r.AudiometristID = text("Audiometristid");
    r.StaffName = text("StaffName");
    r.ReaderName = text("ReaderName");
    r.VerifiedDate = text("VerifiedDate");
    r.FirstRightEar = ear(rs.Fields(QStringLiteral("FirstRightEar")));
    r.SecondRightEar = ear(rs.Fields(QStringLiteral("SecondRightEar")));
    r.FirstLeftEar = ear(rs.Fields(QStringLiteral("FirstLeftEar")));
    r.SecondLeftEar = ear(rs.Fields(QStringLiteral("SecondLeftEar")));
    r.Comments = text("Comments");
    return r;
}

void SaveEarCareDetail(db::Connection& conn, const QString& resultID, const EarCareDetail& d) {
    // The values go by position, so their order must stay that of the procedure's parameters.
    conn.exec(QStringLiteral("clinical_area..sp_Save_tbOAEREsults"),
              {resultID, d.RefNum.trimmed(), d.HospNum, d.IdNum, d.ItemID, d.ReaderID, d.AudiometristID,
               d.FirstRightEar, d.SecondRightEar, d.FirstLeftEar, d.SecondLeftEar, d.Comments});
}

} // namespace results
