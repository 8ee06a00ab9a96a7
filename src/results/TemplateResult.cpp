/*
 * Reads result forms, the results saved on them and the staff who prepare them, and writes a
 * template result's detail row. The reads turn rows into plain structs or texts, so callers need
 * not handle a recordset. No function here opens a transaction: SaveTemplateDetail relies on the
 * save around it for that and for the error check.
 */
#include "results/TemplateResult.h"

#include "platform/db/Connection.h"

namespace results {

std::vector<ResultForm> LoadResultForms(db::Connection& conn, const QString& revenueID) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT FormatID AS Format, Description, InterPretation"
                                                " FROM Clinical_Area..tbGenericResultFormats WHERE Revenueid = ?"),
                                 {revenueID});
    std::vector<ResultForm> forms;
    // Columns are taken by position, so the SELECT list and the fields of ResultForm must keep the
    // same order.
    for (const auto& row : rs.rows())
        forms.push_back({row[0].toString(), row[1].toString(), row[2].toString()});
    return forms;
}

// Sorts by FormatID and uses the first row. A form with an empty body and a revenue code without
// forms both give an empty text, so the caller can't tell them apart here.
QString DefaultInterpretation(db::Connection& conn, const QString& revenueID) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT InterPretation FROM Clinical_Area..tbGenericResultFormats"
                                                " WHERE RevenueID = ? ORDER BY FormatID"),
                                 {revenueID});
    if (rs.empty())
        return {};
    rs.MoveFirst();
    return rs.Fields(0).toString();
}

QString GetExamDescription(db::Connection& conn, const QString& revenueID, const QString& itemID) {
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT Description FROM Billing..tbBillExamListing WHERE Revenueid = ? AND Itemid = ?"),
        {revenueID, itemID});
    if (rs.empty())
        return {};
    rs.MoveFirst();
    return rs.Fields(0).toString();
}

// Two lines of one slip for the same examination share all four charge keys, so the result number
// has to separate them. If the window holds 12, forms saved under 12 are marked; those under 15
// are marked only while no master row has 15.
std::set<QString> FormsWithResult(db::Connection& conn, const FormResultKeys& keys) {
    // One statement for the whole list: the forms list is marked as it is shown.
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT DISTINCT r.FormatId FROM Clinical_Area..tbGenericResults r"
                       " WHERE r.Hospnum = ? AND r.Idnum = ? AND r.ExamID = ? AND r.refnum = ?"
                       " AND r.FormatId IS NOT NULL AND (r.ResultID = ? OR NOT EXISTS"
                       " (SELECT 1 FROM Clinical_Area..tbGenericMaster g WHERE g.ResultID = r.ResultID))"),
        {keys.HospNum, keys.IdNum, keys.ItemID, keys.RefNum, keys.ResultID.trimmed()});
    std::set<QString> formats;
    for (const auto& row : rs.rows())
        formats.insert(row[0].toString());
    return formats;
}

// An empty optional means no row, while an empty text means a row whose result is blank. The
// result number is compared as given, whereas FormsWithResult trims its own.
std::optional<QString> LoadFormResult(db::Connection& conn, const QString& hospNum, const QString& idNum,
                                      const QString& resultID, const QString& formatID) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT Resultrtf FROM Clinical_Area..tbGenericResults"
                                                " WHERE Hospnum = ? AND Idnum = ? AND ResultID = ? AND FormatId = ?"),
                                 {hospNum, idNum, resultID, formatID});
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    return rs.Fields(0).toString();
}

// Answers nothing for an unknown number, where ReadWrittenResult raises an error instead.
std::optional<TemplateResultRecord> LoadTemplateResult(db::Connection& conn, const QString& resultID) {
    db::Recordset rs = conn.exec(QStringLiteral("Clinical_Area..spGeneric_GetResult"), {resultID});
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    // Holds the recordset by reference and reads its current row, so MoveFirst has to come before
    // the first use.
    auto text = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
    // Filled by position: all eight fields are QString, so the compiler would not notice two that
    // changed places.
    return TemplateResultRecord{text("VerifiedBy"),  text("StaffName"),      text("ReadersID"),
                                text("ReaderName"),  text("VerifiedDate"),   text("Interpretation"),
                                text("TemplateTitle"), text("CaseNum")};
}

std::vector<Preparer> LoadPreparers(db::Connection& conn) {
    // The left join keeps an active member who has no row in tbPasswordMain; an inner join would
    // drop them from the list.
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT DISTINCT m.Userid, p.LastName, p.FirstName, p.MiddleName FROM Clinical_Area..tbGenericMedTech m"
                       " LEFT JOIN Password..tbPasswordMain p ON p.Employeeid = m.Userid WHERE m.isActive = '1'"),
        {});
    // A member with a row per department is listed once (DISTINCT).
    std::vector<Preparer> staff;
    for (const auto& row : rs.rows())
        staff.push_back({row[0].toString(), row[1].toString() + QStringLiteral(", ") + row[2].toString() +
                                                QStringLiteral(", ") + row[3].toString()});
    return staff;
}

// Leaves the error list unread: SaveResult checks it as soon as its detail step returns, and any
// other caller has to do the same. The reference is trimmed as SaveResult trims its own, so the
// detail and master rows carry the same text. The values go to the procedure by position, result
// number first.
void SaveTemplateDetail(db::Connection& conn, const QString& resultID, const TemplateDetail& d) {
    conn.exec(QStringLiteral("Clinical_Area..spGeneric_SaveResult"),
              {resultID, d.RefNum.trimmed(), d.HospNum, d.IdNum, d.RevenueID, d.ItemID, d.ReaderID, d.AudiometristID,
               d.Rtf, d.FormatID, d.CaseNum});
}

// The spacing is part of the text: "A", "B" and "123" give "Result Entry for Patient : A, B( 123
// ); ", with a space at the end.
QString TemplateAuditRemark(const QString& lastName, const QString& firstName, const QString& refNum) {
    return QStringLiteral("Result Entry for Patient : ") + lastName + QStringLiteral(", ") + firstName +
           QStringLiteral("( ") + refNum + QStringLiteral(" ); ");
}

} // namespace results
