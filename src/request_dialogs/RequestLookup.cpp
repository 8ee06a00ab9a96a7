/*
 * Finds an examination or revenue item through the code-search component and reads its price for a
 * rate class. LookUpExam picks the search by department, then copies the hit out of the
 * component's record into a FoundExam. RateFor works on that copy alone and needs no further
 * search.
 */
#include "request_dialogs/RequestLookup.h"

#include "platform/components/clsCodeSearch.h"

namespace request_dialogs {

namespace {

// Copies the ten rates in letter order, so that index 0 is A and 9 is J; RateFor's arithmetic
// depends on this order.
void takeRates(FoundExam& f, const Vistrel::clsItemRates& r) {
    const Money* rates[] = {&r.RateA, &r.RateB, &r.RateC, &r.RateD, &r.RateE,
                            &r.RateF, &r.RateG, &r.RateH, &r.RateI, &r.RateJ};
    for (int i = 0; i < 10; ++i)
        f.Rates[i] = *rates[i];
    f.Code = r.ResultCode;
}

} // namespace

std::optional<FoundExam> LookUpExam(Vistrel::clsCodeSearch& search, const QString& deptCode, const QString& text) {
    const QString dept = deptCode.trimmed();
    const QString typed = text.trimmed();
    FoundExam f;
    if (dept == QLatin1String("XR")) {
        if (!search.SearchListing(typed, Vistrel::csXRay))
            return std::nullopt;
        takeRates(f, search.XRayExamRecord);
        f.Description = search.XRayExamRecord.XrayExam;
    } else if (dept == QLatin1String("LB")) {
        if (!search.SearchListing(typed, Vistrel::csLaboratory))
            return std::nullopt;
        takeRates(f, search.LABExamRecord);
        f.Description = search.LABExamRecord.LabExam;
        f.Section = search.LABExamRecord.LabSectionID;
    } else if (dept == QLatin1String("US")) {
        if (!search.SearchListing(typed, Vistrel::csUltrasound))
            return std::nullopt;
        takeRates(f, search.UltraSoundRecord);
        f.Description = search.UltraSoundRecord.UltraExam;
    } else {
        // Other revenues of the department itself.
        search.OtherSectionID = dept;
        // OtherSectionID has to be set before either search runs.
        const bool found = dept == QLatin1String("MR") ? search.Searcher(typed, Vistrel::csOtherRevenue)
                                                       : search.SearchListing(typed, Vistrel::csOtherRevenue);
        if (!found)
            return std::nullopt;
        takeRates(f, search.OtherRevenueRecord);
        f.Description = search.OtherRevenueRecord.OtherRevenue;
        f.OtherRevenue = true;
    }
    return f;
}

std::optional<Money> RateFor(const FoundExam& exam, const QString& rateClass) {
    if (rateClass.size() != 1)
        return std::nullopt;
    // "C" gives 67 - 65 = 2, the third rate. A lower-case "a" gives 32 and is refused by the range
    // test below.
    const int i = rateClass.at(0).unicode() - 'A';
    // Rates beyond the last letter are filled in but not given out: "G" (6) has a price for other
    // revenues and none for an examination.
    const int last = exam.OtherRevenue ? 7 : 5; // H, or F
    if (i < 0 || i > last)
        return std::nullopt;
    return exam.Rates[i];
}

} // namespace request_dialogs
