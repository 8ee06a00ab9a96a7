/*
 * Shows the active fees of one doctor and leaves the picked amount in a static value that can be
 * read after the dialog has closed. DoctorCode and DoctorName must be set before the form loads,
 * because Form_Load queries and titles the list from them. Double-click and Enter share one
 * handler, which stores the amount and unloads; Esc unloads without touching it.
 */
#include "charging/ui/frmDoctorsFee.h"

#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

frmDoctorsFee::frmDoctorsFee() {
    setObjectName("frmDoctorsFee");
    setWindowTitle("Doctors' Fee");
    // No close box and no button: a pick closes the dialog, and Esc leaves it without one.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    ui::setSize(this, 5460, 4680);
    setFixedSize(size());

    lblDoctor = new QLabel(this);
    lblDoctor->setObjectName("lblDoctor");
    ui::setFont(lblDoctor, "Arial", 9.75, true);
    lblDoctor->setStyleSheet("color: #800000;");
    ui::place(lblDoctor, 120, 120, 5220, 285);

    mshFlexDoctorsFee = new ui::FlexGrid(this);
    mshFlexDoctorsFee->setObjectName("mshFlexDoctorsFee");
    mshFlexDoctorsFee->setSelectionMode(ui::flexSelectionByRow);
    ui::place(mshFlexDoctorsFee, 120, 465, 5220, 2790);

    fraMessage = new QGroupBox("Important Message", this);
    ui::place(fraMessage, 120, 3360, 5220, 1200);
    lblMsg = new QLabel(fraMessage);
    lblMsg->setWordWrap(true);
    ui::place(lblMsg, 120, 270, 4980, 810);

    ui::on(mshFlexDoctorsFee, &ui::FlexGrid::DblClick, this, [this] { mshFlexDoctorsFee_DblClick(); });
    ui::on(mshFlexDoctorsFee, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        // 27 is Esc and 13 is Enter. KeyAscii is set to 0 first, which marks the key as used up
        // before the window goes away.
        if (KeyAscii == 27) {
            KeyAscii = 0;
            unload();
        } else if (KeyAscii == 13) {
            KeyAscii = 0;
            mshFlexDoctorsFee_DblClick();
        }
    });
}

// Needs only DoctorCode, not an open window. It applies the same filter as LoadDoctorFees, so a
// true result means that the list will have rows; the two conditions must be changed together.
bool frmDoctorsFee::SearchRecord() {
    return !Module1.connection()
                .open("SELECT * FROM Build_File..tbCoDoctorBill WHERE DoctorID = ? AND Status = 1",
                      {DoctorCode.trimmed()})
                .Eof();
}

void frmDoctorsFee::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    LoadDoctorFees();
}

void frmDoctorsFee::LoadDoctorFees() {
    ui::FlexGrid& list = *mshFlexDoctorsFee;
    list.Clear();
    list.setCols(3);
    list.setRows(2);
    // Column 0 is hidden by its zero width; the description and the amount are in columns 1 and 2.
    list.setColWidth(0, 0);
    list.setColWidth(1, 4000);
    list.setColWidth(2, 1000);
    db::Recordset rs = Module1.connection().open(
        "SELECT Description, Amount FROM Build_File..tbCoDoctorBill WHERE DoctorID = ? AND Status = 1 "
        "ORDER BY Description",
        {DoctorCode.trimmed()});
    // Without fees the grid keeps one blank row and is disabled, so that the blank row cannot be
    // picked as a fee of zero.
    if (rs.Eof()) {
        list.setEnabled(false);
    } else {
        // One row more than the records, for the heading: three fees need four rows, and the loop
        // fills rows 1 to 3.
        list.setRows(1 + static_cast<int>(rs.RecordCount()));
        for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
            list.setTextMatrix(r, 1, rs.Fields("Description").toString());
            list.setTextMatrix(r, 2, rs.Fields("Amount").toString());
        }
        list.setRow(1);
        list.setEnabled(true);
    }
    lblDoctor->setText("List of Professional Fees of " + DoctorName);
}

void frmDoctorsFee::mshFlexDoctorsFee_DblClick() {
    const int row = mshFlexDoctorsFee->Row();
    if (row < 1 || row >= mshFlexDoctorsFee->Rows()) return;
    // The amount is read back from the grid's text, so column 2 must stay a plain number.
    // SelectedDoctorFee is written nowhere else here: after Esc it still holds its earlier value,
    // and a caller that must tell the two apart has to reset it beforehand.
    SelectedDoctorFee = Money::fromDouble(fmt::Val(mshFlexDoctorsFee->TextMatrix(row, 2)));
    unload();
}

void frmDoctorsFee::keyPressEvent(QKeyEvent* event) {
    // A doctor without fees must not keep the user in the dialog.
    if (event->key() == Qt::Key_Escape) {
        // The grid's own key handler covers Esc while the grid has the focus; this one covers the
        // disabled grid.
        unload();
        return;
    }
    ui::Form<frmDoctorsFee>::keyPressEvent(event);
}
