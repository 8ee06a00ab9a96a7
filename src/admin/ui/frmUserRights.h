#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QPushButton>

// "Department Access": the departments the signed-in user belongs to; the one made the default is the
// department the program works under from the next start on. A child window of the main window.
class frmUserRights : public ui::Form<frmUserRights> {
    Q_OBJECT
  public:
    frmUserRights();

    // Shows the window inside the main window and, when it was not open yet, lists the user's departments.
    static void ShowFor();

    ui::FlexGrid* grdUserRights;
    QPushButton* cmdClose;
    QPushButton* cmdSelect;
    QPushButton* cmdSetDefault;

    // Lists the signed-in user's departments.
    void LoadDepartments();

    void cmdClose_Click();
    void cmdSetDefault_Click();
};
