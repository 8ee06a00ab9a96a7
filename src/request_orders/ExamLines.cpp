#include "request_orders/ExamLines.h"

#include "platform/text/Money.h"

namespace request_orders {

namespace {

// The layout of a line, for its writers and its reader alike.
constexpr int DescriptionField = 50; // the description and its blanks
constexpr int DescriptionRead = 45;  // what the description may hold
constexpr int DepartmentWidth = 2;
constexpr int SectionWidth = 3; // laboratory lines
constexpr int CodeWidth = 4;    // a shorter code is right-aligned in it
const QLatin1String Laboratory("LB");

// Where the code starts: after the section on a laboratory line, after one blank on the others.
int codeStart(bool laboratory) {
    return DescriptionField + DepartmentWidth + (laboratory ? SectionWidth : 1);
}

// First character upper-cased, the next 44 lower-cased, trimmed; then blanks to position 50 (at
// least five).
QString descriptionField(const QString& description) {
    QString d = description.left(1).toUpper() + description.mid(1, DescriptionRead - 1).toLower();
    d = d.trimmed();
    return d.leftJustified(DescriptionField, QLatin1Char(' '));
}

QString rightAligned(const QString& code) {
    return code.rightJustified(CodeWidth, QLatin1Char(' '));
}

} // namespace

std::optional<QString> ExamListLine(const db::Value& description, const QString& deptCode,
                                    const db::Value& code) {
    if (description.isNull())
        return std::nullopt;
    return descriptionField(description.toString()) + deptCode + QLatin1Char(' ') +
           rightAligned(code.toString());
}

std::optional<QString> LabExamListLine(const db::Value& description, const db::Value& section,
                                       const db::Value& code) {
    // A laboratory exam without a description still gets its line, with a blank description.
    const QString d = description.isNull() ? QStringLiteral(" ") : description.toString();
    const QString s = section.toString().trimmed();
    if (s.size() > SectionWidth)
        return std::nullopt; // the code would not stand where the clicks read it
    return descriptionField(d) + Laboratory + s.leftJustified(SectionWidth, QLatin1Char(' ')) +
           rightAligned(code.toString());
}

ExamLineFields ReadExamLine(const QString& line) {
    ExamLineFields f;
    f.Description = line.left(DescriptionRead).trimmed();
    f.Department = line.mid(DescriptionField, DepartmentWidth).trimmed();
    const bool laboratory = f.Department == Laboratory;
    if (laboratory)
        f.Section = line.mid(DescriptionField + DepartmentWidth, SectionWidth).trimmed();
    f.Code = line.mid(codeStart(laboratory)).trimmed();
    return f;
}

QString OtherDepartmentLine(const QString& itemName, const QString& revenueID) {
    return itemName.trimmed() + QString(100, QLatin1Char(' ')) + revenueID.trimmed();
}

QString OtherLineCode(const QString& line) {
    return line.right(2);
}

QString OtherLineName(const QString& line) {
    const QString t = line.trimmed();
    return t.left(t.size() - 2);
}

QString AmountText(const db::Value& amount) {
    if (amount.isNull())
        return {};
    const Money m = amount.toMoney();
    const QString plain = m.toPlain();
    return m.units() < 0 ? plain : QStringLiteral(" ") + plain;
}

} // namespace request_orders
