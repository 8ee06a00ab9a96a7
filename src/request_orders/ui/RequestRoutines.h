#pragma once

#include "request_orders/OrderList.h"
#include "request_orders/TextGrid.h"

#include <QString>

namespace ui {
class FlexGrid;
}

// The request routines that the request form, the examination pickers, the department request grid
// and the supply requests share: the checks that talk to the user and the profile routines on the
// windows' grids. They run on the program's connection.
namespace request_orders {

// A flex grid seen as a text grid.
class FlexTextGrid : public TextGrid {
  public:
    explicit FlexTextGrid(ui::FlexGrid& grid) : g_(grid) {}
    int Rows() const override;
    int Cols() const override;
    QString TextMatrix(int row, int col) const override;
    void setTextMatrix(int row, int col, const QString& text) override;
    void AddRow() override;
    void RemoveRow(int row) override;

  private:
    ui::FlexGrid& g_;
};

// True, after telling the user when it was requested, when the patient has an open request for the
// item in the department.
bool IsExamAlreadyRequested(const QString& idNum, const QString& itemCode, const QString& deptCode);
// True when the item was processed for the patient today and the user answers No to repeating it.
bool DeclineRepeatOfPostedExam(const QString& idNum, const QString& itemCode, const QString& deptCode);

// The profile routines on the windows' grids; the warnings are shown here.
bool LoadProfileExams(const QString& profileCode, ui::FlexGrid& profiles);
bool IsOrderInProfile(ui::FlexGrid& profiles, ui::FlexGrid& orders, int codeCol);
// Removed rows of the request form's order list go back to its laboratory list, unticked.
void RemoveProfileExamsFromOrders(ui::FlexGrid& profiles, ui::FlexGrid& orders, int codeCol);
// Puts the request form's order list back as it was copied, and ticks again the laboratory lines of
// its rows (those that a profile's members had given back to the list).
void PutBackOrders(const GridCopy& orders);
bool IsExamInProfile(const QString& code, ui::FlexGrid& profiles);
void RemoveGridRowsByCode(const QString& profileCode, ui::FlexGrid& profiles);

// The patient's marks and notes: LoadOtherInfo reads them for the request form's patient into
// Module1.TransplantID and Module1.DialysisID ("0" when the patient has no details yet) and puts the
// notes into the form's caption; SaveOtherInfo stores the marks for that patient.
void LoadOtherInfo();
void SaveOtherInfo();

} // namespace request_orders
