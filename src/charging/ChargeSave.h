#pragma once

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace Tolmera {
class clsDrugItem;
}

namespace charging {

class SaveWriters;
struct ChargeEntryRow;

// A ward request as the pending list handed it over: its number, and what its row showed then (the
// request's department, item and description, the price, quantity and amount).
struct HandedOverRequest {
    QString requestNum;
    QString department;
    QString code;
    QString description;
    QString price;
    QString quantity;
    QString amount;
    // Every cell of the row as it was handed over.
    std::array<QString, 18> cells{};

    // The request of a row as it stands when it is handed over.
    static HandedOverRequest of(const ChargeEntryRow& row);
    // Whether the row still charges this request: its department and code are the request's, exactly as
    // the request holds them (the request is closed by them).
    bool chargedBy(const ChargeEntryRow& row) const;
    // "<description> (Request No. N)", as the refusals name a request.
    QString name() const;
};

// One row of the charge window's entry grid, its 18 cells as the grid holds them.
struct ChargeEntryRow {
    std::array<QString, 18> cells;
    const QString& operator[](int col) const { return cells[static_cast<size_t>(col)]; }
    QString& operator[](int col) { return cells[static_cast<size_t>(col)]; }
    // A row that is totalled and saved: department, description and amount, and a price unless it is a
    // doctor's fee ("MD", compared exactly).
    bool complete() const;
    // A row typed in the grid: neither a package's item nor a ward request (they carry their package
    // code or request number in column 15).
    bool typed() const { return (*this)[15].trimmed().isEmpty(); }
    // A ward request handed over from the pending list: saving it charges and closes the request whose
    // number stands in column 15, as long as the row still charges that request.
    std::optional<HandedOverRequest> handedOver;
    // The amount a row as handed over keeps: the amount requested, while its department, code, price and
    // quantity are those handed over (an amount that does not divide by its quantity keeps its cents).
    // Nothing for any other row, whose amount is price times quantity.
    std::optional<Money> requestedAmount() const;
};

// What one save of the charge window writes: the patient, the rows, the boxes.
struct ChargeSaveInput {
    QString hospNum;     // txtPno
    QString idNum;       // txtId
    QString room;        // txtRoom
    QString doctor;      // txtDoctorID: the requesting doctor's code, or "0"
    QString patientType; // "I", "O" or "C"
    QString employee;    // the signed-in user
    QString lastName;    // for the audit lines
    QString firstName;
    QString remarks;
    QDateTime serverDate; // the database server's date and time, read once for the save

    bool nurseRequestMode = false; // the rows are ward requests, closed as they are written
    bool allowShowDiscount = false;
    bool allowShowLabSpecimen = false;
    // The Stat and Discount boxes and the discount panel (a frame the window never shows).
    bool statBox = false;
    bool discountBox = false;
    QString discountType;
    QString discountTypeDesc;
    QString discountRate;
    double discountAmount = 0;
    // The tax-numbering switch as last read, kept when the hospital has no switch row.
    bool isForBIR = false;

    std::vector<ChargeEntryRow> rows; // the grid's rows 1 to the last, the empty entry row included

    // Writes one audit line (department "GC", the user, the remark) on the same connection.
    std::function<void(const QString& remark)> audit;
};

enum class SaveRefusal {
    None,
    BlankCharge,      // "Can't Save a Blank Charge!! Enter a Charge first....."
    ZeroAmount,       // "Can't Save Zero/Blank Amount..."
    NoSlipNumber,     // no number could be drawn
    AmountNoPrice,    // a row that the total counts has an amount but is not complete (no price)
    DiscountNotBuilt, // the senior-citizen discount box is ticked: its steps are not built
    NoLongerPending,  // a handed-over request was charged or revoked since: nothing is saved
    RowChanged,       // a handed-over row's department or code is no longer its request's: nothing is saved
    UnknownDepartment, // a row to be written names a department the hospital does not have
    BeyondStock        // a row takes its item beyond the stock, with the rows of the item before it
};

struct ChargeSaveResult {
    SaveRefusal refused = SaveRefusal::None;
    QString refusedRow;       // the row a refusal names (its description, or its department; for
                              // BeyondStock what the stock has left for the row, in its shortest
                              // decimal form)
    int refusedIndex = -1;    // BeyondStock: the row's index among the input's rows
    QString slip;             // the number written and printed
    bool rrSave = false;      // the slip is a recovery-room number
    bool isForBIR = false;    // the tax-numbering switch as the save found it
    QString chargeSlipFormat; // the format number drawn with tax numbering
    QString slipPatientClass; // the class whose set-up counter advanced
};

// The charge save: checks, the slip number, every complete row's department, stock-card or laboratory
// writes, the charging lines, master records, audit lines, ward-request closings, remarks and the
// set-up counter, all in one transaction: it commits when every write succeeded and otherwise leaves
// the database as it was (a number it drew is not used) and throws the error. A handed-over request that
// its row's closing no longer finds open (charged under another slip or revoked meanwhile) refuses the
// whole save the same way: a request is charged at most once. A handed-over row whose department or code
// was changed charges no request: the save is refused before anything is drawn, and the request stays
// pending.
class ChargeSave {
  public:
    ChargeSave(db::Connection& c, Tolmera::clsDrugItem& drug) : c_(c), drug_(drug) {}

    ChargeSaveResult run(const ChargeSaveInput& in);

    // The message a refusal shows; `row` names the row it is about (BeyondStock: what is left for it).
    static QString message(SaveRefusal refusal, const QString& row = {});
    // The quantity on hand as the stock message shows it: its shortest decimal form (12, 2.5).
    static QString onHandText(double onHand);
    // A row with an amount that is not complete, so that it cannot be saved: its name for the refusal.
    static std::optional<QString> amountWithoutPrice(const ChargeEntryRow& row);
    // "I" when the trimmed ID number is numeric (an admission), else "O".
    static QString patientClassOf(const QString& idNum);

  private:
    SaveRefusal check(const ChargeSaveInput& in, QString& refusedRow) const;
    // The rows held to their items' stock together (StockShortfallOf), inside the save's transaction.
    SaveRefusal checkStock(const ChargeSaveInput& in, QString& refusedRow, int& refusedIndex) const;
    // The row's stock-card, laboratory or department writes, then its master record.
    void writeRow(SaveWriters& w, const ChargeSaveInput& in, const ChargeEntryRow& row);

    db::Connection& c_;
    Tolmera::clsDrugItem& drug_;
    QString slip_;
};

} // namespace charging
