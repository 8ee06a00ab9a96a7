#include "admin/GenericSettings.h"

#include <QDateTime>
#include <QTime>

namespace GenericSettings {

namespace {

// The stored time of day of a weekend bound, "HH:MM:SS"; empty when none is stored or it cannot be read.
QString timeOfDay(const db::Value& v) {
    if (v.isNull())
        return {};
    QTime t = v.toDateTime().time();
    if (!t.isValid())
        t = QTime::fromString(v.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::optional<Settings> Load(db::Connection& connection) {
    db::Recordset rs = connection.exec(QStringLiteral("Clinical_Area..spGeneric_ModuleSettings"));
    if (rs.Eof())
        return std::nullopt;
    Settings s;
    const char* const flagColumns[FlagCount] = {"isAllowNewStatRate", "isAllowHolidayRate", "isAllowAfterFivePMRate",
                                                "isAllowWeekendRate"};
    for (int f = 0; f < FlagCount; ++f)
        s.flags[f] = rs.Fields(flagColumns[f]).toDouble() != 0;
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
    db::Params values;
    for (bool on : s.flags)
        values.push_back(flagText(on));
    for (const QString& rate : s.rates)
        values.push_back(rate);
    values.push_back(s.weekendStart);
    values.push_back(s.weekendEnd);
    connection.exec(QStringLiteral("Clinical_Area..spGeneric_SaveModuleSettings"), values);
}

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

std::optional<Refusal> ValidateRates(const Flags& flags, const Rates& rates) {
    auto missing = [&rates](Rate r) { return rates[r].isEmpty(); };
    if (flags[Stat] && missing(StatRate))
        return Refusal{QStringLiteral("Please enter a valid Stat rate."), StatRate};
    if (flags[Holiday] && missing(HolidayRate))
        return Refusal{QStringLiteral("Please enter a valid Holiday rate."), HolidayRate};
    if (flags[AfterFive]) {
        if (missing(AfterFivePmRate))
            return Refusal{QStringLiteral("Please enter a valid After 5PM rate."), AfterFivePmRate};
        if (flags[Holiday] && missing(HolidayAfterFive))
            return Refusal{QStringLiteral("Please enter a valid rate for a combination of Holiday and After 5PM."),
                           HolidayAfterFive};
        if (flags[Stat] && missing(StatAfterFive))
            return Refusal{QStringLiteral("Please enter a valid rate for a combination of Stat and After 5PM."),
                           StatAfterFive};
    }
    if (flags[Weekend]) {
        if (missing(WeekendRate))
            return Refusal{QStringLiteral("Please enter a valid Weekend rate."), WeekendRate};
        if (flags[Stat] && missing(StatWeekend))
            return Refusal{QStringLiteral("Please enter a valid rate for a combination of Stat and Weekend."),
                           StatWeekend};
        if (flags[Holiday] && missing(HolidayWeekend))
            return Refusal{QStringLiteral("Please enter a valid rate for a combination of Holiday and Weekend."),
                           HolidayWeekend};
        if (flags[AfterFive] && missing(AfterFiveWeekend))
            return Refusal{QStringLiteral("Please enter a valid rate for a combination of Weekend and After 5PM."),
                           AfterFiveWeekend};
    }
    if (flags[Stat] && flags[Holiday] && (flags[Weekend] || flags[AfterFive]) && missing(MaximumRate))
        return Refusal{QStringLiteral("Please enter a valid rate for the maximum rate."), MaximumRate};
    return std::nullopt;
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

} // namespace GenericSettings
