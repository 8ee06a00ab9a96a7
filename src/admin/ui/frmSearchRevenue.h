#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <array>

// "Search Revenue": the pick list of the signed-in user's active revenue codes, opened by the report
// dialog; Select hands the chosen code and name to the dialog.
class frmSearchRevenue : public ui::Form<frmSearchRevenue> {
    Q_OBJECT
  public:
    frmSearchRevenue();

    QWidget* picTitle; // the title band
    QLabel* imgTitle;
    QLabel* lblTitle;
    QLabel* lblRevenue;
    QLineEdit* txtSearchStr;
    QGroupBox* Frame1;
    ui::FlexGrid* grdDispWindow;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QLabel* Picture1;
    QLabel* lblHelpTip;
    QTimer* Timer1;
    std::array<QPixmap, 2> ImageList1;

    // Lists the user's revenue codes for the text; Select is enabled when the list holds any.
    void LoadRevenueList(const QString& searchText);
    // Bold titles, the first row current, the column widths.
    void FormatRevenueGrid();

    void txtSearchStr_Change();
    void txtSearchStr_KeyDown(int& KeyCode, int Shift);
    void txtSearchStr_KeyPress(int& KeyAscii);
    void grdDispWindow_RowColChange();
    void grdDispWindow_DblClick();
    void grdDispWindow_KeyPress(int& KeyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();
    void Timer1_Timer();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool hasRows() const { return grdDispWindow->Rows() > grdDispWindow->FixedRows(); }
    bool reloading_ = false; // a reload moves the grid's row without writing it into the box
    int picture_ = 0;
};
