/*
 * Works out menu states and hands them one by one to the registered rights target.
 */
#include "core/clsUserSetting.h"

#include "core/MenuRights.h"
#include "core/Module1.h"

namespace {

void apply(const RightsChanges& changes) {
    RightsTarget* target = rightsTarget();
    // With no target registered the changes are dropped without an error.
    if (!target)
        return;
    for (const auto& [item, enabled] : changes)
        target->setRightsItemEnabled(item, enabled);
}

} // namespace

void clsUserSetting::Initialize_Menu() {
    apply(InitialMenuStates());
}

void clsUserSetting::Get_AccessRights(const QString& employeeID) {
    apply(MenuRightChanges(ReadMenuRights(Module1.connection(), employeeID)));
}
