/*
 * Reads the data an assessment entry needs from the database and prices its lines through the
 * charging rules. The loaders each run one query or procedure on the caller's connection and turn
 * the rows into plain values, with an empty result when nothing is found. The pricing functions do
 * no database work of their own: rates and lookups come in as arguments, and the callbacks are
 * passed on to the charging code. No state is kept between calls.
 */
#include "assessment/AssessmentEntry.h"

#include "charging/EntryRowAmount.h"
#include "platform/text/Format.h"

namespace assessment {

std::optional<RequestingDoctor> LoadRequestingDoctor(db::Connection& c, const QString& idNum) {
    // One number is looked up among both in-patients and out-patients, and the first row is used.
    // The left joins keep a patient whose doctor has no match, so an empty result means that
    // neither table holds the number.
    db::Recordset rs = c.open(
        QStringLiteral("SELECT d.DoctorID AS DoctorID, d.LastName AS LastName, d.FirstName AS FirstName "
                       "FROM Patient_Data..tbPatient p "
                       "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDr1 "
                       "WHERE p.IdNum = @IdNum "
                       "UNION ALL "
                       "SELECT d.DoctorID, d.LastName, d.FirstName "
                       "FROM Patient_Data..tbOutPatient o "
                       "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                       "WHERE o.IdNum = @IdNum"),
        db::NamedParams{{QStringLiteral("IdNum"), idNum}});
    if (rs.Eof())
        return std::nullopt;
    return RequestingDoctor{rs.Fields(QStringLiteral("DoctorID")).toString(),
                            rs.Fields(QStringLiteral("LastName")).toString() + QStringLiteral(", ") +
                                rs.Fields(QStringLiteral("FirstName")).toString()};
}

std::vector<std::pair<QString, QString>> LoadRevenueLegend(db::Connection& c, const QString& employeeCode) {
    std::vector<std::pair<QString, QString>> rows;
    db::Recordset rs = c.open(QStringLiteral("SELECT REVENUEID, RevenueName FROM Clinical_Area..tbGenericAccess "
                                             "WHERE userid = ? AND status = 1"),
                              db::Params{employeeCode});
    for (; !rs.Eof(); rs.MoveNext())
        rows.emplace_back(rs.Fields(0).toString(), rs.Fields(1).toString());
    return rows;
}

std::optional<MarkupLabels> LoadMarkupRates(db::Connection& c) {
    db::Recordset rs = c.exec(QStringLiteral("clinical_area..spGeneric_ModuleSettings"));
    if (rs.Eof())
        return std::nullopt;
    // The percent sign is appended to the field's text as it stands: 10 becomes "10%".
    auto label = [&rs](const char* field) { return rs.Fields(QString::fromUtf8(field)).toString() + QLatin1Char('%'); };
    return MarkupLabels{label("HolidayRate"), label("AfterFivePmRate"), label("WeekendRate"), label("STATRATE")};
}

Money OtherRevenuePrice(const charging::RateRow& rates, Money baseRate, const charging::OtherRevenuePatient& patient,
                        const charging::OtherRevenueQuestions& ask) {
    // The intensive-care answer is kept: it tells whether the rule reached the room class.
    std::optional<bool> inIcu;
    charging::OtherRevenueQuestions asked = ask;
    // The wrapper records the answer in a local captured by reference, so it must not be used
    // after this function returns. The value stays unset if the rule never asks.
    asked.isInIcu = [&] {
        inIcu = ask.isInIcu();
        return *inIcu;
    };
    charging::OtherRevenuePatient p = patient;
    p.hmoPriceToAll = false;
    const Money price = charging::OtherRevenuePrice(rates, p, asked);
    // The room class decides for an in-patient, except one under a socialized HMO who is in
    // intensive care. An unasked question counts as not in intensive care. If the class then has
    // no rate, the base rate replaces the computed price; in the other cases that price stands.
    const bool classRule = !p.outPatient && !(p.socializedHmo && inIcu.value_or(false));
    if (classRule && rates.of(p.roomClass.trimmed()) == nullptr)
        return baseRate;
    return price;
}

std::vector<std::optional<StatResult>> ApplyStatRates(const std::vector<StatRow>& rows, bool statTicked,
                                                      const charging::StatRates& rates,
                                                      const std::function<QString()>& ratePeriodCode,
                                                      const std::function<Money(const QString&, const QString&)>& firstRate) {
    const charging::StatPricing pricing{statTicked, rates, ratePeriodCode, firstRate};
    std::vector<std::optional<StatResult>> out;
    out.reserve(rows.size());
    // Results stay aligned with the rows by index, so an unpriced row still takes a place: if only
    // the second of three has no price, the output is result, empty, result.
    for (const StatRow& row : rows) {
        const auto priced =
            charging::PriceRowAmount({row.Department, row.Code, row.Price, row.Quantity, row.Amount}, pricing);
        if (priced)
            out.push_back(StatResult{priced->amount, priced->statFlag});
        else
            out.emplace_back();
    }
    return out;
}

} // namespace assessment
