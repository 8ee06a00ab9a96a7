/*
 * Shows the specimens of one laboratory examination and leaves the chosen code in
 * Module1.ChargeSpecimenID. LoadData does the deciding: one row is taken at once, no row leaves
 * the choice empty, and several rows fill the grid for a double-click. The flag morethan1_ tells
 * the caller whether a choice is needed and also controls whether showList may bring the grid
 * back. Changes of the text box run through showList as well, including those the code makes
 * itself, so the order of assignments in LoadData matters.
 */
#include "charging/ui/frmSpecimenEntry.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSpecimenEntry::frmSpecimenEntry() {
    setObjectName("frmSpecimenEntry");
    setWindowTitle("Specimen Entry");
    // No close box: the window is left with its Enter button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    ui::setSize(this, 4455, 3720);
    // Freezes the size that setSize has just given the window, so it must come after that call.
    setFixedSize(size());

    lblHeader = new QLabel("Specimen Entry", this);
    ui::setFont(lblHeader, "Arial", 12, true);
    lblHeader->setStyleSheet("color: white; background: #000080; padding-left: 6px;");
    ui::place(lblHeader, 0, 0, 4455, 450);

    txtSpecimen = new QLineEdit(this);
    txtSpecimen->setObjectName("txtSpecimen");
    ui::place(txtSpecimen, 120, 600, 3735, 315);
    cmdSearch = new QPushButton("...", this);
    cmdSearch->setObjectName("cmdSearch");
    ui::place(cmdSearch, 3900, 600, 435, 315);

    grdSpecimen = new ui::FlexGrid(this);
    grdSpecimen->setObjectName("grdSpecimen");
    grdSpecimen->setSelectionMode(ui::flexSelectionByRow);
    grdSpecimen->setRows(1);
    // With no fixed rows or columns, row 0 and column 0 hold data; LoadData fills from row 0 and
    // the double-click handler reads column 0.
    grdSpecimen->setFixedRows(0);
    grdSpecimen->setFixedCols(0);
    grdSpecimen->horizontalHeader()->hide();
    grdSpecimen->hide();
    ui::place(grdSpecimen, 120, 960, 4215, 2040);

    cmdEnter = new QPushButton("&Enter", this);
    cmdEnter->setObjectName("cmdEnter");
    ui::place(cmdEnter, 3120, 3150, 1215, 420);

    // The signals are connected last, when every widget they use exists and the set-up above can
    // no longer trigger a handler.
    ui::on(grdSpecimen, &ui::FlexGrid::DblClick, this, [this] { grdSpecimen_DblClick(); });
    grdSpecimen->setEnterDblClicks(true); // picked from the keyboard too
    ui::on(txtSpecimen, &QLineEdit::textChanged, this, [this] { txtSpecimen_Change(); });
    ui::on(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    ui::on(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
}

void frmSpecimenEntry::Form_Load() {
    // Loading the form runs the whole load again, so a choice or text set before that moment is
    // reset.
    LoadData();
}

void frmSpecimenEntry::Grid_Init() {
    grdSpecimen->setCols(2);
    // Column 0 carries the specimen code that the double-click needs; its zero width keeps it from
    // the user, who sees the name in column 1.
    grdSpecimen->setColWidth(0, 0);
    grdSpecimen->setColWidth(1, 3975);
}

void frmSpecimenEntry::LoadData() {
    // Must precede the clear() below: clearing a filled box fires txtSpecimen_Change, and showList
    // would reopen the grid with the previous examination's rows if the flag were still true.
    morethan1_ = false;
    Module1.ChargeSpecimenID.clear();
    // A name shown from an earlier examination would read as this one's.
    txtSpecimen->clear();
    db::Recordset rs = Module1.connection().open(
        "SELECT E.SpecimenID, S.Specimen FROM Build_File..tbcoLabSpecimenExam E "
        "LEFT OUTER JOIN Build_File..tbcoLabSpecimen S ON S.SpecimenID = E.SpecimenID "
        "WHERE E.LabExamID = ? ORDER BY S.Specimen",
        {ItemID});
    // A specimen missing from the specimen file shows its code in place of its name.
    auto name = [&] {
        const QString n = rs.Fields("Specimen").toString();
        return n.isEmpty() ? rs.Fields("SpecimenID").toString() : n;
    };
    if (rs.RecordCount() == 1) {
        txtSpecimen->setText(name());
        Module1.ChargeSpecimenID = rs.Fields("SpecimenID").toString();
        txtSpecimen->setReadOnly(true);
        grdSpecimen->hide();
        return;
    }
    if (rs.RecordCount() == 0) {
        grdSpecimen->hide();
        return;
    }
    grdSpecimen->setEnabled(true);
    grdSpecimen->show();
    txtSpecimen->setReadOnly(false);
    grdSpecimen->setRows(static_cast<int>(rs.RecordCount()));
    grdSpecimen->setCols(2);
    for (int r = 0; !rs.Eof(); rs.MoveNext(), ++r) {
        grdSpecimen->setTextMatrix(r, 0, rs.Fields("SpecimenID").toString());
        grdSpecimen->setTextMatrix(r, 1, name());
    }
    Grid_Init();
    // Set only after the grid is filled, so showList cannot offer a half-loaded list.
    morethan1_ = true;
}

void frmSpecimenEntry::grdSpecimen_DblClick() {
    const int row = grdSpecimen->Row();
    // Leaves the earlier choice alone when no valid row is current, for example row -1 or row 3 of
    // a three-row grid.
    if (row < 0 || row >= grdSpecimen->Rows()) return;
    Module1.ChargeSpecimenID = grdSpecimen->TextMatrix(row, 0);
    txtSpecimen->setText(grdSpecimen->TextMatrix(row, 1));
    grdSpecimen->hide();
}

void frmSpecimenEntry::showList() {
    // Brings the list back only when the box is blank, spaces included, and the last load found
    // several rows. The setText of a picked name therefore does not reopen it.
    if (!txtSpecimen->text().trimmed().isEmpty() || !morethan1_) return;
    grdSpecimen->show();
    grdSpecimen->setRow(0);
}

void frmSpecimenEntry::txtSpecimen_Change() {
    showList();
}

void frmSpecimenEntry::cmdSearch_Click() {
    showList();
}

void frmSpecimenEntry::cmdEnter_Click() {
    unload();
}
