/*
 * Makes the shared drug list component list by brand name, by answering false to byGeneric, and
 * gives it its default title and source name.
 */
#pragma once

#include "platform/components/DrugListComponent.h"

namespace Pemboral {

// The drug pick list by brand name.
class clsListDrugs : public components::DrugListComponent {
public:
    using DrugListComponent::DrugListComponent;

protected:
    bool byGeneric() const override { return false; }
    QString defaultTitle() const override { return QStringLiteral("List Of Medicines and Supplies"); }
    QString source() const override { return QStringLiteral("Pemboral.clsListDrugs"); }
};

} // namespace Pemboral
