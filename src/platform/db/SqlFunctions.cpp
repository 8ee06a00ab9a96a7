/*
 * Teaches an SQLite connection a set of SQL Server functions for text, conversion and date
 * arithmetic. registerAll ties each SQL name to a callback, which reads its arguments through
 * argValue and answers through setResult or a direct sqlite3_result call. Date arguments go
 * through the declared-type conversion to ISO text and only then become a QDateTime, so the date
 * functions accept the same notations. Callbacks that convert values or parse dates run inside
 * guarded, which turns a thrown exception into an SQL error.
 */
#include "platform/db/SqlFunctions.h"

#include "platform/error/Error.h"
#include "platform/db/Procedure.h"
#include "platform/text/Format.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>

namespace db::sqlfunctions {

namespace {

// Shared by getdate, dateadd and styles 20 and 120. Fixed width with the largest unit first, so
// with four-digit years these texts sort in time order.
const QString Iso = QStringLiteral("yyyy-MM-dd HH:mm:ss");

Value arg(sqlite3_value* v) { return argValue(v); }

QString text(sqlite3_value* v) {
    return arg(v).toString();
}

// A date argument as the server reads it; throws the server's conversion error.
QDateTime dateArg(sqlite3_value* v) {
    // Parsed once, on the first call, and reused by every date argument after that. Callers test
    // for null before they come here.
    static const SqlType datetime = SqlType::parse(QStringLiteral("datetime"));
    const Value iso = convertToType(arg(v), datetime);
    return fmt::parseDateTime(iso.toString());
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Unknown };

// Accepts the full names and the short forms in any letter case. The near-twins matter: "m" is
// month while "n" and "mi" are minute, and "y" is day of year, not year. An unknown name is
// returned as such instead of thrown, so that the caller can put its own function name in the
// message.
Part part(const QString& name) {
    const QString p = name.trimmed().toLower();
    if (p == "year" || p == "yy" || p == "yyyy")
        return Part::Year;
    if (p == "quarter" || p == "qq" || p == "q")
        return Part::Quarter;
    if (p == "month" || p == "mm" || p == "m")
        return Part::Month;
    if (p == "dayofyear" || p == "dy" || p == "y")
        return Part::DayOfYear;
    if (p == "day" || p == "dd" || p == "d")
        return Part::Day;
    if (p == "week" || p == "wk" || p == "ww")
        return Part::Week;
    if (p == "weekday" || p == "dw" || p == "w")
        return Part::Weekday;
    if (p == "hour" || p == "hh")
        return Part::Hour;
    if (p == "minute" || p == "mi" || p == "n")
        return Part::Minute;
    if (p == "second" || p == "ss" || p == "s")
        return Part::Second;
    return Part::Unknown;
}

// A length or position argument, held to what a text can have (a negative one counts as 0).
qsizetype count(sqlite3_value* v) {
    // The upper bound also keeps the later narrowing to int, as for the style number in convert,
    // from changing the value.
    return static_cast<qsizetype>(std::clamp<sqlite3_int64>(sqlite3_value_int64(v), 0, INT_MAX));
}

[[noreturn]] void badPart(const QString& fn, const QString& p) {
    // Both texts are filled in by one arg call, so a "%2" inside the caller's part name stays as
    // written instead of being replaced by the function name.
    throw std::runtime_error(QStringLiteral("'%1' is not a recognized %2 option.").arg(p, fn).toStdString());
}

// SQLite is C code, and an exception must not unwind through its frames. The -1 makes SQLite read
// the message up to its terminating zero. A return inside the passed lambda ends the lambda only.
template <class F> void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Tests the first argc arguments, which may be fewer than the call received: charindex asks about
// two even when a start is given.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// The local time to the second. A save writes GETDATE() in many of its statements: the reading of a
// second is made once, instead of looking the time-zone rules up again (and the zone file with them)
// for every statement of the same second.
void getdate(sqlite3_context* ctx, int, sqlite3_value**) {
    // The starting value matches no real clock second, so the first call on each thread fills the
    // reading. Being per thread, the pair needs no lock.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QByteArray reading;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        reading = QDateTime::fromSecsSinceEpoch(now).toString(Iso).toUtf8();
        second = now;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because a later second overwrites
    // this buffer.
    sqlite3_result_text(ctx, reading.constData(), static_cast<int>(reading.size()), SQLITE_TRANSIENT);
}

// LEN counts characters without the trailing blanks.
void len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    while (s.endsWith(u' '))
        s.chop(1);
    // Counts UTF-16 units: "ab  " gives 2, a text of blanks gives 0, and a character outside the
    // basic plane counts as 2. Leading blanks are counted.
    sqlite3_result_int64(ctx, s.size());
}

// ISNUMERIC(x): 1 when the value reads as a number (blanks around, a sign, thousands commas, decimals,
// an exponent), 0 otherwise and for null.
void isnumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return sqlite3_result_int(ctx, 0);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_int(ctx, 1);
    sqlite3_result_int(ctx, fmt::IsNumeric(text(argv[0])) ? 1 : 0);
}

void left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    // A count beyond the end of the text gives the whole text, and 0 gives an empty one; right
    // behaves the same way.
    setResult(ctx, text(argv[0]).left(count(argv[1])));
}

void right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    setResult(ctx, text(argv[0]).right(count(argv[1])));
}

// CHARINDEX(find, in[, start]): 1-based position, 0 when absent; compares without regard to case.
void charindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const qsizetype start = argc > 2 ? std::max<qsizetype>(1, count(argv[2])) : 1;
    // SQL positions start at 1 and Qt's at 0, hence the -1 going in and the +1 coming out, which
    // also turns Qt's "not found" of -1 into 0. The position counts from the start of the text,
    // not from the start argument: "b" in "abcb" from 3 searches from index 2, finds index 3 and
    // answers 4.
    sqlite3_result_int64(ctx, text(argv[1]).indexOf(text(argv[0]), start - 1, Qt::CaseInsensitive) + 1);
}

// Writes a date-time in one of the numbered CONVERT styles. A number without a case of its own
// gets the default layout, not an error.
QString styled(const QDateTime& d, int style) {
    switch (style) {
    case 1:
        return d.toString(QStringLiteral("MM/dd/yy"));
    case 101:
        return d.toString(QStringLiteral("MM/dd/yyyy"));
    case 102:
        return d.toString(QStringLiteral("yyyy.MM.dd"));
    case 103:
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    case 108:
    case 8:
        return d.toString(QStringLiteral("HH:mm:ss"));
    case 110:
        return d.toString(QStringLiteral("MM-dd-yyyy"));
    case 111:
        return d.toString(QStringLiteral("yyyy/MM/dd"));
    case 112:
        return d.toString(QStringLiteral("yyyyMMdd"));
    case 23:
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    case 120:
    case 20:
        return d.toString(Iso);
    case 121:
        return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Day and time are padded on the left to widths 2 and 7, so the columns line up: a
    // single-digit day or hour gets an extra blank in front.
    default: { // 0 / 100: "Dec 14 2026 10:05AM"
        return fmt::Format(d, QStringLiteral("mmm")) +
               QStringLiteral(" %1 %2 %3")
                   .arg(d.date().day(), 2)
                   .arg(d.date().year())
                   .arg(fmt::Format(d, QStringLiteral("h:nnAM/PM")), 7);
    }
    }
}

// CONVERT(type, value[, style]); the type arrives as text ('varchar(10)'), quoted by the statement rewrite.
void convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        SqlType type = SqlType::parse(text(argv[0]));
        const Value v = arg(argv[1]);
        if (v.isNull())
            return sqlite3_result_null(ctx);
        if (type.isText()) {
            if (type.length < 0)
                type.length = 30; // the server's length for a bare varchar
            // The style counts only when text is wanted and the value is itself text that reads as
            // a date-time, since dates are held as text here. Numbers and other texts fall through
            // to the plain conversion. The declared length then cuts the styled text: varchar(10)
            // with style 120 turns "2026-12-14 10:05:00" into "2026-12-14".
            if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
                const QDateTime d =
                    v.type() == Value::Type::Text ? fmt::parseDateTime(v.toString()) : QDateTime();
                if (d.isValid())
                    return setResult(ctx, styled(d, static_cast<int>(count(argv[2]))).left(type.length));
            }
            return setResult(ctx, convertToType(v, type, true));
        }
        setResult(ctx, convertToType(v, type));
    });
}

// Boundaries crossed between two date-times, as the server counts them.
void datediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(3, argv))
            return sqlite3_result_null(ctx);
        const QString p = text(argv[0]);
        const QDateTime a = dateArg(argv[1]);
        const QDateTime b = dateArg(argv[2]);
        // Whole calendar days, with the times ignored: 23:59 to 00:01 the next day is 1. Negative
        // when the second date is the earlier one. The smaller units build on this count and on
        // clock fields, so a change of the local clock between the two dates adds nothing.
        const qint64 days = a.date().daysTo(b.date());
        qint64 r = 0;
        switch (part(p)) {
        case Part::Year:
            r = b.date().year() - a.date().year();
            break;
        case Part::Quarter:
            // Quarters are numbered 0 to 3 within the year. November 2025 to February 2026 is 1 *
            // 4 + 0 - 3 = 1.
            r = (b.date().year() - a.date().year()) * 4 + (b.date().month() - 1) / 3 -
                (a.date().month() - 1) / 3;
            break;
        case Part::Month:
            r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
            break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday:
            r = days;
            break;
        case Part::Week:
            // Weeks begin on Sunday: the % 7 makes Sunday 0 and Saturday 6. Adding the first
            // weekday and taking off the second leaves the distance between the two weeks'
            // Sundays, an exact multiple of 7. Saturday to the next day is (1 + 6 - 0) / 7 = 1,
            // while Sunday to the Saturday after it is (6 + 0 - 6) / 7 = 0.
            r = (days + a.date().dayOfWeek() % 7 - b.date().dayOfWeek() % 7) / 7;
            break;
        case Part::Hour:
            // Minutes are dropped on both sides, so 10:59 to 11:01 counts as 1 hour. From 23:00 to
            // 01:00 the next day is 24 + 1 - 23 = 2.
            r = days * 24 + b.time().hour() - a.time().hour();
            break;
        case Part::Minute:
            r = days * 1440 + (b.time().hour() * 60 + b.time().minute()) -
                (a.time().hour() * 60 + a.time().minute());
            break;
        case Part::Second:
            r = days * 86400 + b.time().msecsSinceStartOfDay() / 1000 -
                a.time().msecsSinceStartOfDay() / 1000;
            break;
        case Part::Unknown:
            badPart(QStringLiteral("datediff"), p);
        }
        // The sum is held in 64 bits, so it can be compared with the limits before it is handed
        // out. Seconds reach them first, at about 68 years.
        if (r < INT32_MIN || r > INT32_MAX) // the server answers in an int
            throw Error(
                535, QStringLiteral("Database"),
                QStringLiteral("The datediff function resulted in an overflow. The number of dateparts "
                               "separating two date/time instances is too large. Try to use datediff "
                               "with a less precise datepart."));
        sqlite3_result_int64(ctx, r);
    });
}

void dateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(3, argv))
            return sqlite3_result_null(ctx);
        static const SqlType intType = SqlType::parse(QStringLiteral("int"));
        const QString p = text(argv[0]);
        const Part which = part(p);
        if (which == Part::Unknown)
            badPart(QStringLiteral("dateadd"), p);
        // The number is an int to the server, its fraction dropped; the date arrives within 1753-9999, so
        // no step below leaves the 64-bit range.
        const qint64 n = convertToType(arg(argv[1]), intType).toInt();
        const QDateTime d = dateArg(argv[2]);
        const auto overflow = [] {
            return Error(517, QStringLiteral("Database"),
                         QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
        };
        const auto months = [&](qint64 k) {
            // Months counted from year 0 with January as 0, so the limits are January 1753 and
            // December 9999. Checking before addMonths also keeps the cast to int lossless. A day
            // that the target month lacks becomes its last day: January 31 plus one month is the
            // end of February.
            const qint64 total = d.date().year() * 12LL + d.date().month() - 1 + k;
            if (total < 1753 * 12LL || total > 9999 * 12LL + 11)
                throw overflow();
            return d.addMonths(static_cast<int>(k));
        };
        QDateTime r;
        switch (which) {
        case Part::Year:
            r = months(n * 12);
            break;
        case Part::Quarter:
            r = months(n * 3);
            break;
        case Part::Month:
            r = months(n);
            break;
        case Part::DayOfYear:
        case Part::Day:
        case Part::Weekday:
            r = d.addDays(n);
            break;
        case Part::Week:
            r = d.addDays(n * 7);
            break;
        case Part::Hour:
            r = d.addSecs(n * 3600);
            break;
        case Part::Minute:
            r = d.addSecs(n * 60);
            break;
        case Part::Second:
            r = d.addSecs(n);
            break;
        case Part::Unknown:
            break;
        }
        // The day, week and time steps have no check of their own, so this is where they are held
        // to the range: 1753-01-01 minus one day is refused here.
        if (!r.isValid() || r.date().year() < 1753 || r.date().year() > 9999)
            throw overflow();
        setResult(ctx, r.toString(Iso));
    });
}

// Shared by datepart, which reads the part from its first argument, and partOf, which has it
// fixed. datepart refuses an unknown part beforehand, so the closing 0 is not an answer SQL gets
// to see.
qint64 datePart(Part p, const QDateTime& d) {
    switch (p) {
    case Part::Year:
        return d.date().year();
    case Part::Quarter:
        return (d.date().month() - 1) / 3 + 1;
    case Part::Month:
        return d.date().month();
    case Part::DayOfYear:
        return d.date().dayOfYear();
    case Part::Day:
        return d.date().day();
    case Part::Week:
        return d.date().weekNumber();
    case Part::Weekday:
        // Qt numbers Monday 1 to Sunday 7. The remainder brings Sunday to 0, and the +1 then gives
        // Sunday 1, Monday 2 and Saturday 7.
        return d.date().dayOfWeek() % 7 + 1; // Sunday is 1
    case Part::Hour:
        return d.time().hour();
    case Part::Minute:
        return d.time().minute();
    case Part::Second:
        return d.time().second();
    case Part::Unknown:
        break;
    }
    return 0;
}

void datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(2, argv))
            return sqlite3_result_null(ctx);
        const QString p = text(argv[0]);
        if (part(p) == Part::Unknown)
            badPart(QStringLiteral("datepart"), p);
        sqlite3_result_int64(ctx, datePart(part(p), dateArg(argv[1])));
    });
}

// SQLite takes a plain function pointer, so the part is a template argument: YEAR, MONTH and DAY
// each get a callback of their own from one body.
template <Part P> void partOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv))
            return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, datePart(P, dateArg(argv[0])));
    });
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

} // namespace

// SQLite has no boolean or date type, so a Bool goes out as 1 or 0 and a DateTime as ISO text. The
// UTF-8 buffers end with their case block, which is why SQLite is told to copy them.
void setResult(sqlite3_context* ctx, const Value& v) {
    switch (v.type()) {
    case Value::Type::Null:
        sqlite3_result_null(ctx);
        break;
    case Value::Type::Bool:
        sqlite3_result_int(ctx, v.toBool() ? 1 : 0);
        break;
    case Value::Type::Int:
        sqlite3_result_int64(ctx, v.toInt());
        break;
    case Value::Type::Double:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    case Value::Type::Text: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Type::DateTime: {
        const QByteArray u = v.isoDateTime().toUtf8();
        sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Functions belong to one connection, so each connection that runs such statements needs this
// call. SQLite tells functions apart by name and argument count, which lets CHARINDEX and CONVERT
// be listed twice, with and without their optional argument.
void registerAll(sqlite3* db) {
    struct Def {
        const char* name;
        int args;
        Fn fn;
        // Lets SQLite reuse a result for the same arguments. GETDATE must stay without it, because
        // its answer changes with the clock.
        bool deterministic;
    };
    const Def defs[] = {
        {"GETDATE", 0, getdate, false},
        {"LEN", 1, len, true},
        {"ISNUMERIC", 1, isnumeric, true},
        {"LEFT", 2, left, true},
        {"RIGHT", 2, right, true},
        {"CHARINDEX", 2, charindex, true},
        {"CHARINDEX", 3, charindex, true},
        {"CONVERT", 2, convert, true},
        {"CONVERT", 3, convert, true},
        {"DATEDIFF", 3, datediff, true},
        {"DATEADD", 3, dateadd, true},
        {"DATEPART", 2, datepart, true},
        {"YEAR", 1, partOf<Part::Year>, true},
        {"MONTH", 1, partOf<Part::Month>, true},
        {"DAY", 1, partOf<Part::Day>, true},
    };
    for (const Def& d : defs)
        sqlite3_create_function_v2(db, d.name, d.args,
                                   SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, d.fn,
                                   nullptr, nullptr, nullptr);
}

Value argValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(v));
    // Text and blobs both end up here and are read as UTF-8. The explicit byte count keeps an
    // embedded zero from cutting the text short, and the QString is a copy that does not depend on
    // SQLite's buffer.
    default:
        return Value(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

} // namespace db::sqlfunctions
