#pragma once

#include <QString>

#include <vector>

class QLineEdit;
class QWidget;
namespace ui {
class FlexGrid;
class RichTextBox;
}
namespace results {
struct ResultForm;
}

// Pieces that every result window's design shares: locked boxes with their captions, the verifying
// doctor's look-up and the staff list's layout.
namespace results {

// A box the user cannot type into.
QLineEdit* lockedBox(QWidget* parent);
// A caption at the left of a box, both placed on one line (twips).
void captioned(QWidget* parent, QLineEdit* box, const QString& caption, int left, int top, int captionWidth,
               int boxWidth);

// Looks the doctor up by the search text. Found: the name ("DR. " last "," first middle) and the code go
// into the boxes and `readerCode` becomes the code. Not found: the code box goes back to `readerCode`, so
// code and name stay together. Then, with a name shown, the staff box is enabled and takes the focus;
// without one, "Invalid Doctor's ID. Please try again." is shown. True when a doctor was found.
bool FindReader(const QString& search, QLineEdit* txtReaderId, QLineEdit* txtReader, QLineEdit* txtAudioID,
                QString& readerCode);

// The staff list's columns: none, "Userid " and "AudioMetrist", widths 400, 1000 and 2500.
void FormatStaffGrid(ui::FlexGrid* grdAudio);

// The result forms of a revenue code in a forms list: a fixed first column and "Format", "Description",
// "InterPretation", one row a form; each window gives its own widths of the last two.
void ShowResultForms(ui::FlexGrid* grid, const std::vector<ResultForm>& forms, int descriptionWidth,
                     int interpretationWidth);

// Before a rich text read with content the box cannot keep (pictures, tables) is saved over, the user
// is asked; `what` names the document ("result", "form"). True when there is nothing to drop or the
// user agrees to save without it.
bool SaveWithoutDroppedContent(const ui::RichTextBox* box, const QString& what);

} // namespace results
