/*
 * Shows the signed-in user's departments in a child window and stores one of them as the default.
 * ShowFor is the way in: it tells a first opening from a repeated one, and only the first sets up
 * the frame and reads the list. The grid's current row is the choice, which cmdSetDefault_Click
 * reads when its button is clicked.
 */
#include "admin/ui/frmUserRights.h"

#include "admin/UserRights.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

#include <QMdiSubWindow>

namespace {
// The text of this column is both what the user sees and what is stored as the default.
enum Column : int { colDepartment = 2 };
} // namespace

frmUserRights::frmUserRights() {
    setObjectName(QStringLiteral("frmUserRights"));
    setCaption(QStringLiteral("Department Access"));
    setMdiChild(true);
    ui::place(this, 0, 0, 8280, 3675);
    setFixedSize(size());

    grdUserRights = new ui::FlexGrid(this);
    grdUserRights->setObjectName(QStringLiteral("grdUserRights"));
    grdUserRights->setFixedRows(1);
    grdUserRights->setFixedCols(1);
    grdUserRights->setSelectionMode(ui::flexSelectionByRow);
    ui::place(grdUserRights, 60, 60, 6555, 3555);

    // The pointer comes in by reference, so the helper fills the member itself. The tops 60, 555
    // and 1050 lie 495 apart: the height of 435 and a gap of 60.
    auto button = [this](QPushButton*& b, const char* name, const char* caption, int top) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        ui::place(b, 6735, top, 1395, 435);
    };
    button(cmdClose, "cmdClose", "&Close", 60);
    button(cmdSelect, "cmdSelect", "&Select", 555);
    // One access key, Alt+D, which the caption underlines: a second "&" showed another underlined letter
    // that did nothing.
    button(cmdSetDefault, "cmdSetDefault", "Set as &Default", 1050);
    cmdSelect->setEnabled(false);
    ui::setCancel(cmdClose);
    setTabOrder(grdUserRights, cmdClose);
    setTabOrder(cmdClose, cmdSetDefault);

    // Enter and a double-click on a row do nothing: the default is set with its button only.
    ui::on(cmdClose, &QPushButton::clicked, this, &frmUserRights::cmdClose_Click);
    ui::on(cmdSetDefault, &QPushButton::clicked, this, &frmUserRights::cmdSetDefault_Click);
}

void frmUserRights::ShowFor() {
    // Asked before get(), which brings the window into being; asked afterwards, the answer would
    // be that it is loaded every time.
    const bool opening = !loaded();
    frmUserRights& w = get();
    w.Show(ui::vbModeless);
    if (QMdiSubWindow* sub = w.mdiSubWindow(); sub && opening) {
        // A fixed frame with neither minimise nor maximise.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // The frame is first fitted round the window of fixed size, then held at the size that
        // results.
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        // Changing the window flags hides a widget in Qt, so it has to be shown again.
        sub->show();
    }
    w.grdUserRights->setFocus();
    // A window that was already open keeps its list and its current row; it only gets the focus.
    if (!opening)
        return;
    // The empty window is drawn before the list is read.
    ui::WaitCursor wait;
    ui::DoEvents();
    w.LoadDepartments();
}

void frmUserRights::LoadDepartments() {
    grdUserRights->bind(UserRights::LoadDepartments(Module1.connection(), Module1.CurrentUser->employeecode()));
    // The widths follow the bind, when the columns of the result are there.
    grdUserRights->setColWidth(0, 300);
    grdUserRights->setColWidth(colDepartment, 2000);
}

void frmUserRights::cmdClose_Click() {
    Unload();
}

void frmUserRights::cmdSetDefault_Click() {
    const int row = grdUserRights->Row();
    // A row among the titles means that no department is chosen: with one fixed row, row 0 ends
    // here.
    if (row < grdUserRights->FixedRows())
        return;
    UserRights::SetDefaultDepartment(Module1.connection(), Module1.CurrentUser->employeecode(),
                                     grdUserRights->TextMatrix(row, colDepartment));
    // Reached only when the call above returned; an exception from it skips the message.
    ui::MsgBox(QStringLiteral("Done."), ui::vbOKOnly, QString());
}
