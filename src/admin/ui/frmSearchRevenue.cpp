/*
 * Lets the user pick one revenue code for the report dialog. Loading copies the dialog's current
 * revenue text into the search box and lists the codes for it; each edit of the box rebuilds the
 * list, and moving through the rows writes the current row's code back into the box. As these two
 * directions could feed each other, reloading_ marks the row moves made by a rebuild.
 * Double-click, Enter and the Select button all end in cmdSelect_Click, which hands code and name
 * to the dialog and unloads the window.
 */
#include "admin/ui/frmSearchRevenue.h"

#include "admin/SearchRevenue.h"
#include "admin/ui/frmAuditReport.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Keys.h"
#include "platform/ui/SearchPictures.h"
#include "platform/ui/Twips.h"

#include <QEvent>

namespace {
// Column 0 lies before these two and is only given a width; the code and name handed to the dialog
// are read from here.
enum Column : int { colRevenueID = 1, colRevenueName = 2 };
} // namespace

frmSearchRevenue::frmSearchRevenue() {
    setObjectName(QStringLiteral("frmSearchRevenue"));
    setCaption(QStringLiteral("Search Revenue"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setSize(this, 7020, 5790);
    setFixedSize(size());

    picTitle = new QWidget(this);
    ui::place(picTitle, 0, 0, 7020, 735);
    imgTitle = new QLabel(picTitle);
    ui::place(imgTitle, 0, 0, 7020, 735);
    imgTitle->setPixmap(ui::titleBandPicture(imgTitle->width(), imgTitle->height()));
    lblTitle = new QLabel(QStringLiteral("Revenue Centers"), picTitle);
    ui::setFont(lblTitle, QStringLiteral("Arial"), 16, true);
    lblTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    ui::place(lblTitle, 240, 120, 3600, 480);
    lblRevenue = new QLabel(QStringLiteral("# Revenue #"), picTitle);
    ui::setFont(lblRevenue, QStringLiteral("Arial"), 9, true);
    lblRevenue->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    lblRevenue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(lblRevenue, 3960, 240, 2880, 300);

    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    ui::setFont(txtSearchStr, QStringLiteral("Arial"), 9, true);
    txtSearchStr->setStyleSheet(QStringLiteral("color: blue;"));
    ui::place(txtSearchStr, 120, 855, 6780, 330);

    Frame1 = new QGroupBox(QStringLiteral("Records List"), this);
    ui::place(Frame1, 120, 1275, 6780, 3675);
    grdDispWindow = new ui::FlexGrid(Frame1);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setSelectionMode(ui::flexSelectionByRow);
    ui::place(grdDispWindow, 120, 270, 6540, 3285);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::place(Picture1, 120, 5130, 300, 300);
    lblHelpTip = new QLabel(QStringLiteral("Help Tip"), this);
    lblHelpTip->setStyleSheet(QStringLiteral("color: #000080;"));
    ui::place(lblHelpTip, 480, 5160, 2400, 255);

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    ui::place(cmdSelect, 4260, 5070, 1215, 420);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    ui::place(cmdCancel, 5640, 5070, 1215, 420);
    ui::setCancel(cmdCancel);
    setTabOrder(txtSearchStr, grdDispWindow);
    setTabOrder(grdDispWindow, cmdSelect);
    setTabOrder(cmdSelect, cmdCancel);

    // The order counts: Timer1_Timer uses picture_ as the index, 0 for the false picture and 1 for
    // the true one.
    ImageList1 = {ui::helpTipLamp(false), ui::helpTipLamp(true)};
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    txtSearchStr->installEventFilter(this);
    ui::onKeyDown(txtSearchStr, [this](int& KeyCode, int Shift) { txtSearchStr_KeyDown(KeyCode, Shift); });
    ui::onKeyPress(txtSearchStr, [this](int& KeyAscii) { txtSearchStr_KeyPress(KeyAscii); });
    // textEdited comes from the user's own edits and not from setText, so a code written by
    // grdDispWindow_RowColChange does not start another reload.
    ui::on(txtSearchStr, &QLineEdit::textEdited, this, &frmSearchRevenue::txtSearchStr_Change);
    ui::on(grdDispWindow, &ui::FlexGrid::RowColChange, this, &frmSearchRevenue::grdDispWindow_RowColChange);
    ui::on(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearchRevenue::grdDispWindow_DblClick);
    ui::on(grdDispWindow, &ui::FlexGrid::KeyPress, this, &frmSearchRevenue::grdDispWindow_KeyPress);
    ui::on(cmdSelect, &QPushButton::clicked, this, &frmSearchRevenue::cmdSelect_Click);
    ui::on(cmdCancel, &QPushButton::clicked, this, &frmSearchRevenue::cmdCancel_Click);
    ui::on(Timer1, &QTimer::timeout, this, &frmSearchRevenue::Timer1_Timer);
}

void frmSearchRevenue::Form_Load() {
    // The dialog is asked for its text only when it is loaded; otherwise the search starts with an
    // empty text.
    const QString typed = frmAuditReport::loaded() ? frmAuditReport::get().txtRevenueID->text() : QString();
    txtSearchStr->setText(typed);
    LoadRevenueList(typed);
    FormatRevenueGrid();
    Timer1->start();
}

void frmSearchRevenue::Form_Activate() {
    // Gaining the focus also sets off eventFilter, which selects the text, so that the first key
    // typed replaces it.
    txtSearchStr->setFocus();
}

bool frmSearchRevenue::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for a zero timer: a mouse press that brings the focus places the cursor
    // right after this event and would undo a selection made here. The box is the timer's context
    // object, so the call is dropped if the box is gone by then.
    if (watched == txtSearchStr && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtSearchStr, [box = txtSearchStr] { box->selectAll(); });
    return ui::Form<frmSearchRevenue>::eventFilter(watched, event);
}

void frmSearchRevenue::LoadRevenueList(const QString& searchText) {
    grdDispWindow->bind(SearchRevenue::LoadRevenueList(Module1.connection(),
                                                       Module1.CurrentUser->employeecode(), searchText));
    // The button's state doubles as the test for an empty list in the double-click and Enter
    // handlers of the grid, so it has to follow each bind.
    cmdSelect->setEnabled(hasRows());
}

void frmSearchRevenue::FormatRevenueGrid() {
    // Cell formatting works on the current cell, so the title row is made current for each column
    // in turn. That moves the row to 0, which is why row 1 is made current afterwards when there
    // is one.
    for (int c = grdDispWindow->FixedCols(); c < grdDispWindow->Cols(); ++c) {
        grdDispWindow->setRow(0);
        grdDispWindow->setCol(c);
        grdDispWindow->setCellFontBold(true);
    }
    if (hasRows())
        grdDispWindow->setRow(1);
    grdDispWindow->setCol(colRevenueID);
    grdDispWindow->setColWidth(0, 500);
    grdDispWindow->setColWidth(colRevenueID, 1200);
    grdDispWindow->setColWidth(colRevenueName, 4400);
}

// The list follows the text as it stands after the key; the text typed stays in the box.
void frmSearchRevenue::txtSearchStr_Change() {
    // The flag is cleared by a destructor so that it also falls when the load throws; left set, it
    // would stop grdDispWindow_RowColChange from ever filling the box again. Without the flag,
    // typing one character would make row 1 current and replace that character with the first
    // listed code.
    reloading_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{reloading_};
    LoadRevenueList(txtSearchStr->text());
    FormatRevenueGrid();
}

void frmSearchRevenue::txtSearchStr_KeyDown(int& KeyCode, int) {
    if (KeyCode != ui::vbKeyDown)
        return;
    KeyCode = 0;
    // The top visible row becomes current, whichever row was current before. An empty list still
    // takes the focus but has no row to move to.
    if (hasRows())
        grdDispWindow->setRow(grdDispWindow->TopRow());
    grdDispWindow->setFocus();
}

void frmSearchRevenue::txtSearchStr_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (!hasRows())
        return;
    // Enter in the box takes the top visible row, not the one last chosen in the grid, and selects
    // it at once.
    grdDispWindow->setRow(grdDispWindow->TopRow());
    cmdSelect_Click();
}

void frmSearchRevenue::grdDispWindow_RowColChange() {
    // Three cases write nothing: a rebuild in progress, an empty list, and a current row among the
    // titles, as while the titles are made bold.
    if (reloading_ || !hasRows() || grdDispWindow->Row() < grdDispWindow->FixedRows())
        return;
    txtSearchStr->setText(grdDispWindow->TextMatrix(grdDispWindow->Row(), colRevenueID));
}

void frmSearchRevenue::grdDispWindow_DblClick() {
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearchRevenue::grdDispWindow_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearchRevenue::cmdSelect_Click() {
    // There is no check of the row here: the callers make sure that the list has rows, and the
    // button itself is disabled when it has none. Both texts are read before the window unloads.
    const int row = grdDispWindow->Row();
    frmAuditReport::get().RevenueSelected(grdDispWindow->TextMatrix(row, colRevenueID),
                                          grdDispWindow->TextMatrix(row, colRevenueName));
    Unload();
}

void frmSearchRevenue::cmdCancel_Click() {
    Unload();
}

// The second picture first, then the first, in turn.
void frmSearchRevenue::Timer1_Timer() {
    // picture_ starts at 0, so the first tick shows index 1 and the next index 0; at 500 ms a
    // tick, a full turn takes one second.
    picture_ = picture_ == 1 ? 0 : 1;
    Picture1->setPixmap(ImageList1[static_cast<size_t>(picture_)]);
}
