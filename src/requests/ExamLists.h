#pragma once

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace requests {

// The lines of the request form's four lists and of the seven examination pickers, read from the
// nursing stations' row sources: the active examinations (the common ones for the form's own three
// lists) and every Other Departments item.
struct ExamLists {
    std::vector<QString> Laboratory, Xray, Ultra, Others;
    std::vector<QString> PT, CT, RTS, Audio, HS, Nuclear, Neuro;
};

ExamLists ReadExamLists(db::Connection& conn);

} // namespace requests
