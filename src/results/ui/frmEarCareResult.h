#pragma once

#include "platform/ui/Form.h"
#include "results/ui/FixedResultDesign.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

// "Ear Care Result Entry": the otoacoustic-emission hearing screening of one charge or paid cash
// assessment, PASS or REFER for each ear on a first and a second test, with a comment, the verifying
// doctor and the audiometrist; saved against its row and printed.
class frmEarCareResult : public ui::Form<frmEarCareResult>, public results::FixedResultDesign {
    Q_OBJECT
  public:
    frmEarCareResult();

    // Test options and the four ears of each test.
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optFirstTest = nullptr;
    QRadioButton* optSecondTest = nullptr;
    QGroupBox* Frame4 = nullptr; // first test, right ear
    QGroupBox* Frame5 = nullptr; // first test, left ear
    QGroupBox* Frame7 = nullptr; // second test, right ear
    QGroupBox* Frame6 = nullptr; // second test, left ear
    QRadioButton* optRight1 = nullptr;
    QRadioButton* optRight2 = nullptr;
    QRadioButton* optRight3 = nullptr;
    QRadioButton* optRight4 = nullptr;
    QRadioButton* optLeft1 = nullptr;
    QRadioButton* optLeft2 = nullptr;
    QRadioButton* optLeft3 = nullptr;
    QRadioButton* optLeft4 = nullptr;
    QLabel* Label13 = nullptr;
    QPlainTextEdit* txtComment = nullptr;

    // What the last ReadEarOptions read: "1" PASS, "0" otherwise; test "1" or "2".
    QString FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar, TestNumber;

    void LoadResult();
    void ReadEarOptions();
    void SelectTest();
    QString GetNextResultID();

    void cmdEdit_Click();
    void optFirstTest_Click();
    void optSecondTest_Click();
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    QWidget* firstResultBox() override;

  private:
    // Saves; true when it committed (the window then prints or closes).
    bool Save();
};
