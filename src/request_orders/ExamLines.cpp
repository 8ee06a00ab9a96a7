#include "request_orders/ExamLines.h"

#include "platform/text/Money.h"

namespace request_orders {

namespace {

// First character upper-cased, the next 44 lower-cased, trimmed; then blanks to position 50 (at
// least five).
QString descriptionField(const QString& description) {
    QString d = description.left(1).toUpper() + description.mid(1, 44).toLower();
    d = d.trimmed();
    const int fill = d.size() < 45 ? 45 - static_cast<int>(d.size()) : 0;
    return d + QString(fill + 5, QLatin1Char(' '));
}

QString rightAligned4(const QString& code) {
    return code.size() < 4 ? QString(4 - code.size(), QLatin1Char(' ')) + code : code;
}

} // namespace

std::optional<QString> ExamListLine(const db::Value& description, const QString& deptCode,
                                    const db::Value& code) {
    if (description.isNull())
        return std::nullopt;
    return descriptionField(description.toString()) + deptCode + QLatin1Char(' ') +
           rightAligned4(code.toString());
}

std::optional<QString> LabExamListLine(const db::Value& description, const db::Value& section,
                                       const db::Value& code) {
    // A laboratory exam without a description still gets its line, with a blank description.
    const QString d = description.isNull() ? QStringLiteral(" ") : description.toString();
    const QString s = section.toString().trimmed();
    if (s.size() > 3)
        return std::nullopt; // the code would not stand where the clicks read it
    return descriptionField(d) + QStringLiteral("LB") + s.leftJustified(3, QLatin1Char(' ')) +
           rightAligned4(code.toString());
}

QString LineDescription(const QString& line) {
    return line.left(45).trimmed();
}
QString LineDepartment(const QString& line) {
    return line.mid(50, 2).trimmed();
}
QString LineSection(const QString& line) {
    return line.mid(52, 3).trimmed();
}
QString LineLabCode(const QString& line) {
    return line.mid(55, 4).trimmed();
}
QString LineCode(const QString& line) {
    return line.mid(53, 4).trimmed();
}
QString LineCheckCode(const QString& line) {
    return line.right(4).trimmed();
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
