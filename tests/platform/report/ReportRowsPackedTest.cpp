// The rows of a long report, kept packed while they are read: every value comes back as it was read, of
// the same kind, with its row or alone, while the rows before it are let go.
#include "platform/report/PackedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using db::Value;

// A value's kind and contents as the report reads them; a double to its last bit.
void expectSame(const Value& read, const Value& back, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(read.type(), back.type());
    if (read.type() == Value::Type::Double) {
        const double a = read.toDouble(), b = back.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " came back as " << b;
        return;
    }
    EXPECT_TRUE(read == back) << read.toString().toStdString() << " came back as "
                              << back.toString().toStdString();
    EXPECT_EQ(read.toString(), back.toString());
}

TEST(PackedRows, EveryValueComesBackAsRead) {
    QString loneSurrogate = QStringLiteral("A");
    loneSurrogate.append(QChar(0xD800));
    const std::vector<std::vector<Value>> rows = {
        {Value(), Value(true), Value(false), Value(0LL), Value(std::numeric_limits<long long>::min()),
         Value(std::numeric_limits<long long>::max())},
        {Value(1500.0), Value(-0.0), Value(0.1 + 0.2), Value(-120.05), Value(1e300),
         Value(std::numeric_limits<double>::infinity())},
        {Value(QString()), Value(QStringLiteral("DELA CRUZ, JUAN")), Value(QStringLiteral("PEÑA, MA. NIÑO")),
         Value(QStringLiteral("検査 🧪")), Value(loneSurrogate),
         Value(QStringLiteral("line\nbreak\ttab"))},
        {Value(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59, 999))), Value(QDate(2026, 12, 1), QTime()),
         Value(QDate(1, 1, 1), QTime(0, 0)), Value(QDate(9999, 12, 31), QTime(12, 0)),
         Value(QDate(), QTime()), Value(QDate(-44, 3, 15), QTime(10, 30))},
        {},                                               // a row without fields
        {Value(QString(300000, QChar('x'))), Value(7LL)}, // longer than a block of rows
    };
    report::rows::Packed packed;
    for (int round = 0; round < 3; ++round)
        for (const auto& row : rows)
            packed.push(row);
    ASSERT_EQ(packed.size(), rows.size() * 3);

    std::vector<Value> back;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        packed.unpack(i, back);
        const auto& read = rows[i % rows.size()];
        ASSERT_EQ(back.size(), read.size()) << "row " << i;
        for (std::size_t f = 0; f < read.size(); ++f) {
            const std::string where = "row " + std::to_string(i) + ", field " + std::to_string(f);
            expectSame(read[f], back[f], where);
            expectSame(read[f], packed.field(i, f), where + " read alone");
        }
        EXPECT_TRUE(packed.field(i, read.size()).isNull()) << "past the row's last field";
        // Written: the rows up to it go, the rows after it stay whole.
        packed.releaseBefore(i + 1);
    }
    EXPECT_TRUE(std::isinf(rows[1][5].toDouble()));
}

} // namespace
