/*
 * Finds patients by type and last name, hospital number or admission number, lists them, and hands
 * the picked row to the rest of the program. Return in a box, the Search button and a change of
 * patient type all lead to LoadPatientData, which shows a first batch and lets the list fetch the
 * rest later. A click passes the row to the main window as the selected patient; a double click or
 * a key checks the account and opens frmFinal. The patient type is remembered at each search
 * because a later click needs it.
 */
#include "shell/ui/frmSearchPatient.h"

#include "core/Module1.h"
#include "requests/ui/frmFinal.h"
#include "core/PatientAccount.h"
#include "shell/PatientSearch.h"
#include "shell/ui/frmGenMain.h"
#include "platform/components/Dannovar_clsRegistration.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/SearchPictures.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

#include <QFocusEvent>
#include <QMdiSubWindow>

namespace {

// Rows of the patient list read before it shows (several screens), and then at a time while idle.
constexpr qsizetype FirstRows = 256;
constexpr qsizetype RowsAtATime = 2048;

} // namespace

frmSearchPatient::frmSearchPatient() {
    setCaption(QStringLiteral("Patient Search"));
    setMdiChild(true);

    Label2 = new QLabel(QStringLiteral("Patient Type:"), this);
    optPatientType[0] = new QRadioButton(QStringLiteral("&In Patient"), this);
    optPatientType[1] = new QRadioButton(QStringLiteral("&Out Patient"), this);
    optPatientType[2] = new QRadioButton(QStringLiteral("Current"), this);
    // Checked before the toggled handlers are connected further down, so building the window does
    // not start a search.
    optPatientType[0]->setChecked(true);
    // Cash patients are not listed here: the option exists but is never offered.
    optPatientType[2]->setVisible(false);
    optPatientType[2]->setEnabled(false);

    Label3 = new QLabel(QStringLiteral("&Lastname :"), this);
    Label4 = new QLabel(QStringLiteral("&Hospital Number :"), this);
    Label5 = new QLabel(QStringLiteral("&Admission Number :"), this);
    // The index carries meaning throughout: 0 is the last name, 1 the hospital number, 2 the
    // admission number. LoadPatientData passes the texts on in that order, and txtSearch_GotFocus
    // treats index 0 differently.
    for (auto& box : txtSearch)
        box = new QLineEdit(this);
    // With a buddy set, the label's Alt key moves the focus into the box; that counts as entering
    // it, so it clears boxes just as a mouse click does.
    Label3->setBuddy(txtSearch[0]);
    Label4->setBuddy(txtSearch[1]);
    Label5->setBuddy(txtSearch[2]);

    cmdSearch = new QPushButton(QStringLiteral("S&earch"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdNewRegistration = new QPushButton(QStringLiteral("&New Registration"), this);
    cmdNewRegistration->setVisible(false);

    ListView1 = new ui::ListView(this);
    ImageList2.insert(QStringLiteral("Patient"), ui::patientPicture(this));
    ImageList2.insert(QStringLiteral("up"), QIcon::fromTheme(QStringLiteral("go-up")));
    ImageList2.insert(QStringLiteral("down"), QIcon::fromTheme(QStringLiteral("go-down")));
    ImageList2.insert(QStringLiteral("lt"), QIcon::fromTheme(QStringLiteral("go-previous")));

    // The search controls stand in a column on the left; the list fills the rest.
    ui::place(Label2, 120, 120, 3480, 255);
    ui::place(optPatientType[0], 240, 420, 1560, 285);
    ui::place(optPatientType[1], 1920, 420, 1560, 285);
    ui::place(optPatientType[2], 240, 720, 1560, 285);
    ui::place(Label3, 120, 1080, 3480, 255);
    ui::place(txtSearch[0], 120, 1335, 3480, 315);
    ui::place(Label4, 120, 1770, 3480, 255);
    ui::place(txtSearch[1], 120, 2025, 3480, 315);
    ui::place(Label5, 120, 2460, 3480, 255);
    ui::place(txtSearch[2], 120, 2715, 3480, 315);
    ui::place(cmdSearch, 120, 3240, 1680, 420);
    ui::place(cmdClose, 1920, 3240, 1680, 420);
    ui::place(cmdNewRegistration, 120, 3780, 3480, 420);
    ui::place(ListView1, 3720, 120, 9000, 6000);

    for (int i = 0; i < 3; ++i) {
        // Switching options toggles two buttons, the old one off and the new one on. Reacting only
        // to the one going on gives one search per change.
        ui::on(optPatientType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPatientType_Click(i);
        });
        txtSearch[i]->installEventFilter(this);
        ui::onKeyPress(txtSearch[i], [this, i](int& KeyAscii) { txtSearch_KeyPress(i, KeyAscii); });
    }
    ui::on(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    ui::on(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    ui::on(cmdNewRegistration, &QPushButton::clicked, this, [this] { cmdNewRegistration_Click(); });
    ui::setCancel(cmdClose);

    ui::on(ListView1, &ui::ListView::Click, this, [this] { ListView1_Click(); });
    ui::on(ListView1, &ui::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    ui::on(ListView1, &ui::ListView::KeyPress, this,
            [this](int& KeyAscii) { ListView1_KeyPress(KeyAscii); });
    ui::on(ListView1, &ui::ListView::ColumnClick, this, [this](int c) { ListView1_ColumnClick(c); });
}

void frmSearchPatient::Form_Load() {
    // The click handlers read the cells by position: 0 is the hospital number, 1 the admission
    // number, 2 the name. Moving a column here means changing ListView1_Click and
    // ListView1_DblClick, and the order of the cells in the rows.
    ListView1->addColumn(QStringLiteral("Hospital #"), 1500);
    ListView1->addColumn(QStringLiteral("Admission #"), 1500);
    ListView1->addColumn(QStringLiteral("Patient Name"), 4000);
    ListView1->addColumn(QStringLiteral("Admission Date"), 2500);
    ListView1->addColumn(QStringLiteral("Billing Date"), 2000);
    for (auto* box : txtSearch)
        box->clear();
    placeForRestore();
}

void frmSearchPatient::placeForRestore() {
    // Size for when the window is not maximized: below the main window's toolbar. The frame inside the
    // main window is what is restored, so it takes the place; placed only on the window itself, the
    // restored frame would shrink to its title bar.
    if (!frmGenMain::loaded())
        return;
    const frmGenMain& main = frmGenMain::get();
    // Sizes are worked out in twips and turned into pixels only when applied. A main window 15000
    // twips wide gives 14750; one 12000 high with a 900 toolbar gives 12000 - 900 - 1200 = 9900.
    const int width = ui::pxToTwips(main.width()) - 250;
    const int height = ui::pxToTwipsY(main.height()) - ui::pxToTwipsY(main.picToolBar->height()) - 1200;
    if (width <= 0 || height <= 0)
        return;
    if (QMdiSubWindow* sub = mdiSubWindow())
        sub->setGeometry(ui::twipsToPx(1), ui::twipsToPxY(1), ui::twipsToPx(width), ui::twipsToPxY(height));
    else
        resize(ui::twipsToPx(width), ui::twipsToPxY(height));
}

void frmSearchPatient::Form_Activate() {
    // Done on the first activation only, so a user who restores the window keeps that size when
    // coming back to it. The flag is set first, so an activation raised by the calls below does
    // not enter this block again.
    if (!maximizedOnce_) {
        maximizedOnce_ = true;
        if (QMdiSubWindow* sub = mdiSubWindow()) {
            // Changing a window flag can hide the widget, so showMaximized has to follow. The
            // restore geometry is also set before maximizing, while it still applies to the normal
            // state.
            sub->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
            placeForRestore();
            sub->showMaximized();
        }
    }
    // A box that already has the focus gets no new FocusIn from setFocus, so its handler is called
    // directly. Otherwise setFocus reaches it through eventFilter. Both ways empty the boxes for a
    // fresh search.
    if (txtSearch[0]->hasFocus())
        txtSearch_GotFocus(0);
    else
        txtSearch[0]->setFocus();
}

void frmSearchPatient::Form_Resize() {
    // The 3720 is the list's left edge from the constructor and must change with it; 350 and 650
    // leave room at the right and bottom. A window 13000 twips wide gives a list of 13000 - 3720 -
    // 350 = 8930. A window too small for a positive size leaves the list as it was.
    const int height = ui::pxToTwipsY(this->height()) - 650;
    const int width = ui::pxToTwips(this->width()) - 3720 - 350;
    if (height > 0 && width > 0)
        ListView1->resize(ui::twipsToPx(width), ui::twipsToPxY(height));
}

bool frmSearchPatient::eventFilter(QObject* watched, QEvent* event) {
    // Coming back from a message box or another program is not entering the box.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        for (int i = 0; i < 3; ++i)
            if (watched == txtSearch[i])
                txtSearch_GotFocus(i);
    }
    // The event is only observed, then passed to the base class, so the box still handles its own
    // focus change.
    return ui::Form<frmSearchPatient>::eventFilter(watched, event);
}

void frmSearchPatient::LoadPatientData() {
    ui::setMousePointer(ui::vbHourglass);
    // Lets waiting events be handled before the read below blocks the window.
    ui::DoEvents();
    // Kept in a member because ListView1_Click hands it over with the row, and it must be the type
    // that was searched for.
    lastPatientType_ = PatientSearch::PatientTypeOf(
        optPatientType[0]->isChecked(), optPatientType[1]->isChecked(), optPatientType[2]->isChecked());
    // The list shows its first screens as soon as they are read; the rest follows while the program is
    // idle, or at once when a sort or the end of the list needs it.
    std::shared_ptr<PatientSearch::Results> search;
    std::vector<QStringList> rows;
    bool more = false;
    try {
        search = std::make_shared<PatientSearch::Results>(Module1.connection(), lastPatientType_,
                                                          txtSearch[0]->text(), txtSearch[1]->text(),
                                                          txtSearch[2]->text());
        more = search->readMore(FirstRows, rows);
    } catch (const db::Error& e) {
        // The pointer is reset before the message box appears, and the return comes before
        // setRows, so a failed search leaves the listed rows in place.
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(e.Description);
        return;
    }
    ui::ListView::MoreRows rest;
    // The callback shares ownership of the search, which keeps it alive after this function
    // returns, for as long as the list holds the callback. When the first batch was everything,
    // rest stays empty and nothing more is asked for.
    if (more)
        rest = [search](std::vector<QStringList>& next) {
            try {
                return search->readMore(RowsAtATime, next);
            } catch (const db::Error& e) {
                // This runs long after the outer try block has ended, so it needs its own handler.
                // Returning false reports that no more rows will come, which ends the loading
                // after one message.
                ui::MsgBox(e.Description);
                return false;
            }
        };
    ListView1->setRows(std::move(rows), ImageList2.value(QStringLiteral("Patient")), std::move(rest));
    for (auto* opt : optPatientType)
        opt->setEnabled(true);
    cmdSearch->setEnabled(true);
    ui::setMousePointer(ui::vbDefault);
}

// Has no handler of its own: a db::Error raised by the lookup goes on to the caller.
bool frmSearchPatient::CheckCash(const QString& idNum) {
    return PatientAccount::CheckCash(Module1.connection(), idNum);
}

void frmSearchPatient::optPatientType_Click(int) {
    LoadPatientData();
}

// Entering box 1 empties 0 and 2 but keeps its own text, so a number can be corrected; entering
// box 0 empties all three.
void frmSearchPatient::txtSearch_GotFocus(int Index) {
    // Entering a box starts a new search: the other boxes are emptied, and the last-name box itself too.
    for (int i = 0; i < 3; ++i)
        if (i != Index || Index == 0)
            txtSearch[i]->clear();
}

void frmSearchPatient::txtSearch_KeyPress(int, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Zero marks the key as used up, so the box does not process Return as well. The focus then
    // moves to the list only if something was found; otherwise it stays for another try.
    KeyAscii = 0;
    LoadPatientData();
    if (ListView1->count() > 0)
        ListView1->setFocus();
}

void frmSearchPatient::cmdSearch_Click() {
    LoadPatientData();
    // After a search without any criteria the cursor goes to the last name. With text in a box the
    // focus is left alone, since entering the last-name box would wipe the criteria just used.
    if (txtSearch[0]->text().trimmed().isEmpty() && txtSearch[1]->text().trimmed().isEmpty() &&
        txtSearch[2]->text().trimmed().isEmpty())
        txtSearch[0]->setFocus();
}

void frmSearchPatient::cmdClose_Click() {
    Unload();
}

void frmSearchPatient::cmdNewRegistration_Click() {
    try {
        // The component is created once and kept in Module1 for later clicks. The flag is set
        // last, so if handing over the user fails, the next click starts again from the beginning.
        if (!Module1.RegistrationCreated) {
            auto component = std::make_shared<Dannovar::clsRegistration>();
            component->VarnexUser(*Module1.CurrentUser);
            Module1.RegistrationComponent = component;
            Module1.RegistrationCreated = true;
        }
        Module1.RegistrationComponent->NewRegistration();
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description);
    }
}

void frmSearchPatient::ListView1_Click() {
    QTreeWidgetItem* row = ListView1->SelectedItem();
    if (!row)
        return;
    frmGenMain::get().SetPatient(row->text(0), row->text(1), row->text(2), lastPatientType_);
}

void frmSearchPatient::ListView1_DblClick() {
    QTreeWidgetItem* row = ListView1->SelectedItem();
    if (!row)
        return;
    const QString hospitalNum = row->text(0);
    const QString idNum = row->text(1);
    try {
        // A true result means the account may not be opened, and the handler stops without a
        // message of its own. A failed check does not open the form either.
        if (PatientAccount::PersonalAccountRefused(Module1.connection(), hospitalNum, idNum,
                                                   Module1.TransactionMode[1]))
            return;
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description);
        return;
    }
    frmFinal::OpenFor(hospitalNum, idNum);
}

// Any character key, not just Return, acts as a double click on the selected row.
void frmSearchPatient::ListView1_KeyPress(int& KeyAscii) {
    if (KeyAscii == 0)
        return;
    // The key opens the form; it is not also used to jump to another row.
    KeyAscii = 0;
    ListView1_DblClick();
}

void frmSearchPatient::ListView1_ColumnClick(int Column) {
    ListView1->setSortKey(Column);
    // The direction flips on every header click, whichever column was sorted before: after an
    // ascending sort on column 0, a click on column 2 sorts that one descending.
    ListView1->setSortDescending(!ListView1->SortDescending());
    ListView1->setSorted(true);
}
