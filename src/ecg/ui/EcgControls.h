#pragma once

#include "platform/ui/Form.h"

#include <QString>

#include <functional>

class QColor;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace Vistrel {
class clsDoctor;
}
namespace ecg {
struct RequestHeader;
}

// The controls of the ECG windows, placed in twips. Boxes and labels stand in rows 375 twips apart.
namespace ecg::controls {

inline constexpr int BoxHeight = 315;

QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width);
QLineEdit* box(QWidget* parent, int left, int top, int width);
// A box the window fills and the user only reads: out of the Tab order.
QLineEdit* locked(QWidget* parent, int left, int top, int width);
// A doctor picker's "..." button.
QPushButton* picker(QWidget* parent, int left, int top);
// Gives a frame's caption its own colour and font; what the frame holds keeps the window's font and
// colours. Call once the frame holds its controls.
void captionStyle(QGroupBox* frame, const QColor& colour, const QFont& font);

// The two frames of the request header that the ECG and Holter windows share, "Patient's Information"
// and "Hospital Information", with their boxes; a window holds them under these names as its own.
struct HeaderFrames {
    QGroupBox* fraPatient = nullptr;
    QLineEdit* txtLname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QLineEdit* txtBdate = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;

    QGroupBox* fraHospital = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtIdNum = nullptr;
    QLineEdit* txtAdmDate = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtRequestNum = nullptr;
    QLineEdit* txtTransDate = nullptr;

    // Builds both frames at the top of the window; the hospital frame and its widest boxes are `wider`
    // twips wider than on the electrocardiogram window.
    void buildHeaderFrames(QWidget* window, int wider = 0);
    // Shows the patient and the request's numbers and dates of the header.
    void showHeader(const ecg::RequestHeader& h);
};

// The doctor the code search finds for the text (at once by a code when asked: its search mode is set
// first), or the one the user chooses from its list; none when nothing is found or the list is left.
const Vistrel::clsDoctor* pickDoctor(const QString& text, bool bySearchMode);

// How a picked doctor's name is written in a name box: as ecg::DoctorName ("first last"), ReaderName
// (with the middle name) or ResidentName (the first initial and the last name) write it.
enum class NameForm { Doctor, Reader, Resident };
// Picks a doctor as pickDoctor does and writes the doctor's name in `nameBox` and code in `idBox`; false
// when none was picked (the boxes keep their text).
bool pickDoctorInto(QLineEdit* idBox, QLineEdit* nameBox, const QString& text, bool bySearchMode, NameForm form);

// Runs a result's save under the wait cursor; the error's description when it failed, else empty.
QString saveFailure(const std::function<void()>& save);

// "Changes will be ignored! Do you wish to exit?" (Yes, No; title "Warning"): true when Yes was answered.
bool confirmExit();

// Shows the window as a child of the main window with a fixed border and no minimise or maximise
// button, at the top left of the main window's area.
void showFixedChild(ui::FormBase* w);
// Moves a shown child to the top left of the main window's area.
void moveTopLeft(ui::FormBase* w);

// Opens a result window for a request as an opener does: the request number set, the window loaded
// and shown as a child of the main window with the focus on its result date. Nothing when the request
// does not exist (the window has said so) or the load failed (the error is shown). A window already open
// is brought to the front as it is.
template <class W>
W* openForRequest(const QString& requestNum) {
    if (W::loaded()) {
        W& open = W::get();
        open.ShowAsMdiChild();
        return &open;
    }
    W::setRequestNum(requestNum);
    W* w = nullptr;
    try {
        w = &W::get();
    } catch (...) {
        ui::showCurrentError();
        return nullptr;
    }
    if (w->requestMissing()) {
        W::Unload();
        return nullptr;
    }
    showFixedChild(w);
    w->dtpResultDate->setFocus();
    return w;
}

} // namespace ecg::controls
