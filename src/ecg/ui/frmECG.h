#pragma once

#include "ecg/ECGResult.h"
#include "ecg/RequestHeader.h"
#include "ecg/clsCoDoctor.h"
#include "ecg/ui/EcgControls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

// "Electrocardiogram": the result of one ECG request: its header (patient, admission, examination,
// attending doctor), the readings, the result date and time and the reading doctors; saved in one
// transaction, and printed with Save and Print. A request that already has a result opens with it, and
// a save then edits it. A child of the main window; nothing in the program opens it but an opener
// (OpenECG).
class frmECG : public ui::Form<frmECG>, public ecg::controls::HeaderFrames {
    Q_OBJECT
  public:
    frmECG();
    ~frmECG() override;

    // What an opener sets before it shows the window; the window takes them when it loads. RequestNum
    // names the request; the load sets ViewingMode from the request whatever the opener gave. The others
    // are kept and read nowhere.
    static void setPatHospNum(const QString& value) { opening().PatHospNum = value; }
    static void setPatIdNum(const QString& value) { opening().PatIdNum = value; }
    static void setShowRecord(bool value) { opening().ShowRecord = value; }
    static void setRequestNum(const QString& value) { opening().RequestNum = value; }
    static void setViewingMode(bool value) { opening().ViewingMode = value; }

    // The request loaded found no request (the load has said so): the opener closes the window.
    bool requestMissing() const { return !header_.RequestFound; }
    // True when the request already had a result at load, or a save has since committed one.
    bool viewingMode() const { return ViewingMode_; }

    // --- Procedures ----------------------------------------------------------------------------------
    // Saves the result in one transaction; true when it committed. A request whose patient was not found
    // is not saved.
    bool SaveECGResult();
    // Fills the readings and the pickers from the stored result.
    void LoadECGResult();
    // Shows the report of the user's last prepared result in a viewer of its own, without waiting.
    void PrintECGReport();

    // --- Events --------------------------------------------------------------------------------------
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdExit_Click();
    void cmdDoctor_Click();
    void cmdReader_Click();
    void cmdResident_Click();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void txtCardiologistID_KeyPress(int& KeyAscii);
    void txtResidentID_KeyPress(int& KeyAscii);
    void txtArate_GotFocus();

    // --- Controls ------------------------------------------------------------------------------------
    // The header's frames and boxes (fraPatient, txtLname ... fraHospital, txtHospNum ...) are the
    // shared HeaderFrames.
    QGroupBox* fraEntry;
    QLineEdit* txtExamName;
    ui::DatePicker* dtpResultDate;
    ui::DatePicker* dtpExamTime;
    QLineEdit* txtExamTime; // hidden: the stored exam-time text
    QLineEdit* txtBP;
    QLineEdit* txtDoctorID;
    QPushButton* cmdDoctor;
    QLineEdit* txtDoctor;
    QLineEdit* txtCardiologistID;
    QPushButton* cmdReader;
    QLineEdit* txtReader;
    QLineEdit* txtResidentID;
    QPushButton* cmdResident;
    QLineEdit* txtResident;
    QLineEdit* txtWeight;

    QTabWidget* sstResult;
    QLineEdit* txtRhythm;
    QLineEdit* txtPR;
    QLineEdit* txtQT;
    QPlainTextEdit* txtQRS;
    QPlainTextEdit* txtTransitionalZone;
    QPlainTextEdit* txtInterpretation;
    QLineEdit* txtArate;
    QLineEdit* txtVrate;
    QLineEdit* txtEPosition;
    QLineEdit* txtPwave;
    QLineEdit* txtAxis;
    QLineEdit* txtDuration;
    QLineEdit* txtST_Twave;
    QLineEdit* txtTwave;
    QLabel* lblST_Twave;
    QLabel* lblTwave;
    QPlainTextEdit* txtDiagnosis;

    QPushButton* cmdSavePrint;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    QPushButton* cmdCancel;

  protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    struct Opening {
        QString PatHospNum, PatIdNum, RequestNum;
        bool ShowRecord = false, ViewingMode = false;
    };
    static Opening& opening();

    void fillHeader();
    // The boxes as they stand, for the save and the print.
    ecg::ECGEntries entries() const;
    // The box that shows a reading, and its text.
    QWidget* readingBox(ecg::Reading r) const;
    QString readingText(ecg::Reading r) const;
    void setReadingText(ecg::Reading r, const QString& text);
    // Enter in the control moves the focus on as Tab does, after the control has taken the key.
    void enterAsTab(QWidget* w);
    void moveFocusOn();

    // The opener's values.
    QString PatHospNum_, PatIdNum_, RequestNum_;
    bool ShowRecord_ = false, ViewingMode_ = false;

    ecg::RequestHeader header_;
    // The attending doctor's, cardiologist's and resident's look-up, the window's own until it unloads.
    std::unique_ptr<clsCoDoctor> doctor_;
};

// Opens the electrocardiogram window for a request as an opener does: the request number set, the
// window loaded and shown as a child of the main window. Nothing when the request does not exist (the
// window has said so) or the load failed (the error is shown). A window already open is brought to the
// front as it is.
frmECG* OpenECG(const QString& requestNum);
