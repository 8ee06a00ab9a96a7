#pragma once

#include <QString>

// Applies the user's menu rights to the main window (the registered RightsTarget).
class clsUserSetting {
public:
    // Disables the menus and buttons that rights enable.
    void Initialize_Menu();
    // Enables or disables the governed menus and buttons from the user's stored rights.
    void Get_AccessRights(const QString& employeeID);
};
