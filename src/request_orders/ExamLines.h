#pragma once

#include "platform/db/Value.h"

#include <QString>

#include <optional>

// The lines of the request form's examination lists and of its Other Departments list. Each carries
// the examination's description, department, section and code at fixed character positions, from
// which the clicks read them back.
namespace request_orders {

// The laboratory line: description field (positions 1-50), "LB" (51-52), the section in three
// characters (53-55), the code right-aligned in four (56-59). The other lists: description field,
// department code (51-52), a blank (53), the code (54-57). A code longer than four characters is
// written whole and lengthens the line. The description field is the description
// with its first character upper-cased and the next 44 lower-cased, trimmed, then blanks to position 50.
// Nothing when the row cannot be laid out so that it reads back: a null description outside the
// laboratory list, or a section longer than three characters.
std::optional<QString> ExamListLine(const db::Value& description, const QString& deptCode,
                                    const db::Value& code);
std::optional<QString> LabExamListLine(const db::Value& description, const db::Value& section,
                                       const db::Value& code);

// What a list line says, read by the same layout that wrote it, each field trimmed. The code is read
// from its place to the end of the line, so that a code longer than four characters, which the writers
// put in whole, comes back whole: every reader (the ticks, the pickers, the repeat checks) orders, prices
// and checks the examination the line was written for.
struct ExamLineFields {
    QString Description; // positions 1-45
    QString Department;  // positions 51-52
    QString Section;     // positions 53-55 of a laboratory line; empty on the others
    QString Code;        // from position 56 (laboratory) or 54 (the others) to the end
};
ExamLineFields ReadExamLine(const QString& line);

// The Other Departments line: the item's name, 100 blanks and the department's revenue code.
QString OtherDepartmentLine(const QString& itemName, const QString& revenueID);
// Its department code: the last two characters.
QString OtherLineCode(const QString& line);
// Its display name: the line trimmed without its last two characters (the name and the 100 blanks).
QString OtherLineName(const QString& line);

// A price as the request lists show it: a leading blank for zero and above (a minus sign below), a
// point for decimals, no grouping, no trailing zeros (150 -> " 150", 150.5 -> " 150.5"). A null gives
// an empty text: the examination has no price.
QString AmountText(const db::Value& amount);

} // namespace request_orders
