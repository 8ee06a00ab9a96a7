/*
 * Filters the room class before handing an examination to the shared charge pricing.
 */
#include "receivables/ReceivablePricing.h"

#include <QStringList>

namespace receivables {

Money ExamPrice(const charging::RateRow& rates, const QString& department, const QString& roomClass,
                bool assessmentRateG) {
    // Leaves before the class filter, so an audiometry row with class "F" is still priced.
    if (department == QLatin1String("AU"))
        return charging::ExamPrice(rates, department, roomClass, assessmentRateG);
    const QString cls = roomClass.trimmed();
    static const QStringList priced = {"A", "B", "C", "D", "E", "H"};
    if (!priced.contains(cls))
        return {};
    return charging::ExamPrice(rates, department, cls, assessmentRateG);
}

} // namespace receivables
