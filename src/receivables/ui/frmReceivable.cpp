/*
 * Shows the patient search list and opens the entry window for the patient double-clicked. Either
 * the search button or Return leads to ReceivableList, which clears the grid, runs the search and
 * binds the result. The double-click handler then reads that row's cells by column number and
 * passes the patient on through Module1's shared fields. The grid's column order is therefore a
 * contract between the search procedure, the titles and that handler.
 */
#include "receivables/ui/frmReceivable.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "receivables/ReceivableList.h"
#include "receivables/ui/frmReceivableEntry.h"

#include <QStyle>

namespace {

// The list's columns: hidden row titles, then the procedure's fields from column 1.
const int kListWidths[] = {0, 1200, 1300, 4500, 2500, 2500};
// The bars separate the columns, and each title after the first piece starts with an alignment
// mark. ReceivableList splits this same text to restore the titles, so both uses depend on that
// shape.
const QString kListFormat = QStringLiteral("  |<Hospnum # |<Idnum.# |< PatientName |<AdmDate |<DcrDate  ");

} // namespace

frmReceivable::frmReceivable() {
    setObjectName(QStringLiteral("frmReceivable"));
    setCaption(QStringLiteral("Receivable List"));
    // Fixed single border without minimise and maximise boxes.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::setSize(this, 13260, 6690);
    // Freezes the size set just above, so it has to come after that call.
    setFixedSize(size());

    Frame1 = new QGroupBox(QStringLiteral("Search Patient"), this);
    ui::place(Frame1, 120, 60, 8400, 900);
    Option1[0] = new QRadioButton(QStringLiteral("LastName"), Frame1);
    Option1[1] = new QRadioButton(QStringLiteral("IdNum"), Frame1);
    ui::place(Option1[0], 240, 360, 1260, 285);
    ui::place(Option1[1], 1560, 360, 1080, 285);
    txtSearch = new QLineEdit(Frame1);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    ui::place(txtSearch, 2760, 330, 4800, 345);
    cmdSearch = new QPushButton(Frame1);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    ui::place(cmdSearch, 7680, 285, 540, 435);

    cmdMedOption[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdMedOption[1]->setObjectName(QStringLiteral("cmdMedOption1"));
    ui::place(cmdMedOption[1], 11880, 345, 1260, 480);

    mshflexList = new ui::FlexGrid(this);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setSelectionMode(ui::flexSelectionByRow);
    ui::place(mshflexList, 120, 1080, 13020, 5490);

    // The index is captured by value because the handlers run long after the loop variable is
    // gone.
    for (int i = 0; i < 2; ++i)
        ui::on(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    ui::onKeyPress(txtSearch, [this](int& KeyAscii) { txtSearch_KeyPress(KeyAscii); });
    ui::on(cmdSearch, &QPushButton::clicked, this, &frmReceivable::cmdSearch_Click);
    ui::on(cmdMedOption[1], &QPushButton::clicked, this, [this] { cmdMedOption_Click(1); });
    ui::on(mshflexList, &ui::FlexGrid::DblClick, this, &frmReceivable::mshflexList_DblClick);
    mshflexList->setEnterDblClicks(true); // a patient is opened from the keyboard too
    ui::setCancel(cmdMedOption[1]);
    // The list is empty until the first search.
    layOutList();
}

void frmReceivable::showEvent(QShowEvent* event) {
    ui::Form<frmReceivable>::showEvent(event);
    // A show event comes each time the window is shown again; the flag centres it only once, so a
    // place the user has moved it to is kept.
    if (!centred_) {
        centred_ = true;
        ui::centreOnScreen(this);
    }
}

void frmReceivable::Option1_Click(int) {
    // Text typed for one kind of search is dropped when the option is clicked, so a name is not
    // sent as an ID number.
    txtSearch->clear();
    txtSearch->setFocus();
}

void frmReceivable::txtSearch_KeyPress(int& KeyAscii) {
    // KeyAscii is a reference, so the caller gets back the upper-case code, or 0 after Return.
    KeyAscii = ui::upperCaseKey(KeyAscii);
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        ReceivableList();
    }
}

void frmReceivable::cmdSearch_Click() {
    ReceivableList();
}

void frmReceivable::layOutList() {
    mshflexList->Clear();
    // One title row and one blank row. The blank first cell of row 1 is what makes a double-click
    // on an empty list do nothing.
    mshflexList->setRows(2);
    mshflexList->setFormatString(kListFormat);
    mshflexList->setCols(10);
    for (int c = 0; c < 6; ++c)
        mshflexList->setColWidth(c, kListWidths[c]);
}

void frmReceivable::ReceivableList() {
    Module1.ReceivableSearchMode = receivables::SearchModeOf(Option1[0]->isChecked());
    // The constructor checks neither option, so a search is refused until the user picks one.
    if (!Option1[0]->isChecked() && !Option1[1]->isChecked()) {
        ui::MsgBox(QStringLiteral("Selection is Empty!"), ui::vbInformation, QString());
        return;
    }
    // Clearing comes before the query, so the previous patients do not stay on screen when the new
    // search finds nobody.
    layOutList();
    db::Recordset rs = receivables::Search(Module1.connection(), txtSearch->text(), Module1.ReceivableSearchMode);
    if (rs.empty()) {
        ui::MsgBox(QStringLiteral("No Patient Found."), ui::vbInformation, QStringLiteral("Message"));
        return;
    }
    mshflexList->bind(rs);
    // The columns keep the list's own titles, not the procedure's field names.
    const QStringList titles = kListFormat.split(QLatin1Char('|'));
    // The split gives six pieces, 0 to 5. Piece 0 is the hidden row-title column, and mid(1) drops
    // the alignment mark: "<Hospnum # " becomes "Hospnum # ".
    for (int c = 1; c < titles.size(); ++c)
        mshflexList->setTextMatrix(0, c, titles[c].mid(1));
    // Column 6 holds the patient type, which the double-click handler needs; only its title is
    // blanked, the values stay.
    mshflexList->setTextMatrix(0, 6, QString());
    mshflexList->Refresh();
}

void frmReceivable::mshflexList_DblClick() {
    const int row = mshflexList->Row();
    // Row 0 is the title row, and with fewer than 7 columns there is no column 6 to read the
    // patient type from.
    if (row < 1 || mshflexList->Cols() < 7)
        return;
    // An empty row (before the first search, or after one that found nobody) opens nothing.
    if (mshflexList->TextMatrix(row, 1).isEmpty())
        return;
    // All the shared fields are set before the entry window is fetched and shown, so it can find
    // the chosen patient there.
    Module1.ReceivableHospNum = mshflexList->TextMatrix(row, 1);
    Module1.ReceivableIdNum = mshflexList->TextMatrix(row, 2);
    Module1.ReceivablePatientType = mshflexList->TextMatrix(row, 6);
    Module1.TransactionMode[1] = true;
    // An entry window already open only comes forward, still with the patient it loaded.
    frmReceivableEntry::get().Show(ui::vbModeless);
}

// The index is ignored because button 1 is the only one connected.
void frmReceivable::cmdMedOption_Click(int) {
    Unload();
}
