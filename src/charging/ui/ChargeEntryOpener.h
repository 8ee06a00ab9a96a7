#pragma once

class QLineEdit;

namespace ui {
class FlexGrid;
}

// What the charging dialogs (packages, discount type) need of the entry window that opens them: the
// charge, cash-assessment and receivable windows each implement it, so a dialog writes into the rows
// and boxes of the window that opened it. An entry window empties Module1.PackageCode when it loads,
// so that a package accepted for an earlier patient is never saved with this one's rows.
class ChargeEntryOpener {
public:
    virtual ~ChargeEntryOpener() = default;

    // The entry grid of ChargeEntryRows (grdTable): specimen in column 12, laboratory section in 13.
    virtual ui::FlexGrid* EntryGrid() = 0;
    // Recomputes the window's total box (txtGross) from its grid, as the window totals its rows.
    virtual void RecomputeTotal() = 0;
    // The discount-type code and description boxes (txtDiscType, txtDiscTypeDesc).
    virtual QLineEdit* DiscountTypeBox() = 0;
    virtual QLineEdit* DiscountTypeDescBox() = 0;
};
