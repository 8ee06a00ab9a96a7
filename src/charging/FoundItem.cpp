/*
 * Turns the record a code search has filled for one kind of item into a common shape, so that
 * callers handle an item alike whichever list it came from. The search is only read here, so it
 * must already hold its result.
 */
#include "charging/FoundItem.h"

#include "platform/components/clsCodeSearch.h"

namespace charging {

RateRow RatesOf(const Vistrel::clsItemRates& r) {
    RateRow row;
    // Filled by position: RateA goes first and RateJ tenth, so reordering these would give an item
    // another class's rate without any error.
    row.rate = {r.RateA, r.RateB, r.RateC, r.RateD, r.RateE, r.RateF, r.RateG, r.RateH, r.RateI, r.RateJ};
    return row;
}

FoundItem FoundItemOf(const Vistrel::clsCodeSearch& s, int kind) {
    // The code and rates are read through the type the records share; the name's field differs by
    // record, so each case passes it.
    auto make = [](const Vistrel::clsItemRates& r, const QString& name) {
        return FoundItem{r.ResultCode, name, RatesOf(r)};
    };
    switch (kind) {
    case Vistrel::csLaboratory: return make(s.LABExamRecord, s.LABExamRecord.LabExam);
    case Vistrel::csPulmonary: return make(s.RTSExamRecord, s.RTSExamRecord.RtsExam);
    case Vistrel::csPhysicalTherapy: return make(s.PTExamRecord, s.PTExamRecord.PTExam);
    case Vistrel::csXRay: return make(s.XRayExamRecord, s.XRayExamRecord.XrayExam);
    case Vistrel::csCTScan: return make(s.CTExamRecord, s.CTExamRecord.ctExam);
    case Vistrel::csUltrasound: return make(s.UltraSoundRecord, s.UltraSoundRecord.UltraExam);
    case Vistrel::csAudiometry: return make(s.AudioExamRecord, s.AudioExamRecord.AudioExam);
    case Vistrel::csNuclear: return make(s.NuclearExamRecord, s.NuclearExamRecord.nuclearExam);
    case Vistrel::csHeartStation: return make(s.HSExamRecord, s.HSExamRecord.hsExam);
    // A kind without its own case lands here silently.
    default: return make(s.OtherRevenueRecord, s.OtherRevenueRecord.OtherRevenue);
    }
}

} // namespace charging
