/*
 * Lists the log lines of a user ID for a range of days in a grid. Loading sets both pickers to
 * today and fills the grid at once; after that, a button click reads again with whatever the user
 * ID box and the pickers then hold. LoadUserLogs does the work for all of these and replaces the
 * whole content of the grid, disabling it when nothing was found. The constructor also builds a
 * few controls that it hides straight away.
 */
#include "admin/ui/frmUserLogs.h"

#include "admin/UserLogs.h"
#include "core/Module1.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

frmUserLogs::frmUserLogs() {
    setObjectName(QStringLiteral("frmUserLogs"));
    setCaption(QStringLiteral("User Logs"));
    // No control box: the window closes through its Close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::setSize(this, 11790, 7620);
    setFixedSize(size());

    fraSearch = new QGroupBox(QStringLiteral("Searching Option"), this);
    ui::place(fraSearch, 120, 60, 11550, 1125);
    lblSearchUserID = new QLabel(QStringLiteral("Search UserID"), fraSearch);
    ui::place(lblSearchUserID, 240, 510, 1215, 255);
    txtUserID = new QLineEdit(fraSearch);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    ui::place(txtUserID, 1500, 450, 1815, 330);
    fraDateRange = new QGroupBox(QStringLiteral("Date Range"), fraSearch);
    ui::place(fraDateRange, 3600, 180, 4320, 825);
    dptStart = new ui::DatePicker(fraDateRange);
    dptStart->setObjectName(QStringLiteral("dptStart"));
    ui::place(dptStart, 120, 330, 1815, 330);
    lblTo = new QLabel(QStringLiteral("to"), fraDateRange);
    ui::place(lblTo, 2040, 390, 255, 255);
    dptEnd = new ui::DatePicker(fraDateRange);
    dptEnd->setObjectName(QStringLiteral("dptEnd"));
    ui::place(dptEnd, 2400, 330, 1815, 330);

    fraDetails = new QGroupBox(QStringLiteral("Details"), this);
    ui::place(fraDetails, 120, 1260, 11550, 5565);
    MSHFlexGrid1 = new ui::FlexGrid(fraDetails);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    ui::place(MSHFlexGrid1, 120, 270, 11310, 5175);

    cmdPrint = new QPushButton(QStringLiteral("&Print Logs"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    ui::place(cmdPrint, 8520, 6960, 1455, 435);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    ui::place(cmdClose, 10140, 6960, 1455, 435);
    ui::setCancel(cmdClose);

    // These controls get no position, as they are hidden below.
    fraTraceType = new QGroupBox(QStringLiteral("Trace Type"), this);
    ImageCombo1 = new QComboBox(fraTraceType);
    txtSearch = new QLineEdit(fraTraceType);
    cmdSearch = new QPushButton(QStringLiteral("..."), fraTraceType);
    cmdProceed = new QPushButton(QStringLiteral("Proceed trace logs"), this);
    fraUserInfo = new QGroupBox(QStringLiteral("User Information"), this);
    lblUserID = new QLabel(QStringLiteral("User ID"), fraUserInfo);
    lblEmployeeName = new QLabel(QStringLiteral("Employee Name"), fraUserInfo);
    txtEmployeeName = new QLineEdit(fraUserInfo);
    txtEmployeeName->setReadOnly(true);
    // Hiding a group box hides what it contains, so only the two groups and the one button outside
    // them are named. The casts give the braced list a single element type, without which the loop
    // would not compile.
    for (QWidget* hidden : {static_cast<QWidget*>(fraTraceType), static_cast<QWidget*>(cmdProceed),
                            static_cast<QWidget*>(fraUserInfo)})
        hidden->hide();

    setTabOrder(txtUserID, dptStart);
    setTabOrder(dptStart, dptEnd);
    setTabOrder(dptEnd, MSHFlexGrid1);
    setTabOrder(MSHFlexGrid1, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);

    ui::on(cmdPrint, &QPushButton::clicked, this, &frmUserLogs::cmdPrint_Click);
    ui::on(cmdSearch, &QPushButton::clicked, this, &frmUserLogs::cmdSearch_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmUserLogs::cmdClose_Click);
}

void frmUserLogs::ShowModal() {
    frmUserLogs& w = get();
    // The position is set before Show, so that the window does not appear elsewhere first.
    ui::centreOnScreen(&w);
    w.Show(ui::vbModal);
}

void frmUserLogs::Form_Load() {
    dptStart->setDate(QDate::currentDate());
    dptEnd->setDate(QDate::currentDate());
    // The load comes after the dates, since LoadUserLogs takes its range from the pickers.
    LoadUserLogs();
}

// The lines are read before the grid is emptied: a statement that fails leaves the grid as it was.
void frmUserLogs::LoadUserLogs() {
    // A local object, so the wait cursor spans the read as well as the filling, on the early
    // return too.
    ui::WaitCursor wait;
    const db::Recordset rs =
        UserLogs::LoadUserLogs(Module1.connection(), dptStart->Date(), dptEnd->Date(), txtUserID->text());
    ui::FlexGrid* g = MSHFlexGrid1;
    g->Clear();
    // This shape is what remains on screen when no line is found; otherwise bind puts the lines
    // in.
    g->setRows(2);
    g->setCols(14);
    // Zero width hides column 0 while leaving it in the grid, so the column numbers below still
    // count from it.
    g->setColWidth(0, 0);
    g->setColWidth(1, 1200);
    g->setColWidth(2, 1300);
    g->setColWidth(3, 4500);
    // Nine columns, 4 to 12, share one width; the last of the fourteen, index 13, gets none here.
    for (int c = 4; c <= 12; ++c)
        g->setColWidth(c, 2500);
    // An empty result leaves the cleared grid disabled, so that its blank row cannot be used. The
    // next search that finds lines enables it again.
    if (rs.empty()) {
        g->setEnabled(false);
        return;
    }
    g->bind(rs);
    g->setEnabled(true);
}

void frmUserLogs::cmdPrint_Click() {
    // Changing the user ID or a date does not reload the grid by itself; the new values count from
    // this click on.
    LoadUserLogs();
}

void frmUserLogs::cmdSearch_Click() {
    // The button for this lies in the hidden trace group; it runs the same read, with txtUserID
    // and not txtSearch as the user.
    LoadUserLogs();
}

void frmUserLogs::cmdClose_Click() {
    Unload();
}
