#pragma once

#include "platform/settings/Settings.h"
#include "platform/ui/Form.h"

#include <QMdiSubWindow>
#include <QPointer>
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
class RichTextBox;
}
namespace results {
struct FormResultKeys;
struct TemplatePatient;
}

// "Result Entry": the result of an examination typed as rich text on one of its revenue code's result
// forms, with the preparer and the verifying doctor; saved, printed and re-printed. A child window of
// the main window, opened maximised by the result list for every row without a fixed-layout window.
class frmResultEntryTemplate : public ui::Form<frmResultEntryTemplate> {
    Q_OBJECT
  public:
    frmResultEntryTemplate();

    // Whether the exam-data panel is shown: "1" shows it, "0" hides it.
    static inline const settings::SettingDecl ShowExamInfo{QStringLiteral("VARNEX-HIS "),
                                                           QStringLiteral("DepartmentModule"),
                                                           QStringLiteral("showExamInfo"), 1};

    QLabel* lblPatName = nullptr;
    QPushButton* chkExamInfo = nullptr; // a check box drawn as a toggle button
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEdit = nullptr;

    QFrame* fraExamData = nullptr;
    QGroupBox* Frame4 = nullptr; // "Patient Info"
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtDob = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtStatus = nullptr;
    QGroupBox* Frame3 = nullptr; // "Hospital Info"
    QLineEdit* txtId = nullptr;
    QLineEdit* txtInOut = nullptr;
    QLineEdit* txtPno = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtDateAdmitted = nullptr;
    QLineEdit* txtDoctorName = nullptr;
    QLineEdit* txtAttendingDr = nullptr;
    QLineEdit* txtCompanyName = nullptr;
    QGroupBox* Frame10 = nullptr; // "Transaction Info"
    QLineEdit* txtRefnum = nullptr;
    QLineEdit* txtRevenueid = nullptr;
    QLineEdit* txtResultID = nullptr;
    QLineEdit* txtVerifiedDate = nullptr;
    ui::DatePicker* dtpVerifiedDate = nullptr;
    QLineEdit* txtCaseNum = nullptr;
    QLineEdit* txtItemID = nullptr; // hidden
    QLineEdit* txtAmount = nullptr; // hidden

    QFrame* fraRes = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblTemplateTitle = nullptr;
    ui::RichTextBox* txtInterpretation = nullptr;
    QLabel* lblForms = nullptr;
    ui::FlexGrid* Grid1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblAreaSection = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSavePrint = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* mTemplates = nullptr;
    QPushButton* cmdDeleteForm = nullptr; // hidden
    QGroupBox* fraPrepBy = nullptr;
    QLineEdit* txtAudioID = nullptr;
    QPushButton* cmdAudio = nullptr;
    QLineEdit* txtAudiometrist = nullptr;
    QGroupBox* fraByDoc = nullptr;
    QLineEdit* txtReaderId = nullptr;
    QPushButton* cmdReader = nullptr;
    QLineEdit* txtReader = nullptr;
    ui::FlexGrid* grdAudio = nullptr; // hidden until the staff list is shown

    // The number under which this showing saved its result, and the form last chosen; both empty at opening.
    QString SavedResultID;
    QString CurrentFormatID;
    // The cash-assessment line of the row, which a new result is linked to; empty for a charge.
    QString TransNum;

    // What the result list hands over after the load: its own patient query's header (nothing when it
    // found no row), then the row's transaction. The forms list is then filled for that row.
    void setListPatient(const results::TemplatePatient* patient);
    void setTransaction(const QString& resultID, const QString& refNum, const QString& itemID,
                        const QString& amount, const QString& revenueID);

    void LoadResult();
    void LoadResultForms();
    void MarkFormsWithResult();
    void LoadDefaultInterpretation(const QString& revenueID, const QString& itemID);
    void FormatStaffGrid();
    // Saves the result; true when it committed.
    bool SaveResult();
    void Layout();

    void chkExamInfo_Click();
    void Grid1_Click();
    void cmdReader_Click();
    void cmdAudio_Click();
    void grdAudio_Click();
    void dtpVerifiedDate_Change();
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void mTemplates_Click();

    // True while the user has typed or chosen something that is not saved.
    bool HasUnsavedTyping() const;

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

  private:
    bool ExamInfoTicked() const;
    // The row whose saved results the forms list marks: its patient, item, reference and result number.
    results::FormResultKeys formKeys() const;
    void showStarts();
    void RePrint(const QString& resultID);
    QString readerCode_; // the code of the doctor whose name txtReader shows
    bool dirty_ = false;
    bool maximizedOnce_ = false;
    // The child window that was active when this one opened (the result list): maximising this one
    // restores it, so it is given back its maximised state when this one closes.
    QPointer<QMdiSubWindow> behind_;
    bool behindMaximized_ = false;
};
