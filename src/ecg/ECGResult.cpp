/*
 * Saves an electrocardiogram result, prepares its report data and reads it back. The three jobs
 * loop over the same ReadingColumns table, which says where a reading goes, so moving a
 * procedure's argument or renaming a column is a change to that table. The log-book and
 * first-result calls come ready-made from LogBook and run here inside the save's transaction.
 */
#include "ecg/ECGResult.h"

#include "platform/text/Format.h"

namespace ecg {

namespace {

// The readings keep an apostrophe as a back-quote where they always have: stored results hold it so.
QString stored(const ReadingColumn& col, const QString& text) {
    return col.backQuote ? BackQuoted(text) : text;
}

} // namespace

QString ResultDateTime(const ECGEntries& e) {
    // The date 2000-01-01 merely carries the time, as the pattern prints no date part.
    return ResultDateText(e.ResultDate) + QLatin1Char(' ') +
           fmt::Format(QDateTime(QDate(2000, 1, 1), e.ExamTime, Qt::UTC), QStringLiteral("hh:mm:ss AM/PM"));
}

void SaveECGResult(db::Connection& c, const ECGEntries& e, bool viewingMode, const QString& employeeCode) {
    db::Transaction t(c);
    const ProcedureCall logBook = LogBookCall(e, employeeCode);
    c.exec(logBook.Procedure, logBook.Values);

    // Argument positions in the table count from 1 and the list from 0, hence the minus one. The
    // readings fill arguments 3 to 20 and 22; 1, 2, 21 and 23 are set by hand.
    db::Params save(23);
    save[0] = viewingMode ? QStringLiteral("1") : QStringLiteral("0");
    save[1] = e.RequestNumBox.trimmed();
    for (const ReadingColumn& col : ReadingColumns)
        save[col.saveArgument - 1] = stored(col, e.Readings[col.reading]);
    save[20] = ResultDateTime(e);
    save[22] = e.CardiologistID;
    c.exec(QStringLiteral("spECG_ResultSave"), save);

    if (!viewingMode)
        for (const ProcedureCall& step : FirstResultCalls(e, employeeCode))
            c.exec(step.Procedure, step.Values);
    t.commit();
}

void PrepareECGReport(db::Connection& c, const ECGEntries& e, const QString& employeeCode) {
    // The readings fill arguments 6 to 19 and the rest are set by hand. Apostrophes go out
    // unchanged here, unlike in the save.
    db::Params print(21);
    print[0] = e.LastName + QStringLiteral(", ") + e.FirstName + QLatin1Char(' ') + e.MiddleName;
    print[1] = e.Age;
    print[2] = ResultDateText(e.ResultDate);
    print[3] = e.Room;
    print[4] = e.Doctor;
    for (const ReadingColumn& col : ReadingColumns)
        if (col.printArgument > 0)
            print[col.printArgument - 1] = e.Readings[col.reading];
    print[19] = e.Reader + QStringLiteral(", M.D.");
    print[20] = employeeCode;
    c.exec(QStringLiteral("spECG_PrintResult"), print);
}

std::optional<StoredECGResult> LoadECGResult(db::Connection& c, const QString& requestNum) {
    const db::Recordset rs = c.open("SELECT * FROM tbHrtECG WHERE RequestNum = ?", {requestNum.trimmed()});
    if (rs.Eof())
        return std::nullopt;
    StoredECGResult r;
    // Texts come back as stored: a back-quote is not turned into an apostrophe again.
    for (const ReadingColumn& col : ReadingColumns)
        r.Readings[col.reading] = rs.Fields(QString::fromLatin1(col.column)).toString();
    r.ResultDate = rs.Fields("resultdate").toDateTime();
    return r;
}

} // namespace ecg
