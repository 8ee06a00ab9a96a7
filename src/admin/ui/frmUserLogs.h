#pragma once

#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "User Logs": one user's log lines of the module for a range of days, in a grid. No menu opens it.
class frmUserLogs : public ui::Form<frmUserLogs> {
    Q_OBJECT
  public:
    frmUserLogs();

    // Shows the window, centred on the screen, modally.
    static void ShowModal();

    QGroupBox* fraSearch; // "Searching Option"
    QLabel* lblSearchUserID;
    QLineEdit* txtUserID;
    QGroupBox* fraDateRange;
    ui::DatePicker* dptStart;
    QLabel* lblTo;
    ui::DatePicker* dptEnd;
    QGroupBox* fraDetails;
    ui::FlexGrid* MSHFlexGrid1;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    // Hidden: the user never reaches them.
    QGroupBox* fraTraceType;
    QComboBox* ImageCombo1;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QPushButton* cmdProceed;
    QGroupBox* fraUserInfo;
    QLabel* lblUserID;
    QLabel* lblEmployeeName;
    QLineEdit* txtEmployeeName;

    // Fills the grid with the user's log lines of the two days and those between.
    void LoadUserLogs();

    void cmdPrint_Click();
    void cmdSearch_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
};
