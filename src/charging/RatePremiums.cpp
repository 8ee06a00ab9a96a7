/*
 * Works out the percentage premium that the current day puts on a price, and reads the out-patient
 * and stat rates. ApplyRatePremium asks GetRatePeriodCode for a code, which in turn asks
 * IsHolidayToday; the code picks a settings column, and that column's percentage raises the base
 * price. Nothing is cached, so each call queries the database again.
 */
#include "charging/RatePremiums.h"

namespace charging {

bool IsHolidayToday(db::Connection& c) {
    return !c.exec("Build_File..Build_GetHolidayToday").Eof();
}

QString GetRatePeriodCode(db::Connection& c) {
    // The after-five-o'clock and weekend periods are never in force, so only the holiday is asked.
    return IsHolidayToday(c) ? QStringLiteral("1") : QStringLiteral("X");
}

Money ApplyRatePremium(db::Connection& c, Money basePrice) {
    // The percentage and caption of each period code.
    static const struct {
        const char* code;
        const char* column;
        const char* caption;
    } periods[] = {
        {"1", "HolidayRate", "Holiday Rate"},
        {"2", "AfterFivePmRate", "After Five PM Rate"},
        {"3", "WeekendRate", "Weekend Rate"},
        {"4", "WeekendAfterFive", "Weekend After Five PM Rate"},
        {"5", "HolidayAndWeekend", "Holiday and Weekend Rate"},
        {"6", "HolidayAndAfterFivePmRate", "Holiday and After Five PM Rate"},
        {"7", "MaxMarkupRate", "Maximum Markup Rate"},
    };
    const QString code = GetRatePeriodCode(c);
    // "X" matches no row, so on an ordinary day the loop ends without reading the settings and the
    // base price is returned as it came.
    for (const auto& p : periods) {
        if (code != QLatin1String(p.code))
            continue;
        db::Recordset rs = c.open("Select * from Clinical_Area..tbGenericModuleSettings", {});
        if (rs.Eof())
            return basePrice; // no settings at all: no premium
        const db::Value rate = rs.Fields(p.column);
        // Null and 0 differ: a stored 0 leaves the price as it is, while a null stops the pricing
        // with the period's caption. A rate of 10 on a base of 200.00 gives 200.00 + 20.00 =
        // 220.00.
        if (rate.isNull())
            throw MissingRate(QString::fromLatin1(p.caption));
        return basePrice + basePrice * (rate.toDouble() / 100.0);
    }
    return basePrice;
}

Money GetOPDFirstRate(db::Connection& c, const QString& departmentCode, const QString& itemCode,
                      bool allowAssessmentRateG) {
    db::Recordset rs = c.exec("Patient_Data..OPD_GetFirstRate",
                              {departmentCode, itemCode, allowAssessmentRateG ? QStringLiteral("2") : QStringLiteral("1")});
    return rs.Eof() ? Money() : rs.Fields("NewRate").toMoney();
}

StatRates ReadStatRates(db::Connection& c) {
    db::Recordset rs = c.open("SELECT STATRATE, MaxMarkupRate, StatAndWeekendRate, StatAndAfterFivePmRate "
                              "FROM Clinical_Area..tbGenericModuleSettings",
                              {});
    StatRates rates;
    if (rs.Eof())
        return rates;
    auto rate = [&rs](const char* column) -> std::optional<double> {
        const db::Value v = rs.Fields(column);
        // A null becomes nullopt, not 0, so that a percentage without a value stays distinct from
        // one set to zero.
        if (v.isNull())
            return std::nullopt;
        return v.toDouble();
    };
    rates.statRate = rate("STATRATE");
    rates.maxMarkupRate = rate("MaxMarkupRate");
    rates.statAndWeekendRate = rate("StatAndWeekendRate");
    rates.statAndAfterFiveRate = rate("StatAndAfterFivePmRate");
    return rates;
}

} // namespace charging
