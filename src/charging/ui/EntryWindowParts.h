#pragma once

#include "charging/PostedCharges.h"

#include <QString>

#include <exception>
#include <functional>

class QLineEdit;
class QWidget;

namespace ui {
class CellEditor;
class FlexGrid;
}

// The parts that the charge and receivable windows (and, for the requesting doctor, the cash-assessment
// window) show alike: the list of posted charges with its cancel, and the requesting doctor's boxes.
namespace charging {

// Fills a posted-charges list with the rows of ListAllCharges under the list's own headings. Without a
// charge the list is disabled and the note over it shown; otherwise the note is hidden and the first
// line is current.
void FillPostedList(ui::FlexGrid* list, QWidget* noChargesNote, const db::Recordset& charges);

// The posted line at a row of the list, the cells as listed (the dosage empty when the list has no column
// 11, the stored line's number when it has no column 12).
PostedLine PostedLineAt(const ui::FlexGrid* list, int row);

// Tells why a cancel was refused: "You have already Cancelled this item!" with an OK button under the
// title "MESSAGE"; every other refusal as a critical message under the title "Message".
void ShowCancelRefusal(CancelResult result);

// Whether the line was reversed already (ItemReversedAlready for the patient's ID number); when it was,
// "You have already Cancelled this item!" is shown, before anything is asked about the line.
bool SaidAlreadyCancelled(db::Connection& conn, const QString& idNum, const PostedLine& line);

// The cancel of a posted line as the user sees it: refused by CancelRefused with its message before
// anything is asked, asked for ("Are you sure you want to Cancel this Charge?"), then booked; what another
// workstation cancelled meanwhile is refused the same way under the cancel's transaction
// (CancelPostedLine). True when the line was reversed.
bool ConfirmAndCancel(db::Connection& conn, Tolmera::clsDrugItem& drug, const CancelContext& context,
                      const PostedLine& line, CancelStart start);

// A failure after a save committed (the reload, the print): the message says what was saved and under
// which number ("The charges were saved under Charge Slip No. G57C"), then the error's description. The
// caller has already taken the saved rows out of the window, so that nothing is saved twice.
void ShowSavedThenFailed(const QString& saved, const std::exception& e);

// The entry area after such a failure: the editor hidden and emptied, the grid down to one empty row,
// the total cleared, Save and the packages button disabled; then ShowSavedThenFailed.
void EmptyAfterFailedSave(ui::CellEditor* editor, ui::FlexGrid* grid, QLineEdit* gross, QWidget* save,
                          QWidget* packages, const QString& saved, const std::exception& e);

// A negative number typed in a cell of the entry grid is refused: the message (an exclamation) is shown
// and the editor gets the cell's earlier text back. True when it was refused.
bool RefusedNegative(ui::CellEditor* editor, const QString& text, const QString& message);

// The rules of an entry row's cells (RowOpenCells), set as the editor's locks of the price, quantity, amount
// and stat columns (the same columns in the charge, cash-assessment and receivable grids): the editor's
// cellRules, asked for wherever it is placed on a row, so that no lock left by another row lets it type
// over a rate or a priced amount. The price's rule reads the rate file: it is asked for when the editor is
// placed on the price or moves along the row (col -1).
void ApplyRowRules(ui::CellEditor* editor, int row, int col);

// A quantity that is not a plain number (text pasted past the digit filter, "2abc", or a number with an
// exponent or a sign) is refused: "Quantity should be a number!" is shown and the editor gets the cell's
// earlier text back. True when it was refused.
bool RefusedQuantity(ui::CellEditor* editor, const QString& text);

// Runs the step that prices the editor's row from the value entered in its cell. A value the row cannot be
// priced with (an amount beyond what an amount holds: "Overflow") is refused: the error is shown, the row
// gets back every cell it held before the step and the editor its cell's earlier text. False when it was
// refused.
bool PricedOrPutBack(ui::CellEditor* editor, const std::function<void()>& step);

// KeyPress of the requesting doctor's code box: typed letters upper-cased; Enter is taken and searches
// the code, or, for the code "0" (a doctor not on file), moves on to the name box.
void DoctorIdKeyPress(int& KeyAscii, const QLineEdit* doctorId, QWidget* doctorName,
                      const std::function<void()>& search);

// The requesting doctor's check of Save/Print (RequestingDoctorAccepted): an accepted code stays in its box
// without the blanks around it, so that the code saved is the one checked. False when it names no doctor.
bool RequestingDoctorAtSave(QLineEdit* doctorId);

// Looks the typed code up in the doctors' pick list and writes the chosen doctor's name
// ("DR. last, first middle") and code into the boxes; false when none was chosen.
bool SearchRequestingDoctor(QLineEdit* doctorId, QLineEdit* doctorName);

} // namespace charging
