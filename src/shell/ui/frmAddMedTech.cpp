/*
 * Builds a staff list window in code and fills its grid from the password database. When the form
 * loads, Grid_Init sets up the columns and LoadEmployees then binds the query's rows, so the
 * layout is there before the data. The search box is created empty, so unless text was put in
 * before, the pattern is a bare "%" and takes in everyone of the department who has a last name.
 */
#include "shell/ui/frmAddMedTech.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/components/clsCurrentUser.h"

#include <QLabel>

#include <exception>

frmAddMedTech::frmAddMedTech() {
    setWindowTitle("+ Add Staff +");
    ui::place(this, 0, 0, 7500, 6600);

    auto* lblSearch = new QLabel("Last Name", this);
    ui::place(lblSearch, 3480, 150, 1000, 255);
    txtSearch = new QLineEdit(this);
    ui::place(txtSearch, 4500, 120, 2400, 315);
    cmdSearch = new QPushButton("...", this);
    ui::place(cmdSearch, 6960, 120, 420, 315);

    grdUsers = new ui::FlexGrid(this);
    grdUsers->setEnabled(false); // enabled once the list holds someone
    ui::place(grdUsers, 120, 540, 7260, 3240);

    Frame1 = new QGroupBox(this);
    ui::place(Frame1, 120, 3900, 7260, 2040);
    // Each row pairs a caption with the address of a member pointer, so the loop can create the
    // box and store it in its member. The tops run 180, 540, 900, 1260 and 1620; the last box ends
    // at 1935 of the frame's 2040 twips.
    const struct {
        const char* caption;
        QLineEdit** box;
    } fields[] = {{"User ID", &txtUserid},
                  {"Last Name", &Text1},
                  {"First Name", &Text2},
                  {"Middle Name", &Text3},
                  {"Position", &Text4}};
    int top = 180;
    for (const auto& f : fields) {
        auto* label = new QLabel(f.caption, Frame1);
        ui::place(label, 120, top + 30, 1300, 255);
        *f.box = new QLineEdit(Frame1);
        ui::place(*f.box, 1440, top, 5640, 315);
        top += 360;
    }

    Command1 = new QPushButton("Add", this);
    ui::place(Command1, 6165, 6060, 1215, 420);

    ui::onKeyPress(txtSearch, [this](int& KeyAscii) { txtSearch_KeyPress(KeyAscii); });
}

void frmAddMedTech::Form_Load() {
    Grid_Init();
    LoadEmployees();
}

void frmAddMedTech::Grid_Init() {
    grdUsers->setCols(4);
    grdUsers->setFormatString("|Code |Employee Name");
    grdUsers->setColWidth(0, 500);
    grdUsers->setColWidth(1, 1500);
    grdUsers->setColWidth(2, 5000);
    grdUsers->setColWidth(3, 0);
}

void frmAddMedTech::LoadEmployees() {
    // The search text is bound as a LIKE pattern; the department too.
    const QString pattern = txtSearch->text().trimmed() + "%";
    try {
        // The outer join keeps an employee without a tbPasswordMain row, but his LastName is then
        // NULL and the LIKE test drops him.
        db::Recordset rs = Module1.CurrentUser->sqlconnection().open(
            "SELECT P.EmployeeID, UPPER(Patient_Data.dbo.fn_GetEmployeeName(P.EmployeeID)) AS [Employee "
            "Name], "
            "DepartmentID "
            "FROM Password..tbPasswordMaster P LEFT OUTER JOIN Password..tbPasswordMain M "
            "ON P.EmployeeID = M.EmployeeID "
            "WHERE UPPER(M.LastName) LIKE ? AND DepartmentID = ? "
            "ORDER BY UPPER(M.LastName)",
            {pattern, "18"});
        if (!rs.empty())
            grdUsers->setEnabled(true);
        grdUsers->bind(rs);
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description);
    }
}

void frmAddMedTech::txtSearch_KeyPress(int& KeyAscii) {
    if (txtSearch->text().isEmpty())
        ui::MsgBox("Please don't leave the search box empty.", ui::vbOKOnly, "Message");
}
