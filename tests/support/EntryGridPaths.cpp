#include "EntryGridPaths.h"

#include "Drive.h"
#include "ScriptedDialogs.h"

#include "charging/ChargePricing.h"
#include "charging/ui/frmOPDPackage.h"
#include "platform/db/Connection.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace testsupport {

namespace {

Money amountOf(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return charging::CellAmount(plain);
}

// What a path's last step leaves in the editor, not entered, when Save is clicked.
enum class Left {
    Nothing,
    Value,   // a value that its cell's step takes, or puts back (a department, which Enter would look up)
    Refused, // a value that its cell's step refuses: the save stops on it
};

// One path on the window: its steps are chosen as it goes, from its seed and the rows as they stand, so
// that the same seed walks the same path again.
class Path {
  public:
    Path(EntryWindowDriver& d, ScriptedDialogs& dialogs, unsigned seed) : d_(d), dialogs_(dialogs), rng_(seed) {}

    // Walks the path; says what its last step leaves in the editor.
    Left walk(bool handedOver) {
        handedOver_ = handedOver;
        d_.open(handedOver);
        if (!handedOver) {
            const int rows = pick(1, 3);
            for (int i = 0; i < rows; ++i)
                addRow();
        }
        const int steps = pick(2, 7);
        for (int i = 0; i < steps; ++i)
            step();
        if (chance(3))
            return leaveInEditor();
        return Left::Nothing;
    }
    const QStringList& steps() const { return log_; }

  private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }
    ui::FlexGrid* grid() const { return d_.grid(); }
    QString cellAt(int row, int col) const { return grid()->TextMatrix(row, col); }

    // The data rows that hold a department, and of them those that hold a code.
    std::vector<int> rowsWith(int col) const {
        std::vector<int> rows;
        for (int r = 1; r < grid()->Rows(); ++r)
            if (!cellAt(r, col).trimmed().isEmpty())
                rows.push_back(r);
        return rows;
    }
    const PathItem* itemOf(int row) const {
        for (const PathItem& item : d_.items)
            if (item.department == cellAt(row, d_.colDepartment) && item.code == cellAt(row, d_.colCode))
                return &item;
        return nullptr;
    }
    bool onAnotherRow(const PathItem& item, int row) const {
        for (int r = 1; r < grid()->Rows(); ++r)
            if (r != row && cellAt(r, d_.colDepartment) == item.department && cellAt(r, d_.colCode) == item.code)
                return true;
        return false;
    }

    // Clicks the cell and types the text over what it held, then Enter; false when the cell does not take
    // the editor (a locked column).
    bool typeInto(int row, int col, const QString& text) {
        clickCell(grid(), row, col);
        if (grid()->Row() != row || grid()->Col() != col || !d_.editor()->isVisible())
            return false;
        d_.editor()->setText(QString());
        type(d_.editor(), text + QStringLiteral("\r"));
        return true;
    }
    QString quantity() { return QString::number(pick(1, 5)); }
    QString price() { return QString::number(pick(20, 900)) + (chance(2) ? QStringLiteral(".50") : QString()); }

    void addRow() {
        std::vector<const PathItem*> free;
        for (const PathItem& item : d_.items)
            if (!onAnotherRow(item, -1))
                free.push_back(&item);
        if (free.empty() || static_cast<int>(rowsWith(d_.colDepartment).size()) >= d_.maxTypedRows)
            return;
        const PathItem& item = *free[static_cast<size_t>(pick(0, static_cast<int>(free.size()) - 1))];
        // A new row: Enter on the last row's cells until the grid has one more.
        int last = grid()->Rows() - 1;
        if (!cellAt(last, d_.colDepartment).isEmpty()) {
            const int rows = grid()->Rows();
            clickCell(grid(), last, d_.colQuantity);
            for (int i = 0; i < 6 && grid()->Rows() == rows; ++i)
                pressEnter(d_.editor());
            if (grid()->Rows() == rows)
                return;
            last = grid()->Rows() - 1;
        }
        log_ << QStringLiteral("row %1: %2 %3").arg(last).arg(item.department, item.code);
        if (!typeInto(last, d_.colDepartment, item.department) || !typeInto(last, d_.colCode, item.code))
            return;
        if (item.priceTyped)
            typeInto(last, d_.colPrice, price());
        typeInto(last, d_.colQuantity, quantity());
    }

    void step() {
        const std::vector<int> coded = rowsWith(d_.colCode);
        if (coded.empty()) {
            if (!handedOver_)
                addRow();
            return;
        }
        const int row = coded[static_cast<size_t>(pick(0, static_cast<int>(coded.size()) - 1))];
        const QString department = cellAt(row, d_.colDepartment), code = cellAt(row, d_.colCode);
        switch (pick(0, 8)) {
        case 0: { // Enter through the row's cells
            log_ << QStringLiteral("Enter through row %1").arg(row);
            clickCell(grid(), row, d_.colDepartment);
            // An empty code is not entered: Enter would open the department's list to choose from.
            for (int i = 0; i < 3 && d_.editor()->isVisible() &&
                            !(grid()->Col() == d_.colCode && d_.editor()->text().isEmpty());
                 ++i)
                pressEnter(d_.editor());
            break;
        }
        case 1: { // a department typed over and back
            QString other;
            for (const PathItem& item : d_.items)
                if (item.department != department)
                    other = item.department;
            log_ << QStringLiteral("row %1: department %2 and back to %3").arg(row).arg(other, department);
            const PathItem* item = itemOf(row);
            typeInto(row, d_.colDepartment, other);
            typeInto(row, d_.colDepartment, department);
            if (cellAt(row, d_.colCode).isEmpty()) {
                // The item went with the department: the user types it again.
                log_ << QStringLiteral("row %1: code %2 typed again").arg(row).arg(code);
                typeInto(row, d_.colCode, code);
                if (item && item->priceTyped)
                    typeInto(row, d_.colPrice, price());
            } else if (chance(2)) {
                log_ << QStringLiteral("row %1: Enter on the code").arg(row);
                clickCell(grid(), row, d_.colCode);
                if (grid()->Col() == d_.colCode)
                    pressEnter(d_.editor());
            }
            break;
        }
        case 2:
        case 3: { // a code typed over, and back (a typed row may keep the new one)
            const PathItem* other = nullptr;
            for (const PathItem& item : d_.items)
                if (item.department == department && item.code != code && !onAnotherRow(item, row))
                    other = &item;
            if (!other)
                break;
            const bool back = handedOver_ || chance(2);
            log_ << QStringLiteral("row %1: code %2%3").arg(row).arg(other->code, back ? " and back to " + code : "");
            typeInto(row, d_.colCode, other->code);
            if (back)
                typeInto(row, d_.colCode, code);
            else if (other->priceTyped)
                typeInto(row, d_.colPrice, price());
            break;
        }
        case 4: { // a quantity changed, and maybe back
            const QString was = cellAt(row, d_.colQuantity), now = quantity();
            const bool back = chance(2) && !was.isEmpty();
            log_ << QStringLiteral("row %1: quantity %2%3").arg(row).arg(now, back ? " and back to " + was : "");
            typeInto(row, d_.colQuantity, now);
            if (back)
                typeInto(row, d_.colQuantity, was);
            break;
        }
        case 5: { // a typed price changed, and maybe back
            const PathItem* item = itemOf(row);
            if (!item || !item->priceTyped)
                break;
            const QString was = cellAt(row, d_.colPrice), now = price();
            const bool back = chance(2) && !was.isEmpty();
            log_ << QStringLiteral("row %1: price %2%3").arg(row).arg(now, back ? " and back to " + was : "");
            typeInto(row, d_.colPrice, now);
            if (back)
                typeInto(row, d_.colPrice, was);
            break;
        }
        case 7: { // a department the hospital does not have, entered: refused, the row stays as it was
            log_ << QStringLiteral("row %1: department ZZ refused").arg(row);
            const QStringList was = gridRow(grid(), row);
            const size_t messages = dialogs_.messages().size();
            if (!typeInto(row, d_.colDepartment, QStringLiteral("ZZ")))
                break;
            QStringList said;
            for (size_t k = messages; k < dialogs_.messages().size(); ++k)
                said << dialogs_.messages()[k].prompt;
            EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), "Item does not exists.");
            EXPECT_EQ(gridRow(grid(), row).join(QLatin1Char('|')).toStdString(),
                      was.join(QLatin1Char('|')).toStdString())
                << log_.join(QStringLiteral("; ")).toStdString();
            break;
        }
        case 6: { // Delete, answered Yes
            log_ << QStringLiteral("Delete row %1").arg(row);
            clickCell(grid(), row, d_.colDepartment);
            if (grid()->Row() != row)
                break;
            dialogs_.answer(ui::vbYes);
            click(d_.deleteButton());
            break;
        }
        default:
            if (!handedOver_)
                addRow();
            break;
        }
    }

    // Types a value into a cell and leaves it there, not entered: a quantity, a department of a name the
    // hospital does not have (put back when the editor leaves), or a negative price on a row whose price
    // is typed (refused).
    Left leaveInEditor() {
        const std::vector<int> coded = rowsWith(d_.colCode);
        if (coded.empty())
            return Left::Nothing;
        const int row = coded[static_cast<size_t>(pick(0, static_cast<int>(coded.size()) - 1))];
        const PathItem* item = itemOf(row);
        int col = d_.colQuantity;
        QString now = quantity();
        Left left = Left::Value;
        switch (pick(0, 3)) {
        case 2:
            if (item && item->priceTyped) {
                col = d_.colPrice;
                now = QLatin1Char('-') + price();
                left = Left::Refused;
            }
            break;
        case 3:
            col = d_.colDepartment;
            now = QStringLiteral("ZZ");
            break;
        default:
            break;
        }
        log_ << QStringLiteral("row %1: %2 %3 left in the editor")
                    .arg(row)
                    .arg(col == d_.colQuantity ? "quantity" : col == d_.colPrice ? "price" : "department", now);
        clickCell(grid(), row, col);
        if (grid()->Col() != col || !d_.editor()->isVisible())
            return Left::Nothing;
        d_.editor()->setText(QString());
        type(d_.editor(), now);
        return left;
    }

    EntryWindowDriver& d_;
    ScriptedDialogs& dialogs_;
    std::mt19937 rng_;
    bool handedOver_ = false;
    QStringList log_;
};

struct Snapshot {
    std::vector<QStringList> rows; // the rows the save writes, every cell
    std::vector<std::optional<Money>> requested;
    QString total;
};

Snapshot snapshot(const EntryWindowDriver& d) {
    Snapshot s;
    for (int r = 1; r < d.grid()->Rows(); ++r) {
        const QStringList cells = gridRow(d.grid(), r);
        if (d.written(cells)) {
            s.rows.push_back(cells);
            s.requested.push_back(d.requestedAmount(r));
        }
    }
    s.total = d.totalBox()->text();
    return s;
}

// The lines a save stores are the rows the grid showed, in order.
void expectStoredAsShown(const EntryWindowDriver& d, const std::vector<StoredLine>& lines,
                         const std::vector<QStringList>& rows) {
    ASSERT_EQ(lines.size(), rows.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const QStringList& cells = rows[k];
        const StoredLine& line = lines[k];
        EXPECT_EQ(line.department, cells[d.colDepartment]);
        EXPECT_EQ(line.code, cells[d.colCode]);
        if (d.storesDescription())
            EXPECT_EQ(line.description, cells[d.colDescription]);
        EXPECT_EQ(line.quantity.toString("0.####"), amountOf(cells[d.colQuantity]).toString("0.####"));
        EXPECT_EQ(line.amount.toString("0.00"), amountOf(cells[d.colAmount]).toString("0.00"));
    }
}

// The rows of a path onto a locked cell: two items of a fixed rate, one whose price is typed, a doctor's fee.
enum class RowKind { Fixed, OtherFixed, PriceTyped, Doctor };

// A clerk's hands on an entry window.
class Hands {
  public:
    explicit Hands(EntryWindowDriver& d) : d_(d) {
        for (const PathItem& item : d.items) {
            if (item.priceTyped && !priceTyped_)
                priceTyped_ = &item;
            else if (!item.priceTyped && !fixed_)
                fixed_ = &item;
            else if (!item.priceTyped && !otherFixed_)
                otherFixed_ = &item;
        }
    }
    ui::FlexGrid* grid() const { return d_.grid(); }
    QString cellAt(int row, int col) const { return grid()->TextMatrix(row, col); }
    // Where typed keys go: the editor while it shows, else the grid.
    QWidget* keys() const { return d_.editor()->isVisible() ? static_cast<QWidget*>(d_.editor()) : grid(); }

    // Clicks the cell and types the text over what it holds, then Enter.
    void enterInto(int row, int col, const QString& text) {
        clickCell(grid(), row, col);
        ASSERT_TRUE(grid()->Row() == row && grid()->Col() == col && d_.editor()->isVisible())
            << "the cell " << row << ", " << col << " does not take the editor";
        d_.editor()->setText(QString());
        type(d_.editor(), text + QStringLiteral("\r"));
    }

    // Types a row of the kind on the grid's last row, once that row is empty (Enter through the last row's
    // cells adds one).
    void addRow(RowKind kind) {
        int last = grid()->Rows() - 1;
        if (!cellAt(last, d_.colDepartment).isEmpty()) {
            const int rows = grid()->Rows();
            const bool doctor = cellAt(last, d_.colDepartment) == QLatin1String("MD");
            clickCell(grid(), last, doctor ? d_.colAmount : d_.colQuantity);
            for (int i = 0; i < 6 && grid()->Rows() == rows; ++i)
                pressEnter(d_.editor());
            ASSERT_GT(grid()->Rows(), rows) << "no row was added";
            last = grid()->Rows() - 1;
        }
        if (kind == RowKind::Doctor) {
            enterInto(last, d_.colDepartment, QStringLiteral("MD"));
            enterInto(last, d_.colCode, d_.doctor);
            enterInto(last, d_.colAmount, QStringLiteral("500"));
            return;
        }
        const PathItem* item = kind == RowKind::Fixed        ? fixed_
                               : kind == RowKind::OtherFixed ? otherFixed_
                                                             : priceTyped_;
        ASSERT_NE(item, nullptr);
        enterInto(last, d_.colDepartment, item->department);
        enterInto(last, d_.colCode, item->code);
        enterInto(last, d_.colQuantity, QStringLiteral("2"));
        if (item->priceTyped)
            enterInto(last, d_.colPrice, QStringLiteral("100"));
    }
    // Starts a row of the kind on the grid's last row: its department and code entered, nothing more.
    void startRow(RowKind kind) {
        const PathItem* item = kind == RowKind::Fixed ? fixed_ : otherFixed_;
        const int rows = grid()->Rows();
        clickCell(grid(), rows - 1, d_.colQuantity);
        for (int i = 0; i < 6 && grid()->Rows() == rows; ++i)
            pressEnter(d_.editor());
        enterInto(grid()->Rows() - 1, d_.colDepartment, item->department);
        clickCell(grid(), grid()->Rows() - 1, d_.colCode);
        d_.editor()->setText(QString());
        type(d_.editor(), item->code + QStringLiteral("\r"));
    }
    // The data row that holds the kind's item (or the doctor's fee); 0 when none does.
    int rowOf(RowKind kind) const {
        const PathItem* item = kind == RowKind::Fixed        ? fixed_
                               : kind == RowKind::OtherFixed ? otherFixed_
                                                             : priceTyped_;
        for (int r = 1; r < grid()->Rows(); ++r)
            if (kind == RowKind::Doctor
                    ? cellAt(r, d_.colDepartment) == QLatin1String("MD")
                    : cellAt(r, d_.colDepartment) == item->department && cellAt(r, d_.colCode) == item->code)
                return r;
        return 0;
    }
    bool itemPriceTyped(const QString& code) const { return priceTyped_ && priceTyped_->code == code; }
    void deleteRow(ScriptedDialogs& dialogs) {
        dialogs.answer(ui::vbYes);
        click(d_.deleteButton());
    }

  private:
    EntryWindowDriver& d_;
    const PathItem* fixed_ = nullptr;
    const PathItem* otherFixed_ = nullptr;
    const PathItem* priceTyped_ = nullptr;
};

} // namespace

bool EntryWindowDriver::written(const QStringList& cells) const {
    const bool described = !cells.value(colDepartment).isEmpty() && !cells.value(colDescription).isEmpty() &&
                           !cells.value(colAmount).isEmpty();
    return described && (cells.value(colDepartment) == QLatin1String("MD") || !cells.value(colPrice).isEmpty());
}

int GridPathCount(int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_GRID_PATHS", &ok);
    return ok && n > 0 ? n : fallback;
}

std::vector<StoredLine> ChargedLines(db::Connection& c) {
    std::vector<StoredLine> lines;
    const db::Recordset rs = c.open("SELECT m.RevenueID, m.ItemID, b.Description, m.Quantity, m.Amount "
                                    "FROM Clinical_Area..tbGenericMaster m JOIN Billing..tbBillDailyBill b "
                                    "ON b.RefNum = m.RefNum AND b.RevenueID = m.RevenueID AND b.ItemID = m.ItemID "
                                    "ORDER BY m.rowid",
                                    {});
    for (const std::vector<db::Value>& r : rs.rows())
        lines.push_back({r[0].toString(), r[1].toString(), r[2].toString(), Money::fromDouble(r[3].toDouble()),
                         Money::fromDouble(r[4].toDouble())});
    return lines;
}

QStringList LaboratoryQuantities(db::Connection& c) {
    QStringList quantities;
    const db::Recordset rs = c.open("SELECT Quantity FROM Laboratory..tbLabMaster ORDER BY rowid", {});
    for (const std::vector<db::Value>& r : rs.rows())
        quantities << Money::fromDouble(r[0].toDouble()).toPlain();
    return quantities;
}

void RunEntryGridPaths(EntryWindowDriver& d, ScriptedDialogs& dialogs, db::Connection& c, unsigned firstSeed,
                       int paths, bool handedOverToo) {
    int saved = 0;
    for (int i = 0; i < paths; ++i) {
        const unsigned seed = firstSeed + static_cast<unsigned>(i);
        const bool handedOver = handedOverToo && seed % 2 == 1;
        Path first(d, dialogs, seed);
        const Left left = first.walk(handedOver);
        const bool pending = left != Left::Nothing;
        SCOPED_TRACE(QStringLiteral("seed %1%2: %3")
                         .arg(seed)
                         .arg(handedOver ? QStringLiteral(" (requests handed over)") : QString(),
                              first.steps().join(QStringLiteral("; ")))
                         .toStdString());
        if (pending) {
            // What the editor holds is committed as Save commits it: the rows to compare are taken then, and
            // the path is walked again for the save itself. A refused value says so, and stops the save.
            EXPECT_EQ(d.editor()->commitPending(), left != Left::Refused);
        }
        const Snapshot before = snapshot(d);
        if (pending) {
            d.close();
            dialogs.clear();
            Path again(d, dialogs, seed);
            again.walk(handedOver);
        }

        // Every row's amount is its rule's, and the total is theirs.
        Money sum;
        for (size_t k = 0; k < before.rows.size(); ++k) {
            const QStringList& cells = before.rows[k];
            const Money amount = amountOf(cells[d.colAmount]);
            sum += amount;
            if (cells[d.colDepartment] == QLatin1String("MD"))
                continue;
            const Money rule = before.requested[k].value_or(
                (amountOf(cells[d.colPrice]) * charging::CellNumber(cells[d.colQuantity])).rounded(2));
            EXPECT_EQ(amount.toString("0.00"), rule.toString("0.00")) << cells.join('|').toStdString();
        }
        EXPECT_EQ(amountOf(before.total).toString("0.00"), sum.toString("0.00")) << before.total.toStdString();

        const size_t messagesBefore = dialogs.messages().size();
        c.BeginTrans();
        const QString counterBefore = d.counter(c);
        d.clickSave();
        const std::vector<StoredLine> lines = d.storedLines(c);
        const QString counterAfter = d.counter(c);
        c.RollbackTrans();
        if (left == Left::Refused)
            EXPECT_TRUE(lines.empty()) << "a save went on past a value its cell refused";
        if (lines.empty()) {
            // Nothing written: a message said why. Refused (the window stays), the save drew no number and
            // the window keeps its rows as they were, or as the refusal of the value left in the editor left
            // them.
            EXPECT_GT(dialogs.messages().size(), messagesBefore) << "a save that wrote nothing said nothing";
            if (d.isOpen()) {
                EXPECT_EQ(counterAfter, counterBefore) << "a refused save drew a number";
                EXPECT_EQ(snapshot(d).rows, before.rows);
            }
        } else {
            ++saved;
            expectStoredAsShown(d, lines, before.rows);
        }
        d.close();
        dialogs.clear();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Paths that the save refuses prove nothing of what it writes: most of them must save.
    EXPECT_GE(saved * 2, paths) << saved << " of " << paths << " paths saved";
}

} // namespace testsupport

namespace testsupport {

void RunLockedCellPaths(EntryWindowDriver& d, ScriptedDialogs& dialogs, db::Connection& c) {
    using K = RowKind;
    struct LockedPath {
        const char* name;
        std::vector<RowKind> rows;
        std::function<void(Hands&)> reach; // reaches the locked cell; a number is typed and entered after it
    };
    const int price = d.colPrice, amount = d.colAmount;
    const auto up = [](Hands& h) { pressKey(h.keys(), Qt::Key_Up); };
    const auto down = [](Hands& h) { pressKey(h.keys(), Qt::Key_Down); };
    // The doctor's code entered again: the editor waits on the fee's amount.
    const auto onDoctorsFee = [&d](Hands& h) {
        clickCell(h.grid(), h.rowOf(K::Doctor), d.colCode);
        pressEnter(d.editor());
        ASSERT_EQ(h.grid()->Col(), d.colAmount);
    };
    const auto deleteDoctor = [&](Hands& h) {
        onDoctorsFee(h);
        h.deleteRow(dialogs);
    };
    const std::vector<LockedPath> paths = {
        {"Up onto a fixed-rate price",
         {K::Fixed, K::PriceTyped},
         [&](Hands& h) {
             clickCell(h.grid(), 2, price);
             up(h);
         }},
        {"Down onto a fixed-rate price",
         {K::PriceTyped, K::Fixed},
         [&](Hands& h) {
             clickCell(h.grid(), 1, price);
             down(h);
         }},
        {"a click on a fixed-rate price",
         {K::Fixed, K::PriceTyped},
         [&](Hands& h) {
             clickCell(h.grid(), 2, price);
             clickCell(h.grid(), 1, price);
         }},
        {"Enter moving on from the code onto a fixed-rate price",
         {K::PriceTyped},
         [&](Hands& h) { h.startRow(K::Fixed); }},
        {"Up onto an examination's amount",
         {K::Fixed, K::Doctor},
         [&](Hands& h) {
             onDoctorsFee(h);
             up(h);
         }},
        {"Down onto an examination's amount",
         {K::Doctor, K::Fixed},
         [&](Hands& h) {
             onDoctorsFee(h);
             down(h);
         }},
        {"a click on an examination's amount",
         {K::Fixed, K::Doctor},
         [&](Hands& h) {
             onDoctorsFee(h);
             clickCell(h.grid(), 1, amount);
         }},
        {"the doctor's row deleted under the editor", {K::Fixed, K::Doctor, K::OtherFixed}, deleteDoctor},
        {"the doctor's row deleted, then the grid takes the focus back by Tab",
         {K::Fixed, K::Doctor, K::OtherFixed},
         [&](Hands& h) {
             deleteDoctor(h);
             d.deleteButton()->setFocus();
             h.grid()->setFocus(Qt::TabFocusReason);
         }},
        {"the doctor's row deleted, then End and Home on the grid",
         {K::Fixed, K::Doctor, K::OtherFixed},
         [&](Hands& h) {
             deleteDoctor(h);
             pressKey(h.keys(), Qt::Key_End);
             pressKey(h.keys(), Qt::Key_Home);
             pressKey(h.keys(), Qt::Key_End);
         }},
    };
    for (const LockedPath& path : paths) {
        SCOPED_TRACE(path.name);
        d.open(false);
        Hands h(d);
        for (RowKind kind : path.rows) {
            h.addRow(kind);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // Each item's rate as the row showed it once typed.
        std::vector<std::pair<QString, QString>> rates;
        for (int r = 1; r < h.grid()->Rows(); ++r)
            rates.emplace_back(h.cellAt(r, d.colCode), h.cellAt(r, d.colPrice));
        path.reach(h);
        type(h.keys(), QStringLiteral("9\r"));

        for (int r = 1; r < h.grid()->Rows(); ++r) {
            const QStringList cells = gridRow(h.grid(), r);
            if (cells[d.colCode].isEmpty() || cells[d.colDepartment] == QLatin1String("MD"))
                continue;
            for (const auto& [code, rate] : rates)
                if (code == cells[d.colCode] && !h.itemPriceTyped(code))
                    EXPECT_EQ(cells[d.colPrice], rate)
                        << "row " << r << ": " << cells.join('|').toStdString();
            if (!cells[d.colQuantity].isEmpty())
                EXPECT_EQ(amountOf(cells[d.colAmount]).toString("0.00"),
                          (amountOf(cells[d.colPrice]) * charging::CellNumber(cells[d.colQuantity]))
                              .rounded(2)
                              .toString("0.00"))
                    << "row " << r << ": " << cells.join('|').toStdString();
        }
        const Snapshot shown = snapshot(d);
        c.BeginTrans();
        d.clickSave();
        const std::vector<StoredLine> lines = d.storedLines(c);
        c.RollbackTrans();
        EXPECT_FALSE(lines.empty()) << dialogs.prompts().join('|').toStdString();
        if (!lines.empty())
            expectStoredAsShown(d, lines, shown.rows);
        d.close();
        dialogs.clear();
    }
}

} // namespace testsupport

namespace testsupport {

namespace {

// Saves in a transaction that is rolled back: the lines stored, and the laboratory's quantities if asked.
std::vector<StoredLine> savedLines(EntryWindowDriver& d, db::Connection& c,
                                   std::optional<QStringList>* laboratory = nullptr) {
    c.BeginTrans();
    d.clickSave();
    std::vector<StoredLine> lines = d.storedLines(c);
    if (laboratory)
        *laboratory = d.laboratoryQuantities(c);
    c.RollbackTrans();
    return lines;
}

} // namespace

void RunPackageRowsKeepTheirAmounts(EntryWindowDriver& d, ScriptedDialogs& dialogs, db::Connection& c) {
    Hands h(d);
    // A package of an item of a fixed rate and one whose price is typed, and another item typed after them.
    const PathItem* first = nullptr;
    const PathItem* second = nullptr;
    const PathItem* other = nullptr;
    for (const PathItem& item : d.items) {
        if (item.priceTyped && !second)
            second = &item;
        else if (!item.priceTyped && !first)
            first = &item;
        else if (!item.priceTyped && !other)
            other = &item;
    }
    ASSERT_TRUE(first && second && other);
    c.execute("INSERT INTO Build_File..tbCoADmPackage (PackageID, Package, Gross, PackageType) "
              "VALUES ('P97', 'CHECK-UP', 1100, 18)",
              db::Params{});
    c.execute(
        "INSERT INTO Build_File..tbCoADmPackageItem (PackageID, ItemID, RevenueID, Description, Quantity, "
        "Amount, Mark) VALUES ('P97', ?, ?, 'FIRST', 700, 100, '1'), ('P97', ?, ?, 'SECOND', 300, 1000, '1')",
        {first->code, first->department, second->code, second->department});
    d.open(false);
    dialogs.onModal([](QWidget* window) {
        auto* packages = qobject_cast<frmOPDPackage*>(window);
        ASSERT_NE(packages, nullptr);
        for (int r = 1; r < packages->mshflexPackage->Rows(); ++r)
            if (packages->mshflexPackage->TextMatrix(r, 1) == QLatin1String("P97"))
                clickCell(packages->mshflexPackage, r, 2);
        click(packages->cmdOption[1]);
    });
    click(d.packagesButton());
    ASSERT_EQ(h.cellAt(1, d.colCode), first->code);
    ASSERT_EQ(h.cellAt(2, d.colCode), second->code);

    // The typed price entered again as it stands changes nothing.
    clickCell(d.grid(), 2, d.colPrice);
    ASSERT_TRUE(d.editor()->isVisible() && d.grid()->Col() == d.colPrice);
    pressEnter(d.editor());
    EXPECT_EQ(h.cellAt(2, d.colAmount), "1000");

    // Another row priced: every row's amount is brought up to date.
    const int last = d.grid()->Rows();
    d.grid()->setRows(last + 1);
    h.enterInto(last, d.colDepartment, other->department);
    h.enterInto(last, d.colCode, other->code);
    h.enterInto(last, d.colQuantity, QStringLiteral("2"));
    EXPECT_EQ((QStringList{h.cellAt(1, d.colQuantity), h.cellAt(1, d.colAmount), h.cellAt(2, d.colQuantity),
                           h.cellAt(2, d.colAmount)}),
              (QStringList{"700", "100.00", "300", "1000.00"}));

    const Snapshot shown = snapshot(d);
    const std::vector<StoredLine> lines = savedLines(d, c);
    ASSERT_EQ(lines.size(), 3u) << dialogs.prompts().join('|').toStdString();
    EXPECT_EQ(lines[0].amount.toString("0.00"), "100.00");
    EXPECT_EQ(lines[1].amount.toString("0.00"), "1000.00");
    expectStoredAsShown(d, lines, shown.rows);
    d.close();
    dialogs.clear();
}

void RunQuantityRefusals(EntryWindowDriver& d, ScriptedDialogs& dialogs, db::Connection& c) {
    const QString tooLarge = QStringLiteral("99999999999999999999");
    struct Case {
        const char* name;
        RowKind row;                     // typed first: an item of quantity 2, or a doctor's fee of 500
        std::function<void(Hands&)> act; // on that row
        QStringList said;                // the messages, in order
    };
    const auto paste = [&d](const QString& text) {
        QApplication::clipboard()->setText(text);
        d.editor()->selectAll();
        d.editor()->paste();
    };
    const auto leave = [&d](Hands& h, int col, const QString& text) {
        clickCell(h.grid(), 1, col);
        d.editor()->setText(QString());
        type(d.editor(), text);
    };
    const int quantity = d.colQuantity, amount = d.colAmount;
    const std::vector<Case> cases = {
        {"text pasted, Enter",
         RowKind::Fixed,
         [&](Hands& h) {
             clickCell(h.grid(), 1, quantity);
             paste(QStringLiteral("2abc"));
             pressEnter(d.editor());
         },
         {"Quantity should be a number!"}},
        {"text pasted, left at Save",
         RowKind::Fixed,
         [&](Hands& h) {
             clickCell(h.grid(), 1, quantity);
             paste(QStringLiteral("3abc"));
         },
         {"Quantity should be a number!"}},
        {"a number pasted with an exponent, Enter",
         RowKind::Fixed,
         [&](Hands& h) {
             clickCell(h.grid(), 1, quantity);
             paste(QStringLiteral("1e3"));
             pressEnter(d.editor());
         },
         {"Quantity should be a number!"}},
        {"a quantity too large to price, Enter",
         RowKind::Fixed,
         [&](Hands& h) { h.enterInto(1, quantity, tooLarge); },
         {"Overflow"}},
        {"a quantity too large to price, left at Save",
         RowKind::Fixed,
         [&](Hands& h) { leave(h, quantity, tooLarge); },
         {"Overflow"}},
        {"a doctor's fee too large, Enter",
         RowKind::Doctor,
         [&](Hands& h) { h.enterInto(1, amount, tooLarge); },
         {"Overflow"}},
        {"a doctor's fee too large, left at Save",
         RowKind::Doctor,
         [&](Hands& h) { leave(h, amount, tooLarge); },
         {"Overflow"}},
    };
    const PathItem* typed = nullptr;
    for (const PathItem& item : d.items)
        if (item.priceTyped && !typed)
            typed = &item;
    ASSERT_TRUE(typed);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        d.open(false);
        Hands h(d);
        h.addRow(k.row);
        if (::testing::Test::HasFatalFailure())
            return;
        const Snapshot before = snapshot(d);
        dialogs.clear();
        k.act(h);
        if (d.editor()->isModified()) {
            // Save commits what the editor holds first: refused, the save stops there and writes nothing.
            const std::vector<StoredLine> none = savedLines(d, c);
            EXPECT_TRUE(none.empty());
        }
        EXPECT_EQ(dialogs.prompts(), k.said);
        EXPECT_EQ(snapshot(d).rows, before.rows) << "the row is as it was";
        EXPECT_EQ(d.editor()->text(), h.cellAt(1, d.grid()->Col()));
        dialogs.clear();
        // A Save after the refusal saves the row as it stands.
        const std::vector<StoredLine> lines = savedLines(d, c);
        EXPECT_EQ(lines.size(), 1u) << dialogs.prompts().join('|').toStdString();
        if (lines.size() == 1)
            expectStoredAsShown(d, lines, before.rows);
        d.close();
        dialogs.clear();
    }

    // A price entered with the quantity empty prices the row for one: the quantity shows it, and every table
    // the save writes stores it.
    SCOPED_TRACE("a price entered with the quantity empty");
    d.open(false);
    Hands h(d);
    h.enterInto(1, d.colDepartment, typed->department);
    h.enterInto(1, d.colCode, typed->code);
    h.enterInto(1, d.colPrice, QStringLiteral("150"));
    EXPECT_EQ((QStringList{h.cellAt(1, d.colPrice), h.cellAt(1, d.colQuantity), h.cellAt(1, d.colAmount)}),
              (QStringList{"150.00", "1", "150.00"}));
    const Snapshot shown = snapshot(d);
    std::optional<QStringList> laboratory;
    const std::vector<StoredLine> lines = savedLines(d, c, &laboratory);
    ASSERT_EQ(lines.size(), 1u) << dialogs.prompts().join('|').toStdString();
    expectStoredAsShown(d, lines, shown.rows);
    if (laboratory)
        EXPECT_EQ(*laboratory, QStringList{"1"});
    d.close();
    dialogs.clear();
}

} // namespace testsupport
