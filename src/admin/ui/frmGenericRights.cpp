/*
 * Lists the signed-in user's revenue codes and makes the chosen one the program's working revenue.
 * ShowFor opens the window without blocking the caller and fills the list the first time. The
 * Select button, a double click and Return all end in SelectRevenue, which writes the choice to
 * Module1, refreshes the main window and closes this one.
 */
#include "admin/ui/frmGenericRights.h"

#include "admin/GenericRights.h"
#include "core/MainWindow.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

namespace {
// The order matches the tab-separated text LoadRevenues adds: code first, then name.
enum Column : int { colCode = 0, colName = 1 };
} // namespace

frmGenericRights::frmGenericRights() {
    setObjectName(QStringLiteral("frmGenericRights"));
    setCaption(QStringLiteral("Users Revenue Codes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 6060, 3675);
    setFixedSize(size());

    grdUserRights = new ui::FlexGrid(this);
    grdUserRights->setObjectName(QStringLiteral("grdUserRights"));
    grdUserRights->setFixedRows(0);
    grdUserRights->setFixedCols(0);
    grdUserRights->setCols(2);
    grdUserRights->setRows(0);
    grdUserRights->setSelectionMode(ui::flexSelectionByRow);
    ui::place(grdUserRights, 60, 60, 4425, 3555);

    auto button = [this](QPushButton*& b, const char* name, const char* caption, int top) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        ui::place(b, 4605, top, 1395, 435);
    };
    button(cmdClose, "cmdClose", "&Close", 60);
    button(cmdSelect, "cmdSelect", "&Select", 555);
    // "Set as Default" has no action of its own: the default revenue is not chosen here.
    button(cmdSetDefault, "cmdSetDefault", "S&et as &Default", 1050);
    ui::setCancel(cmdClose);
    setTabOrder(grdUserRights, cmdClose);
    setTabOrder(cmdClose, cmdSelect);
    setTabOrder(cmdSelect, cmdSetDefault);

    ui::on(cmdClose, &QPushButton::clicked, this, &frmGenericRights::cmdClose_Click);
    ui::on(cmdSelect, &QPushButton::clicked, this, &frmGenericRights::cmdSelect_Click);
    ui::on(grdUserRights, &ui::FlexGrid::DblClick, this, &frmGenericRights::grdUserRights_DblClick);
    ui::on(grdUserRights, &ui::FlexGrid::KeyPress, this, &frmGenericRights::grdUserRights_KeyPress);
}

void frmGenericRights::ShowFor(QWidget* owner) {
    // Has to be asked before get() and Show, or the window would always count as open. A call
    // while it is open moves and focuses it but keeps the list and the current row.
    const bool opening = !loaded();
    frmGenericRights& w = get();
    w.Show(ui::vbModeless, owner);
    // Puts the window's middle on the middle of the owner's frame. For a frame centred at (800,
    // 500) and a window of 400 by 240 pixels, whose rect centre is (199, 119), the corner goes to
    // (601, 381).
    if (owner)
        w.move(owner->window()->frameGeometry().center() - w.rect().center());
    else
        ui::centreOnScreen(&w);
    w.grdUserRights->setFocus();
    if (!opening)
        return;
    // The empty window is drawn before the list is read.
    ui::WaitCursor wait;
    ui::DoEvents();
    w.LoadRevenues();
}

void frmGenericRights::LoadRevenues() {
    // Emptied first, so a second load replaces the rows rather than adding to them.
    grdUserRights->setRows(0);
    for (const GenericRights::Revenue& r :
         GenericRights::AccessibleRevenues(Module1.connection(), Module1.CurrentUser->employeecode())) {
        grdUserRights->AddItem(r.code + QLatin1Char('\t') + r.name);
    }
    grdUserRights->setColWidth(colCode, 1000);
    grdUserRights->setColWidth(colName, 3000);
}

void frmGenericRights::SelectRevenue() {
    // With an empty list there is no row to read: the working revenue stays as it was, and the
    // window still closes.
    if (grdUserRights->Rows() > 0) {
        const int r = grdUserRights->Row();
        Module1.RevenueCode = grdUserRights->TextMatrix(r, colCode);
        Module1.RevenueName = grdUserRights->TextMatrix(r, colName);
        Module1.SetGenericTableNames();
    }
    MainWindow::SetRevenue();
    Unload();
}

void frmGenericRights::cmdClose_Click() {
    Unload();
}

void frmGenericRights::cmdSelect_Click() {
    SelectRevenue();
}

void frmGenericRights::grdUserRights_DblClick() {
    SelectRevenue();
}

void frmGenericRights::grdUserRights_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Passed back through the reference, so Return counts as handled before the window closes.
    KeyAscii = 0;
    SelectRevenue();
}
