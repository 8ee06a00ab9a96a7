#pragma once

#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace db {
class Connection;
}

namespace ui {
class CellEditor;
class FlexGrid;
}

namespace testsupport {

class ScriptedDialogs;

// An item that key paths type into an entry row.
struct PathItem {
    QString department;
    QString code;
    bool priceTyped = false; // no fixed rate: the price is typed
};

// A line as a save stored it.
struct StoredLine {
    QString department;
    QString code;
    QString description; // empty where the window stores none
    Money quantity;
    Money amount;
};

// An entry window (charges, cash assessment, late charges) as random key paths drive it: the grid with its
// editor, the Delete button, the total, and its save, answered as the user would answer it.
class EntryWindowDriver {
  public:
    virtual ~EntryWindowDriver() = default;
    // A fresh window for the patient; with handedOver, loaded with the patient's requests.
    virtual void open(bool handedOver) = 0;
    virtual void close() = 0;
    virtual ui::FlexGrid* grid() const = 0;
    virtual ui::CellEditor* editor() const = 0;
    virtual QAbstractButton* deleteButton() const = 0;
    virtual QLineEdit* totalBox() const = 0;
    // Whether the window is still open after its save (a refused save keeps it).
    virtual bool isOpen() const = 0;
    // The amount a row as handed over keeps; nothing for any other row.
    virtual std::optional<Money> requestedAmount(int) const { return std::nullopt; }
    // Clicks the window's save, answered as the user would answer it.
    virtual void clickSave() = 0;
    // The lines the save stored, in order (none when it was refused).
    virtual std::vector<StoredLine> storedLines(db::Connection& c) const = 0;
    // The counter the save draws its number from, as it stands.
    virtual QString counter(db::Connection& c) const = 0;
    // Whether the save stores each line's description.
    virtual bool storesDescription() const { return true; }
    // Whether the save writes a row with these cells (by default: a department, a description, an amount
    // and, but for a doctor's fee, a price).
    virtual bool written(const QStringList& cells) const;
    // The columns of the grid.
    int colDepartment = 1, colCode = 2, colDescription = 3, colPrice = 4, colQuantity = 5, colAmount = 6;
    // The items the paths type; two or more of each department, in two or more departments.
    std::vector<PathItem> items;
    // The most rows a path types by hand.
    int maxTypedRows = 4;
    // A doctor whose fee a doctors' fee row ("MD") charges.
    QString doctor;
    // The button that opens the package dialog.
    virtual QAbstractButton* packagesButton() const { return nullptr; }
    // The quantities the save wrote to the laboratory's own table, in order; nothing for a window that
    // writes none.
    virtual std::optional<QStringList> laboratoryQuantities(db::Connection&) const { return std::nullopt; }
};

// The lines a charge save wrote (charges and late charges): each master row with its bill line's description,
// in the order written.
std::vector<StoredLine> ChargedLines(db::Connection& c);

// The quantities of the laboratory's own lines a charge save wrote (charges and late charges), in order.
QStringList LaboratoryQuantities(db::Connection& c);

// Runs `paths` key paths on the window, each from its own seed (firstSeed, firstSeed + 1, ...): rows typed
// (or handed over, when handedOverToo and the path's seed says so), then Enter through a row's cells, a
// department or code typed over and back, a department the hospital does not have (refused, the row as it
// was), a quantity or typed price changed (and back), Delete, and a value left in the editor when Save is
// clicked (a quantity, a department put back, or a negative price that its cell refuses). After each path
// the rows the grid shows are those the save stores (department, code, description, quantity, amount, in
// order), each row's amount is its rule's (price times quantity, or the amount requested), and the total
// is theirs; a save refused, a value refused in the editor above all, writes nothing, draws no number and
// leaves the rows as they were. A failure names the path's seed and its steps.
// Each save runs in a transaction of the connection that is rolled back, so every path starts from the same
// hospital.
void RunEntryGridPaths(EntryWindowDriver& driver, ScriptedDialogs& dialogs, db::Connection& c, unsigned firstSeed,
                       int paths, bool handedOverToo);

// Every way the editor may reach a cell that its own row's rules keep from typing (a fixed-rate price, an
// examination's amount) while another row left that column open: Up and Down from that other row, a click,
// Enter moving on from a code, the row under the editor deleted, the grid taking the focus back by Tab, and
// End and Home on the grid. After each, a number typed there and entered leaves every row priced by its own
// rule (an item at its rate times its quantity, a doctor's fee at its typed amount), and the save stores the
// rows as the grid shows them. The driver's items give two items of a fixed rate and one whose price is
// typed; its doctor a doctor's fee.
void RunLockedCellPaths(EntryWindowDriver& driver, ScriptedDialogs& dialogs, db::Connection& c);

// A package's rows whose amounts do not divide by their quantities (700 for 100.00, 300 for 1,000.00):
// each keeps the package's amount when another row is priced, and the save stores it so.
void RunPackageRowsKeepTheirAmounts(EntryWindowDriver& driver, ScriptedDialogs& dialogs, db::Connection& c);

// A quantity the row cannot be priced with: text pasted past the digit filter, a number too large to price,
// entered or left in the editor at Save, is refused and put back (Save stops on it and writes nothing, and a
// Save after it saves the rows as they stand); a price entered while the quantity is empty prices the row for
// one, which the quantity then shows; every table the save writes stores the quantity the row shows.
void RunQuantityRefusals(EntryWindowDriver& driver, ScriptedDialogs& dialogs, db::Connection& c);

// The number of paths a run takes: `fallback`, or the GC_GRID_PATHS environment setting for longer runs.
int GridPathCount(int fallback);

} // namespace testsupport
