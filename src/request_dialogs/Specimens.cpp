/*
 * Reads the specimens of one laboratory examination, row by row, into a vector; the code is
 * trimmed first, and no rows give an empty vector.
 */
#include "request_dialogs/Specimens.h"

#include "platform/db/Connection.h"

namespace request_dialogs {

std::vector<Specimen> LabExamSpecimens(db::Connection& conn, const QString& labExamCode) {
    std::vector<Specimen> out;
    db::Recordset rs = conn.exec(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {labExamCode.trimmed()});
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs.Fields("Code").toString(), rs.Fields("Description").toString()});
    return out;
}

} // namespace request_dialogs
