#pragma once

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace request_dialogs {

struct Specimen {
    QString Code;
    QString Description;
};

// The specimens a laboratory examination can be done on (STATION..sp_Nurse_GetLabExam_Specimen), in
// the procedure's order; a null description as an empty text.
std::vector<Specimen> LabExamSpecimens(db::Connection& conn, const QString& labExamCode);

} // namespace request_dialogs
