// The receivable entry grid: its layout and the editor laid over its cells.
#include "receivables/ui/frmReceivableEntry.h"

namespace {

const int kWidths[] = {300, 1000, 1000, 3900, 1000, 1000, 1380};

} // namespace

void frmReceivableEntry::InitEntryGrid() {
    LockedColumns = {};
    ColumnKeyTypes = {};
    LookupColumns = {};
    grdTable->setFixedCols(1);
    grdTable->setFixedRows(1);
    grdTable->setCols(16);
    grdTable->setRows(2);
    grdTable->Clear();
    for (int c = 0; c < 7; ++c)
        grdTable->setColWidth(c, kWidths[c]);
    for (int c = 7; c <= 15; ++c)
        if (c != 11)
            grdTable->setColWidth(c, 0);
    // The Stat column is narrower than the grid's default so the grid fits beside its buttons.
    grdTable->setColWidth(11, 600);
    const QString titles[] = {QString(), "Department", "Code", "Description", "Price", "Quantity", "Amount"};
    for (int c = 0; c < 7; ++c)
        grdTable->setTextMatrix(0, c, titles[c]);
    grdTable->setTextMatrix(0, 11, QStringLiteral("Stat"));

    for (int c = 1; c <= 15; ++c)
        LockedColumns[c] = !(c == 1 || c == 2 || c == 5);
    ColumnKeyTypes[1] = ColumnKeyTypes[2] = 1;
    ColumnKeyTypes[5] = 2;
    ColumnKeyTypes[4] = 3;
    LookupColumns[2] = true;
}
