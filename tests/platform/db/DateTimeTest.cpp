// Date-times and numbers crossing the database layer: stored date-times read back as the program shows
// them, date-times written as the database stores them, and procedure arguments read as the server
// reads them.
#include "StandInFixture.h"

#include <gtest/gtest.h>

using db::Params;
using db::Value;

namespace {

// Gives the calling test its own in-memory database, loaded from tinyStandIn(), so the rows one
// test deletes or inserts can't reach another.
std::unique_ptr<db::SqliteConnection> tinyDb() {
    auto c = std::make_unique<db::SqliteConnection>(QStringLiteral(":memory:"));
    db::loadStandInFrom(*c, tinyStandIn());
    return c;
}

TEST(DateTimes, StoredDateTimesReadBackAsTheProgramShowsThem) {
    auto c = tinyDb();
    // The rows cover the edges of the 12-hour display: midnight shows the date alone, one second
    // later shows 12:00:01 AM, and noon keeps its time as 12:00:00 PM. A fraction is dropped from
    // the shown text but kept in the QDateTime, as the 08:00:00.250 row expects.
    struct Case {
        const char* stored;
        // False means the text can't be a real date-time, so the value must stay Text and come
        // back exactly as stored.
        bool isDate;
        const char* shown;
        QDateTime local; // what a caller asking for a QDateTime gets
    } cases[] = {
        {"2026-12-14 13:05:09", true, "12/14/2026 01:05:09 PM", QDateTime(QDate(2026, 12, 14), QTime(13, 5, 9))},
        {"2026-12-14 00:00:00", true, "12/14/2026", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
        {"2026-12-14 12:00:00", true, "12/14/2026 12:00:00 PM", QDateTime(QDate(2026, 12, 14), QTime(12, 0))},
        {"2026-12-14 00:00:01", true, "12/14/2026 12:00:01 AM", QDateTime(QDate(2026, 12, 14), QTime(0, 0, 1))},
        {"2028-02-29 23:59:59", true, "02/29/2028 11:59:59 PM", QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59))},
        {"2026-12-14T08:00:00.250", true, "12/14/2026 08:00:00 AM",
         QDateTime(QDate(2026, 12, 14), QTime(8, 0, 0, 250))},
        {"12/14/2026 01:05:09 PM", true, "12/14/2026 01:05:09 PM", QDateTime(QDate(2026, 12, 14), QTime(13, 5, 9))},
        {"0999-01-02 03:04:05", true, "01/02/0999 03:04:05 AM", QDateTime(QDate(999, 1, 2), QTime(3, 4, 5))},
        {"2026-02-30 10:00:00", false, "2026-02-30 10:00:00", {}}, // no such day: the text as stored
        {"2026-12-14 24:00:00", false, "2026-12-14 24:00:00", {}},
        {"soon", false, "soon", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        // Emptying the table first leaves one row, so the SELECTs below can only read this case's
        // value.
        c->execute("DELETE FROM Clinical_Area..tbGenericCharges");
        c->execute("INSERT INTO Clinical_Area..tbGenericCharges (IDNum, TransDate) VALUES ('1', ?)", {k.stored});
        // A date-time column reads so; an expression does when it gives the stored form.
        const bool storedForm = QByteArray(k.stored).size() == 19 && k.stored[4] == '-';
        // The first query names the column itself; the second hides it behind substr, leaving only
        // the shape of the text to go by. The length of 100 exceeds every case, so substr returns
        // the text whole.
        for (const char* sql : {"SELECT TransDate AS d FROM Clinical_Area..tbGenericCharges",
                                "SELECT substr(TransDate, 1, 100) AS d FROM Clinical_Area..tbGenericCharges"}) {
            // Skips the expression query for text not shaped like yyyy-MM-dd HH:mm:ss, such as the
            // 23-character form with a T. 2026-02-30 10:00:00 has the right shape, so it runs
            // through both queries and must stay Text in each.
            if (!storedForm && QByteArray(sql).contains("substr"))
                continue;
            const db::Recordset rs = c->open(sql, Params{});
            const Value& v = rs.Fields("d");
            EXPECT_EQ(v.type(), k.isDate ? Value::Type::DateTime : Value::Type::Text) << sql;
            EXPECT_EQ(v.toString(), k.shown) << sql;
            if (k.isDate) {
                EXPECT_EQ(v.toDateTime(), k.local) << sql;
            }
        }
    }
}

TEST(DateTimes, DateTimesAreWrittenAsTheDatabaseStoresThem) {
    auto c = tinyDb();
    const struct {
        // Milliseconds are cut, not rounded: 03:04:05.678 is stored as 03:04:05. A date with a
        // null QTime is stored as midnight, and a null QDateTime as null.
        Value written;
        const char* stored; // empty for null
    } cases[] = {
        {QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)), "2026-01-02 03:04:05"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "2026-12-31 23:59:59"},
        {Value(QDate(2026, 6, 1), QTime()), "2026-06-01 00:00:00"},
        {QDateTime(), ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        c->execute("DELETE FROM Clinical_Area..tbGenericCharges");
        c->execute("INSERT INTO Clinical_Area..tbGenericCharges (IDNum, TransDate) VALUES ('1', ?)", {k.written});
        // Prefixing 'at ' keeps the result from looking like a date-time, so raw exposes the
        // stored characters. Joining to null gives null in SQL, so a null date-time yields an
        // empty string here, while stored empty text would yield "at ".
        const db::Recordset rs = c->open(
            "SELECT 'at ' || TransDate AS raw, TransDate FROM Clinical_Area..tbGenericCharges", Params{});
        EXPECT_EQ(rs.Fields("raw").toString(), *k.stored ? QStringLiteral("at ") + k.stored : QString());
        if (*k.stored) {
            EXPECT_EQ(rs.Fields("TransDate").toString(),
                      Value(QDateTime::fromString(k.stored, "yyyy-MM-dd HH:mm:ss")).toString());
        }
    }
    // The same date-time read back is the same value, to the second.
    c->execute("DELETE FROM Clinical_Area..tbGenericCharges");
    // Sends a date-time through a procedure argument instead of an INSERT; 17:30:15.999 must come
    // back as 17:30:15.
    c->exec("Clinical_Area..spGeneric_AppendCharging",
            {"1", "A", "R", "LB", "X", 1, 1, QDateTime(QDate(2026, 3, 4), QTime(17, 30, 15, 999))});
    EXPECT_EQ(c->open("SELECT TransDate FROM Clinical_Area..tbGenericCharges", Params{}).Fields(0),
              Value(QDateTime(QDate(2026, 3, 4), QTime(17, 30, 15))));
}

TEST(DateTimes, ProcedureNumbersAreReadAsTheServerReadsThem) {
    auto c = tinyDb();
    // Signs, outer spaces, leading zeros, bare decimal points and exponents are accepted, and the
    // int rows reach both 32-bit limits. Price rounds to two places with halves going away from
    // zero: 1.005 gives 1.01 and -2.345 gives -2.35. As a double, 1.005 lies slightly below the
    // half, so rounding the binary value would give 1.00.
    const struct {
        Value number, amount, price; // @Number int, @Amount money, @Price numeric(10,2)
        Value gotNumber, gotAmount, gotPrice;
    } cases[] = {
        {"+12", "+1,234.50", "+1.005", Value(12LL), Value(1234.5), Value(1.01)},
        {" 0042 ", "-0.5", ".5", Value(42LL), Value(-0.5), Value(0.5)},
        {"-0", "5.", "1e2", Value(0LL), Value(5.0), Value(100.0)},
        {"2147483647", "0", "-2.345", Value(2147483647LL), Value(0.0), Value(-2.35)},
        {"-2147483648", "1e1", "99999999.994", Value(-2147483648LL), Value(10.0), Value(99999999.99)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.number.toString().toStdString());
        // Arguments go by position, so two null Values fill the places between amount and price.
        const db::Recordset rs =
            c->exec("Clinical_Area..spGeneric_Echo", {"t", k.number, k.amount, Value(), Value(), k.price});
        EXPECT_EQ(rs.Fields("Number"), k.gotNumber) << rs.Fields("Number").toString().toStdString();
        EXPECT_EQ(rs.Fields("Amount"), k.gotAmount) << rs.Fields("Amount").toString().toStdString();
        EXPECT_EQ(rs.Fields("Price"), k.gotPrice) << rs.Fields("Price").toString().toStdString();
    }
    const struct {
        Params args;
        const char* message;
    } refused[] = {
        {{"t", "1 2"}, "Error converting data type varchar to int."},
        {{"t", "+-5"}, "Error converting data type varchar to int."},
        {{"t", QString::fromUtf8("\u0661\u0662")}, "Error converting data type varchar to int."},
        {{"t", 1, QString::fromUtf8("\uff11\uff12")}, "Error converting data type varchar to money."},
        {{"t", 1, 0, Value(), Value(), "1,234"}, "Error converting data type varchar to numeric."},
        {{"t", 1, 0, Value(), Value(), "1e"}, "Error converting data type varchar to numeric."},
        {{"t", 1, 0, Value(), Value(), "+"}, "Error converting data type varchar to numeric."},
    };
    for (const auto& k : refused) {
        try {
            c->exec("Clinical_Area..spGeneric_Echo", k.args);
            // Reached only when exec didn't throw; ADD_FAILURE records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted " << k.message;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, k.message);
        }
    }
}

} // namespace
