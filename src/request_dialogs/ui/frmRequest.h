#pragma once

#include "platform/ui/Form.h"
#include "request_orders/OrderList.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <optional>
#include <set>

namespace ui {
class CellEditor;
class FlexGrid;
} // namespace ui

// The department request grid: the user types, one row each, the examinations that one department is
// asked to perform for the request form's patient. A code typed in CODE is looked up, priced, checked
// and given its remarks; "&Accept" hands every row with a code (and the members of the laboratory
// profiles entered) to the request form, "&Exit" hands nothing over, "&Delete" removes a row.
class frmRequest : public ui::Form<frmRequest> {
    Q_OBJECT
  public:
    frmRequest();

    // The department code, set by the opener before every showing (with txtDept).
    static inline QString Department;

    // Columns of a request row (0 holds the row number).
    enum Col : int {
        colCode = 1,
        colDescription = 2,
        colQty = 3,
        colAmount = 4,
        colSection = 5,
        colStat = 6,
        colRemarks = 7,
        colSpecimen = 8,
        colTransplant = 9,
        colDialysis = 10,
        colAMPickUp = 11,
        colPortable = 12,
        colReason = 13,
    };
    static constexpr int EntryCols = 14;

    QGroupBox* fraReq;
    ui::FlexGrid* mshflexEntry;
    ui::CellEditor* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    std::array<QPushButton*, 3> cmdOption; // 0 Accept, 1 Exit, 2 Delete
    QLineEdit* txtDept;
    ui::FlexGrid* mshflexProfileList;

    // The window's routines.
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool ExamAlreadyEntered(const QString& code) const;
    bool ExamAlreadyOrdered(const QString& code) const;
    void CopyProfileList();

    // Events.
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void mshflexEntry_Scroll();
    void txtEntry_GotFocus();
    void txtEntry_KeyPress(int& KeyAscii);
    void txtEntry_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdOption_Click(int Index);

    // The columns the editor is not placed on.
    const std::set<int>& exemptColumns() const { return exempt_; }
    int rowCounter() const { return rowCounter_; }

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

  private:
    // The Enter steps of the editor, by column.
    void enterCode();
    void enterQty();
    void enterStat();
    void enterTail(int enterCol);
    void closingStep(bool setLength);
    void emptyRow(int row, int toCol);
    void setExempt(bool qtyEditable);
    void accept();
    void deleteButton();
    void applyMaxLength(int col);

    std::set<int> exempt_{0};
    // The request form's order list as it was before a profile looked up here took its members out;
    // leaving without Accept puts it back.
    std::optional<request_orders::GridCopy> ordersBefore_;
    int rowCounter_ = 1;
    static constexpr std::array<int, 8> MaxLengths{0, 4, 45, 2, 6, 3, 1, 100};
};
