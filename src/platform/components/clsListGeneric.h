#pragma once

#include "platform/components/DrugListComponent.h"

namespace Senfaril {

// The drug pick list by generic name, used when the hospital lists its drugs by generic name.
class clsListGeneric : public components::DrugListComponent {
public:
    using DrugListComponent::DrugListComponent;
};

} // namespace Senfaril
