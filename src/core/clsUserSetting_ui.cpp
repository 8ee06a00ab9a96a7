/*
 * Applies menu states directly to the main window. It defines the same two methods as
 * clsUserSetting.cpp, so one program can link only one of them.
 */
#include "core/Module1.h"
#include "core/clsUserSetting.h"
#include "core/frmGenMain.h"

namespace {

void apply(const RightsChanges& changes) {
    frmGenMain& main = frmGenMain::get();
    for (const auto& [item, enabled] : changes) main.setRightsItemEnabled(item, enabled);
}

} // namespace

void clsUserSetting::Initialize_Menu() {
    apply(InitialMenuStates());
}

void clsUserSetting::Get_AccessRights(const QString& employeeID) {
    apply(MenuRightChanges(ReadMenuRights(Module1.connection(), employeeID)));
}
