#pragma once

#include "platform/components/DrugListComponent.h"

namespace Senfaril {

// The drug pick list by generic name, used when the hospital lists its drugs by generic name.
class clsListGeneric : public components::DrugListComponent {
public:
    using DrugListComponent::DrugListComponent;

protected:
    bool byGeneric() const override { return true; }
    QString defaultTitle() const override { return QStringLiteral("List Of Medicines by Generic Name"); }
    QString source() const override { return QStringLiteral("Senfaril.clsListGeneric"); }
};

} // namespace Senfaril
