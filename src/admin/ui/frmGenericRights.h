#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QPushButton>

// "Users Revenue Codes": the revenue codes the signed-in user may work under; the one chosen becomes
// the working revenue until the program ends. Nothing is stored.
class frmGenericRights : public ui::Form<frmGenericRights> {
    Q_OBJECT
  public:
    frmGenericRights();

    // Shows the window (centred over its owner, or over the screen without one) and, when it was not
    // open yet, lists the user's revenue codes.
    static void ShowFor(QWidget* owner);

    ui::FlexGrid* grdUserRights;
    QPushButton* cmdClose;
    QPushButton* cmdSelect;
    QPushButton* cmdSetDefault;

    // Lists the signed-in user's revenue codes that he "Can Access".
    void LoadRevenues();
    // Takes the current row as the working revenue, shows the working revenue in the main window's
    // header and closes the window.
    void SelectRevenue();

    void cmdClose_Click();
    void cmdSelect_Click();
    void grdUserRights_DblClick();
    void grdUserRights_KeyPress(int& KeyAscii);
};
