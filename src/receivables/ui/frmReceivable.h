#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

// The receivable list ("Receivable List"): finds the patients who still have late charges to post, by
// last name or ID number, and opens the receivable entry window for the one double-clicked.
class frmReceivable : public ui::Form<frmReceivable> {
    Q_OBJECT
  public:
    frmReceivable();

    // Searches again with the window's own search text and option.
    void ReceivableList();

    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> Option1; // (0) "LastName", (1) "IdNum"
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    std::array<QPushButton*, 2> cmdMedOption{}; // only (1) "&Cancel" exists
    ui::FlexGrid* mshflexList;

    // Handlers.
    void Option1_Click(int Index);
    void txtSearch_KeyPress(int& KeyAscii);
    void cmdSearch_Click();
    void mshflexList_DblClick();
    void cmdMedOption_Click(int Index);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void layOutList();
    bool centred_ = false;
};
