#pragma once

#include "ward_requests/ui/RequestEntryWindow.h"

// The pharmacy request window: the user types the medicines requested for a patient, one per row; each
// code is looked up, checked against the stock and the formulary, and given a dosage, a quantity and
// remarks. "&Save" sends every complete row to the nursing stations' log-book, "&Cancel" sends nothing,
// "&Delete" removes a row.
class frmPHEntry : public ward_requests::RequestEntryWindow<frmPHEntry> {
    Q_OBJECT
  public:
    frmPHEntry();

    // Opens the window modally over its owner for the patient, which is the window's own from then on.
    static void Open(const SelectedPatient& patient, QWidget* owner);

    // The columns the editor skips on rows not typed by hand. They outlive the window: once a code has
    // been looked up, the Item Description is skipped in every later opening too.
    static inline ward_requests::SkippedColumns SkippedCols{};

  private:
    bool EnterStep(int col) override;
    bool EnterCode();
    void EnterAmount();
    void Save() override;
};
