/*
 * Lists patient rows under the chosen filters and opens a result window for the selected row.
 * ShowMode creates the window or brings the open one forward; LoadData shows the first rows and
 * leaves the rest to readRest, which runs from zero-delay timers until pending_ is used up. The
 * vector lines_ runs parallel to the grid's data rows and listMode_ keeps the mode they were read
 * in; cmdProcess_Click builds its Dispatch with both. With an empty Module1.MasterTable the window
 * refuses on activation and unloads.
 */
#include "results/ui/frmResultEntry.h"

#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"
#include "results/ui/MainLink.h"
#include "results/ui/ResultDispatch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int ButtonsWidth = 1500;
// Rows of the list read before it shows (several screens), and then at a time while idle.
constexpr qsizetype FirstRows = 256;
// Each portion is read on the window's own thread, so a larger number means longer pauses between
// the user's events.
constexpr qsizetype RowsAtATime = 2048;
constexpr int GridTop = 600;

} // namespace

// The mode comes from openingMode_, which has to be set before get() builds the window, as
// ShowMode does.
frmResultEntry::frmResultEntry() : Mode(openingMode_) {
    setCaption(QStringLiteral("Result Entry - Select Patient"));
    setMdiChild(true);

    Label4 = new QLabel(QStringLiteral("Search &Filters :"), this);
    cmbRevenues = new QComboBox(this);
    cboSearchBy = new QComboBox(this);
    txtTextSearch = new QLineEdit(this);
    tlbbtnSearch = new QPushButton(QStringLiteral("S&earch"), this);
    lblMode = new QLabel(QStringLiteral("(mode)"), this);
    Label4->setBuddy(cmbRevenues);
    mfgrdPatient = new ui::FlexGrid(this);
    mfgrdPatient->setFixedCols(0);
    // Row 0 is the header, so a single row means an empty list; cmdProcess_Click relies on that.
    mfgrdPatient->setRows(1);
    mfgrdPatient->setSelectionMode(ui::flexSelectionByRow);
    mfgrdPatient->setVisible(false);
    fraButtons = new QWidget(this);
    cmdProcess = new QPushButton(QStringLiteral("&Select"), fraButtons);
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), fraButtons);
    cmdClose = new QPushButton(QStringLiteral("&Cancel"), fraButtons);
    cmdProcess->setEnabled(false);

    ui::place(Label4, 120, 165, 1440, 255);
    ui::place(cmbRevenues, 1560, 120, 3000, 315);
    ui::place(cboSearchBy, 4680, 120, 1800, 315);
    ui::place(txtTextSearch, 6600, 120, 2880, 315);
    ui::place(tlbbtnSearch, 9600, 90, 1200, 375);
    ui::place(lblMode, 10920, 165, 1500, 255);
    ui::place(mfgrdPatient, 120, GridTop, 9000, 5000);
    ui::place(fraButtons, 9240, GridTop, ButtonsWidth, 1560);
    ui::place(cmdProcess, 0, 0, ButtonsWidth, 420);
    ui::place(cmdRefresh, 0, 540, ButtonsWidth, 420);
    ui::place(cmdClose, 0, 1080, ButtonsWidth, 420);

    ui::setDefault(tlbbtnSearch);
    ui::setCancel(cmdClose);

    ui::on(tlbbtnSearch, &QPushButton::clicked, this, &frmResultEntry::tlbbtnSearch_Click);
    ui::onKeyPress(txtTextSearch, [this](int& KeyAscii) { txtTextSearch_KeyPress(KeyAscii); });
    // The activated signal reports the user's choice and not changes made in code, so filling the
    // boxes in Form_Load starts no search.
    ui::on(cmbRevenues, &QComboBox::activated, this, &frmResultEntry::cmbRevenues_Click);
    ui::on(cboSearchBy, &QComboBox::activated, this, &frmResultEntry::cboSearchBy_Click);
    ui::on(cmdRefresh, &QPushButton::clicked, this, &frmResultEntry::cmdRefresh_Click);
    ui::on(cmdProcess, &QPushButton::clicked, this, &frmResultEntry::cmdProcess_Click);
    ui::on(mfgrdPatient, &ui::FlexGrid::DblClick, this, &frmResultEntry::mfgrdPatient_DblClick);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmResultEntry::cmdClose_Click);
}

// An open window takes the new mode for its next search, while the rows on show keep theirs in
// listMode_.
void frmResultEntry::ShowMode(const QString& mode) {
    if (loaded()) {
        frmResultEntry& w = get();
        w.Mode = mode;
        w.ShowAsMdiChild();
        if (QMdiSubWindow* sub = w.mdiSubWindow(); sub && sub->isMinimized())
            sub->showMaximized(); // to the front means in sight
        return;
    }
    openingMode_ = mode;
    frmResultEntry& w = get();
    if (Module1.MasterTable.isEmpty()) {
        w.ShowAsMdiChild(); // its activation refuses and closes it
        return;
    }
    w.ShowAsMdiChild();
    ui::DoEvents();
    // The events just handled may have closed the window and left w stale, so the window is tested
    // for and fetched again.
    if (loaded())
        get().Search();
}

void frmResultEntry::Form_Load() {
    if (Module1.MasterTable.isEmpty())
        return;
    setCaption(QStringLiteral("Result ") + Mode + QStringLiteral(" - Select Patient"));
    placeForRestore();
    cboSearchBy->clear();
    cboSearchBy->addItems(results::SearchByEntries);
    // Index 2 is the third entry. Setting it in code does not run cboSearchBy_Click, so
    // searchKind_ is set by hand to match.
    cboSearchBy->setCurrentIndex(2);
    searchKind_ = QStringLiteral("3");
    LoadRevenueList();
}

void frmResultEntry::placeForRestore() {
    // The restored size: below the main window's toolbar, as wide as the main window's work area.
    QWidget* main = results::MainWindowWidget();
    if (!main)
        return;
    try {
        // Without an MDI area the main window's own size stands in. The width loses 250 twips and
        // the height 1200; if nothing is left of either, the window keeps its placement.
        QWidget* area = mdiSubWindow() ? mdiSubWindow()->mdiArea() : nullptr;
        const int width = ui::pxToTwips(area ? area->width() : main->width()) - 250;
        const int height = ui::pxToTwipsY(area ? area->height() : main->height()) - 1200;
        if (width <= 0 || height <= 0)
            return;
        if (QMdiSubWindow* sub = mdiSubWindow())
            sub->setGeometry(ui::twipsToPx(1), ui::twipsToPxY(1), ui::twipsToPx(width), ui::twipsToPxY(height));
        else
            resize(ui::twipsToPx(width), ui::twipsToPxY(height));
    } catch (...) {
        // A placement that fails leaves the window where it is.
    }
}

void frmResultEntry::Form_Activate() {
    if (Module1.MasterTable.isEmpty()) {
        if (!refused_) { // the area's activation may follow the window's own
            // Set before the message box, whose event loop can deliver another activation.
            refused_ = true;
            ui::MsgBox(QStringLiteral("No Deparment Selected."));
            Unload();
        }
        return;
    }
    // Done on the first activation alone, so later ones leave the user's window size and focus as
    // they are.
    if (!maximizedOnce_) {
        maximizedOnce_ = true;
        if (QMdiSubWindow* sub = mdiSubWindow()) {
            // The area maximises a window that follows a maximised one itself; placing it would restore it.
            if (!sub->isMaximized())
                placeForRestore();
            sub->showMaximized();
        }
        txtTextSearch->setFocus();
    }
}

// Works in twips. At a width of 12000 the buttons start at 12000 - 1500 - 250 = 10250, and the
// grid is 10000 wide from 120, so it ends at 10120 with 130 to spare. A window too small for a
// positive grid size leaves the grid's size unchanged.
void frmResultEntry::Form_Resize() {
    const int width = ui::pxToTwips(this->width());
    const int height = ui::pxToTwipsY(this->height());
    fraButtons->move(ui::twipsToPx(width - ButtonsWidth - 250), fraButtons->y());
    const int gridHeight = height - GridTop - 600;
    const int gridWidth = width - ButtonsWidth - 500;
    if (gridHeight > 0 && gridWidth > 0)
        mfgrdPatient->resize(ui::twipsToPx(gridWidth), ui::twipsToPxY(gridHeight));
}


void frmResultEntry::LoadRevenueList() {
    try {
        revenues_ = results::LoadRevenueList(Module1.connection(), Module1.CurrentUser->employeecode());
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description);
        return;
    }
    // The entries must keep the order of revenues_, because LoadData finds the RevenueID by index.
    // After a failed read both the former entries and the former revenues_ stay.
    cmbRevenues->clear();
    for (const results::Revenue& r : revenues_)
        cmbRevenues->addItem(r.RevenueName);
    cmbRevenues->setCurrentIndex(-1);
}

void frmResultEntry::LoadData() {
    results::ListFilter f;
    f.Mode = Mode;
    const int index = cmbRevenues->currentIndex();
    // With no revenue chosen the index is -1, and the filter's RevenueID keeps its initial value.
    if (index >= 0 && index < static_cast<int>(revenues_.size()))
        f.RevenueID = revenues_[static_cast<std::size_t>(index)].RevenueID;
    f.SearchByChosen = !cboSearchBy->currentText().isEmpty();
    f.SearchKind = searchKind_;
    f.SearchText = txtTextSearch->text();
    f.EmployeeCode = Module1.CurrentUser->employeecode();
    f.MasterTable = Module1.MasterTable;

    // The first screens show as soon as they are read; the rest follows while the program is idle.
    std::vector<QStringList> rows;
    std::vector<QString> lines;
    bool more = false;
    // Dropped before the new query, so that the rest of the former list cannot be appended to this
    // one.
    pending_.reset();
    ui::setMousePointer(ui::vbHourglass);
    try {
        auto list = std::make_unique<results::ListRows>(Module1.connection(), f);
        more = list->readMore(FirstRows, rows, &lines);
        if (more)
            pending_ = std::move(list);
    } catch (const db::Error& e) {
        // Nothing in the grid has changed yet, so the former rows stay with their own lines_ and
        // listMode_; their unread rest is gone.
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(e.Description);
        return;
    }
    // The rows open their windows in the mode they were read in, which the caption names.
    listMode_ = Mode;
    setCaption(QStringLiteral("Result ") + listMode_ + QStringLiteral(" - Select Patient"));
    mfgrdPatient->setRedraw(false);
    mfgrdPatient->setCols(results::ListColumnCount);
    // Back to the header alone, with lines_ emptied alongside: grid row r has to go with lines_[r
    // - 1].
    mfgrdPatient->setRows(1);
    lines_.clear();
    appendRows(rows, lines);
    if (!rows.empty()) {
        // The name column is current, so the arrow keys move from row to row.
        mfgrdPatient->setRow(1);
        mfgrdPatient->setCol(results::colPatientName);
    }
    mfgrdPatient->setRedraw(true);
    mfgrdPatient->setVisible(true);
    FormatPatientGrid();
    cmdProcess->setEnabled(true);
    ui::setMousePointer(ui::vbDefault);
    // A zero timer fires once waiting events are handled, and with this window as its context it
    // is dropped if the window is destroyed.
    if (pending_)
        QTimer::singleShot(0, this, &frmResultEntry::readRest);
}

// Needs rows and lines of equal length. Rows() counts the header, so it is the index of the first
// new row: after 256 rows it is 257, and the next 2048 fill grid rows 257 to 2304 and lines_ 256
// to 2303. A row with too few columns gives empty cells.
void frmResultEntry::appendRows(const std::vector<QStringList>& rows, const std::vector<QString>& lines) {
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    const int first = mfgrdPatient->Rows();
    mfgrdPatient->setRows(first + static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < results::ListColumnCount; ++c)
            mfgrdPatient->setTextMatrix(first + r, c, rows[static_cast<std::size_t>(r)].value(c));
}

void frmResultEntry::readRest() {
    // A timer set for an earlier list can still fire after that list was dropped.
    if (!pending_)
        return;
    std::vector<QStringList> rows;
    std::vector<QString> lines;
    bool more = false;
    try {
        more = pending_->readMore(RowsAtATime, rows, &lines);
    } catch (const db::Error& e) {
        // The unread rows are given up; those already shown stay and can still be opened.
        pending_.reset();
        ui::MsgBox(e.Description);
        return;
    }
    // The user may be moving through the list while it grows, so the current cell is put back if
    // adding rows shifted it.
    const int row = mfgrdPatient->Row(), col = mfgrdPatient->Col();
    mfgrdPatient->setRedraw(false);
    appendRows(rows, lines);
    mfgrdPatient->setRedraw(true);
    if (row != mfgrdPatient->Row() || col != mfgrdPatient->Col()) {
        mfgrdPatient->setRow(row);
        mfgrdPatient->setCol(col);
    }
    if (more)
        QTimer::singleShot(0, this, &frmResultEntry::readRest);
    else
        pending_.reset();
}

// Widths and alignments follow the format string so that they have the last word, and the centred
// columns come last because the loop gives each column the general alignment.
void frmResultEntry::FormatPatientGrid() {
    mfgrdPatient->setFormatString(results::PatientGridFormat);
    for (int c = 0; c < results::ListColumnCount; ++c) {
        mfgrdPatient->setColAlignment(c, ui::flexAlignGeneral);
        mfgrdPatient->setColWidth(c, results::PatientGridWidths[c]);
    }
    for (int c : results::PatientGridCentred)
        mfgrdPatient->setColAlignment(c, ui::flexAlignCenterCenter);
}

void frmResultEntry::Search() {
    LoadData();
    FormatPatientGrid();
}

void frmResultEntry::tlbbtnSearch_Click() {
    Search();
}

void frmResultEntry::txtTextSearch_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // KeyAscii is a reference; 0 swallows the Enter so that it is not handled further.
    KeyAscii = 0;
    Search();
}

void frmResultEntry::cmbRevenues_Click() {
    Search();
}

// Sets the kind for the next search without starting one, unlike a choice of revenue.
void frmResultEntry::cboSearchBy_Click() {
    searchKind_ = results::SearchKindOf(cboSearchBy->currentText(), searchKind_);
}

// Clears the text but keeps the chosen revenue and the kind of search.
void frmResultEntry::cmdRefresh_Click() {
    txtTextSearch->clear();
    Search();
}

void frmResultEntry::cmdProcess_Click() {
    if (mfgrdPatient->Rows() <= 1)
        return;
    // Row 0, the header, has no entry in lines_; TransNum then stays as DispatchOf left it.
    const int r = mfgrdPatient->Row();
    QStringList row;
    for (int c = 0; c < results::ListColumnCount; ++c)
        row << mfgrdPatient->TextMatrix(r, c);
    // Takes listMode_ and not Mode, because ShowMode may have changed Mode since these rows were
    // read.
    results::Dispatch d = results::DispatchOf(row, listMode_);
    // The row's own cash-assessment line, so that a slip's second line of an examination takes its own result.
    if (r >= 1 && r - 1 < static_cast<int>(lines_.size()))
        d.TransNum = lines_[static_cast<std::size_t>(r - 1)];
    results::OpenResultWindow(d);
}

void frmResultEntry::mfgrdPatient_DblClick() {
    cmdProcess_Click();
}

void frmResultEntry::cmdClose_Click() {
    Unload();
}
