/*
 * Searches the audit-trail lines of a user ID over a range of days and shows them in a modal
 * window. Loading only sets both pickers to today; the list is filled when the search button is
 * clicked, which reads the lines, rebuilds the two columns and hands over the rows with one shared
 * icon. A click on a column title then sorts what is listed without reading again.
 */
#include "admin/ui/frmTrails.h"

#include "admin/Trails.h"
#include "core/Module1.h"
#include "platform/ui/Keys.h"
#include "platform/ui/SearchPictures.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

frmTrails::frmTrails() {
    setObjectName(QStringLiteral("frmTrails"));
    setCaption(QStringLiteral("User Audit Trails"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setSize(this, 13770, 7170);
    setFixedSize(size());

    Frame1 = new QGroupBox(this);
    ui::place(Frame1, 120, 0, 13530, 1065);
    Label1 = new QLabel(QStringLiteral("User ID :"), Frame1);
    ui::place(Label1, 240, 510, 855, 255);
    txtUserID = new QLineEdit(Frame1);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    ui::place(txtUserID, 1140, 450, 1815, 330);
    Label1->setBuddy(txtUserID);
    Label2 = new QLabel(QStringLiteral("From                                To"), Frame1);
    ui::place(Label2, 3240, 180, 3840, 255);
    dptStart = new ui::DatePicker(Frame1);
    dptStart->setObjectName(QStringLiteral("dptStart"));
    ui::place(dptStart, 3240, 450, 1695, 330);
    dptEnd = new ui::DatePicker(Frame1);
    dptEnd->setObjectName(QStringLiteral("dptEnd"));
    ui::place(dptEnd, 5160, 450, 1695, 330);
    cmdPrint = new QPushButton(QStringLiteral("&Search Logs"), Frame1);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    ui::place(cmdPrint, 7080, 390, 1695, 435);

    Frame2 = new QGroupBox(QStringLiteral("   User Log Details"), this);
    ui::place(Frame2, 120, 1140, 13530, 5910);
    ListView1 = new ui::ListView(Frame2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ui::place(ListView1, 120, 300, 13290, 5490);
    // The key has to match the one used when rows are set: QMap::value returns an empty icon for
    // an unknown key, so a mismatch would lose the pictures without an error.
    ImageList1.insert(QStringLiteral("Patient"), ui::patientPicture(this));

    setTabOrder(txtUserID, dptStart);
    setTabOrder(dptStart, dptEnd);
    setTabOrder(dptEnd, cmdPrint);
    setTabOrder(cmdPrint, ListView1);

    // The window has no button of its own to close it: Esc closes it, as its title bar does.
    ui::setKeyPreview(this);
    ui::onKeyPress(this, [this](int& KeyAscii) {
        if (KeyAscii != ui::vbKeyEscape)
            return;
        KeyAscii = 0;
        CloseWindow();
    });
    ui::on(cmdPrint, &QPushButton::clicked, this, &frmTrails::cmdPrint_Click);
    ui::on(ListView1, &ui::ListView::ColumnClick, this, &frmTrails::ListView1_ColumnClick);
}

void frmTrails::ShowModal() {
    frmTrails& w = get();
    // Centring comes before Show, so that the window already has its place when it appears.
    ui::centreOnScreen(&w);
    w.Show(ui::vbModal);
}

void frmTrails::Form_Load() {
    // With both ends on the current day, a first search covers that one day unless the user widens
    // it.
    dptStart->setDate(QDate::currentDate());
    dptEnd->setDate(QDate::currentDate());
}

void frmTrails::LoadTrails() {
    // Only the rows are replaced here; the columns are expected to be there already, as
    // cmdPrint_Click sets them up.
    ListView1->setRows(
        Trails::LoadTrails(Module1.connection(), dptStart->Date(), dptEnd->Date(), txtUserID->text()),
        ImageList1.value(QStringLiteral("Patient")));
}

void frmTrails::CloseWindow() {
    Unload();
}

// The lines are read before the list is emptied: a search that fails leaves the list as it was.
void frmTrails::cmdPrint_Click() {
    ui::WaitCursor wait;
    std::vector<QStringList> rows =
        Trails::LoadTrails(Module1.connection(), dptStart->Date(), dptEnd->Date(), txtUserID->text());
    // addColumn appends, so the old columns go first: without the reset, a second search would
    // leave four columns instead of two.
    ListView1->setColumnCount(0);
    ListView1->addColumn(QStringLiteral("Trans. Date #"), 3000);
    ListView1->addColumn(QStringLiteral("Remarks #"), 10000);
    ListView1->clearItems();
    // The rows are moved into the call and must not be used after it.
    ListView1->setRows(std::move(rows), ImageList1.value(QStringLiteral("Patient")));
}

// One order for the whole list, turned at every click; the first click sorts descending.
void frmTrails::ListView1_ColumnClick(int Column) {
    ListView1->setSortKey(Column);
    // The direction belongs to the list and not to a column: a click on title 0 and then on title
    // 1 sorts by 0 descending, then by 1 ascending.
    ListView1->setSortDescending(!ListView1->SortDescending());
    // Sorting is switched on last, when the key and the direction are both in place.
    ListView1->setSorted(true);
}
