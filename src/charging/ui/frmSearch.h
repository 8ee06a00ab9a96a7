#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class FlexGrid;
}

// "Search Department": the revenue codes the user may charge, searched by name as it is typed.
class frmSearch : public ui::Form<frmSearch> {
    Q_OBJECT
public:
    frmSearch();

    // True when the last showing ended with Select; readable after the window has closed.
    static bool Valid() { return valid_; }
    // The code of the row chosen by the last Select.
    static const QString& ResultCode() { return resultCode_; }

    void cmdSelect_Click();
    void cmdCancel_Click();

    QLabel* imgTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblTitleBar = nullptr;
    QLabel* lblHospital = nullptr;
    QLabel* Picture1 = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QGroupBox* fraRecords = nullptr;
    ui::FlexGrid* grdDispWindow = nullptr;
    QCheckBox* chkAutoSearch = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblHelpTip = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadRecords(const QString& searchText);
    void txtSearchStr_KeyDown(int& KeyCode, int Shift);
    void txtSearchStr_Change();
    void grdDispWindow_RowColChange();
    void Timer1_Timer();

    static inline bool valid_ = false;
    static inline QString resultCode_;
    bool typedIn_ = false;
    int picture_ = 0;
};
