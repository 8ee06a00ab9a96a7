/*
 * Builds the text lines of the examination lists from the nursing stations' row sources.
 * ReadExamList chooses the source, the department code and whether only common examinations count;
 * the helper then filters the rows and lays each out as a line. Lines keep the order in which the
 * rows arrive, and each call reads the database again.
 */
#include "requests/ExamLists.h"

#include "platform/db/Connection.h"
#include "request_orders/ExamLines.h"

namespace requests {

using namespace request_orders;

namespace {

// The active rows of a source (the common ones too when asked), one line each. A row that cannot be
// laid out is left out; the others still make the list.
std::vector<QString> read(db::Connection& conn, const QString& source, const QString& dept, bool common) {
    std::vector<QString> lines;
    // The source is pasted into the statement and must stay a fixed name. Filtering happens below,
    // so the source has to supply Status as well as the columns of the line.
    db::Recordset rs = conn.open(QStringLiteral("SELECT * FROM ") + source, {});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields("Status").toString() != QLatin1String("A"))
            continue;
        // Common is read only when asked for, so the pickers' sources can do without that column.
        if (common && rs.Fields("Common").toString() != QLatin1String("Y"))
            continue;
        // Laboratory rows carry their own section code into the line; the other lists put the same
        // department code on every row.
        const auto line = dept == QLatin1String("LB")
                              ? LabExamListLine(rs.Fields("Description"), rs.Fields("sectioncode"), rs.Fields("Code"))
                              : ExamListLine(rs.Fields("Description"), dept, rs.Fields("Code"));
        if (line)
            lines.push_back(*line);
    }
    return lines;
}

} // namespace

std::vector<QString> ReadExamList(db::Connection& conn, ExamList which) {
    switch (which) {
    case ExamList::Laboratory:
        return read(conn, QStringLiteral("STATION..LaboratoryExams"), QStringLiteral("LB"), true);
    case ExamList::Xray:
        return read(conn, QStringLiteral("STATION..XrayExams"), QStringLiteral("XR"), true);
    case ExamList::Ultra:
        return read(conn, QStringLiteral("STATION..UltraExams"), QStringLiteral("US"), true);
    // This source has its own loop because its rows are not filtered: each one gives a line. The
    // braces are needed so that later case labels do not jump past the initialised locals.
    case ExamList::Others: {
        std::vector<QString> lines;
        db::Recordset rs = conn.open(QStringLiteral("SELECT * FROM STATION..OtherExams"), {});
        for (; !rs.Eof(); rs.MoveNext())
            lines.push_back(
                OtherDepartmentLine(rs.Fields("ItemName").toString(), rs.Fields("RevenueID").toString()));
        return lines;
    }
    case ExamList::PT:
        return read(conn, QStringLiteral("STATION..PTExams"), QStringLiteral("PT"), false);
    case ExamList::CT:
        return read(conn, QStringLiteral("STATION..CTExams"), QStringLiteral("CT"), false);
    case ExamList::RTS:
        return read(conn, QStringLiteral("STATION..RTSExams"), QStringLiteral("PA"), false);
    case ExamList::Audio:
        return read(conn, QStringLiteral("STATION..AudioExams"), QStringLiteral("AU"), false);
    case ExamList::HS:
        return read(conn, QStringLiteral("STATION..HSExams"), QStringLiteral("HS"), false);
    case ExamList::Nuclear:
        return read(conn, QStringLiteral("STATION..NuclearExams"), QStringLiteral("NU"), false);
    case ExamList::Neuro:
        return read(conn, QStringLiteral("STATION..NeuroExams"), QStringLiteral("NE"), false);
    }
    // Reached only by a value outside the enumerators; a new list needs its own case, or it comes
    // out empty.
    return {};
}

} // namespace requests
