#pragma once

#include "charging/ui/ChargeEntryOpener.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QWidget>

namespace chargingtest {

// An entry window as the charging dialogs see it: a grid of `cols` columns (one fixed row and column,
// one empty data row), a total box that the window fills with the sum of its amounts, and the two
// discount-type boxes.
class TestOpener : public ChargeEntryOpener {
public:
    explicit TestOpener(int cols) {
        grdTable = new ui::FlexGrid(&window);
        grdTable->setCols(cols);
        grdTable->setRows(2);
        txtGross = new QLineEdit(&window);
        txtDiscType = new QLineEdit(&window);
        txtDiscTypeDesc = new QLineEdit(&window);
    }
    ui::FlexGrid* EntryGrid() override { return grdTable; }
    void RecomputeTotal() override {
        Money total;
        for (int r = 1; r < grdTable->Rows(); ++r)
            total += Money::fromDouble(fmt::Val(grdTable->TextMatrix(r, 6)));
        txtGross->setText(total.toString("###,###.00"));
    }
    QLineEdit* DiscountTypeBox() override { return txtDiscType; }
    QLineEdit* DiscountTypeDescBox() override { return txtDiscTypeDesc; }

    // A data row of the grid, from column 0.
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 0; c < grdTable->Cols(); ++c)
            cells << grdTable->TextMatrix(r, c);
        return cells;
    }

    QWidget window;
    ui::FlexGrid* grdTable = nullptr;
    QLineEdit* txtGross = nullptr;
    QLineEdit* txtDiscType = nullptr;
    QLineEdit* txtDiscTypeDesc = nullptr;
};

} // namespace chargingtest
