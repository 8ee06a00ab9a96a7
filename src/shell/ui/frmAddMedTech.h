#pragma once

#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class FlexGrid;
}

// "+ Add Staff +": the employees of department "18" with their ID and name, searched by last name.
// Reached only through the hidden File menu item "Deparmental Staff"; picking and adding have no action.
class frmAddMedTech : public ui::Form<frmAddMedTech> {
    Q_OBJECT
  public:
    frmAddMedTech();

    void Grid_Init();
    void LoadEmployees();

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    ui::FlexGrid* grdUsers = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtUserid = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command1 = nullptr;

    void txtSearch_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;
};
