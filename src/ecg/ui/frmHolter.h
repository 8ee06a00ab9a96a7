#pragma once

#include "ecg/HolterResult.h"
#include "ecg/RequestHeader.h"
#include "ecg/clsCoDoctor.h"
#include "ecg/ui/EcgControls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

// "24 Hour Holter Monitoring": the result of one Holter request: its header (patient, admission,
// examination, attending doctor), the result date, exam time, measurements, the reading cardiologist
// and the final report; saved in one transaction, and printed with Save and Print. A request that
// already has a result opens with it, and a save then edits it. A child of the main window; nothing in
// the program opens it but an opener (OpenHolter).
class frmHolter : public ui::Form<frmHolter>, public ecg::controls::HeaderFrames {
    Q_OBJECT
  public:
    frmHolter();
    ~frmHolter() override;

    // What an opener sets before it shows the window; the window takes them when it loads. RequestNum
    // names the request; the load sets ViewingMode from the request whatever the opener gave;
    // ShowRecord is kept and read nowhere.
    static void setRequestNum(const QString& value) { opening().RequestNum = value; }
    static void setViewingMode(bool value) { opening().ViewingMode = value; }
    static void setShowRecord(bool value) { opening().ShowRecord = value; }

    // The request loaded found no request (the load has said so): the opener closes the window.
    bool requestMissing() const { return !header_.RequestFound; }
    // True when the request already had a result at load, or a save has since committed one.
    bool viewingMode() const { return ViewingMode_; }
    // The patient's address as the report prints it, built at load.
    const QString& address() const { return address_; }

    // --- Procedures ----------------------------------------------------------------------------------
    // Saves the result in one transaction; true when it committed. A request whose patient was not found
    // is not saved.
    bool SaveHolterResult();
    // Fills the measurements, the final report and the exam time from the stored report.
    void LoadHolterReport();
    // Shows the Holter report of the user's prepared data in a viewer of its own, without waiting.
    void PrintHolterReport();

    // --- Events --------------------------------------------------------------------------------------
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdExit_Click();
    void cmdDoctor_Click();
    void cmdReader_Click();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void txtCardiologistID_KeyPress(int& KeyAscii);

    // --- Controls ------------------------------------------------------------------------------------
    // The header's frames and boxes (fraPatient, txtLname ... fraHospital, txtHospNum ...) are the
    // shared HeaderFrames.
    QGroupBox* fraEntry;
    QLineEdit* txtExamName;
    ui::DatePicker* dtpResultDate;
    QLineEdit* txtExamTime;
    QLineEdit* txtBP;
    QLineEdit* txtDoctorID;
    QPushButton* cmdDoctor;
    QLineEdit* txtDoctor;
    QLineEdit* txtCardiologistID;
    QPushButton* cmdReader;
    QLineEdit* txtReader;
    QLineEdit* txtHeight;
    QLineEdit* txtWeight;

    QGroupBox* fraReport;
    QTextEdit* rtfFinalReport; // plain text only

    QPushButton* cmdSavePrint;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    struct Opening {
        QString RequestNum;
        bool ShowRecord = false, ViewingMode = false;
    };
    static Opening& opening();

    void fillHeader();
    // The boxes as they stand, for the save and the print.
    ecg::HolterEntries entries() const;

    // The opener's values.
    QString RequestNum_;
    bool ShowRecord_ = false, ViewingMode_ = false;

    ecg::RequestHeader header_;
    QString address_;
    // The attending doctor's and cardiologist's look-up, the window's own until it unloads.
    std::unique_ptr<clsCoDoctor> doctor_;
};

// Opens the Holter window for a request as an opener does: the request number set, the window loaded
// and shown as a child of the main window. Nothing when the request does not exist (the window has said
// so) or the load failed (the error is shown). A window already open is brought to the front as it is.
frmHolter* OpenHolter(const QString& requestNum);
