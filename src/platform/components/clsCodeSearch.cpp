#include "platform/components/clsCodeSearch.h"

namespace Vistrel {

void clsCodeSearch::Initialize_Classes() {
    initialized_ = true;
}

} // namespace Vistrel
