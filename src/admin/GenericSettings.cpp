/*
 * Moves the mark-up settings between the database and the rates window, and holds the window's
 * rules for enabling and checking its boxes. Load reads columns by name into arrays indexed by
 * Flag and Rate, and Save sends the same arrays by position, so the enum order binds both. An
 * empty text stands for a missing rate throughout. Save checks nothing itself; ValidateRates has
 * to be called before it.
 */
#include "admin/GenericSettings.h"

#include "charging/ChargingLookups.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace GenericSettings {

namespace {

// The stored time of day of a weekend bound, "HH:MM:SS"; empty when none is stored or it cannot be read.
QString timeOfDay(const db::Value& v) {
    if (v.isNull())
        return {};
    // The text is tried only when the date-time reading yields no valid time.
    QTime t = v.toDateTime().time();
    if (!t.isValid())
        t = QTime::fromString(v.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// What the checks say of each rate box.
QString messageOf(Rate r) {
    // There is no default case, so a compiler that checks enum switches can point out a new rate
    // without a message.
    switch (r) {
    case StatRate: return QStringLiteral("Please enter a valid Stat rate.");
    case HolidayRate: return QStringLiteral("Please enter a valid Holiday rate.");
    case AfterFivePmRate: return QStringLiteral("Please enter a valid After 5PM rate.");
    case WeekendRate: return QStringLiteral("Please enter a valid Weekend rate.");
    case MaximumRate: return QStringLiteral("Please enter a valid rate for the maximum rate.");
    case StatAfterFive: return QStringLiteral("Please enter a valid rate for a combination of Stat and After 5PM.");
    case StatWeekend: return QStringLiteral("Please enter a valid rate for a combination of Stat and Weekend.");
    case HolidayWeekend: return QStringLiteral("Please enter a valid rate for a combination of Holiday and Weekend.");
    case HolidayAfterFive:
        return QStringLiteral("Please enter a valid rate for a combination of Holiday and After 5PM.");
    case AfterFiveWeekend:
        return QStringLiteral("Please enter a valid rate for a combination of Weekend and After 5PM.");
    case RateCount: break;
    }
    return {};
}

// The save procedure takes each rate as a text of at most this many characters.
constexpr int RateTextLength = 10;

// A rate text the settings row keeps as the number it shows: empty (stored as 0), or a finite number
// short enough for the save's argument. Digits past that would reach the row cut or as an infinite rate.
bool storable(const QString& rate) {
    // Empty passes here because a rate may be missing while its flag is off; ValidateRates tests
    // for missing rates separately.
    if (rate.isEmpty())
        return true;
    bool ok = false;
    const double value = rate.toDouble(&ok);
    return ok && std::isfinite(value) && rate.size() <= RateTextLength;
}

} // namespace

std::optional<Settings> Load(db::Connection& connection) {
    db::Recordset rs = connection.exec(QStringLiteral("Clinical_Area..spGeneric_ModuleSettings"));
    if (rs.Eof())
        return std::nullopt;
    Settings s;
    // Must follow the order of Flag, as the loop uses the position as the flag's index.
    const char* const flagColumns[FlagCount] = {"isAllowNewStatRate", "isAllowHolidayRate", "isAllowAfterFivePMRate",
                                                "isAllowWeekendRate"};
    for (int f = 0; f < FlagCount; ++f)
        s.flags[f] = rs.Fields(flagColumns[f]).toDouble() != 0;
    // Must follow the order of Rate: position 4, MaxMarkupRate, lands in MaximumRate. A name too
    // few would still compile and leave a null pointer at the end.
    const char* const rateColumns[RateCount] = {
        "STATRATE",           "HolidayRate",       "AfterFivePmRate",   "WeekendRate",
        "MaxMarkupRate",      "StatAndAfterFivePmRate", "StatAndWeekendRate", "HolidayAndWeekend",
        "HolidayAndAfterFivePmRate", "WeekendAfterFive"};
    for (int r = 0; r < RateCount; ++r) {
        const db::Value& v = rs.Fields(rateColumns[r]);
        s.rates[r] = v.isNull() ? QString() : v.toString();
    }
    s.weekendStart = timeOfDay(rs.Fields("dtWeekendStartMarkup"));
    s.weekendEnd = timeOfDay(rs.Fields("dtWeekendEndMarkup"));
    return s;
}

void Save(db::Connection& connection, const Settings& s) {
    // The procedure gets 16 values by position: 4 flags, 10 rates, 2 times. A new Flag or Rate
    // entry lengthens the list and shifts what follows it.
    db::Params values;
    for (bool on : s.flags)
        values.push_back(flagText(on));
    for (const QString& rate : s.rates)
        values.push_back(rate);
    values.push_back(s.weekendStart);
    values.push_back(s.weekendEnd);
    connection.exec(QStringLiteral("Clinical_Area..spGeneric_SaveModuleSettings"), values);
}

bool AllowZeroOnHand(db::Connection& connection) {
    const std::optional<charging::HospitalSwitches> switches = charging::ReadHospitalSwitches(connection);
    return switches && switches->AllowZeroOnHand;
}

// A box for a combined rate is enabled only while both its flags are on, so switching either flag
// must set it again. With Holiday just switched on, AfterFive on and Weekend off, HolidayRate and
// HolidayAfterFive are enabled and HolidayWeekend is disabled. StatAfterFive and MaximumRate
// appear in no branch, so the effect never mentions them.
SwitchEffect Switched(Flag box, const Flags& checked) {
    const bool on = checked[box];
    SwitchEffect e;
    auto set = [&e](Rate r, bool enabled) { e.boxes.push_back({r, enabled}); };
    switch (box) {
    case Stat:
        set(StatRate, on);
        break;
    case Holiday:
        set(HolidayRate, on);
        set(HolidayAfterFive, on && checked[AfterFive]);
        set(HolidayWeekend, on && checked[Weekend]);
        break;
    case AfterFive:
        set(AfterFivePmRate, on);
        set(AfterFiveWeekend, on && checked[Weekend]);
        set(HolidayAfterFive, on && checked[Holiday]);
        break;
    case Weekend:
        set(WeekendRate, on);
        set(HolidayWeekend, on && checked[Holiday]);
        // The stat flag does not govern the stat-with-weekend rate.
        set(StatWeekend, on);
        set(AfterFiveWeekend, on && checked[AfterFive]);
        e.weekendPanelShown = on;
        break;
    case FlagCount:
        break;
    }
    return e;
}

// Works in two passes: the first tests the form of every rate, the second whether the rates needed
// by the flags are filled in. A malformed rate under a flag that is off is therefore reported
// before a missing one under a flag that is on.
std::optional<Refusal> ValidateRates(const Flags& flags, const Rates& rates) {
    // Every rate is saved, whatever its flag: one that the row could not keep as shown is refused first,
    // in the order the checks below go through the boxes.
    for (Rate r : {StatRate, HolidayRate, AfterFivePmRate, HolidayAfterFive, StatAfterFive, WeekendRate, StatWeekend,
                   HolidayWeekend, AfterFiveWeekend, MaximumRate})
        if (!storable(rates[r]))
            return Refusal{messageOf(r), r};
    // Only an empty text is missing; "0" counts as a rate given.
    auto missing = [&rates](Rate r) { return rates[r].isEmpty(); };
    auto refuse = [](Rate r) { return Refusal{messageOf(r), r}; };
    if (flags[Stat] && missing(StatRate))
        return refuse(StatRate);
    if (flags[Holiday] && missing(HolidayRate))
        return refuse(HolidayRate);
    // A combined rate is tested under the later of its two flags, so each pair is tested once.
    // With Stat and Weekend on, and StatRate and WeekendRate filled, an empty StatWeekend is the
    // refusal.
    if (flags[AfterFive]) {
        if (missing(AfterFivePmRate))
            return refuse(AfterFivePmRate);
        if (flags[Holiday] && missing(HolidayAfterFive))
            return refuse(HolidayAfterFive);
        if (flags[Stat] && missing(StatAfterFive))
            return refuse(StatAfterFive);
    }
    if (flags[Weekend]) {
        if (missing(WeekendRate))
            return refuse(WeekendRate);
        if (flags[Stat] && missing(StatWeekend))
            return refuse(StatWeekend);
        if (flags[Holiday] && missing(HolidayWeekend))
            return refuse(HolidayWeekend);
        if (flags[AfterFive] && missing(AfterFiveWeekend))
            return refuse(AfterFiveWeekend);
    }
    // The maximum is required only when at least three flags are on, Stat and Holiday among them;
    // those two alone do not ask for it.
    if (flags[Stat] && flags[Holiday] && (flags[Weekend] || flags[AfterFive]) && missing(MaximumRate))
        return refuse(MaximumRate);
    return std::nullopt;
}

// Compares with the ASCII digits, so digits of other scripts are dropped too, as are signs and
// points: "12.5%" becomes "125".
QString DigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

} // namespace GenericSettings
