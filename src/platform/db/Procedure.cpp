/*
 * Reads the header of a CREATE PROCEDURE or CREATE FUNCTION text and fits call arguments to the
 * parameter types declared there. ProcedureDef::parse walks the header with HeaderReader, has
 * SqlType::parse sort each declared type into a category, and keeps the text after AS as the body.
 * bindArguments then sends each argument, or the default for one left out, through convertToType,
 * which follows the database server's conversion rules. A value that does not fit raises an Error
 * with the server's number and wording.
 */
#include "platform/db/Procedure.h"

#include "platform/error/Error.h"
#include "platform/db/SqlText.h"
#include "platform/text/Format.h"
#include "platform/text/Limits.h"

#include <QRegularExpression>

#include <QVarLengthArray>

#include <cfloat>
#include <charconv>
#include <cmath>

namespace db {

namespace {

constexpr long ConversionError = 8114; // the server's numbers, so a window shows what it would show
constexpr long ArithmeticOverflow = 8115;
constexpr long TextOverflowedInt = 248;
constexpr long TextOverflowedSmallInt = 244;
constexpr long TooManyArguments = 8144;
constexpr long SyntaxError = 102;

// The server reports decimal under the name numeric, so its messages use that name for both.
QString targetName(const SqlType& to) {
    return to.base == QLatin1String("decimal") ? QStringLiteral("numeric") : to.base;
}

Error conversionError(const QString& from, const SqlType& to) {
    return Error(ConversionError, QStringLiteral("Database"),
                 QStringLiteral("Error converting data type %1 to %2.").arg(from, targetName(to)));
}

// A value that the declared type cannot hold; `from` is "varchar", "float" or "expression" as the server
// names the source.
Error overflowError(const QString& from, const SqlType& to) {
    return Error(
        ArithmeticOverflow, QStringLiteral("Database"),
        QStringLiteral("Arithmetic overflow error converting %1 to data type %2.").arg(from, targetName(to)));
}

// Used for conversions that are not possible at all. Overflow messages name their source
// differently, see overflowSourceName.
QString sourceTypeName(const Value& v) {
    switch (v.type()) {
    case Value::Type::Bool:
        return QStringLiteral("bit");
    case Value::Type::Int:
        return QStringLiteral("int");
    case Value::Type::Double:
        return QStringLiteral("float");
    case Value::Type::DateTime:
        return QStringLiteral("datetime");
    default:
        return QStringLiteral("varchar");
    }
}

// The source as the server's overflow messages name it.
QString overflowSourceName(const Value& v) {
    switch (v.type()) {
    case Value::Type::Double:
        return QStringLiteral("float");
    case Value::Type::Text:
        return QStringLiteral("varchar");
    default:
        return QStringLiteral("expression");
    }
}

struct IntRange {
    long long min, max;
};

// The range of an integer type as the server declares it (bit takes any number: non-zero is 1).
IntRange integerRange(const SqlType& t) {
    if (t.base == QLatin1String("int"))
        return {INT32_MIN, INT32_MAX};
    if (t.base == QLatin1String("smallint"))
        return {INT16_MIN, INT16_MAX};
    if (t.base == QLatin1String("tinyint"))
        return {0, 255};
    // bigint and bit end here with the full 64-bit range, so the range test in convertToType
    // cannot fail for them.
    return {INT64_MIN, INT64_MAX};
}

// The server's words for a text whose number does not fit an integer column.
Error textOverflowError(const QString& text, const SqlType& to) {
    if (to.base == QLatin1String("int"))
        return Error(
            TextOverflowedInt, QStringLiteral("Database"),
            QStringLiteral("The conversion of the varchar value '%1' overflowed an int column.").arg(text));
    if (to.base == QLatin1String("smallint") || to.base == QLatin1String("tinyint"))
        return Error(TextOverflowedSmallInt, QStringLiteral("Database"),
                     QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column. Use a "
                                    "larger integer column.")
                         .arg(text, to.base == QLatin1String("smallint") ? QStringLiteral("INT2")
                                                                         : QStringLiteral("INT1")));
    // bigint has no overflow message of its own here, so a number too long for it is reported as a
    // failed conversion.
    return conversionError(QStringLiteral("varchar"), to);
}

// Whether a rounded number fits the declared type: numeric(p, s) holds p - s whole digits, money and
// smallmoney their fixed ranges, real a single-precision float.
bool fitsNumber(double d, const SqlType& t) {
    // Infinity and NaN are refused first, for float as well, which has no other limit below.
    if (!std::isfinite(d))
        return false;
    const double a = std::fabs(d);
    if (t.base == QLatin1String("money"))
        return d >= -922337203685477.5808 && d <= 922337203685477.5807;
    if (t.base == QLatin1String("smallmoney"))
        return d >= -214748.3648 && d <= 214748.3647;
    if (t.base == QLatin1String("real"))
        return a <= FLT_MAX;
    if (t.base == QLatin1String("numeric") || t.base == QLatin1String("decimal")) {
        const int precision = t.length > 0 ? t.length : 18; // the server's default precision
        // numeric(5, 2) leaves 3 whole digits, so 999.99 fits and 1000 does not. Callers round
        // first, since rounding can add a digit.
        const int whole = precision - std::max(0, t.scale);
        return whole < 0 || a < std::pow(10.0, whole);
    }
    return true;
}

// The server's datetime range, 1753-01-01 to 9999-12-31, as days from its day zero 1900-01-01.
constexpr double FirstDay = -53690;
// The upper bound is exclusive, so a time of day on the last day still lies inside the range.
constexpr double DayAfterLast = 2958464;

} // namespace

// Splits a declared type such as "numeric(18, 2)" into base "numeric", length 18 and scale 2. A
// text that does not start with a name leaves base empty, which ProcedureDef::parse takes as a
// missing type.
SqlType SqlType::parse(const QString& declared) {
    SqlType t;
    t.text = declared.simplified();
    // The length is matched as a word and not as digits, so that varchar(max) matches too. It does
    // not read as a number, and length then keeps its initial value.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z_]+)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?)"));
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return t;
    t.base = m.captured(1).toLower();
    bool ok = false;
    const int len = m.captured(2).toInt(&ok);
    if (ok)
        t.length = len;
    const int sc = m.captured(3).toInt(&ok);
    if (ok)
        t.scale = sc;
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (t.base == QLatin1String(n))
                return true;
        return false;
    };
    // A name found in none of these lists keeps the initial category.
    if (is({"varchar", "char", "nvarchar", "nchar", "text", "ntext", "sysname"}))
        t.category = Category::Text;
    else if (is({"int", "bigint", "smallint", "tinyint"}))
        t.category = Category::Integer;
    else if (is({"bit"}))
        t.category = Category::Bit;
    else if (is({"numeric", "decimal", "money", "smallmoney", "float", "real"}))
        t.category = Category::Number;
    else if (is({"datetime", "smalldatetime", "datetime2"}))
        t.category = Category::DateTime;
    else if (is({"date"}))
        t.category = Category::Date;
    if (t.base == QLatin1String("numeric") || t.base == QLatin1String("decimal")) {
        if (t.scale < 0)
            t.scale = 0; // the server's default scale
    } else if (t.base == QLatin1String("money") || t.base == QLatin1String("smallmoney")) {
        // money has four decimals whatever the declaration says, and its texts may carry thousands
        // commas, which convertToType removes.
        t.scale = 4;
        t.commas = true;
    }
    return t;
}

namespace {

// The ASCII characters of a text, for std::from_chars; false when it has any other (no number the
// server reads has one).
using Chars = QVarLengthArray<char, 64>;
// std::from_chars works on char, so the UTF-16 text is copied down. Digits of other scripts are
// refused here and not cut to a wrong character.
bool ascii(QStringView t, Chars& out) {
    out.resize(t.size());
    for (qsizetype k = 0; k < t.size(); ++k) {
        const char16_t c = t[k].unicode();
        if (c >= 0x80)
            return false;
        out[k] = static_cast<char>(c);
    }
    return true;
}

// "[+-]digits" after trimming; false for anything else.
bool readInteger(QStringView t, long long& out) {
    Chars chars;
    if (!ascii(t, chars) || chars.isEmpty())
        return false;
    const char* buf = chars.constData();
    const qsizetype n = chars.size();
    const char* b = buf;
    // "+5" is read from the 5 on. "+-5" keeps its plus sign and so fails, where skipping it would
    // have given -5.
    if (*b == '+' && n > 1 && b[1] != '-') // from_chars takes no plus sign
        ++b;
    const char* e = buf + n;
    const auto [end, ec] = std::from_chars(b, e, out);
    // The whole text must be used up, so "12abc" fails although from_chars would read the 12.
    return ec == std::errc() && end == e;
}

// "[+-]digits[.digits][e[+-]digits]" after trimming; the number of decimals written in fracDigits.
bool readNumber(QStringView t, double& out, int& fracDigits) {
    Chars chars;
    if (!ascii(t, chars))
        return false;
    const char* buf = chars.constData();
    const qsizetype n = chars.size();
    auto digit = [&](qsizetype k) { return buf[k] >= '0' && buf[k] <= '9'; };
    qsizetype i = 0;
    if (i < n && (buf[i] == '+' || buf[i] == '-'))
        ++i;
    const qsizetype start = n > 0 && buf[0] == '+' ? 1 : 0; // from_chars takes no plus sign
    int intDigits = 0;
    fracDigits = 0;
    while (i < n && digit(i))
        ++i, ++intDigits;
    if (i < n && buf[i] == '.') {
        ++i;
        while (i < n && digit(i))
            ++i, ++fracDigits;
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass while "." and a lone sign
    // do not.
    if (intDigits + fracDigits == 0)
        return false;
    if (i < n && (buf[i] == 'e' || buf[i] == 'E')) {
        ++i;
        if (i < n && (buf[i] == '+' || buf[i] == '-'))
            ++i;
        const qsizetype e0 = i;
        while (i < n && digit(i))
            ++i;
        if (i == e0)
            return false;
        // With an exponent the written digits no longer tell the number of decimals: 1.5e-3 has
        // four. The high count makes the caller round, and also keeps such a text from counting as
        // a whole number.
        fracDigits = 99; // rounded in any case
    }
    if (i != n)
        return false;
    const auto [end, ec] = std::from_chars(buf + start, buf + n, out);
    return ec == std::errc() && end == buf + n;
}

} // namespace

// Converts one value to a declared type, choosing first by the type's category and then by the
// kind of value. NULL stays NULL for any type. A value that cannot be read raises a conversion
// error, one that is read but too large an overflow error.
Value convertToType(const Value& v, const SqlType& type, bool truncateText) {
    using C = SqlType::Category;
    if (v.isNull())
        return v;
    switch (type.category) {
    case C::Text: {
        QString s;
        if (v.type() == Value::Type::Bool)
            s = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else if (v.type() == Value::Type::DateTime)
            s = fmt::Format(v.toDateTime(), "MM/DD/YYYY hh:mm:ss AM/PM");
        else
            s = v.toString();
        // Longer text is cut without an error, and just when the caller asks for it and the type
        // has a length.
        if (truncateText && type.length > 0 && s.size() > type.length)
            s.truncate(type.length);
        return s;
    }
    case C::Integer:
    case C::Bit: {
        const bool bit = type.category == C::Bit;
        long long n = 0;
        switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Int:
            n = v.toInt();
            break;
        case Value::Type::Double: {
            const double d = v.toDouble();
            const auto whole = fmt::truncToInt64(d);
            // The test is on the number itself and not on its whole part, so 0.4 becomes 1 as a
            // bit. NaN is kept out of this branch.
            if (bit && !std::isnan(d))
                n = d != 0 ? 1 : 0;
            else if (!whole)
                throw overflowError(QStringLiteral("float"), type);
            else
                n = *whole;
            break;
        }
        case Value::Type::Text: {
            const QString text = v.toString();
            const QStringView t = QStringView(text).trimmed();
            if (bit && t.compare(u"true", Qt::CaseInsensitive) == 0)
                n = 1;
            else if (bit && t.compare(u"false", Qt::CaseInsensitive) == 0)
                n = 0;
            else if (!t.isEmpty() && !readInteger(t, n)) {
                double d = 0;
                int written = 0;
                // Digits beyond the 64-bit range still read as a number that overflows the column.
                if (!bit && readNumber(t, d, written) && written == 0)
                    throw textOverflowError(text, type);
                throw conversionError(QStringLiteral("varchar"), type);
            }
            // Text is tested apart from the common range test below because its overflow has other
            // numbers and words: '300' for a tinyint raises 244, the integer 300 raises 8115.
            const IntRange r = integerRange(type);
            if (!bit && (n < r.min || n > r.max))
                throw textOverflowError(text, type);
            break;
        }
        default:
            throw conversionError(sourceTypeName(v), type);
        }
        // Non-zero integers, negative ones included, are stored as 1.
        if (bit)
            return Value(n != 0 ? 1LL : 0LL);
        const IntRange r = integerRange(type);
        if (n < r.min || n > r.max)
            throw overflowError(overflowSourceName(v), type);
        return Value(n);
    }
    case C::Number: {
        const bool exact = type.scale >= 0; // numeric, decimal and money keep a fixed number of decimals
        double d = 0;
        // Stands for "decimals not counted", so a floating-point source is rounded to the scale.
        // Text replaces it with its own count.
        int written = 99;
        switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Int: {
            const long long n = v.toInt();
            if (!fitsNumber(static_cast<double>(n), type))
                throw overflowError(overflowSourceName(v), type);
            // The integer is returned as it came, since a trip through double could change one
            // with more than 15 digits.
            if (exact && type.scale == 0)
                return Value(n);
            return Value(static_cast<double>(n));
        }
        case Value::Type::Double:
            d = v.toDouble();
            break;
        case Value::Type::Text: {
            QString text = v.toString();
            if (type.commas)
                text.remove(u',');
            // Unlike the integer types, empty text is an error here, because readNumber wants at
            // least one digit.
            if (!readNumber(QStringView(text).trimmed(), d, written))
                throw conversionError(QStringLiteral("varchar"), type);
            break;
        }
        default:
            throw conversionError(sourceTypeName(v), type);
        }
        // Text with no more decimals than the scale is left as read. Rounding must come before the
        // range test: 999.996 for numeric(5, 2) becomes 1000.00 and is then refused.
        if (exact && written > type.scale && std::isfinite(d))
            d = fmt::roundHalfAway(d, type.scale);
        if (!fitsNumber(d, type))
            throw overflowError(overflowSourceName(v), type);
        if (!exact)
            return Value(d);
        // Below this bound a double holds each whole number exactly, so the value can become an
        // integer. Larger ones stay double.
        if (type.scale == 0 && std::fabs(d) < 9.0e15)
            return Value(static_cast<long long>(d));
        return Value(d);
    }
    case C::DateTime:
    case C::Date: {
        fmt::DateParts p;
        switch (v.type()) {
        case Value::Type::DateTime: {
            const QDate date = v.datePart();
            // A date-time value without a valid date becomes NULL rather than an error.
            if (!date.isValid())
                return {};
            const QTime time = v.timePart();
            p = {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), 0};
            break;
        }
        case Value::Type::Text: {
            const QString text = v.toString();
            const QStringView t = QStringView(text).trimmed();
            if (t.isEmpty())
                p = {1900, 1, 1, 0, 0, 0, 0}; // what the server makes of ''
            else if (!fmt::parseDateParts(t, p))
                throw conversionError(QStringLiteral("varchar"), type);
            break;
        }
        case Value::Type::Int:
        case Value::Type::Double: { // days since the server's day zero, to the second
            const double days = v.toDouble();
            // Written as a negated test so that NaN, for which both comparisons are false, is
            // refused as well.
            if (!(days >= FirstDay && days < DayAfterLast))
                throw overflowError(QStringLiteral("expression"), type);
            const long long seconds = std::llround(days * 86400.0);
            // Rounds down for negative values too, so the time of day is not negative. -0.25 days
            // is -21600 seconds, which gives day -1 and 64800 seconds left over: 1899-12-31 18:00.
            const long long wholeDays = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
            const QDate date = QDate(1900, 1, 1).addDays(wholeDays);
            const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds - wholeDays * 86400));
            // Rounding to the second can push the last moment of 9999-12-31 into the next year,
            // after the range test above has passed.
            if (date.year() > 9999)
                throw overflowError(QStringLiteral("expression"), type);
            p = {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), 0};
            break;
        }
        default:
            throw conversionError(sourceTypeName(v), type);
        }
        // Both types share the reading above; a date drops its time of day here.
        if (type.category == C::Date)
            p.hour = p.minute = p.second = 0;
        return p.iso();
    }
    case C::Other:
        break;
    }
    // A type outside the known categories takes the value as it is.
    return v;
}

namespace {

Error headerError(const QString& what) {
    return Error(SyntaxError, QStringLiteral("StandIn"),
                 QStringLiteral("Incorrect procedure header: %1").arg(what));
}

// A small reader over the header of a procedure or function file.
struct HeaderReader {
    // Held by reference, so the text must outlive the reader.
    const QString& s;
    qsizetype i = 0;

    // Passes over blanks, line comments and block comments in any mixture, hence the outer loop.
    // An unclosed block comment takes the rest of the text.
    void skip() {
        for (;;) {
            while (i < s.size() && s[i].isSpace())
                ++i;
            if (i + 1 < s.size() && s[i] == u'-' && s[i + 1] == u'-') {
                while (i < s.size() && s[i] != u'\n')
                    ++i;
            } else if (i + 1 < s.size() && s[i] == u'/' && s[i + 1] == u'*') {
                const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
                i = e < 0 ? s.size() : e + 2;
            } else {
                return;
            }
        }
    }
    // Gives an empty string when the next character cannot be part of a name; the callers use that
    // to detect something missing. Dots and brackets stay in the result.
    QString word() { // a name, possibly qualified (Db..name, Db.dbo.name, [x])
        skip();
        const qsizetype b = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.' || s[i] == u'[' ||
                                s[i] == u']' || s[i] == u'#' || s[i] == u'$'))
            ++i;
        return s.mid(b, i - b);
    }
    // Compares a whole word, so AS does not match the start of ASSET. On a mismatch the position
    // goes back, which lets the caller try one keyword after another.
    bool keyword(const char* kw) {
        skip();
        const qsizetype save = i;
        const QString w = word();
        if (w.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0)
            return true;
        i = save;
        return false;
    }
    bool peek(QChar c) {
        skip();
        return i < s.size() && s[i] == c;
    }
    // Returns the source text from the type's name to its closing bracket, if it has one, for
    // SqlType::parse to take apart. A blank before the bracket is allowed.
    QString typeText() { // varchar(15), numeric(18, 2), int
        skip();
        const qsizetype b = i;
        word();
        skip();
        if (i < s.size() && s[i] == u'(') {
            const qsizetype e = s.indexOf(u')', i);
            i = e < 0 ? s.size() : e + 1;
        }
        return s.mid(b, i - b);
    }
    // Reads a parameter's default value. Unquoted words are tried as NULL, then as an integer,
    // then as a number, so 5 gives an integer and 1.5 a double; any other word is kept as text.
    Value literal() {
        skip();
        if (i >= s.size())
            return {};
        if (s[i] == u'\'' || ((s[i] == u'N' || s[i] == u'n') && i + 1 < s.size() && s[i + 1] == u'\'')) {
            // The N of a Unicode string is dropped, and N'abc' reads like 'abc'.
            if (s[i] != u'\'')
                ++i;
            QString text;
            ++i;
            while (i < s.size()) {
                if (s[i] == u'\'') {
                    // Two quotes inside a string stand for one: 'it''s' gives it's. A single one
                    // ends the string.
                    if (i + 1 < s.size() && s[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    return text;
                }
                text += s[i++];
            }
            throw headerError(
                QStringLiteral("unclosed quotation mark after the character string '%1'").arg(text));
        }
        const qsizetype b = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'.' || s[i] == u'-' || s[i] == u'+'))
            ++i;
        const QString w = s.mid(b, i - b);
        if (w.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            return {};
        bool ok = false;
        if (const long long n = w.toLongLong(&ok); ok)
            return Value(n);
        if (const double d = w.toDouble(&ok); ok)
            return Value(d);
        return w;
    }
};

} // namespace

// Goes through the header from left to right in one pass, and each step relies on the reader
// standing just behind the one before. An unexpected word raises a syntax error that says what was
// expected.
ProcedureDef ProcedureDef::parse(const QString& text) {
    ProcedureDef def;
    HeaderReader r{text};
    if (!r.keyword("CREATE"))
        throw headerError(QStringLiteral("CREATE expected"));
    if (r.keyword("PROCEDURE") || r.keyword("PROC"))
        def.kind = Kind::Procedure;
    else if (r.keyword("FUNCTION"))
        def.kind = Kind::Function;
    else
        throw headerError(QStringLiteral("PROCEDURE or FUNCTION expected"));
    def.name = r.word();
    if (def.name.isEmpty())
        throw headerError(QStringLiteral("name expected"));
    // The brackets around the parameter list are optional; if one was opened, the closing one is
    // required after the list.
    const bool paren = r.peek(u'(');
    if (paren)
        ++r.i;
    while (r.peek(u'@')) {
        // Steps over the @, so parameter names are stored without it. paramIndex relies on that.
        ++r.i;
        Param p;
        p.name = r.word();
        r.keyword("AS");
        p.type = SqlType::parse(r.typeText());
        if (p.type.base.isEmpty())
            throw headerError(QStringLiteral("type of @%1").arg(p.name));
        if (r.peek(u'=')) {
            ++r.i;
            p.hasDefault = true;
            p.defaultValue = r.literal();
        }
        // These words are accepted in any number and order and leave no trace in the definition.
        while (r.keyword("OUTPUT") || r.keyword("OUT") || r.keyword("READONLY")) {
        }
        def.params.push_back(std::move(p));
        if (!r.peek(u','))
            break;
        ++r.i;
    }
    if (paren) {
        if (!r.peek(u')'))
            throw headerError(QStringLiteral(") expected"));
        ++r.i;
    }
    if (def.kind == Kind::Function) {
        if (!r.keyword("RETURNS"))
            throw headerError(QStringLiteral("RETURNS expected"));
        // The result type stands between the parameters and AS, so it must be read before AS is
        // looked for.
        def.returns = SqlType::parse(r.typeText());
    }
    if (!r.keyword("AS"))
        throw headerError(QStringLiteral("AS expected"));
    def.body = text.mid(r.i).trimmed();
    return def;
}

// Finds a parameter by name in any letter case, with or without one leading @, : or $. Returns its
// position counted from 0, or -1 when there is none of that name.
int ProcedureDef::paramIndex(const QString& n) const {
    const QString bare = n.startsWith(u'@') || n.startsWith(u':') || n.startsWith(u'$') ? n.mid(1) : n;
    for (size_t k = 0; k < params.size(); ++k)
        if (params[k].name.compare(bare, Qt::CaseInsensitive) == 0)
            return static_cast<int>(k);
    return -1;
}

// Gives one converted value for each declared parameter, in declared order. Arguments are matched
// by position, so just the last ones can be left out.
std::vector<Value> ProcedureDef::bindArguments(const std::vector<Value>& args) const {
    if (args.size() > params.size()) {
        QString bare = name;
        // The message names the procedure without its database, so Build_File..Name is reported as
        // Name.
        const qsizetype dot = bare.lastIndexOf(u'.');
        if (dot >= 0)
            bare = bare.mid(dot + 1);
        throw Error(TooManyArguments, QStringLiteral("Database"),
                    QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(bare));
    }
    std::vector<Value> out;
    out.reserve(params.size());
    for (size_t k = 0; k < params.size(); ++k) {
        const Value& v = k < args.size() ? args[k] : params[k].defaultValue;
        // Defaults are converted like arguments, so a default written as 5 for a varchar parameter
        // is bound as the text "5".
        out.push_back(convertToType(v, params[k].type));
    }
    return out;
}

} // namespace db
