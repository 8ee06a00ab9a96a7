#pragma once

#include "platform/ui/Form.h"
#include "results/ui/FindingsResultDesign.h"

class QLabel;
class QPlainTextEdit;

// "EEG - Result Entry": the electroencephalography result of one charge or paid cash assessment,
// findings and an interpretation with the verifying doctor and the staff member who prepared it;
// saved against its row and printed. The result list opens no window of this kind: the opener is
// results::OpenResultWindow with ResultWindow::EEG.
class frmEEGResult : public ui::Form<frmEEGResult>, public results::FindingsResultDesign {
    Q_OBJECT
  public:
    frmEEGResult();

    QLabel* Label1 = nullptr; // "Findings:"
    QPlainTextEdit* txtFindings = nullptr;
    QLabel* Label4 = nullptr; // "Interpretation:"
    QPlainTextEdit* txtInterpretation = nullptr;

    void LoadResult();
    QString GetNextResultID();

    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
};
