#pragma once

#include "platform/ui/Form.h"

class ChargeEntryOpener;
class QLabel;
class QLineEdit;

namespace ui {
class FlexGrid;
}

// "Discount Type": the revenue codes that serve as discount types, searched by description; a
// double-click puts the code and description into the discount boxes of the window that opened it.
class frmDiscountType : public ui::Form<frmDiscountType> {
    Q_OBJECT
public:
    frmDiscountType();

    // The window whose discount-type boxes receive the pick.
    ChargeEntryOpener* Opener = nullptr;
    // The search text the list opens with (the opener's discount-type box).
    QString ItemName() const { return itemName_; }
    void setItemName(const QString& text);

    void Grid_Initialize();
    void txtSearch_Change();
    void grdDiscount_DblClick();

    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::FlexGrid* grdDiscount = nullptr;

protected:
    void Form_Load() override;

private:
    QString itemName_;
};
