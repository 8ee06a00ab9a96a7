#pragma once

#include "platform/text/Money.h"

#include <QString>

#include <optional>

namespace Vistrel {
class clsCodeSearch;
}

// The look-up of the department request grid: a code, or the first letters of a name, typed for a
// department is found through the code-search component.
namespace request_dialogs {

struct FoundExam {
    QString Code;        // the found item's code
    QString Description;
    QString Section;     // laboratory section (laboratory only)
    bool OtherRevenue = false;
    Money Rates[10];     // room classes A to J
};

// Searches as the department asks: x-ray (29), laboratory (18) and ultrasound (27) examinations;
// every other department among its own other-revenue items (21), "MR" through the search without a
// list. Nothing when nothing was found or chosen.
std::optional<FoundExam> LookUpExam(Vistrel::clsCodeSearch& search, const QString& deptCode, const QString& text);

// The price of a found item for a rate class: "A" to "F" for the examinations, "A" to "H" for other
// revenues; nothing for any other class (the empty one included).
std::optional<Money> RateFor(const FoundExam& exam, const QString& rateClass);

} // namespace request_dialogs
