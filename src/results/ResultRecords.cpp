#include "results/ResultRecords.h"

#include "charging/PatientInfo.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"

namespace results {

namespace {

QString dateText(const db::Value& v) {
    const QDate d = v.datePart();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Runs one statement of the save and stops at the first entry of the error list.
db::Recordset run(db::Connection& conn, const QString& procedure, const db::Params& values) {
    db::Recordset rs = conn.exec(procedure, values);
    db::ThrowIfErrors(conn);
    return rs;
}

// A cash assessment line that awaits its result, as the result list lists it: paid, valid, none yet.
const QString LineAwaiting = QStringLiteral(
    " AND GCResultID IS NULL AND RecordStatus = '1' AND ORNumber IS NOT NULL AND ORNumber <> ''");

// The slip's lines of the examination: all of them, or only the row's own line when it is known.
QString lineKeys(const QString& refNum, const ResultTransaction& t, db::Params& params) {
    QString sql = QStringLiteral(" Refnum = ? AND Idnum = ? AND Revenueid = ? AND itemid = ?");
    params.insert(params.end(), {refNum, t.IdNum, t.RevenueID, t.ItemID});
    if (!t.TransNum.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TransNum = ?");
        params.emplace_back(t.TransNum.trimmed().toLongLong());
    }
    return sql;
}

// Links the result to exactly one line still awaiting it: the row's own line, or when that is not
// known the slip's first such line of the examination. Answers how many lines it linked (0 or 1).
long linkCashLine(db::Connection& conn, const QString& resultID, const QString& refNum,
                  const ResultTransaction& t) {
    db::Params params{resultID};
    QString sql = QStringLiteral("UPDATE Billing..tbCashAssessment SET GCResultid = ? WHERE");
    if (!t.TransNum.trimmed().isEmpty())
        sql += lineKeys(refNum, t, params);
    else
        sql += QStringLiteral(" TransNum = (SELECT MIN(TransNum) FROM Billing..tbCashAssessment WHERE") +
               lineKeys(refNum, t, params) + LineAwaiting + QLatin1Char(')');
    const long linked = conn.execute(sql + LineAwaiting, params);
    db::ThrowIfErrors(conn);
    return linked;
}

// What became of the cash assessment line(s) that no longer await a result, in the words of the refusal.
QString whyNotAwaiting(db::Connection& conn, const QString& refNum, const ResultTransaction& t) {
    db::Params params;
    const QString where = lineKeys(refNum, t, params);
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT GCResultID, RecordStatus FROM Billing..tbCashAssessment WHERE") + where, params);
    bool valid = false;
    for (const std::vector<db::Value>& row : rs.rows()) {
        if (!row[0].isNull())
            return AlreadyResulted;
        valid = valid || row[1].toString().trimmed() == QLatin1String("1");
    }
    return valid ? AssessmentNotPaid : AssessmentRevoked;
}

} // namespace

PatientHeader ReadPatientHeader(db::Connection& conn, const SelectedPatient& patient) {
    PatientHeader h;
    h.IdNum = patient.IdNum;
    h.HospNum = patient.HospNum;
    h.InOut = patient.PatientType;
    const std::optional<PatientInfo> info =
        charging::GetPatientInfo(conn, patient.PatientType, patient.HospNum, patient.IdNum);
    if (!info)
        return h;
    h.Found = true;
    h.LastName = info->LastName.trimmed();
    h.FirstName = info->FirstName.trimmed();
    h.MiddleName = info->MiddleName.trimmed();
    h.Sex = info->Sex;
    h.Status = info->CivilStatus;
    h.Dob = dateText(info->BirthDate);
    h.Age = info->Age;
    h.Room = info->Room;
    h.CompanyName = info->Account;
    h.DateAdmitted = dateText(info->AdmDate);
    h.Address = info->Barangay;
    h.RoomClassID = info->RoomClassID;
    return h;
}

QString GetNextResultID(db::Connection& conn, FirstResultID first) {
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT MAX(ResultID) + 1 AS NextID FROM Clinical_Area..tbGenericMaster"), {});
    if (rs.empty())
        return {};
    rs.MoveFirst();
    const db::Value next = rs.Fields(0);
    if (next.isNull() || next.toString().trimmed().isEmpty())
        return QString::number(static_cast<int>(first));
    return QString::number(next.toInt());
}

db::Recordset ReadWrittenResult(db::Connection& conn, const QString& procedure, const QString& resultID) {
    db::Recordset rs = conn.exec(procedure, {resultID});
    if (rs.empty())
        throw db::Error(3021, QStringLiteral("ADODB.Field"),
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                       "Requested operation requires a current record."));
    rs.MoveFirst();
    return rs;
}

db::Recordset LoadAudiometrists(db::Connection& conn) {
    return conn.open(QStringLiteral("Select AudioMetristID, StaffName from Clinical_Area..tbgenericaudiometrist"), {});
}

QString SaveResult(db::Connection& conn, const ResultTransaction& t, FirstResultID first, const DetailSave& detail,
                   const DetailSave& last) {
    // A result without a number would be listed nowhere.
    if (t.ResultID.trimmed().isEmpty())
        throw db::Error(0, QStringLiteral("Result entry"), NoResultNumber);
    const bool isNew = t.ResultID.trimmed() == QLatin1String("NEW");
    // A cash patient's amount goes into the master row: it is checked before anything is written.
    const bool cash = isNew && t.PatientType == QLatin1String("C");
    bool amountOk = true;
    const Money amount = cash ? Money::parse(t.Amount.trimmed(), &amountOk).rounded(2) : Money();
    if (!amountOk)
        throw db::Error(13, QStringLiteral("Result entry"), AmountNotANumber.arg(t.Amount.trimmed()));
    // The transaction takes the write lock first, so no other workstation draws the same number before
    // this save has given it to a master row.
    db::Transaction transaction(conn);
    const QString resultID = isNew ? GetNextResultID(conn, first) : t.ResultID.trimmed();
    if (resultID.isEmpty())
        throw db::Error(0, QStringLiteral("Result entry"), NoResultNumber);

    detail(conn, resultID);
    db::ThrowIfErrors(conn);

    if (isNew) {
        const QString refNum = t.RefNum.trimmed();
        if (cash) {
            const QDateTime now =
                conn.open(QStringLiteral("SELECT GETDATE() AS Tdate FROM Patient_Data..tbHospitalInfo"), {})
                    .Fields(0)
                    .toDateTime();
            run(conn, QStringLiteral("Clinical_Area..spGeneric_MasterInsertion"),
                {t.HospNum, t.IdNum, t.ItemID, amount.toDouble(),
                 QStringLiteral("1"), fmt::Format(now, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")), t.RevenueID,
                 QStringLiteral("W"), t.UserID, t.PatientType, t.Room, t.ReaderID, refNum});
            // Linked only while it is still as the list showed it: paid, valid and without a result.
            if (linkCashLine(conn, resultID, refNum, t) == 0)
                throw db::Error(0, QStringLiteral("Result entry"), whyNotAwaiting(conn, refNum, t));
        }
        db::Recordset numbered = run(conn, QStringLiteral("Clinical_Area..spGeneric_UpdateMaster"),
                                     {refNum, t.IdNum, t.RevenueID, t.ItemID, resultID});
        // Resulted meanwhile from another workstation: this save must not take its place.
        if (numbered.empty() || numbered.Fields(0).toInt() == 0)
            throw db::Error(0, QStringLiteral("Result entry"), AlreadyResulted);
    }
    if (last) {
        last(conn, resultID);
        db::ThrowIfErrors(conn);
    }
    transaction.commit();
    return resultID;
}

} // namespace results
