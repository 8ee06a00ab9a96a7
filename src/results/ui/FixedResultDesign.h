#pragma once

#include "platform/db/Value.h"
#include "results/ResultRecords.h"

#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ui {
class DatePicker;
class FlexGrid;
}

namespace results {

// Where a fixed-layout window departs from the design.
struct DesignOptions {
    QString staffCaption = QStringLiteral("Audiometrist:");
    bool datePicker = true; // false: a revenue box and a verified-date text box, no picker
    bool escCloses = true;  // Close is the cancel button
};

// The design that the fixed-layout result windows share: the title band, the patient header, the
// transaction fields with the verified date, the doctor and staff pickers, the four buttons, and the
// save frame. A window derives from its form and from this, builds the design in its constructor
// (buildDesign), lays its own result controls into `ownArea`, and answers the few hooks below.
//
//   class frmEMGResult : public ui::Form<frmEMGResult>, public results::FixedResultDesign { ... };
class FixedResultDesign {
  public:
    virtual ~FixedResultDesign();

    // Title band.
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    // Patient header ("Patient Info", "Hospital Info").
    QGroupBox* frame3 = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtDob = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtStatus = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtPno = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtDateAdmitted = nullptr;
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtInOut = nullptr; // hidden
    // Transaction fields ("Transaction Info").
    QGroupBox* Frame10 = nullptr;
    QLineEdit* txtRefnum = nullptr;
    QLineEdit* txtItemID = nullptr;
    QLineEdit* txtResultID = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtPicker = nullptr;
    ui::DatePicker* dtpVerifiedDate = nullptr;
    // The layout without a date picker has these instead of the two above.
    QLineEdit* txtRevenueid = nullptr;
    QLineEdit* txtVerifiedDate = nullptr;
    // Doctor picker ("Verified By:").
    QGroupBox* Frame8 = nullptr;
    QLabel* lblSearchDoctor = nullptr;
    QLineEdit* txtReaderId = nullptr;
    QPushButton* cmdReader = nullptr;
    QLineEdit* txtReader = nullptr;
    // Staff picker, with its hidden list.
    QGroupBox* Frame9 = nullptr;
    QLineEdit* txtAudioID = nullptr;
    QPushButton* cmdAudio = nullptr;
    QLineEdit* txtAudiometrist = nullptr;
    QFrame* Picture1 = nullptr;
    ui::FlexGrid* grdAudio = nullptr;
    // The window's own result controls go here.
    QWidget* ownArea = nullptr;
    // Buttons, left to right.
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSavePrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // The opening values and the row's revenue code, as the window read them at its load.
    bool InquiryMode = false;
    QString SelectedResultID;
    QString RevenueCode;
    // The number under which the last save wrote the result; empty before.
    QString LastSavedResultID;
    // The patient header as the load read it.
    PatientHeader Header;

    // The cash-assessment line of the chosen row, which a new result is linked to; empty for a charge.
    QString TransNum;

    // The transaction fields of the chosen row (the list's dispatch fills them after the load).
    void setTransaction(const QString& refNum, const QString& resultID, const QString& itemID,
                        const QString& amount);

    // Design steps.
    void FormatStaffGrid();
    void cmdReader_Click();
    void txtReaderId_KeyPress(int& KeyAscii);
    void cmdAudio_Click();
    void txtAudioID_KeyPress(int& KeyAscii);
    void grdAudio_Click();
    void dtpVerifiedDate_Change();

    // The doctor shown as the reader (a written result's, or the last one found).
    void setReader(const QString& code, const QString& name);

    // True while the user has typed or chosen something that is not saved.
    bool HasUnsavedTyping() const { return dirty_; }

  protected:
    // Builds the design into the window; the window's own area is `ownHeight` twips high.
    void buildDesign(QWidget* window, const QString& title, const QString& subtitle, int ownHeight,
                     const DesignOptions& options = {});
    // Opening steps: the verified date, the patient header (from the selected patient), the opening values.
    void designLoad(const SelectedPatient& patient);
    // Places the window centred over the main window (over the screen when there is none).
    void centreOnMainWindow();
    // Activation: a written result focuses `inquiryFocus`, a new one the doctor's code.
    void designActivate(QWidget* inquiryFocus);
    // Marks what the user changes from here on as unsaved typing (after the load has filled the boxes).
    void watchTyping(QWidget* control);
    void clearTyping() { dirty_ = false; }

    // The row and staff codes that every detail save writes, from the boxes.
    ResultKeys DetailKeys() const;

    // The save frame: the required reader and staff (where the window requires them), then one
    // transaction with the window's detail and, for a new result, the master-row steps under
    // `RevenueCode`. Shows the program's messages; true when the save committed (the window then
    // closes or prints).
    enum class StaffRequired { Yes, No };
    bool SaveFrame(FirstResultID first, const DetailSave& detail, StaffRequired required = StaffRequired::Yes);

    // Prints the result the last save wrote: opens the report (with the hourglass while it opens when
    // asked) and shows it in the viewer. The result being saved, a failure says so with its number.
    void PrintSavedResult(const QString& reportFile, const db::Params& values, const QString& caption,
                          bool hourglass = false);

    // Where the focus goes after a staff member is picked.
    virtual QWidget* firstResultBox() = 0;

  private:
    void fillHeader();
    QWidget* window_ = nullptr;
    bool dirty_ = false;
    QString readerCode_; // the code of the doctor whose name txtReader shows
};

} // namespace results
