/*
 * Turns numbers, dates and typed text into text by a pattern, and reads numbers and dates back
 * from text. Date patterns are cut into tokens that formatDate walks; number patterns are split
 * into sections, one of which formatSection fills from a Decimal. Working on decimal digits
 * instead of doubles keeps rounding in step with the digits a reader sees. Doubles and dates cross
 * over through a serial day count, so a number can take a date pattern and a date a number
 * pattern. The only state that changes between calls is a cache of read patterns, held per thread.
 */
#include "platform/text/Format.h"

#include "platform/text/Limits.h"

#include <QHash>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fmt {

namespace {

// An exact decimal: sign, integer digits (no leading zeros; "" for zero) and fraction digits.
struct Decimal {
    // Cleared wherever reading or rounding ends at zero, so -0.001 rounded to two places shows as
    // 0.00 without a minus.
    bool negative = false;
    QString intDigits;
    QString fracDigits;

    bool isZero() const {
        for (QChar c : intDigits)
            if (c != u'0')
                return false;
        for (QChar c : fracDigits)
            if (c != u'0')
                return false;
        return true;
    }
};

// Leading zeros go, and a bare "0" becomes "". formatSection relies on this: its pattern alone
// decides whether a zero stands before the point, so 0.5 gives .50 with "#.00" and 0.50 with
// "0.00".
void normalise(Decimal& d) {
    qsizetype k = 0;
    while (k < d.intDigits.size() && d.intDigits[k] == u'0')
        ++k;
    d.intDigits.remove(0, k);
}

// A double by its shortest faithful decimal form (15 significant digits, as the classic runtime used).
Decimal fromDouble(double v) {
    Decimal d;
    // An infinity or NaN would come out as zero here, so callers sort those values out beforehand.
    if (!std::isfinite(v))
        return d;
    d.negative = v < 0;
    char buf[64];
    // One digit before the point and 14 after it make the 15. Binary noise falls away: 0.1 + 0.2
    // prints as 3.00000000000000e-01 and becomes 0.3. The loop below keeps digits only, so the
    // character used as decimal point does not matter.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: "d.dddddddddddddde[+-]XX"
    QString digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    // value = 0.digits * 10^(exp+1)
    const int pointAt = exp + 1;
    if (pointAt <= 0) {
        d.fracDigits = QString(-pointAt, u'0') + digits;
    } else if (pointAt >= digits.size()) {
        d.intDigits = digits + QString(pointAt - digits.size(), u'0');
    } else {
        d.intDigits = digits.left(pointAt);
        d.fracDigits = digits.mid(pointAt);
    }
    while (d.fracDigits.endsWith(u'0'))
        d.fracDigits.chop(1);
    normalise(d);
    if (d.isZero())
        d.negative = false;
    return d;
}

// Goes through text and not through a double, so all 19 digits of a large value survive. Dropping
// the minus from the text also avoids negating the smallest long long, which would overflow.
Decimal fromInteger(long long v) {
    Decimal d;
    d.negative = v < 0;
    d.intDigits = QString::number(v);
    if (d.negative)
        d.intDigits.remove(0, 1);
    normalise(d);
    return d;
}

// Takes "5.", ".5" and "-12.30", but refuses a lone point, an exponent, a comma or a blank after
// the sign. On false, d is left as it was.
bool parseDecimal(const QString& text, Decimal& d) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-])?([0-9]*)(?:\.([0-9]*))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    d.negative = m.captured(1) == QLatin1String("-");
    d.intDigits = m.captured(2);
    d.fracDigits = m.captured(3);
    normalise(d);
    if (d.isZero())
        d.negative = false;
    return true;
}

// Rounds half away from zero to `decimals` fraction digits (exactly that many digits afterwards).
void roundTo(Decimal& d, int decimals) {
    // A short fraction is only padded, 1.5 to 1.500 for three places. The count must not be
    // negative, since it serves as an index below; callers count pattern characters or clamp it to
    // 0.
    if (d.fracDigits.size() <= decimals) {
        d.fracDigits += QString(decimals - d.fracDigits.size(), u'0');
        return;
    }
    const bool up = d.fracDigits[decimals] >= u'5';
    d.fracDigits.truncate(decimals);
    if (up) {
        // Integer and fraction digits are joined so that a carry can run across the point. For
        // 9.996 at two places, "999" turns into "000", gets a 1 in front, and "1000" is cut into
        // 10 and 00.
        QString all = d.intDigits + d.fracDigits;
        qsizetype k = all.size() - 1;
        while (k >= 0 && all[k] == u'9') {
            all[k] = u'0';
            --k;
        }
        if (k >= 0)
            all[k] = QChar(all[k].unicode() + 1);
        else
            all.prepend(u'1');
        d.intDigits = all.left(all.size() - decimals);
        d.fracDigits = all.right(decimals);
    }
    normalise(d);
    if (d.isZero())
        d.negative = false;
}

// The form without a pattern: no padding and no grouping, so 12.50 gives 12.5 and 3.00 gives 3.
// Zero before the point is written out, and roundHalfAway reads the result back as a double.
QString plain(const Decimal& d) {
    QString s = d.negative ? QStringLiteral("-") : QString();
    s += d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    QString frac = d.fracDigits;
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        s += u'.' + frac;
    return s;
}

// Splits a pattern into its ';' sections, outside quotes and escapes.
QStringList sections(const QString& pattern) {
    // Quotes and backslashes stay in the pieces because formatSection has to tell literals from
    // placeholders again. The list holds at least one entry, so formatNumber may take the first
    // without asking.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        // An escaped character is copied together with its backslash, so neither \; nor \" is seen
        // by the tests that split or toggle quoting.
        if (c == u'\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Gives the text a literal stands for: quotes vanish, and a backslash yields the character after
// it, even a quote or another backslash. A backslash at the very end has nothing to escape and is
// kept.
QString unescape(const QString& literal) {
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal[i];
        if (c == u'"')
            continue;
        if (c == u'\\' && i + 1 < literal.size()) {
            out += literal[++i];
            continue;
        }
        out += c;
    }
    return out;
}

// Everything from the first to the last placeholder is the number's body, and only the zeros, #
// signs, commas and point in it count. What stands before and after it is copied as literal text.
// d comes by value because scaling and rounding change it.
QString formatSection(Decimal d, const QString& section, bool showSign) {
    // Prefix and suffix literals around the digit placeholders.
    qsizetype first = -1, last = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (!quoted && (c == u'0' || c == u'#' || c == u'.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without placeholders is pure text and replaces the number, as with a zero section
    // that only says "none".
    if (first < 0)
        return unescape(section);
    const QString prefix = unescape(section.left(first));
    const QString suffix = unescape(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    // The two added zeros make sure there are two digits to move, so the scaling is exact. 0.125
    // becomes fraction 12500, then 12 and 500, and "0.0%" shows 12.5%. For 0.05 the moved digits
    // are 05, which is why normalise follows.
    if (prefix.contains(u'%') || suffix.contains(u'%')) {
        // times 100: move the point two places
        d.fracDigits += QStringLiteral("00");
        d.intDigits += d.fracDigits.left(2);
        d.fracDigits.remove(0, 2);
        normalise(d);
    }
    const qsizetype dot = body.indexOf(u'.');
    const QString intPat = dot < 0 ? body : body.left(dot);
    const QString fracPat = dot < 0 ? QString() : body.mid(dot + 1);
    // Zeros set the least number of integer digits, while # asks for none; digits beyond the
    // pattern are still written. "#,##0" therefore needs one digit and turns grouping on.
    const int minInt = static_cast<int>(intPat.count(u'0'));
    const bool thousands = intPat.contains(u',');
    const int fracZeros = static_cast<int>(fracPat.count(u'0'));
    const int fracTotal = fracZeros + static_cast<int>(fracPat.count(u'#'));

    // Rounds to the longest fraction allowed, then drops trailing zeros down to the count of 0
    // signs. With "0.00##", 1.5 becomes 1.5000 and then 1.50. The sign is read only after this,
    // since rounding can clear it.
    roundTo(d, fracTotal);
    QString frac = d.fracDigits;
    while (frac.size() > fracZeros && frac.endsWith(u'0'))
        frac.chop(1);
    QString integer = d.intDigits;
    if (integer.size() < minInt)
        integer.prepend(QString(minInt - integer.size(), u'0'));
    // Commas go in from the right, so positions still to come do not shift: 1234567 becomes
    // 1234,567 and then 1,234,567. Stopping at k > 0 avoids a comma in front of the first digit.
    if (thousands)
        for (qsizetype k = integer.size() - 3; k > 0; k -= 3)
            integer.insert(k, u',');

    QString out;
    // The minus stands before the prefix, so -5 with "$0.00" reads -$5.00.
    if (showSign && d.negative)
        out += u'-';
    out += prefix + integer;
    // The point follows the pattern and not the digits: 5 with "0.##" is written with a point and
    // nothing after it.
    if (dot >= 0)
        out += u'.' + frac;
    out += suffix;
    return out;
}

QString namedNumberPattern(const QString& p) {
    static const std::array<std::pair<const char*, const char*>, 5> named{
        {{"fixed", "0.00"},
         {"standard", "#,##0.00"},
         {"percent", "0.00%"},
         {"currency", "$#,##0.00;($#,##0.00)"},
         {"general number", ""}}};
    for (const auto& [name, pat] : named)
        if (p.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(pat);
    return p;
}

// The sections are for positive, negative and zero values, in that order. An empty or absent one
// falls back to the first.
QString formatNumber(const Decimal& value, const QString& pattern) {
    const QString pat = namedNumberPattern(pattern);
    if (pat.isEmpty())
        return plain(value);
    const QStringList secs = sections(pat);
    if (value.isZero() && secs.size() >= 3 && !secs[2].isEmpty())
        return formatSection(value, secs[2], false);
    if (value.negative && secs.size() >= 2 && !secs[1].isEmpty()) {
        // The negative section shows the negative in its own way, so the sign is taken off first:
        // -1234.5 as currency reads ($1,234.50).
        Decimal abs = value;
        abs.negative = false;
        return formatSection(abs, secs[1], false);
    }
    return formatSection(value, secs[0], true);
}

// ---- dates ----

const std::array<const char*, 12> MonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
// Starts with Monday because QDate::dayOfWeek() counts Monday as 1. These names are fixed English
// and do not follow the locale.
const std::array<const char*, 7> DayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};

// One piece of a date pattern. For a Part, count is the length of the letter run and picks the
// form; for AmPm it is the length as written, where 3 means the one-letter A/P.
struct DateToken {
    enum Kind { Literal, Part, AmPm } kind = Literal;
    QChar letter; // d m y h n s q w c t (lower case)
    int count = 0;
    QString text; // literal text, or the AM/PM token as written
};

std::vector<DateToken> tokenizeDate(const QString& p) {
    std::vector<DateToken> toks;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            // A quote that is never closed takes the rest of the pattern as literal text.
            const qsizetype e = p.indexOf(u'"', i + 1);
            const qsizetype end = e < 0 ? p.size() : e;
            toks.push_back({DateToken::Literal, {}, 0, p.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            toks.push_back({DateToken::Literal, {}, 0, QString(p[i + 1])});
            i += 2;
            continue;
        }
        // The AM/PM forms are tried before the letter runs, because their M would otherwise be
        // taken for a month.
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            toks.push_back({DateToken::AmPm, {}, 5, p.mid(i, 5)});
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            toks.push_back({DateToken::AmPm, {}, 3, p.mid(i, 3)});
            i += 3;
            continue;
        }
        // This form stores upper-case text however it was written, so it prints AM or PM in
        // capitals. The two forms above keep their case for formatDate to follow.
        if (p.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            toks.push_back({DateToken::AmPm, {}, 4, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (QStringLiteral("dmyhnsqwct").contains(lc)) {
            // Case is ignored within a run, so "Yyyy" is one part with count 4.
            qsizetype e = i;
            while (e < p.size() && p[e].toLower() == lc)
                ++e;
            toks.push_back({DateToken::Part, lc, static_cast<int>(e - i), {}});
            i = e;
            continue;
        }
        toks.push_back({DateToken::Literal, {}, 0, QString(c)});
        ++i;
    }
    // "m" next to an hour or before seconds means minutes.
    for (size_t k = 0; k < toks.size(); ++k) {
        // Runs of three or more are month names and stay as they are. For shorter ones the nearest
        // Part on each side decides, passing over literals: the mm in "hh:mm:ss" becomes minutes,
        // the one in "mm/dd/yyyy" stays a month.
        if (toks[k].kind != DateToken::Part || toks[k].letter != u'm' || toks[k].count > 2)
            continue;
        const DateToken* prev = nullptr;
        for (size_t j = k; j-- > 0;)
            if (toks[j].kind == DateToken::Part) {
                prev = &toks[j];
                break;
            }
        const DateToken* next = nullptr;
        for (size_t j = k + 1; j < toks.size(); ++j)
            if (toks[j].kind == DateToken::Part) {
                next = &toks[j];
                break;
            }
        if ((prev && prev->letter == u'h') || (next && next->letter == u's'))
            toks[k].letter = u'n';
    }
    return toks;
}

QString namedNumberPattern(const QString& p);

bool readsAsDatePattern(const QString& pattern) {
    // Number names must be ruled out before the letters are looked at, since "Fixed" and
    // "Standard" contain d, which would make them dates.
    if (namedNumberPattern(pattern) != pattern ||
        pattern.compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0)
        return false;
    for (const char* named :
         {"general date", "long date", "medium date", "short date", "long time", "medium time", "short time"})
        if (pattern.compare(QLatin1String(named), Qt::CaseInsensitive) == 0)
            return true;
    // One unquoted date letter is enough to make a date pattern. A unit after a number has to be
    // quoted or escaped, as in 0 "days".
    for (const DateToken& t : tokenizeDate(pattern))
        if (t.kind != DateToken::Literal)
            return true;
    return false;
}

// What a pattern says, read once per pattern and thread: the same few patterns format every date a
// window, a save or a report writes, and reading one costs more than the formatting.
struct PatternInfo {
    bool isDate = false;
    std::vector<DateToken> tokens;
};

std::shared_ptr<const PatternInfo> patternInfo(const QString& pattern) {
    // One cache per thread needs no lock. Entries are handed out as shared pointers, so one in use
    // outlives the clear() below.
    thread_local QHash<QString, std::shared_ptr<const PatternInfo>> known;
    if (const auto it = known.constFind(pattern); it != known.cend())
        return it.value();
    auto info = std::make_shared<PatternInfo>();
    info->isDate = readsAsDatePattern(pattern);
    // For a named pattern such as "Long Date" these tokens are just the letters of its name.
    // formatDate expands the name first and looks the expansion up as an entry of its own.
    info->tokens = tokenizeDate(pattern);
    if (known.size() >= 256) // patterns are few; a caller building them from data must not grow this
        known.clear();
    known.insert(pattern, info);
    return info;
}

bool isDatePattern(const QString& pattern) {
    return patternInfo(pattern)->isDate;
}

// Two digits with a leading zero, 7 as 07, built directly for 0 to 99. Other values take the
// general route, which pads but never cuts.
QString pad2(int v) {
    if (v >= 0 && v < 100) {
        const QChar digits[2] = {QChar(u'0' + v / 10), QChar(u'0' + v % 10)};
        return QString(digits, 2);
    }
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Declared ahead because generalDate and formatDate call each other.
QString formatDate(const QDateTime& dt, const QString& pattern);

// The time patterns here write minutes as n, which needs no neighbour to be understood.
QString namedDatePattern(const QString& p) {
    static const std::array<std::pair<const char*, const char*>, 7> named{
        {{"general date", ""},
         {"long date", "dddd, mmmm dd, yyyy"},
         {"medium date", "dd-mmm-yy"},
         {"short date", "m/d/yyyy"},
         {"long time", "h:nn:ss AM/PM"},
         {"medium time", "hh:nn AM/PM"},
         {"short time", "hh:nn"}}};
    for (const auto& [name, pat] : named)
        if (p.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(pat);
    return p;
}

QString generalDate(const QDateTime& dt) {
    // Midnight is taken to mean that no time was given, so a moment at exactly 0:00:00 shows its
    // date alone.
    if (dt.time() == QTime(0, 0))
        return formatDate(dt, QStringLiteral("m/d/yyyy"));
    return formatDate(dt, QStringLiteral("m/d/yyyy h:nn:ss AM/PM"));
}

// Calls itself for the composite parts (five or more d, c and t). This ends because the fixed
// patterns passed on contain none of those parts.
QString formatDate(const QDateTime& dt, const QString& patternIn) {
    if (!dt.isValid())
        return {};
    const QString pattern = namedDatePattern(patternIn);
    if (pattern.isEmpty())
        return generalDate(dt);
    // Held for the whole loop: a nested formatDate call can add to the cache and empty it while
    // these tokens are still being read.
    const std::shared_ptr<const PatternInfo> info = patternInfo(pattern);
    const std::vector<DateToken>& toks = info->tokens;
    // Any AM/PM part puts all hours on the 12-hour clock. It usually stands after the hour, so the
    // tokens are searched before writing starts.
    bool twelve = false;
    for (const auto& t : toks)
        if (t.kind == DateToken::AmPm)
            twelve = true;
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    for (const auto& tok : toks) {
        if (tok.kind == DateToken::Literal) {
            out += tok.text;
            continue;
        }
        if (tok.kind == DateToken::AmPm) {
            const bool pm = t.hour() >= 12;
            // The first letter as written sets the case: "am/pm" gives pm, "AM/PM" gives PM.
            const bool lower = tok.text[0].isLower();
            QString s = tok.count == 3 ? (pm ? QStringLiteral("P") : QStringLiteral("A"))
                                       : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
            out += lower ? s.toLower() : s;
            continue;
        }
        const int n = tok.count;
        switch (tok.letter.unicode()) {
        case u'd':
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += pad2(d.day());
            else if (n == 3)
                out += QString::fromLatin1(DayNames[d.dayOfWeek() - 1]).left(3);
            else if (n == 4)
                out += QString::fromLatin1(DayNames[d.dayOfWeek() - 1]);
            else if (n == 5)
                out += formatDate(dt, QStringLiteral("m/d/yyyy"));
            else
                out += formatDate(dt, QStringLiteral("dddd, mmmm dd, yyyy"));
            break;
        // Only months arrive here; the tokenizer has already relabelled the minutes it recognised
        // as n.
        case u'm':
            if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += pad2(d.month());
            else if (n == 3)
                out += QString::fromLatin1(MonthNames[d.month() - 1]).left(3);
            else
                out += QString::fromLatin1(MonthNames[d.month() - 1]);
            break;
        case u'n':
            out += n == 1 ? QString::number(t.minute()) : pad2(t.minute());
            break;
        case u's':
            out += n == 1 ? QString::number(t.second()) : pad2(t.second());
            break;
        case u'h': {
            int h = t.hour();
            if (twelve) {
                // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : pad2(h);
            break;
        }
        case u'y':
            // A single y is the day of the year, yy the last two digits, and three or more the
            // full year.
            if (n == 1)
                out += QString::number(d.dayOfYear());
            else if (n == 2)
                out += pad2(d.year() % 100);
            else
                out += QString::number(d.year());
            break;
        case u'q':
            // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case u'w':
            if (n == 1)
                out += QString::number(d.dayOfWeek() % 7 + 1); // Sunday is 1
            else
                out += QString::number(d.weekNumber());
            break;
        case u'c':
            out += generalDate(dt);
            break;
        case u't':
            out += formatDate(dt, QStringLiteral("h:nn:ss AM/PM"));
            break;
        default:
            break;
        }
    }
    return out;
}

// The classic runtime's day zero, for dates shown as numbers and numbers shown as dates.
const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0));

// The dates a serial number can stand for: 1 January 100 to 31 December 9999.
constexpr double FirstSerial = -657434;
// An exclusive bound, so that times within the last day still count: 2958465.75 is 18:00 on 31
// December 9999.
constexpr double SerialAfterLast = 2958466;

// Has to be asked before fromSerial, which casts the day count to an integer; that cast is
// undefined for a double far out of range or NaN.
bool isSerialDate(double days) {
    return days >= FirstSerial && days < SerialAfterLast; // false for NaN
}

QDateTime fromSerial(double days) {
    // Rounding down keeps the time part from being negative: -1.25 is day -2 plus 0.75, which is
    // 28 December 1899, 18:00. toSerial counts the same way. The time is rounded to whole seconds
    // to absorb the inexact fraction.
    const double whole = std::floor(days);
    return DayZero.addDays(static_cast<qint64>(whole))
        .addMSecs(static_cast<qint64>(std::llround((days - whole) * 86400.0)) * 1000);
}

// Whole calendar days plus the share of the day gone by: 2 January 1900, 06:00 gives 3.25.
double toSerial(const QDateTime& dt) {
    return static_cast<double>(DayZero.date().daysTo(dt.date())) +
           dt.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

QString Format(double value, const QString& pattern) {
    if (!std::isfinite(value)) // no pattern shows an infinity as digits
        return QString::number(value);
    if (isDatePattern(pattern)) {
        if (!isSerialDate(value)) // a number that is no date is shown as the number it is
            return formatNumber(fromDouble(value), QString());
        return formatDate(fromSerial(value), pattern);
    }
    return formatNumber(fromDouble(value), pattern);
}

// A number pattern shows the date's serial number, while an empty pattern goes on to formatDate
// and gives the general date.
QString Format(const QDateTime& value, const QString& pattern) {
    if (!value.isValid())
        return {};
    if (!pattern.isEmpty() && !isDatePattern(pattern))
        return Format(toSerial(value), pattern);
    return formatDate(value, pattern);
}

// Only date patterns go through a double, which holds every serial day exactly. Number patterns
// keep all digits of the integer.
QString FormatInteger(std::int64_t value, const QString& pattern) {
    if (isDatePattern(pattern))
        return Format(static_cast<double>(value), pattern);
    return formatNumber(fromInteger(value), pattern);
}

// With a date pattern the text is tried as a date first, then as a serial number. Text that fits
// neither the pattern's kind nor a number comes back unchanged.
QString FormatText(const QString& text, const QString& pattern) {
    if (pattern.isEmpty())
        return text;
    if (isDatePattern(pattern)) {
        const QDateTime dt = parseDateTime(text);
        if (dt.isValid())
            return formatDate(dt, pattern);
        if (IsNumeric(text))
            return Format(Val(QString(text).remove(u',')), pattern);
        return text;
    }
    if (!IsNumeric(text))
        return text;
    Decimal d;
    // Exact digits are preferred, so a typed number longer than 15 digits is not cut down. The way
    // through Val below serves what IsNumeric accepts and parseDecimal does not, such as "1E3" or
    // "- 5".
    if (parseDecimal(QString(text).remove(u','), d))
        return formatNumber(d, pattern);
    return formatNumber(fromDouble(Val(QString(text).remove(u','))), pattern);
}

// The pattern is always read as a number pattern here. Text that is no plain decimal, including
// empty text, is returned unchanged.
QString FormatDecimal(const QString& decimalText, const QString& pattern) {
    Decimal d;
    if (!parseDecimal(decimalText, d))
        return decimalText;
    return formatNumber(d, pattern);
}

namespace {

// "[blanks][-]digits[.digits][blanks]" of at most 15 digits, as amounts and quantities are typed, read
// straight from its characters; false for anything else (and for zero, whose sign the general reading
// settles).
bool plainNumber(const QString& text, double& out) {
    // Large enough for the longest input let through: a minus, 15 digits and a point make 17
    // characters.
    char buf[20];
    int n = 0, digitCount = 0;
    bool dot = false;
    qsizetype i = 0;
    const qsizetype size = text.size();
    auto blank = [&](qsizetype k) {
        const char16_t c = text[k].unicode();
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    };
    while (i < size && blank(i))
        ++i;
    if (i < size && text[i] == u'-')
        buf[n++] = '-', ++i;
    for (; i < size && !blank(i); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digitCount > 15)
                return false;
        } else if (c != u'.' || dot) {
            return false;
        } else {
            dot = true;
        }
        buf[n++] = static_cast<char>(c);
    }
    while (i < size && blank(i))
        ++i;
    // A blank inside the number, as in "1 234", leaves characters over and so hands the text to
    // the general reading in Val.
    if (i != size || digitCount == 0)
        return false;
    const auto [end, ec] = std::from_chars(buf, buf + n, out);
    return ec == std::errc() && end == buf + n && out != 0;
}

} // namespace

// Reads the longest number at the start and ignores the rest. Blanks are skipped even between
// digits, so "1 234.5kg" gives 1234.5. Text without a digit before the stop gives 0.
double Val(const QString& text) {
    if (double v = 0; plainNumber(text, v))
        return v;
    QString num;
    bool seenDot = false, seenDigit = false, seenExp = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // A sign counts only before anything else is collected; "5-3" stops at the minus and gives
        // 5.
        if ((c == u'-' || c == u'+') && num.isEmpty()) {
            num += c;
            continue;
        }
        if (isDigit(c)) {
            num += c;
            seenDigit = true;
            continue;
        }
        if (c == u'.' && !seenDot && !seenExp) {
            seenDot = true;
            num += c;
            continue;
        }
        // D is accepted like E and written as e, so "1d3" is 1000, while "12e" stays 12. Setting i
        // to j - 1 lets the loop step onto the first exponent digit and add it as usual.
        if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !seenExp) {
            // an exponent counts only when digits follow it
            QString rest;
            qsizetype j = i + 1;
            while (j < text.size() && text[j] == u' ')
                ++j;
            if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
                rest += text[j++];
            while (j < text.size() && text[j] == u' ')
                ++j;
            if (j < text.size() && isDigit(text[j])) {
                seenExp = true;
                num += u'e' + rest;
                i = j - 1;
                continue;
            }
        }
        break;
    }
    if (!seenDigit)
        return 0.0;
    return num.toDouble();
}

bool IsNumeric(const QString& text) {
    // Unlike Val, the whole text must fit: "12kg" is refused. Commas may stand anywhere after the
    // first integer digit, but not behind the point.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*[+-]?\s*([0-9][0-9,]*\.?[0-9]*|\.[0-9]+)([eEdD][+-]?[0-9]+)?\s*$)"));
    // A number beyond the range of a double ("1E999") is no number either.
    return re.match(text).hasMatch() && std::isfinite(Val(QString(text).remove(u',')));
}

namespace {

// Reads 1 to maxDigits digits at i.
bool digits(QStringView t, qsizetype& i, int minDigits, int maxDigits, int& out) {
    int n = 0, v = 0;
    // Stops after maxDigits even if more digits follow, leaving them for the caller's next check
    // to refuse. Both i and out change on failure too, so callers give up then.
    while (i < t.size() && n < maxDigits && t[i] >= u'0' && t[i] <= u'9') {
        v = v * 10 + (t[i].unicode() - u'0');
        ++i;
        ++n;
    }
    out = v;
    return n >= minDigits;
}

// Moves on only when the character matches, which lets callers probe for optional parts.
bool expect(QStringView t, qsizetype& i, QChar c) {
    if (i < t.size() && t[i] == c) {
        ++i;
        return true;
    }
    return false;
}

void blanks(QStringView t, qsizetype& i) {
    while (i < t.size() && t[i].isSpace())
        ++i;
}

} // namespace

// A first number of four digits followed by - or / means year first; otherwise the text must be
// month/day/year with slashes. p is reset at once and filled on the way, so its contents count
// only when true is returned.
bool parseDateParts(QStringView textIn, DateParts& p) {
    const QStringView t = textIn.trimmed();
    p = DateParts{};
    qsizetype i = 0;
    int a = 0;
    if (!digits(t, i, 1, 4, a))
        return false;
    bool iso = false;
    if (i == 4 && i < t.size() && (t[i] == u'-' || t[i] == u'/')) { // yyyy-MM-dd, yyyy/mm/dd
        // The second separator must equal the first, so "2024-05/01" is refused.
        const QChar sep = t[i++];
        iso = true;
        p.year = a;
        if (!digits(t, i, 1, 2, p.month) || !expect(t, i, sep) || !digits(t, i, 1, 2, p.day))
            return false;
    } else { // MM/DD/YYYY
        if (i > 2 || !expect(t, i, u'/'))
            return false;
        p.month = a;
        if (!digits(t, i, 1, 2, p.day) || !expect(t, i, u'/'))
            return false;
        const qsizetype y0 = i;
        if (!digits(t, i, 4, 4, p.year) || i - y0 != 4)
            return false;
    }
    if (i < t.size()) {
        if (iso && t[i] == u'T')
            ++i;
        else if (t[i].isSpace())
            blanks(t, i);
        else
            return false;
        // Once something follows the date, hour and minute are required; seconds are optional.
        if (!digits(t, i, 1, 2, p.hour) || !expect(t, i, u':') || !digits(t, i, 2, 2, p.minute))
            return false;
        if (expect(t, i, u':')) {
            if (!digits(t, i, 2, 2, p.second))
                return false;
            if (iso && expect(t, i, u'.')) {
                const qsizetype m0 = i;
                if (!digits(t, i, 1, 3, p.msec))
                    return false;
                // Scales a short fraction to milliseconds: ".5" reads 5 and is multiplied twice,
                // giving 500. A fourth digit stays unread and fails the check at the end.
                for (qsizetype k = i - m0; k < 3; ++k)
                    p.msec *= 10;
            }
        }
        if (!iso) {
            blanks(t, i);
            if (i < t.size()) {
                // The marker is optional, and without it the hour is on the 24-hour clock. With
                // it, 12 is first turned into 0, so 12 AM gives 0, 12 PM gives 12 and 1 PM gives
                // 13.
                const QChar ap = t[i].toUpper();
                if ((ap != u'A' && ap != u'P') || i + 1 >= t.size() || t[i + 1].toUpper() != u'M')
                    return false;
                if (p.hour < 1 || p.hour > 12)
                    return false;
                if (p.hour == 12)
                    p.hour = 0;
                if (ap == u'P')
                    p.hour += 12;
                i += 2;
            }
        }
    }
    if (i != t.size())
        return false;
    // So far only digit counts were checked; here 30 February or hour 25 is refused.
    return QDate::isValid(p.year, p.month, p.day) && QTime::isValid(p.hour, p.minute, p.second, p.msec);
}

// Writes each number from its last digit backwards into fixed places, so year 987 gives 0987.
// Values must not be negative, and digits beyond the width are dropped. Milliseconds are left out.
QString DateParts::iso() const {
    QString s(19, u'0');
    auto put = [&](qsizetype at, int v, int width) {
        for (qsizetype k = at + width - 1; k >= at; --k, v /= 10)
            s[k] = QChar(u'0' + v % 10);
    };
    put(0, year, 4);
    s[4] = u'-';
    put(5, month, 2);
    s[7] = u'-';
    put(8, day, 2);
    s[10] = u' ';
    put(11, hour, 2);
    s[13] = u':';
    put(14, minute, 2);
    s[16] = u':';
    put(17, second, 2);
    return s;
}

// Failure is reported as an invalid QDateTime, which callers test with isValid().
QDateTime parseDateTime(const QString& text) {
    DateParts p;
    if (!parseDateParts(text, p))
        return {};
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

bool holdsDecimals(double value, int decimals) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals > 15)
        return false;
    // k and the power are exact, so k / p is the double nearest the decimal k / 10^decimals.
    const double p = Powers[decimals];
    const double k = value * p;
    // For 12.5 at one place k is 125 and 125 / 10 gives 12.5 back, so the answer is true. False
    // can also mean that the product was inexact: 4.35 * 100 lands just below 435. Zero is left
    // out, so roundHalfAway sends it through the digits and a negative zero loses its sign.
    return value != 0 && std::fabs(k) < 1e15 && k == std::trunc(k) && k / p == value;
}

double roundHalfAway(double value, int decimals) {
    // A value that already fits is returned bit for bit. The rest is rounded by its 15 digits, so
    // 2.675 at two places gives 2.68 although the double lies slightly below 2.675. Negative
    // places count as 0.
    if (!std::isfinite(value) || holdsDecimals(value, std::max(0, decimals)))
        return value;
    Decimal d = fromDouble(value);
    roundTo(d, std::max(0, decimals));
    return plain(d).toDouble();
}

} // namespace fmt
