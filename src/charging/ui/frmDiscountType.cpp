/*
 * Lists the discount revenue codes and copies the picked one into the discount boxes of the window
 * that opened it. Form_Load fills the grid once; after that the search box only moves the current
 * row and filters nothing out. Opener must be set before a pick, while the search text may be set
 * before or after loading.
 */
#include "charging/ui/frmDiscountType.h"

#include "charging/ui/ChargeEntryOpener.h"
#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>

frmDiscountType::frmDiscountType() {
    setObjectName("frmDiscountType");
    setWindowTitle("Discount Type");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::setSize(this, 5100, 4530);
    setFixedSize(size());

    lblSearch = new QLabel("Search Discount Type", this);
    ui::setFont(lblSearch, "MS Sans Serif", 8.25, true);
    ui::place(lblSearch, 120, 120, 4860, 240);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName("txtSearch");
    lblSearch->setBuddy(txtSearch);
    ui::place(txtSearch, 120, 390, 4860, 315);

    grdDiscount = new ui::FlexGrid(this);
    grdDiscount->setObjectName("grdDiscount");
    grdDiscount->setSelectionMode(ui::flexSelectionByRow);
    // Stays disabled with only its heading row until Form_Load finds at least one discount type.
    grdDiscount->setEnabled(false);
    grdDiscount->setRows(1);
    ui::place(grdDiscount, 120, 810, 4860, 3600);

    ui::upperCase(txtSearch);
    ui::on(txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });
    ui::on(grdDiscount, &ui::FlexGrid::DblClick, this, [this] { grdDiscount_DblClick(); });
    grdDiscount->setEnterDblClicks(true); // picked from the keyboard too
}

void frmDiscountType::setItemName(const QString& text) {
    itemName_ = text;
    txtSearch->setText(text.trimmed());
    // Called directly because setText emits textChanged only when the text differs. Before the
    // rows are loaded the search finds nothing, which is why Form_Load repeats it.
    txtSearch_Change();
}

void frmDiscountType::Form_Load() {
    // LTRIM matters to the search, which compares from the first character of the description.
    db::Recordset rs = Module1.connection().open(
        "SELECT RevenueID, LTRIM(ItemName) AS ItemDesc FROM Build_File..tbCoRevenueCode "
        "WHERE DRCR = 'C' AND LGRP = 'D' ORDER BY ItemName",
        {});
    if (!rs.Eof()) {
        grdDiscount->setEnabled(true);
        grdDiscount->setFixedCols(0);
        grdDiscount->setCols(2);
        for (; !rs.Eof(); rs.MoveNext())
            grdDiscount->AddItem(rs.Fields("RevenueID").toString() + "\t" + rs.Fields("ItemDesc").toString());
        grdDiscount->setRow(1);
    }
    // Runs for an empty result too, so the headings are there even without rows.
    Grid_Initialize();
    txtSearch->setText(itemName_.trimmed());
    txtSearch_Change();
}

void frmDiscountType::Grid_Initialize() {
    grdDiscount->setFixedCols(0);
    grdDiscount->setCols(2);
    grdDiscount->setFormatString("^Code |<Description");
    grdDiscount->setColWidth(0, 1200);
    grdDiscount->setColWidth(1, 3500);
}

void frmDiscountType::txtSearch_Change() {
    // The description's first characters, as many as the box holds, against the box's trimmed text.
    const QString typed = txtSearch->text();
    const QString wanted = typed.trimmed();
    for (int r = 1; r < grdDiscount->Rows(); ++r) {
        // The comparison is case-sensitive and the first match in list order wins: "SEN" takes the
        // first description that begins with those three letters. An empty box matches row 1;
        // without a match the current row stays.
        if (grdDiscount->TextMatrix(r, 1).left(typed.size()) == wanted) {
            grdDiscount->setRow(r);
            grdDiscount->setTopRow(r);
            return;
        }
    }
}

void frmDiscountType::grdDiscount_DblClick() {
    const int row = grdDiscount->Row();
    // Row 0 is the heading. Without an opener the pick is ignored and the dialog stays open.
    if (row < 1 || row >= grdDiscount->Rows() || !Opener) return;
    Opener->DiscountTypeBox()->setText(grdDiscount->TextMatrix(row, 0));
    Opener->DiscountTypeDescBox()->setText(grdDiscount->TextMatrix(row, 1));
    unload();
}
