/*
 * Edits what one user may open. Choosing a user on the first tab loads four lists of rights, the
 * administrator ticks or clears rows, and Save reads all four grids back and stores them together.
 * A row holds its state twice, as a hidden text "1" or "0" and as a check picture; the text is
 * what gets saved, and setStatus changes both so that they agree. userID_ ties the rows to their
 * user and has to be set before LoadMenus runs. Reading or setting a picture means moving the
 * grid's current cell, and windowMoves_ marks such moves.
 */
#include "admin/ui/frmUserSettings.h"

#include "admin/UserSettings.h"
#include "core/Module1.h"
#include "core/clsUserSetting.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QTabBar>

using namespace UserSettings;

namespace {

// Column 0 does not come from the search for users: Grid_Init writes the row numbers into it.
enum UserColumn : int { colRowNumber = 0, colUserCode = 1, colUserName = 2 };
enum RightsColumn : int { colPicture = 0, colCode = 1, colDescription = 2, colStatus = 3 };
// The revenue list shares columns 0 to 2 with the other lists but has its setting in column 3,
// which pushes the hidden status to 4. Code that serves all four grids must get the column from
// statusCol.
enum RevenueColumn : int { colSetting = 3, colRevenueStatus = 4 };

// The background of the cells of the user found by the search.
constexpr int FoundColor = 10344695;

// A check box as the style draws it, ticked or empty: the pictures of the rights grids.
QPixmap checkPicture(QWidget* w, bool ticked) {
    // Letting the widget's style draw the box makes the grid's pictures look like the real check
    // boxes of the same window.
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    const int size = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, w);
    QPixmap picture(size, size);
    // A new QPixmap has undefined content, so it is cleared before the style paints on it; the
    // transparent ground lets the cell's colour show through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    opt.rect = picture.rect();
    w->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter, w);
    return picture;
}

// The columns of a rights list: the picture (no title), the code, the description and the hidden status.
void rightsColumns(ui::FlexGrid* grid, int descriptionWidth, int codeAlignment, int descriptionAlignment,
                   int statusColumn = colStatus) {
    grid->setColWidth(colPicture, 400);
    grid->setColWidth(colCode, 1000);
    grid->setColWidth(colDescription, descriptionWidth);
    // Zero width hides the status but keeps its text in the grid, where toggling and saving read
    // it.
    grid->setColWidth(statusColumn, 0);
    grid->setColAlignment(colCode, codeAlignment);
    grid->setColAlignment(colDescription, descriptionAlignment);
    // These titles replace the ones that came with the data, so this has to run after the list is
    // bound.
    grid->setTextMatrix(0, colPicture, QString());
    grid->setTextMatrix(0, colCode, QStringLiteral("Code"));
    grid->setTextMatrix(0, colDescription, QStringLiteral("Menu Description"));
}

QWidget* tabPage(QTabWidget* tabs, const QString& caption) {
    auto* page = new QWidget;
    // The page is created without a parent; addTab gives it to the tab widget, which then owns it.
    tabs->addTab(page, caption);
    return page;
}

ui::FlexGrid* rightsGrid(QWidget* page, const char* name) {
    auto* grid = new ui::FlexGrid(page);
    grid->setObjectName(QString::fromUtf8(name));
    return grid;
}

} // namespace

frmUserSettings::frmUserSettings() {
    setObjectName(QStringLiteral("frmUserSettings"));
    setCaption(QStringLiteral("Access Rights"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 7830, 7365);
    setFixedSize(size());

    sstUserSetting = new QTabWidget(this);
    sstUserSetting->setObjectName(QStringLiteral("sstUserSetting"));
    ui::place(sstUserSetting, 60, 60, 7710, 7245);

    QWidget* users = tabPage(sstUserSetting, QStringLiteral("Users"));
    Label2 = new QLabel(QStringLiteral("Search User :"), users);
    Label2->setObjectName(QStringLiteral("Label2"));
    ui::place(Label2, 120, 225, 1140, 255);
    txtSearch = new QLineEdit(users);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    ui::place(txtSearch, 1260, 180, 3255, 315);
    grdUsers = new ui::FlexGrid(users);
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    ui::place(grdUsers, 120, 600, 7350, 5610);
    Label3 = new QLabel(QStringLiteral("Double Click Selected User for Access Rights."), users);
    Label3->setObjectName(QStringLiteral("Label3"));
    ui::place(Label3, 120, 6330, 6000, 255);

    QWidget* setting = tabPage(sstUserSetting, QStringLiteral("User Setting"));
    Label1 = new QLabel(QStringLiteral("Employee Name:"), setting);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::place(Label1, 120, 225, 1275, 255);
    lblName = new QLabel(setting);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFrameShape(QFrame::Panel);
    lblName->setFrameShadow(QFrame::Sunken);
    lblName->setFont(ui::makeFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    ui::place(lblName, 1395, 180, 5910, 315);

    tabMenu = new QTabWidget(setting);
    tabMenu->setObjectName(QStringLiteral("tabMenu"));
    ui::place(tabMenu, 120, 600, 7350, 5520);
    grdMenu = rightsGrid(tabPage(tabMenu, QStringLiteral("Menu")), "grdMenu");
    grdFile = rightsGrid(tabPage(tabMenu, QStringLiteral("File")), "grdFile");
    grdReports = rightsGrid(tabPage(tabMenu, QStringLiteral("Reports")), "grdReports");
    QWidget* revenues = tabPage(tabMenu, QStringLiteral("Revenues"));
    grdRevenues = rightsGrid(revenues, "grdRevenues");
    for (ui::FlexGrid* grid : {grdMenu, grdFile, grdReports})
        ui::place(grid, 45, 45, 7170, 4920);
    // This list is 4410 high instead of 4920: it ends at 4455 and leaves room for the Remove
    // Access button, which starts at 4530.
    ui::place(grdRevenues, 45, 45, 7170, 4410);
    cmbSet = new QComboBox(revenues);
    cmbSet->setObjectName(QStringLiteral("cmbSet"));
    // The box can be typed in, but without insertion or completion the typed text neither becomes
    // an item nor is filled up to one. It stays hidden until it is laid over a row.
    cmbSet->setEditable(true);
    cmbSet->setInsertPolicy(QComboBox::NoInsert);
    cmbSet->setCompleter(nullptr);
    cmbSet->hide();
    cmdDelete = new QPushButton(QStringLiteral("Remove Access"), revenues);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    ui::place(cmdDelete, 5715, 4530, 1500, 375);

    chkSelect = new QCheckBox(QStringLiteral("Select All"), setting);
    chkSelect->setObjectName(QStringLiteral("chkSelect"));
    ui::place(chkSelect, 120, 6270, 1500, 300);
    cmdSave = new QPushButton(QStringLiteral("&Save"), setting);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    ui::place(cmdSave, 4590, 6210, 1335, 435);
    cmdClose = new QPushButton(QStringLiteral("&Close"), setting);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    ui::place(cmdClose, 6015, 6210, 1335, 435);
    ui::setCancel(cmdClose);

    // The two hidden labels only store the pictures. Ticked recognises a ticked cell by the
    // identity of this pixmap, so it must not be replaced while the grids hold copies of it.
    imgCheck = new QLabel(this);
    imgCheck->setObjectName(QStringLiteral("imgCheck"));
    imgCheck->setPixmap(checkPicture(this, true));
    imgCheck->hide();
    imgUncheck = new QLabel(this);
    imgUncheck->setObjectName(QStringLiteral("imgUncheck"));
    imgUncheck->setPixmap(checkPicture(this, false));
    imgUncheck->hide();

    // txtSearch_Change compares with regard to case, so the typed text is brought to upper case to
    // match names stored that way.
    ui::upperCase(txtSearch);
    ui::on(txtSearch, &QLineEdit::textChanged, this, &frmUserSettings::txtSearch_Change);
    ui::onKeyDown(txtSearch, [this](int& KeyCode, int Shift) { txtSearch_KeyDown(KeyCode, Shift); });
    ui::on(grdUsers, &ui::FlexGrid::Click, this, &frmUserSettings::grdUsers_Click);
    ui::on(grdUsers, &ui::FlexGrid::KeyPress, this, &frmUserSettings::grdUsers_KeyPress);
    // Qt reports only the new tab, so shownTab_ keeps the old one. Going from tab 1 to tab 0,
    // previous becomes 1 and shownTab_ becomes 0 before the handler runs.
    ui::on(sstUserSetting, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = shownTab_;
        shownTab_ = sstUserSetting->currentIndex();
        sstUserSetting_Click(previous);
    });
    ui::on(tabMenu, &QTabWidget::currentChanged, this, [this](int) { tabMenu_Click(); });
    for (ui::FlexGrid* grid : {grdMenu, grdFile, grdReports}) {
        // The grid pointer is captured by value, since the loop variable is gone when the click
        // arrives.
        ui::on(grid, &ui::FlexGrid::Click, this, [this, grid] { rightsGrid_Click(grid); });
        ui::on(grid, &ui::FlexGrid::KeyPress, this, [this, grid](int& KeyAscii) { rightsGrid_KeyPress(grid, KeyAscii); });
    }
    // clicked is not emitted by setChecked, so showing the remembered state in Form_Load or
    // tabMenu_Click does not change any row.
    ui::on(chkSelect, &QCheckBox::clicked, this, &frmUserSettings::chkSelect_Click);
    ui::on(grdRevenues, &ui::FlexGrid::Click, this, &frmUserSettings::grdRevenues_Click);
    ui::on(grdRevenues, &ui::FlexGrid::KeyPress, this, &frmUserSettings::grdRevenues_KeyPress);
    ui::on(grdRevenues, &ui::FlexGrid::LeaveCell, this, &frmUserSettings::grdRevenues_LeaveCell);
    // activated reports a choice made by the user, not an index set by code.
    ui::on(cmbSet, &QComboBox::activated, this, [this](int) { cmbSet_Click(); });
    ui::onKeyPress(cmbSet, [this](int& KeyAscii) { cmbSet_KeyPress(KeyAscii); });
    ui::on(cmdDelete, &QPushButton::clicked, this, &frmUserSettings::cmdDelete_Click);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmUserSettings::cmdSave_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmUserSettings::cmdClose_Click);
}

void frmUserSettings::Form_Load() {
    tabMenu->setCurrentIndex(tabMenuRights);
    sstUserSetting->setCurrentIndex(0);
    openUserSetting(false);
    // Set here as well as in tabMenu_Click, because currentChanged stays silent when the tab was
    // already in front.
    chkSelect->setChecked(SelectAllStates()[tabMenuRights]);
    Grid_Init();
    LoadEmployees();
    armed_ = false;
}

void frmUserSettings::Form_Activate() {
    // The search box is where the administrator starts, as long as the user list is in front.
    if (sstUserSetting->currentIndex() == 0)
        txtSearch->setFocus();
}

// ---- Tab "Users" ------------------------------------------------------------------------------------

void frmUserSettings::Grid_Init() {
    grdUsers->setFixedRows(1);
    grdUsers->setFixedCols(1);
    grdUsers->setCols(3);
    grdUsers->setColWidth(colRowNumber, 500);
    grdUsers->setColWidth(colUserCode, 1500);
    grdUsers->setColWidth(colUserName, 5000);
    grdUsers->setTextMatrix(0, colUserCode, QStringLiteral("Code"));
    grdUsers->setTextMatrix(0, colUserName, QStringLiteral("Employee Name"));
    // Each row gets its own index as its number, so with one title row the first user is 1.
    // LoadEmployees repeats this after each bind to number the new rows.
    for (int r = grdUsers->FixedRows(); r < grdUsers->Rows(); ++r)
        grdUsers->setTextMatrix(r, colRowNumber, QString::number(r));
}

void frmUserSettings::LoadEmployees() {
    // The search text counts here only as it stands at the time of the load; typing later marks a
    // row in the list without reading it again.
    grdUsers->bind(UserSettings::LoadEmployees(Module1.connection(), txtSearch->text()));
    Grid_Init();
}

void frmUserSettings::txtSearch_Change() {
    const QString text = txtSearch->text();
    const int first = grdUsers->FixedRows();
    if (text.isEmpty()) {
        // Colouring a cell means making it the current one, so the user's place is noted before
        // the walk through the grid and put back after it.
        const int row = grdUsers->Row(), col = grdUsers->Col();
        for (int r = first; r < grdUsers->Rows(); ++r) {
            grdUsers->setRow(r);
            for (int c = colUserCode; c < grdUsers->Cols(); ++c) {
                grdUsers->setCol(c);
                grdUsers->setCellBackColor(ui::vbWindowBackground);
            }
        }
        grdUsers->setRow(row);
        grdUsers->setCol(col);
        return;
    }
    for (int r = first; r < grdUsers->Rows(); ++r) {
        // The name has to begin with the text: "AB" finds "ABC" but not "CAB". The first such row
        // ends the search, and when there is none the grid stays as it is.
        if (!grdUsers->TextMatrix(r, colUserName).startsWith(text))
            continue;
        grdUsers->setRow(r);
        for (int c = colUserCode; c < grdUsers->Cols(); ++c) {
            grdUsers->setCol(c);
            grdUsers->setCellBackColor(FoundColor);
        }
        grdUsers->setCol(colUserCode);
        // The found row is scrolled to the top as well as made current, and the top row is the one
        // that the Down key in txtSearch_KeyDown goes to.
        grdUsers->setTopRow(r);
        return;
    }
}

void frmUserSettings::txtSearch_KeyDown(int& KeyCode, int Shift) {
    // With no user listed, the key is left alone and the focus stays in the box.
    if (KeyCode != ui::vbKeyDown || grdUsers->Rows() <= grdUsers->FixedRows())
        return;
    KeyCode = 0;
    grdUsers->setFocus();
    grdUsers->setRow(grdUsers->TopRow());
    grdUsers->setCol(colUserCode);
    // The selection is stretched from the code to the last column, so that the whole row appears
    // marked.
    grdUsers->setColSel(grdUsers->Cols() - 1);
}

void frmUserSettings::grdUsers_Click() {
    // MouseRow tells where the click fell, while Row is the current row; a click on the titles
    // must not choose the user who happens to be current.
    if (grdUsers->MouseRow() < grdUsers->FixedRows())
        return;
    // A click on the row number chooses that row's user, as a click on his name does.
    if (grdUsers->MouseCol() < grdUsers->FixedCols())
        grdUsers->setRow(grdUsers->MouseRow());
    chooseUser(grdUsers->Row());
}

void frmUserSettings::grdUsers_KeyPress(int& KeyAscii) {
    // Enter chooses the current user, as a click does, so that the list works without the mouse.
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (grdUsers->Row() >= grdUsers->FixedRows())
        chooseUser(grdUsers->Row());
}

void frmUserSettings::chooseUser(int row) {
    if (row < grdUsers->FixedRows() || row >= grdUsers->Rows())
        return;
    openUserSetting(true);
    // This runs sstUserSetting_Click with previous tab 0 and current tab 1, a pair on which it
    // does nothing, so the header just opened stays open.
    sstUserSetting->setCurrentIndex(1);
    lblName->setText(grdUsers->TextMatrix(row, colUserName).trimmed());
    // Set before LoadMenus, whose four reads all use it; otherwise the name shown would belong to
    // one user and the rights to another. Unlike the name, the code is taken over untrimmed.
    userID_ = grdUsers->TextMatrix(row, colUserCode);
    LoadMenus();
    // The inner tab is not reset between users, so the focus goes to whichever list is in front.
    gridOfTab(tabMenu->currentIndex())->setFocus();
}

void frmUserSettings::openUserSetting(bool open) {
    // Only the tab bar's header: the page itself stays usable while it is in front.
    sstUserSetting->tabBar()->setTabEnabled(1, open);
}

void frmUserSettings::sstUserSetting_Click(int PreviousTab) {
    // The rights of a user are reached only through a click on the user: once "Users" was left (for
    // the rights of the user just chosen), the header of "User Setting" takes no click. It is shut
    // when the rights tab is left rather than when it is entered, which refuses the same clicks
    // without the tab bar moving away from the tab in front.
    if (PreviousTab == 1 && sstUserSetting->currentIndex() == 0)
        openUserSetting(false);
    if (sstUserSetting->currentIndex() == 0)
        txtSearch->setFocus();
}

// ---- Tab "User Setting": the four lists -------------------------------------------------------------

ui::FlexGrid* frmUserSettings::gridOfTab(int tab) const {
    switch (tab) {
    case tabMenuRights: return grdMenu;
    case tabFileRights: return grdFile;
    case tabReportRights: return grdReports;
    // The revenue list answers for any index other than the three named, so a further tab would
    // need its own case.
    default: return grdRevenues;
    }
}

int frmUserSettings::statusCol(const ui::FlexGrid* grid) const {
    // The casts bring two different enumerations to one type for the conditional.
    return grid == grdRevenues ? int(colRevenueStatus) : int(colStatus);
}

void frmUserSettings::showRows(ui::FlexGrid* grid, const db::Recordset& rs) {
    // A list that returns no row is shown empty: the rows of the user shown before must not be saved
    // for this one.
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->bind(rs);
}

void frmUserSettings::LoadMenus() {
    // The setting list may still lie over a row of the previous user, and that row is about to go.
    hideSettingCombo();
    // Every list is emptied first, so that a failing read leaves no rows of the previous user behind.
    for (ui::FlexGrid* grid : {grdMenu, grdFile, grdReports, grdRevenues})
        grid->setRows(grid->FixedRows());
    db::Connection& c = Module1.connection();
    // Each list is bound first and titled next, since the titles overwrite those of the data. If
    // one of the reads throws, the lists after it stay empty.
    showRows(grdMenu, LoadUserMenu(c, userID_, QStringLiteral("A"), QStringLiteral("1")));
    grdMenu_Init();
    showRows(grdFile, LoadUserMenu(c, userID_, QStringLiteral("A"), QStringLiteral("2")));
    grdFile_Init();
    showRows(grdReports, LoadUserMenu(c, userID_, QStringLiteral("B"), QStringLiteral("2")));
    grdReports_Init();
    showRows(grdRevenues, LoadRevenueAccess(c, userID_));
    grdRevenues_Init();
    // The data brings only the status texts; the pictures are derived from them once all four
    // lists are in.
    LoadGridImage();
}

void frmUserSettings::grdMenu_Init() {
    rightsColumns(grdMenu, 4000, ui::flexAlignGeneral, ui::flexAlignGeneral);
}

void frmUserSettings::grdFile_Init() {
    rightsColumns(grdFile, 5000, ui::flexAlignLeftCenter, ui::flexAlignGeneral);
}

void frmUserSettings::grdReports_Init() {
    rightsColumns(grdReports, 5000, ui::flexAlignLeftCenter, ui::flexAlignLeftCenter);
}

void frmUserSettings::grdRevenues_Init() {
    {
        // Filling the list is no user's choice.
        const QSignalBlocker quiet(cmbSet);
        cmbSet->addItem(QStringLiteral("Set as Default"));
        cmbSet->addItem(QStringLiteral("Set as Immediate"));
        cmbSet->setCurrentIndex(0);
    }
    // Naming the status column here keeps the default, column 3, from being hidden: in this list
    // it holds the visible setting.
    rightsColumns(grdRevenues, 4000, ui::flexAlignLeftCenter, ui::flexAlignLeftCenter, colRevenueStatus);
    grdRevenues->setColWidth(colSetting, 1500);
    grdRevenues->setColAlignment(colSetting, ui::flexAlignLeftCenter);
    grdRevenues->setTextMatrix(0, colSetting, QStringLiteral("Setting"));
}

void frmUserSettings::LoadGridImage() {
    for (ui::FlexGrid* grid : {grdMenu, grdFile, grdReports, grdRevenues}) {
        // Drawing is held back while the current cell runs through all the rows, and resumed once
        // the pictures are in.
        grid->setRedraw(false);
        const int status = statusCol(grid);
        // Only the exact text "1" counts as ticked; "0", an empty text or anything else gives the
        // empty box.
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            setPicture(grid, r, grid->TextMatrix(r, status) == QLatin1String("1"));
        grid->setCol(colCode);
        grid->setRedraw(true);
    }
}

void frmUserSettings::setPicture(ui::FlexGrid* grid, int row, bool ticked) {
    // The picture belongs to the current cell, so the cell is moved there and back while the flag
    // tells these moves from the user's. The flag is simply cleared at the end, so calls of this
    // kind must not be nested.
    windowMoves_ = true;
    const int r = grid->Row(), c = grid->Col();
    grid->setRow(row);
    grid->setCol(colPicture);
    grid->setCellPicture(ticked ? imgCheck->pixmap() : imgUncheck->pixmap());
    grid->setRow(r);
    grid->setCol(c);
    windowMoves_ = false;
}

bool frmUserSettings::Ticked(ui::FlexGrid* grid, int row) {
    windowMoves_ = true;
    const int r = grid->Row(), c = grid->Col();
    grid->setRow(row);
    grid->setCol(colPicture);
    // Copies of a QPixmap share one cache key as long as none is altered, so equal keys mean the
    // very picture stored in imgCheck. A cell with the empty box or without a picture gives false.
    const qint64 shown = grid->CellPicture().cacheKey();
    grid->setRow(r);
    grid->setCol(c);
    windowMoves_ = false;
    return shown == imgCheck->pixmap().cacheKey();
}

void frmUserSettings::setStatus(ui::FlexGrid* grid, int row, bool on) {
    // Text and picture are written together here; changing only one would show the administrator
    // something other than what is saved.
    grid->setTextMatrix(row, statusCol(grid), on ? QStringLiteral("1") : QStringLiteral("0"));
    setPicture(grid, row, on);
}

void frmUserSettings::rightsGrid_Click(ui::FlexGrid* grid) {
    const int row = grid->MouseRow();
    // Only a click on the picture switches a right; elsewhere in the row it merely moves the
    // selection.
    if (grid->MouseCol() != colPicture || row < grid->FixedRows())
        return;
    grid->setRow(row);
    // The text decides and not the picture: "1" becomes "0", and any other text, an empty one
    // included, becomes "1".
    setStatus(grid, row, grid->TextMatrix(row, colStatus) != QLatin1String("1"));
}

void frmUserSettings::rightsGrid_KeyPress(ui::FlexGrid* grid, int& KeyAscii) {
    // Space ticks or clears the current right, as a click on its picture does.
    if (KeyAscii != ui::vbKeySpace)
        return;
    KeyAscii = 0;
    const int row = grid->Row();
    if (row >= grid->FixedRows())
        setStatus(grid, row, grid->TextMatrix(row, colStatus) != QLatin1String("1"));
}

void frmUserSettings::tabMenu_Click() {
    // The box shows the state remembered for the tab now in front; no row changes.
    chkSelect->setChecked(SelectAllStates()[static_cast<size_t>(tabMenu->currentIndex())]);
}

void frmUserSettings::chkSelect_Click() {
    const int tab = tabMenu->currentIndex();
    const bool on = chkSelect->isChecked();
    ui::FlexGrid* grid = gridOfTab(tab);
    // A revenue row has a visible setting besides its status, so it goes through setRevenueRow,
    // which is given the setting to show; the other lists need only their status changed.
    if (grid == grdRevenues) {
        // The list laid over a row would put that row's old setting back when it leaves the cell.
        hideSettingCombo();
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            setRevenueRow(r, on ? SettingCanAccess : SettingNoAccess);
    } else {
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            setStatus(grid, r, on);
    }
    // The state is remembered for this tab alone, for tabMenu_Click to show when the tab comes to
    // the front again.
    SelectAllStates()[static_cast<size_t>(tab)] = on;
}

// ---- Remove Access, Save, Close ---------------------------------------------------------------------

void frmUserSettings::cmdDelete_Click() {
    const int row = grdRevenues->Row();
    if (row < grdRevenues->FixedRows())
        return;
    // A failure is shown with its description alone; the lists not reloaded yet stay as they were.
    try {
        // The removal reaches the database at once, without waiting for Save.
        RemoveAccess(Module1.connection(), userID_, grdRevenues->TextMatrix(row, colCode));
        // All four lists are read again, not just the revenues, so ticks not yet saved on any tab
        // give way to the stored rights.
        LoadMenus();
    } catch (const std::exception& e) {
        ui::MsgBox(ui::errorText(e), ui::vbOKOnly, QString());
    }
}

void frmUserSettings::cmdSave_Click() {
    // What is saved is what the rows show: the setting list still laid over a row leaves it first.
    if (settingRow_ >= 0) {
        updateLeftRow(settingRow_);
        hideSettingCombo();
    }
    UserRights rights;
    auto menuRights = [](const ui::FlexGrid* grid, std::vector<MenuRight>& out) {
        // Every row goes out with its state, cleared ones as well as ticked ones, rather than only
        // those changed.
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            out.push_back({grid->TextMatrix(r, colCode), grid->TextMatrix(r, colStatus) == QLatin1String("1")});
    };
    menuRights(grdMenu, rights.menu);
    menuRights(grdFile, rights.file);
    menuRights(grdReports, rights.reports);
    for (int r = grdRevenues->FixedRows(); r < grdRevenues->Rows(); ++r)
        rights.revenues.push_back({grdRevenues->TextMatrix(r, colCode), grdRevenues->TextMatrix(r, colDescription),
                                   grdRevenues->TextMatrix(r, colSetting),
                                   grdRevenues->TextMatrix(r, colRevenueStatus) == QLatin1String("1")});
    // If this throws, neither the message nor the unloading follows, and the window stays open
    // with the ticks as they were.
    Save(Module1.connection(), userID_, rights);

    ui::MsgBox(QStringLiteral("Settings were successfully saved."), ui::vbOKOnly, QString());
    // The rights are stored: whatever happens to the menus now, the editor has nothing more to offer.
    try {
        // The rights read again are those of the signed-in user and not of the user edited, so
        // that a change to one's own rights is picked up.
        Module1.UserSetting->Get_AccessRights(Module1.CurrentUser->employeecode());
    } catch (...) {
        // The window closes on this path too, and the error then goes on to the caller.
        Unload();
        throw;
    }
    Unload();
}

void frmUserSettings::cmdClose_Click() {
    // Nothing is asked first: ticks made since the last save are dropped.
    Unload();
}
