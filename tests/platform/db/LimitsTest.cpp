#include "StandInFixture.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using db::Params;
using db::Value;

namespace {

// What a call gives back: a value, or the description of the error it raised.
struct Outcome {
    // Left implicit so that a table row can hold a bare Value or the result of when() where an
    // Outcome is expected; the error then stays empty, which marks success.
    Outcome(Value v = {}, QString e = {}) : value(std::move(v)), error(std::move(e)) {}
    Value value;
    QString error;
    bool operator==(const Outcome&) const = default;
};

Outcome refused(const QString& description) {
    return {Value(), description};
}

template <class F> Outcome outcome(F&& f) {
    try {
        return {Value(f()), {}};
    } catch (const db::Error& e) {
        return refused(e.Description);
    }
}

// GoogleTest finds this by argument-dependent lookup and prints with it when a comparison fails;
// without it a mismatch would show as raw bytes.
void PrintTo(const Outcome& o, std::ostream* os) {
    if (o.error.isEmpty())
        db::PrintTo(o.value, os);
    else
        *os << "error \"" << o.error.toStdString() << '"';
}

Value when(int y, int mo, int d, int h = 0, int mi = 0, int sec = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec));
}

// Expected where a floating value cannot become an int. An integer out of range gets a different
// wording, "converting expression", so the two are not interchangeable.
const QString IntOverflow = QStringLiteral("Arithmetic overflow error converting float to data type int.");
const QString DateOverflow =
    QStringLiteral("Arithmetic overflow error converting expression to data type datetime.");

// Procedures whose parameters take values at the ends of their types, and some whose defaults lie beyond.
std::unique_ptr<db::SqliteConnection> limitsDb() {
    auto files = tinyStandIn();
    // Parameters and result columns stand in the same order, so one index serves both for passing
    // a value and for reading it back. Each parameter defaults to NULL, which lets a test stop its
    // argument list at the one it cares about.
    files.push_back(
        {"procedures/Clinical_Area/spLimits_Echo.sql", R"(CREATE PROCEDURE Clinical_Area..spLimits_Echo
    @N int = NULL, @S smallint = NULL, @T tinyint = NULL, @B bit = NULL, @Big bigint = NULL,
    @W datetime = NULL, @M money = NULL, @P numeric(5, 2) = NULL
AS
SELECT @N AS N, @S AS S, @T AS T, @B AS B, @Big AS Big, @W AS W, @M AS M, @P AS P;
)"});
    // The oversized default has to survive loading: the refusal is expected when the procedure
    // runs without an argument, not while the database is built.
    files.push_back({"procedures/Clinical_Area/spLimits_IntDefault.sql",
                     "CREATE PROCEDURE Clinical_Area..spLimits_IntDefault @N int = 1e19 AS SELECT @N AS N;"});
    files.push_back({"procedures/Clinical_Area/spLimits_BitDefault.sql",
                     "CREATE PROCEDURE Clinical_Area..spLimits_BitDefault @B bit = 1e19 AS SELECT @B AS B;"});
    files.push_back(
        {"procedures/Clinical_Area/spLimits_DateDefault.sql",
         "CREATE PROCEDURE Clinical_Area..spLimits_DateDefault @W datetime = 1e19 AS SELECT @W AS W;"});
    files.push_back(
        {"procedures/Clinical_Area/spLimits_WideDateDefault.sql",
         "CREATE PROCEDURE Clinical_Area..spLimits_WideDateDefault @W datetime = 9223372036854775807 "
         "AS SELECT @W AS W;"});
    auto c = std::make_unique<db::SqliteConnection>(":memory:");
    db::loadStandInFrom(*c, files);
    return c;
}

} // namespace

TEST(Limits, ProcedureArgumentsAtAndBeyondTheEndsOfTheirTypes) {
    auto c = limitsDb();
    // Datetime rows count days from 1900-01-01 as day 0: -53690 is 1753-01-01 and 2958463 is
    // 9999-12-31, so one day further either way is refused, and 45000.5 is noon on 2023-03-17
    // because the half is twelve hours.
    struct Case {
        int position; // of the parameter in spLimits_Echo
        // Its C++ type picks the conversion and so the wording: for the int parameter,
        // 2147483648LL is refused as an expression, 1e19 as a float and the string "3000000000" as
        // a varchar.
        Value given;
        // Rounding differs by target. An int drops the fraction, so 2147483647.9 fits, while
        // numeric(5, 2) rounds first: 999.994 becomes 999.99, but 999.995 becomes 1000.00, one
        // digit too many before the point.
        Outcome result;
    } cases[] = {
        {0, 2147483647LL, Value(2147483647LL)},
        {0, -2147483648LL, Value(-2147483648LL)},
        {0, 2147483648LL, refused("Arithmetic overflow error converting expression to data type int.")},
        {0, 1e19, refused(IntOverflow)},
        {0, -1e19, refused(IntOverflow)},
        {0, std::numeric_limits<double>::infinity(), refused(IntOverflow)},
        {0, std::nan(""), refused(IntOverflow)},
        {0, 2147483647.9, Value(2147483647LL)},
        {0, "3000000000",
         refused("The conversion of the varchar value '3000000000' overflowed an int column.")},
        {0, "99999999999999999999",
         refused("The conversion of the varchar value '99999999999999999999' overflowed an int column.")},
        {0, "1e19", refused("Error converting data type varchar to int.")},
        {1, "40000",
         refused("The conversion of the varchar value '40000' overflowed an INT2 column. Use a larger "
                 "integer column.")},
        {1, -32768, Value(-32768LL)},
        {2, 256, refused("Arithmetic overflow error converting expression to data type tinyint.")},
        {2, "-1",
         refused("The conversion of the varchar value '-1' overflowed an INT1 column. Use a larger integer "
                 "column.")},
        {3, 1e19, Value(1LL)}, // any number but zero is a set bit
        {3, -0.0, Value(0LL)},
        {4, 9223372036854775807LL, Value(9223372036854775807LL)},
        {4, 9.3e18, refused("Arithmetic overflow error converting float to data type bigint.")},
        {4, "9223372036854775808", refused("Error converting data type varchar to bigint.")},
        {5, 1e19, refused(DateOverflow)},
        {5, 9223372036854775807LL, refused(DateOverflow)},
        {5, -53691, refused(DateOverflow)},
        {5, 2958464, refused(DateOverflow)},
        {5, -53690, when(1753, 1, 1)},
        {5, 2958463.99999, when(9999, 12, 31, 23, 59, 59)},
        {5, 45000.5, when(2023, 3, 17, 12, 0, 0)},
        {5, 0.9999999, when(1900, 1, 2)}, // rounds into the next day, not back to its midnight
        {6, 1e15, refused("Arithmetic overflow error converting float to data type money.")},
        {6, "922337203685477", Value(922337203685477.0)},
        {6, "922,337,203,685,478",
         refused("Arithmetic overflow error converting varchar to data type money.")},
        {7, 999.994, Value(999.99)},
        {7, 999.995, refused("Arithmetic overflow error converting float to data type numeric.")},
        {7, "-1000", refused("Arithmetic overflow error converting varchar to data type numeric.")},
        {7, 1000, refused("Arithmetic overflow error converting expression to data type numeric.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.given.toString().toStdString());
        // Sized to end at the tested parameter: position 5 makes six arguments, of which the first
        // five stay default-constructed.
        Params args(static_cast<size_t>(k.position) + 1);
        args[static_cast<size_t>(k.position)] = k.given;
        const Outcome got =
            outcome([&] { return c->exec("Clinical_Area..spLimits_Echo", args).Fields(k.position); });
        EXPECT_EQ(got, k.result);
        if (!k.result.error.isEmpty()) { // listed as the statement's error too
            // Stops the test here because the next line indexes the list. The rows share one
            // connection, so a size of one also shows that earlier errors do not pile up.
            ASSERT_EQ(c->Errors().size(), 1u);
            EXPECT_EQ(c->Errors()[0].Description, k.result.error);
        }
    }
}

TEST(Limits, ProcedureDefaultsBeyondTheirTypes) {
    auto c = limitsDb();
    const auto run = [&](const char* proc) { return outcome([&] { return c->exec(proc).Fields(0); }); };
    EXPECT_EQ(run("Clinical_Area..spLimits_IntDefault"), refused(IntOverflow));
    EXPECT_EQ(run("Clinical_Area..spLimits_BitDefault"), Outcome{Value(1LL)});
    EXPECT_EQ(run("Clinical_Area..spLimits_DateDefault"), refused(DateOverflow));
    EXPECT_EQ(run("Clinical_Area..spLimits_WideDateDefault"), refused(DateOverflow));
}

TEST(Limits, ServerFunctionsRefuseWhatTheServerRefuses) {
    auto c = tinyDb();
    // Raised when the sum leaves the years 1753 to 9999; DateOverflow is for an operand that
    // cannot become a datetime in the first place. Adding 7973 years to 2026 gives 9999 and
    // passes, 7974 gives 10000 and does not.
    const QString addOverflow = QStringLiteral("Adding a value to a 'datetime' column caused an overflow.");
    struct Case {
        const char* expr;
        // A count must not be cut to 32 bits: 4294967297 is 2^32 + 1 and would turn into 1, making
        // LEFT return 'a' instead of 'abc'. DATEDIFF is refused by the size of its result: 3012153
        // days fit an int, but the same span is 260250019200 seconds.
        Outcome result;
    } cases[] = {
        {"CONVERT(int, 1e19)", refused(IntOverflow)},
        {"CONVERT(int, 2147483647.5)", Value(2147483647LL)},
        {"CONVERT(datetime, 1e19)", refused(DateOverflow)},
        {"CONVERT(datetime, 9223372036854775807)", refused(DateOverflow)},
        {"CONVERT(datetime, 45000)", when(2023, 3, 17)},
        {"DATEADD(day, 1e19, '2026-01-01')", refused(IntOverflow)},
        {"DATEADD(day, 9223372036854775807, '2026-01-01')",
         refused("Arithmetic overflow error converting expression to data type int.")},
        {"DATEADD(day, 3000000, '2026-01-01')", refused(addOverflow)},
        {"DATEADD(day, -1, '1753-01-01')", refused(addOverflow)},
        {"DATEADD(year, 7974, '2026-01-01')", refused(addOverflow)},
        {"DATEADD(quarter, 2147483647, '2026-01-01')", refused(addOverflow)},
        {"DATEADD(second, -2147483648, '2026-01-01')", when(1957, 12, 13, 20, 45, 52)},
        {"DATEADD(year, 7973, '2026-06-30')", when(9999, 6, 30)},
        {"DATEADD(day, 2.9, '2026-01-01')", when(2026, 1, 3)},
        {"DATEADD(day, 1, 1e19)", refused(DateOverflow)},
        {"DATEDIFF(day, 1e19, '2026-01-01')", refused(DateOverflow)},
        {"DATEDIFF(second, '1753-01-01', '9999-12-31')",
         refused("The datediff function resulted in an overflow. The number of dateparts separating two "
                 "date/time instances is too large. Try to use datediff with a less precise datepart.")},
        {"DATEDIFF(day, '1753-01-01', '9999-12-31')", Value(3012153LL)},
        {"LEFT('abc', 9223372036854775807) || RIGHT('abc', 1e19)", Value("abcabc")},
        {"LEFT('abc', 4294967297)", Value("abc")},
        {"CHARINDEX('c', 'abc', 9223372036854775807)", Value(0LL)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expr);
        EXPECT_EQ(outcome([&] { return c->open(QStringLiteral("SELECT %1").arg(k.expr), {}).Fields(0); }),
                  k.result);
    }
}

TEST(Limits, UnclosedLiteralsAndCommentsAreStatementErrors) {
    auto c = tinyDb();
    struct Case {
        const char* sql;
        const char* message;
    } cases[] = {
        {"EXEC Clinical_Area..spGeneric_Echo 'abc",
         "Unclosed quotation mark after the character string 'abc'."},
        {"EXEC Clinical_Area..spGeneric_Echo 'it''s",
         "Unclosed quotation mark after the character string 'it''s'."},
        {"SELECT 'abc", "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT * FROM [Clinical_Area..tbX",
         "Unclosed quotation mark after the character string 'Clinical_Area..tbX'."},
        {"SELECT 1 /* never closed", "Missing end comment mark '*/'."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sql);
        // The reported text runs from the opening mark to the end of the statement, with a doubled
        // quote kept doubled as it was typed; an open square bracket is reported the same way as a
        // quote.
        EXPECT_EQ(outcome([&] { return c->open(k.sql, {}).Fields(0); }), refused(k.message));
        ASSERT_EQ(c->Errors().size(), 1u);
        EXPECT_EQ(c->Errors()[0].Description, k.message);
    }
    // Closed, the same call goes through with its text whole.
    EXPECT_EQ(c->open("EXEC Clinical_Area..spGeneric_Echo 'abc'", {}).Fields("Text"), Value("abc"));
    // Numbers beyond the 64-bit range in an EXEC reach the parameter, which refuses them.
    EXPECT_EQ(
        outcome([&] {
            return c->open("EXEC Clinical_Area..spGeneric_Echo 'a', 99999999999999999999", {}).Fields(0);
        }),
        refused(IntOverflow));

    // A procedure file whose default is never closed is refused when the stand-in is built, by its name.
    auto files = tinyStandIn();
    files.push_back({"procedures/Clinical_Area/spLimits_Open.sql",
                     "CREATE PROCEDURE Clinical_Area..spLimits_Open @T varchar(5) = 'abc AS SELECT @T;"});
    db::SqliteConnection fresh(":memory:");
    // Returns 0 because outcome() wraps the result in a Value, which a void call could not supply.
    const Outcome built = outcome([&] {
        db::loadStandInFrom(fresh, files);
        return 0;
    });
    EXPECT_TRUE(built.error.contains("spLimits_Open.sql")) << built.error.toStdString();
    EXPECT_TRUE(built.error.contains("unclosed quotation mark")) << built.error.toStdString();
}
