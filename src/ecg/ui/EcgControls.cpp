/*
 * Builds and fills the controls that the ECG windows share, and holds their common dialogs and
 * window handling. A window first builds the header frames, then shows a filled request header in
 * them. Doctor picks go through the program's one code search, whose record is read straight into
 * the boxes. Widgets are created with a parent, which owns and deletes them.
 */
#include "ecg/ui/EcgControls.h"

#include "core/Module1.h"
#include "ecg/RequestHeader.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace ecg::controls {

// The text starts 30 twips below the row's top and is 30 shorter, so it ends level with the box
// beside it: in the row at 300 both end at 615.
QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* l = new QLabel(caption, parent);
    ui::place(l, left, top + 30, width, BoxHeight - 30);
    return l;
}

QLineEdit* box(QWidget* parent, int left, int top, int width) {
    auto* b = new QLineEdit(parent);
    ui::place(b, left, top, width, BoxHeight);
    return b;
}

QLineEdit* locked(QWidget* parent, int left, int top, int width) {
    QLineEdit* b = box(parent, left, top, width);
    b->setReadOnly(true);
    // A click still gives focus, so the text can be selected and copied, while Tab passes the box
    // by.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

QPushButton* picker(QWidget* parent, int left, int top) {
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    ui::place(b, left, top, 375, BoxHeight);
    return b;
}

void captionStyle(QGroupBox* frame, const QColor& colour, const QFont& font) {
    // Set on each child as its own, so the caption's font and colour below do not pass down to it.
    QFont plain = frame->font();
    // Marks every font property as set explicitly, so the child takes none of them from its parent
    // afterwards. The copy must be taken before the frame's own font changes.
    plain.setResolveMask(QFont::AllPropertiesResolved);
    QPalette colours = frame->palette();
    // All bits set does the same for the palette's colours.
    colours.setResolveMask(~QPalette::ResolveMask(0));
    // Direct children are enough, since deeper widgets inherit from them.
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setFont(plain);
        child->setPalette(colours);
    }
    frame->setFont(font);
    QPalette caption = colours;
    // Only the text colour differs; the rest of the frame's palette stays as it was.
    caption.setColor(QPalette::WindowText, colour);
    frame->setPalette(caption);
}

// Rows stand at 300, 675, 1050 and 1425, so the last box ends at 1740 inside the frame's 1860.
// Both frames leave 120 twips to the right of their widest boxes.
void HeaderFrames::buildHeaderFrames(QWidget* window, int wider) {
    fraPatient = new QGroupBox(QStringLiteral("Patient's Information"), window);
    ui::place(fraPatient, 120, 60, 5400, 1860);
    label(fraPatient, QStringLiteral("Family Name "), 120, 300, 1200);
    txtLname = locked(fraPatient, 1380, 300, 3900);
    label(fraPatient, QStringLiteral("Given Name  "), 120, 675, 1200);
    txtFname = locked(fraPatient, 1380, 675, 3900);
    ui::setMaxLength(txtFname, 30);
    label(fraPatient, QStringLiteral("Middle Name "), 120, 1050, 1200);
    txtMname = locked(fraPatient, 1380, 1050, 3900);
    ui::setMaxLength(txtMname, 30);
    label(fraPatient, QStringLiteral("Birth Date"), 120, 1425, 1200);
    txtBdate = locked(fraPatient, 1380, 1425, 1290);
    label(fraPatient, QStringLiteral("Age"), 2790, 1425, 420);
    txtAge = locked(fraPatient, 3210, 1425, 660);
    label(fraPatient, QStringLiteral("Sex"), 3990, 1425, 420);
    txtSex = locked(fraPatient, 4410, 1425, 870);

    fraHospital = new QGroupBox(QStringLiteral("Hospital Information"), window);
    // The extra width goes to the frame and to each box that reaches its right edge, so the margin
    // holds: 5460 less 4140 + 1200 is 120, whatever is added to both.
    ui::place(fraHospital, 5640, 60, 5460 + wider, 1860);
    label(fraHospital, QStringLiteral("Hospital No."), 120, 300, 1320);
    txtHospNum = locked(fraHospital, 1500, 300, 1560);
    label(fraHospital, QStringLiteral("Trans. No."), 3180, 300, 960);
    txtRequestNum = locked(fraHospital, 4140, 300, 1200 + wider);
    label(fraHospital, QStringLiteral("Admission No."), 120, 675, 1320);
    txtIdNum = locked(fraHospital, 1500, 675, 1560);
    label(fraHospital, QStringLiteral("Trans. Date"), 3180, 675, 960);
    txtTransDate = locked(fraHospital, 4140, 675, 1200 + wider);
    label(fraHospital, QStringLiteral("Admission Date"), 120, 1050, 1320);
    txtAdmDate = locked(fraHospital, 1500, 1050, 3840 + wider);
    label(fraHospital, QStringLiteral("Room No."), 120, 1425, 1320);
    txtRoom = locked(fraHospital, 1500, 1425, 1560);
}

// Needs buildHeaderFrames first, as the box pointers are null until then. The examination, doctors
// and result date are left to the window.
void HeaderFrames::showHeader(const ecg::RequestHeader& h) {
    txtLname->setText(h.LastName);
    txtFname->setText(h.FirstName);
    txtMname->setText(h.MiddleName);
    txtBdate->setText(h.BirthDate);
    txtAge->setText(h.Age);
    txtSex->setText(h.Sex);
    txtHospNum->setText(h.HospNum);
    txtIdNum->setText(h.IdNum);
    txtAdmDate->setText(h.AdmDate);
    txtRoom->setText(h.Room);
    txtRequestNum->setText(h.RequestNum);
    txtTransDate->setText(h.TransDate);
}

const Vistrel::clsDoctor* pickDoctor(const QString& text, bool bySearchMode) {
    if (!Module1.CodeSearch)
        throw db::Error(91, QStringLiteral("ECG"), QStringLiteral("Object variable or With block variable not set"));
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    // Switched on only when asked; otherwise the shared search keeps the mode it has.
    if (bySearchMode)
        search.SearchMode = true;
    if (!search.SearchListing(text, Vistrel::csDoctor))
        return nullptr;
    // Points into the shared search object, so the caller should read it before the next search
    // and must not delete it.
    return &search.DoctorRecord;
}

bool pickDoctorInto(QLineEdit* idBox, QLineEdit* nameBox, const QString& text, bool bySearchMode, NameForm form) {
    const Vistrel::clsDoctor* d = pickDoctor(text, bySearchMode);
    // Returns before either box is touched, so a cancelled pick keeps the old name and code
    // together.
    if (!d)
        return false;
    switch (form) {
    case NameForm::Doctor:
        nameBox->setText(ecg::DoctorName(d->FirstName, d->LastName));
        break;
    case NameForm::Reader:
        nameBox->setText(ecg::ReaderName(d->FirstName, d->MiddleName, d->LastName));
        break;
    case NameForm::Resident:
        nameBox->setText(ecg::ResidentName(d->FirstName, d->LastName));
        break;
    }
    idBox->setText(d->ResultCode);
    return true;
}

// An empty answer means success. Only exceptions derived from std::exception are turned into text;
// others pass on to the caller. The cursor object lasts until the function returns, by either way.
QString saveFailure(const std::function<void()>& save) {
    ui::WaitCursor wait;
    try {
        save();
    } catch (const std::exception& e) {
        return ui::errorText(e);
    }
    return QString();
}

bool confirmExit() {
    // Any answer but Yes keeps the window open.
    return ui::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to exit?"), ui::vbYesNo + ui::vbExclamation,
                      QStringLiteral("Warning")) == ui::vbYes;
}

void showFixedChild(ui::FormBase* w) {
    // Must come first, because the sub-window handled below is looked up after the window has been
    // shown as a child.
    w->ShowAsMdiChild();
    if (QMdiSubWindow* sub = w->mdiSubWindow()) {
        // CustomizeWindowHint turns off the default title-bar buttons, so only the hints listed
        // here apply.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->adjustSize();
        // Fixes the size just fitted to the contents, so the order of these two calls matters.
        sub->setFixedSize(sub->size());
        // Changing the window flags hides a widget in Qt, so it has to be shown again.
        sub->show();
    }
    moveTopLeft(w);
}

void moveTopLeft(ui::FormBase* w) {
    // Inside the main window the surrounding sub-window has to move, as the form's own position is
    // relative to it; a form without one is moved itself.
    if (QMdiSubWindow* sub = w->mdiSubWindow())
        sub->move(0, 0);
    else
        w->move(0, 0);
}

} // namespace ecg::controls
