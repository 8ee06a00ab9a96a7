// Values of every type converted to a declared parameter type, as a procedure call converts its
// arguments, and through the server's functions (CONVERT, DATEADD, DATEDIFF, ...) as statements call them.
#include "FuzzInput.h"

#include "platform/error/Error.h"
#include "platform/db/Procedure.h"
#include "platform/db/SqliteConnection.h"

#include <array>
#include <memory>

namespace {

// Each input is spent in a fixed order: a type name, a value, a conversion flag, then a statement
// and its arguments. The value goes straight through the converter first; the statement then runs
// on an in-memory database shared by all inputs. A `db::Error` from either is an accepted outcome.
// The tables' lengths take part in decoding, so adding an entry can make a saved input pick
// something else.
const std::array<const char*, 22> Types = {"int",          "bigint",        "smallint",
                                           "tinyint",      "bit",           "numeric(18, 2)",
                                           "numeric(5,2)", "numeric",       "decimal(38, 10)",
                                           "money",        "smallmoney",    "float",
                                           "real",         "datetime",      "smalldatetime",
                                           "date",         "varchar(10)",   "varchar",
                                           "char(1)",      "nvarchar(max)", "text",
                                           "sysname"};

const std::array<const char*, 11> Statements = {
    "SELECT CONVERT(?, ?)",      "SELECT CONVERT(?, ?, ?)",
    "SELECT DATEADD(?, ?, ?)",   "SELECT DATEDIFF(?, ?, ?)",
    "SELECT DATEPART(?, ?)",     "SELECT YEAR(?), MONTH(?), DAY(?)",
    "SELECT LEFT(?, ?)",         "SELECT RIGHT(?, ?)",
    "SELECT CHARINDEX(?, ?, ?)", "SELECT LEN(?)",
    "SELECT ISNULL(?, ?)"};

const std::array<const char*, 12> Parts = {"year",    "quarter", "month",  "dayofyear", "day", "week",
                                           "weekday", "hour",    "minute", "second",    "dd",  "ms"};

// Opened on the first call and kept for the life of the process, so inputs don't each pay for a
// new connection.
db::SqliteConnection& connection() {
    static const auto c = std::make_unique<db::SqliteConnection>(QStringLiteral(":memory:"));
    return *c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const QString typeText =
        in.ConsumeBool() ? QString::fromLatin1(in.PickValueInArray(Types)) : fuzz::text(in, 24);
    const db::Value v = fuzz::value(in);

    // Parsed outside the `try`: even a type name of random text has to get through without
    // throwing, or the run stops.
    const db::SqlType type = db::SqlType::parse(typeText);
    try {
        db::convertToType(v, type, in.ConsumeBool());
    } catch (const db::Error&) {
    }
    // These read the original value, not the converted one; the results are dropped, since only a
    // crash or an escaping exception matters.
    v.toString();
    v.toInt();
    v.toDouble();
    v.toBool();
    v.toDateTime();

    const QString sql = QString::fromLatin1(in.PickValueInArray(Statements));
    db::Params params;
    // One argument per placeholder, so `DATEADD(?, ?, ?)` gets three. The first may be a fitting
    // word, a date part for the DATE functions or else the type name, to get past the argument
    // check more often than random values would.
    for (qsizetype k = 0; k < sql.count(u'?'); ++k) {
        if (k == 0 && in.ConsumeBool())
            params.push_back(sql.contains(QLatin1String("DATE"))
                                 ? QString::fromLatin1(in.PickValueInArray(Parts))
                                 : typeText);
        else
            params.push_back(fuzz::value(in));
    }
    try {
        connection().open(sql, params);
    } catch (const db::Error&) {
    }
    return 0;
}
