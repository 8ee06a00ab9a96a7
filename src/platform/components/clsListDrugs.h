#pragma once

#include "platform/components/DrugListComponent.h"

namespace Pemboral {

// The drug pick list by brand name.
class clsListDrugs : public components::DrugListComponent {
public:
    using DrugListComponent::DrugListComponent;
};

} // namespace Pemboral
