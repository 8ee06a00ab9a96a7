/*
 * Reads and writes the result forms of a revenue code and their assignment to examinations, and
 * does the page arithmetic for printing text by lines. SaveResultForm and AssignFormat open their
 * own transaction; the plain insert, update and delete do not. Each write looks at the
 * connection's error list before it goes on, so a failure leaves by exception ahead of any commit.
 */
#include "results/ResultTemplates.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace results {

QString AddResultForm(db::Connection& conn, const QString& revenueID, const QString& description,
                      const QString* interpretation) {
    // The number is read and used by one statement; the unique index on FormatID backs it.
    db::Recordset rs = conn.open(
        QStringLiteral("INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, RevenueID, Description, "
                       "Interpretation) SELECT COALESCE(MAX(FormatID), 1) + 1, ?, ?, ? "
                       "FROM Clinical_Area..tbGenericResultFormats RETURNING FormatID"),
        {revenueID, description, interpretation ? db::Value(*interpretation) : db::Value()});
    // Checked before the row is read: MAX without GROUP BY yields one row even over an empty
    // table, so a clean insert has a row for front().
    db::ThrowIfErrors(conn);
    return rs.rows().front()[0].toString();
}

// Finds the form by number alone, unlike DeleteResultForm, which also asks for the revenue code.
// Text that is no number becomes 0 in toLongLong, not an error.
void UpdateResultForm(db::Connection& conn, const QString& formatID, const QString& description,
                      const QString& interpretation) {
    conn.execute(QStringLiteral("UPDATE Clinical_Area..tbGenericResultFormats SET Description = ?, "
                                "Interpretation = ? WHERE FormatID = ?"),
                 {description, interpretation, formatID.toLongLong()});
    db::ThrowIfErrors(conn);
}

// Works on its own copy, so the caller's text stays as it was. SaveResultForm stores the body just
// as it receives it, so this conversion has to come before that call.
QString StoredInterpretation(QString rtf) {
    return rtf.replace(QChar(u'`'), QChar(u'\''));
}

QString SaveResultForm(db::Connection& conn, bool editing, const QString& formatID, const QString& revenueID,
                       const QString& description, const QString& interpretation) {
    db::Transaction t(conn);
    QString id = formatID;
    // An edit keeps the number it came with and ignores revenueID; a new form ignores formatID and
    // takes the number its insert returned.
    if (editing)
        UpdateResultForm(conn, formatID, description, interpretation);
    else
        id = AddResultForm(conn, revenueID, description, &interpretation);
    t.commit();
    return id;
}

void DeleteResultForm(db::Connection& conn, const QString& revenueID, const QString& formatID) {
    conn.execute(QStringLiteral("DELETE FROM Clinical_Area..tbGenericResultFormats WHERE RevenueID = ? "
                                "AND FormatID = ?"),
                 {revenueID, formatID.toLongLong()});
    db::ThrowIfErrors(conn);
}

// The outer join keeps examinations without an assignment; one with several assignment rows is
// listed once for each.
std::vector<ExamAssignment> LoadExamAssignments(db::Connection& conn, const QString& revenueID) {
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT E.ItemID, E.Description, A.FormatID, A.Status FROM Billing..tbBillExamListing E "
                       "LEFT OUTER JOIN Clinical_Area..tbGenericAssignedFormats A ON A.ExamID = E.ItemID "
                       "WHERE E.RevenueID = ?"),
        {revenueID});
    std::vector<ExamAssignment> exams;
    for (const auto& row : rs.rows()) {
        const QString status = row[3].isNull() ? QString() : row[3].toString();
        // The status decides, not the format number: a null or empty status shows "None" and "0"
        // even if the row holds a FormatID.
        exams.push_back({row[0].toString(), row[1].toString(), status.isEmpty() ? QStringLiteral("None") : row[2].toString(),
                         status.isEmpty() ? QStringLiteral("0") : status.left(1)});
    }
    return exams;
}

void AssignFormat(db::Connection& conn, const QString& revenueID, const QString& formatID, const QString& userID,
                  const std::vector<ExamAssignment>& exams) {
    db::Transaction t(conn);
    // Each call is checked before the next one starts. The form sent is formatID for every
    // examination, whatever its Format field says, and a status other than "1" is sent as 0.
    for (const ExamAssignment& e : exams)
        db::checked(conn, conn.exec(QStringLiteral("Clinical_Area..spGeneric_AssignFormat"),
                                    {revenueID, e.ExamID, formatID.toLongLong(), userID,
                                     e.Status == QLatin1String("1") ? 1 : 0}));
    t.commit();
}

} // namespace results

#include <cfenv>
#include <cmath>

namespace results {

int LinesPerPage(const QString& setting) {
    bool ok = false;
    const double v = setting.trimmed().toDouble(&ok);
    if (!ok)
        throw db::Error(13, QStringLiteral("gc-client"), QStringLiteral("Type mismatch"));
    // For example, 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(v); // the default rounding mode takes a half to the even number
    // Tested after rounding, so 32767.4 passes as 32767 while 32767.5 becomes 32768 and is
    // refused. It must precede the cast, since converting a double that int can't hold is
    // undefined.
    if (whole < -32768 || whole > 32767)
        throw db::Error(6, QStringLiteral("gc-client"), QStringLiteral("Overflow"));
    return static_cast<int>(whole);
}

int PageOfLine(int lineIndex, int linesPerPage) {
    if (lineIndex < linesPerPage)
        return 1;
    if (linesPerPage == 0)
        throw db::Error(11, QStringLiteral("gc-client"), QStringLiteral("Division by zero"));
    // Divided as doubles because integer division would drop the fraction before ceil sees it:
    // index 120 at 50 lines is 2.4, so page 3.
    return static_cast<int>(std::ceil(static_cast<double>(lineIndex) / linesPerPage));
}

} // namespace results
