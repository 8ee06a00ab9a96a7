#pragma once

#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

// "User Audit Trails": one user's audit-trail lines of the module for a range of days.
class frmTrails : public ui::Form<frmTrails> {
    Q_OBJECT
  public:
    frmTrails();

    // Shows the window, centred on the screen, modally.
    static void ShowModal();

    QGroupBox* Frame1;
    QLabel* Label1; // "User ID :"
    QLineEdit* txtUserID;
    QLabel* Label2; // "From ... To" over the two pickers
    ui::DatePicker* dptStart;
    ui::DatePicker* dptEnd;
    QPushButton* cmdPrint;
    QGroupBox* Frame2;
    ui::ListView* ListView1;
    QMap<QString, QIcon> ImageList1;

    // Lists the user's trail lines of the two days and those between.
    void LoadTrails();
    // Closes the window.
    void CloseWindow();

    void cmdPrint_Click();
    void ListView1_ColumnClick(int Column);

  protected:
    void Form_Load() override;
};
