#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include <array>
#include <vector>

// The cash credit memo: the items of one paid receipt; the user marks the items to take back, and
// Save/Print records an advice for each under a new credit-memo number once a user of the department
// has confirmed it with the access code, then prints the slip. A pending advice can be printed again.
class frmCashCM : public ui::Form<frmCashCM> {
    Q_OBJECT
  public:
    frmCashCM();

    // Opens the window modally for one receipt: the inputs are set once it exists, then its items are
    // read and it is shown.
    static void ShowFor(const QString& idNum, const QString& patient, const QString& orNumber,
                        QWidget* owner = nullptr);

    // Inputs, cleared when the window is created.
    QString IdNum;
    QString Patient;
    QString ORNumber;

    QLabel* picBand;
    std::array<QLabel*, 2> imgPatient{};
    std::array<QLabel*, 2> lblPatient{};
    ui::FlexGrid* mshFlexCashCM;
    std::array<QLabel*, 2> lblExit{};
    std::array<QLabel*, 2> imgOption{};
    QLabel* lblGuideline;
    QLabel* lblLegend;
    std::array<QLabel*, 3> imgLegend{};
    std::array<QLabel*, 3> lblLegendText{};
    QMenu* mnuReprint;
    QAction* mnuReprintCM;

    // The window's image list: 1 Unchecked, 2 Checked, 3 Crossed, 4 Blue, 5 Yellow, 6 Pending.
    static QPixmap ImageList(int index);
    // Index in ImageList of the picture an item's row shows in column 1 (0 for none).
    int RowPicture(int row) const;

    void LoadCreditMemoItems();
    void mshFlexCashCM_Click();
    void mnuReprintCM_Click();
    void lblExit_Click(int Index);
    void lblExit_MouseMove(int Index);
    void Form_MouseMove();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void setPicture(int row, int picture);
    QPoint menuPlace() const;
    void colourRows();
    void save();
    std::vector<int> rowPictures_; // picture index per grid row
};
