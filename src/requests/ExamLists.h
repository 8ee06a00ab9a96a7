#pragma once

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace requests {

// The request form's four lists and the seven examination pickers' lists.
enum class ExamList { Laboratory, Xray, Ultra, Others, PT, CT, RTS, Audio, HS, Nuclear, Neuro };

// The lines of one list, read from the nursing stations' row source: the active examinations (the
// common ones for the form's own three lists), or every Other Departments item.
std::vector<QString> ReadExamList(db::Connection& conn, ExamList which);

} // namespace requests
