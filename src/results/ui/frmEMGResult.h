#pragma once

#include "platform/ui/Form.h"
#include "results/ui/FindingsResultDesign.h"

class QLabel;
class QPlainTextEdit;

// "EMG - Result Entry": the electromyography result of one charge or paid cash assessment, four
// findings and an interpretation with the verifying doctor and the staff member; saved against its
// row (the window stays open for corrections) and printed.
class frmEMGResult : public ui::Form<frmEMGResult>, public results::FindingsResultDesign {
    Q_OBJECT
  public:
    frmEMGResult();

    QLabel* Label1 = nullptr;  // "Findings:"
    QPlainTextEdit* txtFindings1 = nullptr;
    QPlainTextEdit* txtFindings2 = nullptr;
    QPlainTextEdit* txtFindings3 = nullptr;
    QPlainTextEdit* txtFindings4 = nullptr;
    QLabel* Label15 = nullptr; // beside finding 4
    QLabel* Label4 = nullptr;  // "Interpretation:"
    QPlainTextEdit* txtInterpretation = nullptr;

    void LoadResult();
    QString GetNextResultID();

    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    bool Save();
};
