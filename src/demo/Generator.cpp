/*
 * Drives one run of the generator and holds the rules that the rows share: class prices, date
 * texts and moments that stay before the hospital's "now". run() has the hospital's files written
 * first, which also fills member lists such as the users' revenues, and then the patient flow
 * draws on those lists. The steps share one random stream and the members of Generator, so their
 * order matters.
 */
#include "demo/Generator.h"

#include <cmath>

namespace demo {

const std::set<QString> kResultDepartments = {"HC", "MG", "EG", "EC", "EY", "AU",
                                                "NE", "PA", "WC", "HS", "US", "PT"};

ResultKind resultKindOf(const QString& rev, const QString& item) {
    if ((rev == QLatin1String("HC") && (item == QLatin1String("846") || item == QLatin1String("847"))) ||
        rev == QLatin1String("EG"))
        return ResultKind::EarCare;
    if (rev == QLatin1String("MG"))
        return ResultKind::Emg;
    return ResultKind::Template;
}

namespace {
constexpr double kClassFactor[10] = {1.00, 1.10, 1.20, 1.35, 1.50, 0.80, 1.05, 1.60, 1.80, 2.00};
} // namespace

double roundTo5(double v) {
    return std::round(v / 5.0) * 5.0;
}

// cls runs from 0 (A) to 9 (J) and callers must keep it in that range. A price of 130 in class B
// gives 130 x 1.10 = 143, rounded to 145.
double classRate(int price, int cls) {
    return roundTo5(price * kClassFactor[cls]);
}

QString ts(const QDateTime& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString dateOnly(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

Generator::Generator(db::Connection& c, const Options& o) : c_(c), o_(o), r_(o.seed) {
    now_ = QDateTime(o_.today, QTime(9, 30, 0), Qt::UTC); // wall-clock times, no zone look-ups
    for (const char* rev : {"PA", "EY", "HC", "EC", "HS"})
        deptRequestNo_[s(rev)] = 1;
}

Summary Generator::run() {
    hospitalRecord();
    switches();
    departments();
    items();
    laboratory();
    doctors();
    rooms();
    companies();
    places();
    packages();
    medicines();
    holidays();
    users();
    templates();
    patients();
    counters();
    return summary_;
}

QDateTime Generator::daysAgo(int days, int hourLow, int hourHigh) {
    const QDateTime at(o_.today.addDays(-days),
                       QTime(r_.between(hourLow, hourHigh), r_.between(0, 59), r_.between(0, 59)), Qt::UTC);
    // With days = 0 and a drawn time of 15:00 the moment would lie after 09:30, so it is replaced
    // by one between 06:30 and 09:29, even if that is before hourLow.
    return at < now_ ? at : now_.addSecs(-r_.between(60, 3 * 3600));
}

QString Generator::stationOf(const QString& room) const {
    const auto it = stationOfRoom_.find(room);
    return it == stationOfRoom_.end() ? QString() : it->second;
}

} // namespace demo
