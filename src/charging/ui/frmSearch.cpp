/*
 * Lets the user pick a revenue code from a grid that is queried again as the search text is typed.
 * A key press marks the text as typed, and the change that follows rebinds the grid; moving
 * through the grid writes the row's name back into the box without a new query. Selecting stores
 * the row's code and a success flag in static members and then unloads the window, so the opener
 * can read the outcome afterwards. Each load clears the flag first.
 */
#include "charging/ui/frmSearch.h"

#include "charging/RevenueCodes.h"
#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/SearchPictures.h"
#include "platform/ui/Twips.h"
#include "platform/components/clsCurrentUser.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

// Builds and wires the controls but reads no records and leaves the timer stopped; Form_Load does
// both.
frmSearch::frmSearch() {
    setObjectName("frmSearch");
    setWindowTitle("Search Department");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::setSize(this, 8400 - 90, 6870 - 405);
    setFixedSize(size());

    imgTitle = new QLabel(this);
    ui::place(imgTitle, 0, 0, 8310, 840);
    imgTitle->setPixmap(ui::titleBandPicture(imgTitle->width(), imgTitle->height()));
    lblTitle = new QLabel("Products", this);
    ui::setFont(lblTitle, "Arial", 18, true);
    lblTitle->setStyleSheet("color: white; background: transparent;");
    ui::place(lblTitle, 240, 60, 3000, 480);
    lblTitleBar = new QLabel("Products ", this);
    ui::setFont(lblTitleBar, "Arial", 8.25, true);
    lblTitleBar->setStyleSheet("color: white; background: #000080; padding-left: 4px;");
    ui::place(lblTitleBar, 0, 600, 8310, 240);
    lblHospital = new QLabel("#Hospital#", this);
    ui::setFont(lblHospital, "Arial", 9, true);
    lblHospital->setStyleSheet("color: yellow; background: transparent;");
    lblHospital->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(lblHospital, 3600, 120, 3960, 300);
    Picture1 = new QLabel(this);
    Picture1->setStyleSheet("background: transparent;");
    ui::place(Picture1, 7740, 120, 300, 300);

    auto* lblSearch = new QLabel("Search :", this);
    ui::place(lblSearch, 120, 1005, 900, 255);
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName("txtSearchStr");
    ui::setFont(txtSearchStr, "Arial", 9, true);
    txtSearchStr->setStyleSheet("color: blue;");
    lblSearch->setBuddy(txtSearchStr);
    ui::place(txtSearchStr, 1020, 960, 5160, 330);
    chkAutoSearch = new QCheckBox("AutoSearch", this);
    chkAutoSearch->setChecked(true);
    ui::place(chkAutoSearch, 6360, 990, 1400, 270);

    fraRecords = new QGroupBox("Records List", this);
    ui::place(fraRecords, 120, 1380, 8070, 4080);
    grdDispWindow = new ui::FlexGrid(fraRecords);
    grdDispWindow->setObjectName("grdDispWindow");
    grdDispWindow->setSelectionMode(ui::flexSelectionByRow);
    ui::place(grdDispWindow, 120, 270, 7830, 3690);

    cmdSelect = new QPushButton("&Select", this);
    cmdSelect->setObjectName("cmdSelect");
    ui::place(cmdSelect, 5580, 5580, 1215, 420);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    ui::place(cmdCancel, 6900, 5580, 1215, 420);
    ui::setCancel(cmdCancel);
    lblHelpTip = new QLabel("Help Tip", this);
    lblHelpTip->setStyleSheet("color: #000080;");
    ui::place(lblHelpTip, 120, 5655, 5300, 255);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    // Needed for eventFilter to see the box gain focus.
    txtSearchStr->installEventFilter(this);
    ui::upperCase(txtSearchStr);
    ui::onKeyDown(txtSearchStr, [this](int& KeyCode, int Shift) { txtSearchStr_KeyDown(KeyCode, Shift); });
    ui::on(txtSearchStr, &QLineEdit::textChanged, this, [this] { txtSearchStr_Change(); });
    ui::on(grdDispWindow, &ui::FlexGrid::RowColChange, this, [this] { grdDispWindow_RowColChange(); });
    ui::on(grdDispWindow, &ui::FlexGrid::DblClick, this, [this] {
        // Select is disabled while the list has no records, so a double click on an empty grid
        // chooses nothing. Enter in the grid has the same guard.
        if (cmdSelect->isEnabled()) cmdSelect_Click();
    });
    ui::on(grdDispWindow, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii != 13) return;
        KeyAscii = 0;
        if (cmdSelect->isEnabled()) cmdSelect_Click();
    });
    ui::on(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    ui::on(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ui::on(Timer1, &QTimer::timeout, this, &frmSearch::Timer1_Timer);
}

void frmSearch::Form_Load() {
    // Cleared before anything else, so closing by the title bar does not leave an earlier Select
    // looking valid.
    valid_ = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    LoadRecords(QString());
    for (int c = 1; c < grdDispWindow->Cols(); ++c) {
        // The bold setting applies to the current cell, so the cursor walks along the header row.
        // grdDispWindow_RowColChange ignores row 0, which keeps header captions out of the search
        // box.
        grdDispWindow->setRow(0);
        grdDispWindow->setCol(c);
        grdDispWindow->setCellFontBold(true);
    }
    if (grdDispWindow->Rows() > 1) grdDispWindow->setRow(1);
    if (grdDispWindow->Cols() > 1) grdDispWindow->setCol(1);
    grdDispWindow->setColWidth(0, 200);
    grdDispWindow->setColWidth(1, 4150);
    grdDispWindow->setColWidth(2, 1500);
    // Called once by hand so the lamp is drawn at once and not after the first 500 ms.
    Timer1_Timer();
    Timer1->start();
}

void frmSearch::Form_Activate() {
    txtSearchStr->setFocus();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for the next turn of the event loop, because the mouse press that gave
    // the focus would otherwise clear it again. The box is the timer's context, so the call is
    // dropped if the box is destroyed first.
    if (watched == txtSearchStr && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtSearchStr, [box = txtSearchStr] { box->selectAll(); });
    return ui::Form<frmSearch>::eventFilter(watched, event);
}

// Row 0 is the header, so more than one row means at least one record. The state of cmdSelect set
// here is what the grid's double click and Enter rely on.
void frmSearch::LoadRecords(const QString& searchText) {
    grdDispWindow->bind(charging::RevenuePickList(Module1.connection(), searchText, Module1.CurrentUser->employeecode()));
    cmdSelect->setEnabled(grdDispWindow->Rows() > 1);
}

// Down and Enter both go to the topmost visible row, not to the row last highlighted: Down moves
// the focus there, Enter selects it at once. With no records neither does anything.
void frmSearch::txtSearchStr_KeyDown(int& KeyCode, int Shift) {
    const bool hasRows = grdDispWindow->Rows() > 1;
    if (KeyCode == ui::vbKeyDown) {
        if (!hasRows) return;
        grdDispWindow->setRow(grdDispWindow->TopRow());
        grdDispWindow->setFocus();
        KeyCode = 0;
    } else if (KeyCode == ui::vbKeyReturn) {
        if (!hasRows) return;
        grdDispWindow->setRow(grdDispWindow->TopRow());
        cmdSelect_Click();
    } else {
        // The key arrives before the text change it causes, so the flag is already set when
        // txtSearchStr_Change runs.
        typedIn_ = true;
    }
}

void frmSearch::txtSearchStr_Change() {
    // Text written by grdDispWindow_RowColChange must not search: stepping onto a row would
    // otherwise requery with its full name and replace the list being browsed.
    if (!typedIn_) return;
    LoadRecords(txtSearchStr->text());
    typedIn_ = false;
}

void frmSearch::grdDispWindow_RowColChange() {
    const int row = grdDispWindow->Row();
    // Leaves out the header row, a row beyond the end and a grid without a name column.
    if (row < 1 || row >= grdDispWindow->Rows() || grdDispWindow->Cols() < 2) return;
    txtSearchStr->setText(grdDispWindow->TextMatrix(row, 1));
}

// The current row must be a record; callers check that the list has rows or that cmdSelect is
// enabled. Column 2 holds the code, column 1 the name shown in the box.
void frmSearch::cmdSelect_Click() {
    resultCode_ = grdDispWindow->TextMatrix(grdDispWindow->Row(), 2);
    valid_ = true;
    unload();
}

// resultCode_ keeps the code of an earlier Select, so Valid must be asked before ResultCode is
// used.
void frmSearch::cmdCancel_Click() {
    valid_ = false;
    unload();
}

void frmSearch::Timer1_Timer() {
    // Flips between 0 and 1; from the initial 0 the first call passes true to the lamp.
    picture_ = 1 - picture_;
    Picture1->setPixmap(ui::helpTipLamp(picture_ == 1));
}
