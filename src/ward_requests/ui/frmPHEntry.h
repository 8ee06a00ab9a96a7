#pragma once

#include "core/SelectedPatient.h"
#include "platform/ui/Form.h"
#include "ward_requests/RequestGridRules.h"

#include <QLabel>
#include <QPushButton>

#include <array>

namespace ui {
class CellEditor;
class FlexGrid;
} // namespace ui

namespace ward_requests {
class RequestEntryGrid;
}

// The pharmacy request window: the user types the medicines requested for a patient, one per row; each
// code is looked up, checked against the stock and the formulary, and given a dosage, a quantity and
// remarks. "&Save" sends every complete row to the nursing stations' log-book, "&Cancel" sends nothing,
// "&Delete" removes a row.
class frmPHEntry : public ui::Form<frmPHEntry> {
    Q_OBJECT
  public:
    frmPHEntry();

    // Opens the window modally over its owner for the patient, which is the window's own from then on.
    static void Open(const SelectedPatient& patient, QWidget* owner);
    SelectedPatient Patient;

    ui::FlexGrid* mshflexEntry;
    ui::CellEditor* txtEntry;
    QLabel* lblMessage;
    std::array<QPushButton*, 3> cmdMedOption; // 0 Save, 1 Cancel, 2 Delete

    // The columns the editor skips on rows not typed by hand. They outlive the window: once a code has
    // been looked up, the Item Description is skipped in every later opening too.
    static inline ward_requests::SkippedColumns SkippedCols{};

    // The grid's routines.
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool Check_Code(const QString& code) const;
    bool QualifiedRow(int row) const;
    int RowCount() const;
    double StockOnHand() const;
    int MaxLen(int col) const;

    void cmdMedOption_Click(int Index);

  protected:
    void Form_Load() override;

  private:
    // The Enter steps by column; false when the step refused the entry.
    bool EnterStep(int col);
    bool EnterCode();
    bool EnterDosage();
    bool EnterQuantity();
    void EnterAmount();
    void Save();

    ward_requests::RequestEntryGrid* grid_;
};
