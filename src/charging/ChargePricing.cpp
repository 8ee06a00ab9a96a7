/*
 * Turns price-file rates, patient facts and cell texts into prices, row amounts and stat mark-ups.
 * Nothing is kept between calls: account queries come in as callbacks and results go back as
 * values. Item pricing picks a rate through RateRow::of or a fixed index, cell texts pass through
 * CellNumber or CellAmount before arithmetic, and StatBasisFor supplies the percentage that
 * StatAmount applies.
 */
#include "charging/ChargePricing.h"

#include "platform/text/Format.h"

namespace charging {

namespace {

// The size test comes first, so an empty text is never indexed. The bound is inclusive, and
// lower-case letters fail.
bool isClassLetter(const QString& c, QChar last) {
    return c.size() == 1 && c[0] >= QLatin1Char('A') && c[0] <= last;
}

Money rounded2(Money m) {
    return m.rounded(2);
}

} // namespace

const Money* RateRow::of(const QString& roomClass) const {
    if (!isClassLetter(roomClass, QLatin1Char('J')))
        return nullptr;
    // The guard above keeps the subscript within 0 to 9: "C" gives 2, the third rate.
    return &rate[static_cast<size_t>(roomClass[0].unicode() - 'A')];
}

int SearchKindOf(const QString& department) {
    struct Kind {
        const char* dept;
        int kind;
    };
    static const Kind kinds[] = {{"LB", 18}, {"PA", 25}, {"PT", 23}, {"XR", 29}, {"CT", 14},
                                 {"US", 27}, {"AU", 12}, {"NU", 20}, {"HS", 17}};
    for (const auto& k : kinds)
        if (department == QLatin1String(k.dept))
            return k.kind;
    return 21;
}

Money ExamPrice(const RateRow& rates, const QString& department, const QString& roomClass, bool assessmentRateG) {
    if (department == QLatin1String("AU"))
        return assessmentRateG ? rates.rate[6] : rates.rate[0];
    const QString cls = roomClass.trimmed();
    // The bound is "I" though RateRow::of accepts "J", so "J" prices at zero here. Whatever passes
    // is a letter of() knows, so the dereference below never meets nullptr.
    if (!isClassLetter(cls, QLatin1Char('I')))
        return {};
    return *rates.of(cls);
}

Money OtherRevenuePrice(const RateRow& rates, const OtherRevenuePatient& p, const OtherRevenueQuestions& ask) {
    const QString cls = p.roomClass.trimmed();
    const Money* classRate = rates.of(cls);
    // The HMO test is asked once and kept: the rules below read it in turn.
    int hmo = -1;
    // -1 means not asked yet; the account is queried at most once per pricing, and not at all if
    // no rule needs it.
    auto isHmo = [&] {
        if (hmo < 0)
            hmo = ask.isHmoAccount() ? 1 : 0;
        return hmo == 1;
    };
    if (p.socializedHmo) {
        if (p.outPatient) {
            if (isHmo())
                return rounded2(ask.hmoRate(ask.isErPatient() ? QStringLiteral("I") : QStringLiteral("H")));
            return rates.rate[0];
        }
        if (isHmo()) {
            // Intensive care is tested before the class letter, so it wins even when the room has
            // a class rate.
            if (ask.isInIcu())
                return rounded2(ask.hmoIcuRate());
            if (classRate)
                return rounded2(ask.hmoRate(cls));
        } else {
            if (ask.isInIcu())
                return rounded2(ask.icuRate());
            if (classRate)
                return *classRate;
        }
    } else {
        if (p.outPatient)
            return ask.isErPatient() ? rates.rate[8] : rates.rate[0];
        if (classRate)
            return *classRate;
    }
    // An in-patient without a class letter (an out-patient always had a rule above).
    if (p.hmoPriceToAll && isHmo())
        return rates.rate[7];
    return {};
}

bool IsWardTypedItem(const QString& codeCell) {
    return codeCell == QLatin1String("00");
}

double CellNumber(const QString& text) {
    return fmt::Val(text);
}

Money CellAmount(const QString& text) {
    return Money::fromDouble(fmt::Val(text));
}

Money PriceTimes(const QString& price, double quantity) {
    // Price "1.23456" times 100 gives 123.456; rounding the price to four decimals first would
    // give 123.46.
    return Money::fromDouble(CellNumber(price) * quantity);
}

QString RowAmount(const QString& price, const QString& quantity) {
    return PriceTimes(price, CellNumber(quantity)).toString(QStringLiteral("0.00"));
}

QString StatAmount(Money price, double quantity, double ratePercent) {
    return StatAmount(price * quantity, ratePercent);
}

QString StatAmount(Money base, double ratePercent) {
    // A base of 250 at 15 percent adds 37.50 and shows "287.50".
    return (base + base * (ratePercent / 100.0)).toString(QStringLiteral("######0.00"));
}

StatBasis StatBasisFor(const QString& periodCode, const StatRates& rates) {
    auto basis = [](bool firstRate, const std::optional<double>& rate, const char* caption) {
        // Tests for a missing value, not for zero: a rate of 0 passes and adds no mark-up.
        if (!rate)
            throw MissingRate(QString::fromLatin1(caption));
        return StatBasis{firstRate, *rate};
    };
    if (periodCode == QLatin1String("X"))
        return basis(false, rates.statRate, "Stat Rate");
    if (periodCode == QLatin1String("2"))
        return basis(false, rates.statAndAfterFiveRate, "Stat and After Five PM Rate");
    if (periodCode == QLatin1String("3"))
        return basis(false, rates.statAndWeekendRate, "Stat and Weekend Rate");
    return basis(true, rates.maxMarkupRate, "Maximum Markup Rate");
}

// Only builds the error; StatBasisFor throws it.
db::Error MissingRate(const QString& rateCaption) {
    // The number of a conversion of no value: the rate is asked for, not taken as nothing.
    return db::Error(94, QStringLiteral("Clinical_Area..tbGenericModuleSettings"),
                     QStringLiteral("The ") + rateCaption +
                         QStringLiteral(" is not set in the module settings. The item can't be charged without its "
                                        "mark-up."));
}

} // namespace charging
