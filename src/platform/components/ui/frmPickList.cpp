/*
 * Lets the user pick one row of a list and gives back the text of its first column. pick() passes
 * the request to Open, shows the window modally and reads the choice before unloading it. The
 * window does no filtering itself: at each change of the search text, Refill asks the request's
 * rows function for the matching rows and rebuilds the grid. OK, Enter and a double-click meet in
 * cmdOK_Click, which stores the choice and hides the window, and that ends the modal showing.
 */
#include "platform/components/ui/frmPickList.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace components {

frmPickList::frmPickList() {
    setObjectName("frmPickList");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setSize(this, 7200, 5400);
    setMinimumSize(ui::twipsToPx(4500), ui::twipsToPxY(3000));

    lblSearch = new QLabel("&Search:", this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName("txtSearch");
    lblSearch->setBuddy(txtSearch);
    grdList = new ui::FlexGrid(this);
    grdList->setObjectName("grdList");
    grdList->setSelectionMode(ui::flexSelectionByRow);
    lblCount = new QLabel(this);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");

    auto* top = new QHBoxLayout;
    top->addWidget(lblSearch);
    top->addWidget(txtSearch, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblCount, 1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdList, 1);
    layout->addLayout(bottom);

    ui::setCancel(cmdCancel);
    ui::on(txtSearch, &QLineEdit::textChanged, this, [this] { Refill(); });
    // The search box keeps the focus while the arrow and page keys move the grid's row, so the
    // user can type and move by turns.
    ui::onKeyDown(txtSearch, [this](int& KeyCode, int Shift) { txtSearch_KeyDown(KeyCode, Shift); });
    ui::on(grdList, &ui::FlexGrid::DblClick, this, [this] { cmdOK_Click(); });
    ui::on(grdList, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii != 13) return;
        // Zero marks the key as used up.
        KeyAscii = 0;
        cmdOK_Click();
    });
    ui::on(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    ui::on(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPickList::Open(const PickListRequest& request) {
    // The copy comes first because Refill reads request_, now and at each later change of the
    // text.
    request_ = request;
    chosen_.reset();
    setWindowTitle(request.title);
    // Wide enough for every column of the list.
    int columns = 0;
    for (int w : request.widths)
        columns += w;
    // The window is widened here but not narrowed: columns of 3000 and 6000 twips ask for 9900,
    // and a window already wider stays as it is.
    if (ui::twipsToPx(columns + 900) > width()) resize(ui::twipsToPx(columns + 900), height());
    const int cols = static_cast<int>(request.headers.size());
    grdList->setFixedCols(0);
    // At least one column remains even without headers, since cmdOK_Click reads column 0.
    grdList->setCols(std::max(cols, 1));
    for (int c = 0; c < cols; ++c) {
        grdList->setTextMatrix(0, c, request.headers.at(c));
        if (c < request.widths.size()) grdList->setColWidth(c, request.widths.at(c));
    }
    // Setting the box's text fills the list.
    const QSignalBlocker block(txtSearch);
    // With the box's signals blocked this does not run Refill, so the call below fills the list
    // once, also when the text is the same as before.
    txtSearch->setText(request.searchText);
    Refill();
    // The user goes on typing after what was typed before the list opened.
    txtSearch->setCursorPosition(static_cast<int>(txtSearch->text().size()));
    txtSearch->setFocus();
}

void frmPickList::Refill() {
    // A request without a rows function gives an empty list.
    const std::vector<QStringList> rows = request_.rows ? request_.rows(txtSearch->text()) : std::vector<QStringList>{};
    const int n = static_cast<int>(rows.size());
    grdList->setRedraw(false);
    // Row 0 holds the headers, so result r stands in grid row r + 1.
    grdList->setRows(1 + n);
    // Cells beyond the end of a short row are set to empty text, so nothing from the previous
    // filling stays in them.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < grdList->Cols(); ++c)
            grdList->setTextMatrix(1 + r, c, c < rows[static_cast<size_t>(r)].size() ? rows[static_cast<size_t>(r)].at(c) : QString());
    // The first match becomes the current row, so Enter straight after typing chooses it.
    if (n > 0) {
        grdList->setRow(1);
        grdList->setTopRow(1);
    }
    grdList->setRedraw(true);
    cmdOK->setEnabled(n > 0);
    lblCount->setText(n == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(n));
}

void frmPickList::moveRow(int step) {
    // With the header row alone the bounds below would be 1 and 0, which std::clamp does not
    // allow.
    if (grdList->Rows() <= 1) return;
    const int row = std::clamp(grdList->Row() + step, 1, grdList->Rows() - 1);
    grdList->setRow(row);
    grdList->scrollToItem(grdList->currentItem());
}

void frmPickList::txtSearch_KeyDown(int& KeyCode, int Shift) {
    // A page is the number of rows that fit, less one for the header: 300 pixels at 20 a row give
    // 14. The two max calls prevent a division by zero and a step below 1.
    const int page = std::max(grdList->height() / std::max(grdList->rowHeight(0), 1) - 1, 1);
    switch (KeyCode) {
    case ui::vbKeyDown: moveRow(1); break;
    case ui::vbKeyUp: moveRow(-1); break;
    case ui::vbKeyPageDown: moveRow(page); break;
    case ui::vbKeyPageUp: moveRow(-page); break;
    case ui::vbKeyReturn: ui::guarded([this] { cmdOK_Click(); })(); break;
    // Other keys keep their code and go on to the search box as typing.
    default: return;
    }
    KeyCode = 0;
}

void frmPickList::cmdOK_Click() {
    if (grdList->Rows() <= 1 || grdList->Row() < 1) return;
    // The rows function must put the code in the first column, as that is what the caller
    // receives.
    chosen_ = grdList->TextMatrix(grdList->Row(), 0);
    Hide();
}

void frmPickList::cmdCancel_Click() {
    chosen_.reset();
    Hide();
}

namespace {

class WindowPickLists : public PickListService {
public:
    std::optional<QString> pick(const PickListRequest& request) override {
        frmPickList& w = frmPickList::get();
        w.Open(request);
        ui::showModal(&w);
        std::optional<QString> chosen;
        // The choice lives in the window, so it is copied out before Unload. If the window is
        // already gone, the result is empty, as after Cancel.
        if (frmPickList::loaded()) {
            chosen = frmPickList::get().Chosen();
            frmPickList::Unload();
        }
        return chosen;
    }
};

} // namespace

void installPickLists() {
    // The service is handed on by address, so the object is static and lasts until the program
    // ends.
    static WindowPickLists lists;
    setPickListService(&lists);
}

} // namespace components
