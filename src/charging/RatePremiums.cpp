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
    db::Recordset rs = c.open("Select * from Clinical_Area..tbGenericModuleSettings", {});
    auto rate = [&](const char* column) { return rs.Eof() ? 0.0 : rs.Fields(column).toDouble(); };
    // The percentage of each period code.
    const struct {
        const char* code;
        double percent;
    } periods[] = {
        {"1", rate("HolidayRate")},        {"2", rate("AfterFivePmRate")},
        {"3", rate("WeekendRate")},        {"4", rate("WeekendAfterFive")},
        {"5", rate("HolidayAndWeekend")},  {"6", rate("HolidayAndAfterFivePmRate")},
        {"7", rate("MaxMarkupRate")},
    };
    const QString code = GetRatePeriodCode(c);
    for (const auto& p : periods)
        if (code == QLatin1String(p.code)) return basePrice + basePrice * (p.percent / 100.0);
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
    rates.statRate = rs.Fields("STATRATE").toDouble();
    rates.maxMarkupRate = rs.Fields("MaxMarkupRate").toDouble();
    rates.statAndWeekendRate = rs.Fields("StatAndWeekendRate").toDouble();
    rates.statAndAfterFiveRate = rs.Fields("StatAndAfterFivePmRate").toDouble();
    return rates;
}

} // namespace charging
