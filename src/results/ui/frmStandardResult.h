#pragma once

#include "platform/ui/Form.h"
#include "results/ui/FindingsResultDesign.h"

class QLabel;
class QPlainTextEdit;

// "Generic - Standard Result Entry": a result in plain text (findings and an interpretation) with the
// verifying doctor and the staff member who prepared it, saved under the revenue code its opener puts
// in the revenue box, and printed. The result list opens no window of this kind: the opener is
// results::OpenResultWindow with ResultWindow::Standard.
class frmStandardResult : public ui::Form<frmStandardResult>, public results::FindingsResultDesign {
    Q_OBJECT
  public:
    frmStandardResult();

    QLabel* Label1 = nullptr; // "Findings:"
    QPlainTextEdit* txtFindings = nullptr;
    QLabel* Label4 = nullptr; // "Interpretation:"
    QPlainTextEdit* txtInterpretation = nullptr;

    void LoadResult();

    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    bool Save();
};
