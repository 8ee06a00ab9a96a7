#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Assessment Status": the cash assessments with their state. A pending one may be revoked, any may
// have its slip printed again, and a paid one may be credited through the cash credit memo when the
// hospital allows it.
class frmAssessStatus : public ui::Form<frmAssessStatus> {
    Q_OBJECT
  public:
    frmAssessStatus();

    QLabel* lblHeading;
    QLabel* lblSearch;
    QLineEdit* txtSearch;
    ui::FlexGrid* grdTable;
    QLabel* lblHint;
    QPushButton* cmdClose;
    QPushButton* cmdRefresh;
    QPushButton* cmdReprint;
    QPushButton* cmdRevoke;
    QPushButton* cmdCM;

    // Reads generic switch 2 into Module1.AllowCashCreditMemo.
    void CheckGenericSettings();

    void cmdClose_Click();
    void cmdRefresh_Click();
    void cmdReprint_Click();
    void cmdRevoke_Click();
    void cmdCM_Click();
    void txtSearch_KeyPress(int& KeyAscii);
    void grdTable_Click();
    void grdTable_RowColChange();
    void grdTable_DblClick();
    void grdTable_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;

  private:
    void showRows(const db::Recordset& rs);
    void applyWidths();
    // The current row is a line of the list (not the heading of an empty list).
    bool onDataRow() const;
    // Revoke is enabled exactly when the current row is a pending line.
    void followCurrentRow();
};
