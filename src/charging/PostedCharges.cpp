#include "charging/PostedCharges.h"

#include "charging/ChargePricing.h"
#include "charging/StockLineLinks.h"
#include "charging/StockLocation.h"
#include "core/Module1.h"
#include "core/clsGlobal.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace charging {

db::Recordset ListAllCharges(db::Connection& conn, const QString& hospNum, const QString& idNum,
                             const QString& revenueCode) {
    return conn.exec(QStringLiteral("Clinical_Area..spGeneric_ListAllCharges"), {hospNum, idNum, revenueCode});
}

std::optional<Money> RemainingToCancel(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    db::Recordset rs = conn.exec(QStringLiteral("Clinical_Area..spGeneric_CancelCharges"),
                                 {idNum, line.ItemCode, line.ChargeSlip, line.Department});
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    const db::Value amount = rs.Fields(QStringLiteral("Amount"));
    if (amount.isNull())
        return std::nullopt;
    return amount.toMoney();
}

bool CheckCancelCharges(db::Connection& conn, const QString& idNum, const QString& revenueID, const QString& itemID,
                        const QString& refNum) {
    const QString id = idNum.trimmed();
    // The stock card keeps a reversal under its own revenue code (the pharmacy's under PHS), as the
    // remaining total counts it. A free line's reversal has no negative amount: its quantity tells it.
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT IDNum FROM Billing..tbBillOPDailyOut "
                       " WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RefNum = ? "
                       "   AND (Amount < 0 OR Quantity < 0) "
                       "UNION ALL "
                       "SELECT IDNum FROM Billing..tbBillDailyBill "
                       " WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RefNum = ? "
                       "   AND (Amount < 0 OR Quantity < 0) "
                       "UNION ALL "
                       "SELECT IDNum FROM Inventory..tbInvStockCard "
                       " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND (Amount < 0 OR Quantity < 0) "
                       "   AND (RevenueID = ? OR RevenueID = (SELECT NULLIF(TRIM(r.StockCardRevenueID), '') "
                       "                                     FROM Build_File..tbCoRevenueCode r "
                       "                                    WHERE r.RevenueID = ?))"),
        db::Params{id, itemID, revenueID, refNum, id, itemID, revenueID, refNum, id, itemID, refNum,
                   revenueID, revenueID.trimmed()});
    return !rs.empty();
}

namespace {

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A stored amount as the posted-charges list shows it.
Money Shown(const db::Value& v) {
    return Money::parse(ListedAmount(v));
}

Money Magnitude(Money m) {
    return m < Money() ? -m : m;
}

// A department's stock-card revenue code (StockRevenueID), read once by a statement from the department
// (@department): its FROM names it as k.
const QString StockRevenueOfDepartment = QStringLiteral(
    "(SELECT coalesce((SELECT NULLIF(TRIM(r.StockCardRevenueID), '') FROM Build_File..tbCoRevenueCode r "
    "                   WHERE r.RevenueID = @department), @department) AS StockRevenueID) AS k");

// The values a statement of the rule names: the item on its slip (trimmed), its department and location.
db::NamedParams ItemOnSlip(const QString& idNum, const PostedLine& line) {
    return {{QStringLiteral("@id"), idNum.trimmed()},
            {QStringLiteral("@item"), line.ItemCode.trimmed()},
            {QStringLiteral("@slip"), line.ChargeSlip.trimmed()},
            {QStringLiteral("@department"), line.Department.trimmed()},
            {QStringLiteral("@location"), line.Location.trimmed()}};
}

} // namespace

QString ListedAmount(const db::Value& amount) {
    QString text = amount.toString();
    if (amount.type() != db::Value::Type::Int && amount.type() != db::Value::Type::Double)
        return fmt::FormatText(text, QStringLiteral("0.00"));
    // A number's text is plain decimal: it needs none of the checks a typed text does. A whole number or
    // one of one or two decimals only needs its zeros; any other is rounded by the number pattern.
    const qsizetype point = text.indexOf(u'.');
    const qsizetype whole = point < 0 ? text.size() : point, decimals = point < 0 ? 0 : text.size() - point - 1;
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    bool digits = whole > first && decimals <= 2 && (point < 0 || decimals > 0), zero = true;
    for (qsizetype i = first; digits && i < text.size(); ++i)
        if (i != point) {
            digits = text[i] >= u'0' && text[i] <= u'9';
            zero = zero && text[i] == u'0';
        }
    if (!digits || (first == 1 && zero)) // an exponent, more decimals, or a negative zero
        return fmt::FormatDecimal(text, QStringLiteral("0.00"));
    text.reserve(text.size() + 3);
    if (point < 0)
        text += u'.';
    for (qsizetype i = decimals; i < 2; ++i)
        text += u'0';
    return text;
}

PostedLine PostedLineOf(const std::vector<db::Value>& r) {
    const auto cell = [&r](std::size_t c) { return c < r.size() ? r[c].toString() : QString(); };
    const QString amount = r.size() > 4 && !cell(4).trimmed().isEmpty() ? ListedAmount(r[4]) : cell(4);
    return PostedLine{cell(0), cell(1), cell(2), cell(3), amount, cell(5), cell(8), cell(10), cell(11)};
}

namespace {

// The stored lines of the line's item on its slip; with their names (`named`) or only with what the cancel's
// rule counts by (numbers, figures, dosages, and the links of reversals), which it reads from the stock card
// itself, line by line through the item's index, without working out a name or reading a dosage.
std::vector<StoredItemLine> LinesOfItem(db::Connection& conn, const QString& idNum, const PostedLine& line,
                                        bool named) {
    const QString id = idNum.trimmed(), item = line.ItemCode.trimmed(), slip = line.ChargeSlip.trimmed(),
                  department = line.Department.trimmed(), location = line.Location.trimmed();
    std::vector<StoredItemLine> lines;
    const auto reversesOf = [](const db::Value& v) { return v.isNull() ? 0LL : static_cast<long long>(v.toInt()); };
    if (location.isEmpty()) {
        const db::Recordset rs = conn.open(
            QStringLiteral("SELECT LineID, Quantity, Amount, Description, DRCR, ReversesLineID "
                           "  FROM Billing..tbBillDailyBill "
                           " WHERE RefNum = ? AND IDNum = ? AND ItemID = ? AND RevenueID = ? "
                           "UNION ALL "
                           "SELECT LineID, Quantity, Amount, Description, DRCR, ReversesLineID "
                           "  FROM Billing..tbBillOPDailyOut "
                           " WHERE RefNum = ? AND IDNum = ? AND ItemID = ? AND RevenueID = ?"),
            db::Params{slip, id, item, department, slip, id, item, department});
        for (const std::vector<db::Value>& r : rs.rows())
            lines.push_back({r[0].toInt(), r[1], r[2], r[3].toString().trimmed(), QString(),
                             r[1].toDouble() < 0 || r[2].toDouble() < 0 || SameText(r[4].toString().trimmed(), "C"),
                             reversesOf(r[5])});
        return lines;
    }

    const QString stockRevenue = QStringLiteral("coalesce((SELECT NULLIF(TRIM(r.StockCardRevenueID), '') "
                                                "  FROM Build_File..tbCoRevenueCode r WHERE r.RevenueID = ?), ?)");
    if (!named) {
        const db::Recordset stock = conn.open(
            QStringLiteral("SELECT s.LineID, s.Quantity, s.Amount, s.ReversesLineID "
                           "  FROM Inventory..tbInvStockCard s "
                           " WHERE s.IDNum = ? AND s.ItemID = ? AND s.RefNum = ? AND s.LocationID = ? "
                           "   AND s.RevenueID = %1 ORDER BY s.LineID")
                .arg(stockRevenue),
            db::Params{id, item, slip, location, department, department});
        for (const std::vector<db::Value>& r : stock.rows())
            lines.push_back({r[0].toInt(), r[1], r[2], QString(), QString(),
                             r[1].toDouble() < 0 || r[2].toDouble() < 0, reversesOf(r[3])});
        return lines;
    }
    // An item of a master is named by it, the same on every line: nothing to tell its lines apart by. Any
    // other (typed at the ward) is named as the stock-card lines' view names it: the name the posted-charges
    // list gives it.
    const db::Recordset masterNamed =
        conn.open(QStringLiteral(
                      "SELECT coalesce((SELECT m.DrugName FROM Inventory..tbInvMaster m WHERE m.ItemID = ?), "
                      "                (SELECT x.Description FROM Billing..tbBillExamListing x "
                      "                  WHERE x.RevenueID = ? AND x.ItemID = ?)) AS Named"),
                  db::Params{item, department, item});
    const bool byPrintLine = masterNamed.empty() || masterNamed.rows().front()[0].isNull();
    const db::Recordset stock = conn.open(
        QStringLiteral("SELECT s.LineID, s.Quantity, s.Amount, s.DosageID, "
                       "       CASE WHEN ? = 1 THEN s.PrintDescription END AS Description, s.ReversesLineID "
                       "  FROM Clinical_Area..vwGenericStockLines s "
                       " WHERE s.IDNum = ? AND s.ItemID = ? AND s.RefNum = ? AND s.LocationID = ? "
                       "   AND s.RevenueID = %1 ORDER BY s.LineID")
            .arg(stockRevenue),
        db::Params{byPrintLine ? 1 : 0, id, item, slip, location, department, department});
    for (const std::vector<db::Value>& r : stock.rows())
        lines.push_back({r[0].toInt(), r[1], r[2], r[4].toString().trimmed(), r[3].toString().trimmed(),
                         r[1].toDouble() < 0 || r[2].toDouble() < 0, reversesOf(r[5])});
    return lines;
}

} // namespace

std::vector<StoredItemLine> StoredLinesOfItem(db::Connection& conn, const QString& idNum,
                                              const PostedLine& line) {
    return LinesOfItem(conn, idNum, line, true);
}

namespace {

// What the rule finds of a listed line among the stored lines of its item on its slip: the stored line
// itself, and whether it is reversed already.
struct Finding {
    StoredItemLine line;
    bool reversed = false;
};

[[noreturn]] void notAsListed(const PostedLine& line) {
    throw db::Error(0, QStringLiteral("Cancel"),
                    QStringLiteral("The line of item %1 on charge slip %2 is no longer in the database as it is "
                                   "listed. List the charges again.")
                        .arg(line.ItemCode.trimmed(), line.ChargeSlip.trimmed()));
}

// The listed line's stored line, by the number the list gives it, and whether it is reversed already. A
// reversal names the line it takes back; one that names none stands for some line of its group (the lines
// of the item on the slip alike in quantity and amount, the amount at cents as the list shows it) that no
// reversal names. So the line is reversed when a reversal names it, or when its group's reversals that name
// no line are as many as its lines that none names: the count decides, never an order.
Finding Find(const std::vector<StoredItemLine>& lines, const PostedLine& listed) {
    bool ok = false;
    const long long number = listed.LineID.trimmed().toLongLong(&ok);
    const StoredItemLine* found = nullptr;
    for (const StoredItemLine& l : lines)
        if (ok && l.LineID == number) {
            if (found) // the same number in both bills: the list cannot tell which it shows
                notAsListed(listed);
            found = &l;
        }
    if (!found)
        notAsListed(listed);
    Finding f{*found, false};
    if (f.line.Reversal)
        return f;
    // Alike: the same quantity and the same amount as the list shows it; a line of the very same stored
    // figures needs no formatting to tell.
    const double quantity = std::fabs(f.line.Quantity.toDouble()), amount = std::fabs(f.line.Amount.toDouble());
    const Money quantityHeld = Magnitude(f.line.Quantity.toMoney()), amountShown = Magnitude(Shown(f.line.Amount));
    const auto alike = [&](const StoredItemLine& l) {
        const double q = std::fabs(l.Quantity.toDouble()), a = std::fabs(l.Amount.toDouble());
        return (q == quantity || Magnitude(l.Quantity.toMoney()) == quantityHeld) &&
               (a == amount || Magnitude(Shown(l.Amount)) == amountShown);
    };
    std::set<long long> named;
    for (const StoredItemLine& l : lines)
        if (l.Reversal && l.Reverses != 0)
            named.insert(l.Reverses);
    if (named.count(f.line.LineID)) {
        f.reversed = true;
        return f;
    }
    int unnamedLines = 0, unnamedReversals = 0;
    for (const StoredItemLine& l : lines)
        if (alike(l)) {
            if (!l.Reversal && !named.count(l.LineID))
                ++unnamedLines;
            else if (l.Reversal && l.Reverses == 0)
                ++unnamedReversals;
        }
    f.reversed = unnamedReversals >= unnamedLines;
    return f;
}

// What is still given of a stock line's item on its slip at its location: the item's kept total there when it
// has totals, else what its lines there gave, each reversal counted as taking back its quantity, whatever the
// sign it keeps.
const QString StillGivenOfItem = QStringLiteral(
    "coalesce((SELECT t.Given FROM Clinical_Area..tbGenericSlipItemTotal t "
    "           WHERE t.IDNum = @id AND t.ItemID = @item AND t.RefNum = @slip AND t.LineTable = 'S' "
    "             AND t.RevenueID = k.StockRevenueID AND t.LocationID = @location), "
    "         CASE WHEN NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericSlipItemTotal t "
    "                                WHERE t.IDNum = @id AND t.ItemID = @item AND t.RefNum = @slip "
    "                                  AND t.LineTable = 'S' AND t.RevenueID = k.StockRevenueID) "
    "              THEN (SELECT TOTAL(CASE WHEN s.Amount < 0 OR s.Quantity < 0 THEN -abs(s.Quantity) "
    "                                      ELSE s.Quantity END) "
    "                      FROM Inventory..tbInvStockCard s "
    "                     WHERE s.IDNum = @id AND s.ItemID = @item AND s.RefNum = @slip "
    "                       AND s.LocationID = @location AND s.RevenueID = k.StockRevenueID) "
    "              ELSE 0.0 END)");

// What the rule reads of a listed line besides what is left of its item, in one statement that reaches it
// through the indexes without reading the item's other lines: the stored line of its number (none, or one in
// each bill, when the list no longer shows the line as stored), whether a reversal of its item on its slip
// names it and whether any names no line, and for a stock line what is still given of its item.
struct LineFacts {
    std::vector<StoredItemLine> lines;
    bool named = false, namesNone = false;
    double given = 0;
};

// The statement of ReadLineFacts for a stock line or a bill line.
QString LineFactsStatement(bool stockLine) {
    // A reversal of the item on the slip, in a bill (%1) or on the stock card, that names the line (read through
    // the index of the reversals by the line they name) or names none.
    const QString billReversal = QStringLiteral(
        "SELECT 1 FROM %1 r WHERE r.IDNum = @id AND r.ItemID = @item AND r.RefNum = @slip "
        "   AND %2 AND (r.Amount < 0 OR r.Quantity < 0 OR upper(TRIM(r.DRCR)) = 'C') AND r.RevenueID = @department");
    const QString stockReversal =
        QStringLiteral("SELECT 1 FROM Inventory..tbInvStockCard r WHERE r.IDNum = @id AND r.ItemID = @item "
                       "   AND r.RefNum = @slip AND %1 AND (r.Amount < 0 OR r.Quantity < 0) "
                       "   AND r.LocationID = @location AND r.RevenueID = k.StockRevenueID");
    const QString namesIt = QStringLiteral("r.ReversesLineID = s.LineID"),
                  namesNone = QStringLiteral("coalesce(r.ReversesLineID, 0) = 0");
    // Whether reversals that name no line stand among the item's lines: the count its totals keep, or, for an
    // item without them, its lines.
    const QString kept = QStringLiteral(
        "Clinical_Area..tbGenericSlipItemTotal t WHERE t.IDNum = @id AND t.ItemID = @item AND t.RefNum = @slip "
        "   AND t.LineTable = '%1' AND t.RevenueID = %2");
    const auto unnamedAmong = [&](const QString& reversal, const char* lineTable, const QString& revenue,
                                  const QString& location) {
        const QString of = kept.arg(QLatin1String(lineTable), revenue);
        return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1) "
                              "     THEN coalesce((SELECT t.Unnamed FROM %1 AND t.LocationID = %2), 0) > 0 "
                              "     ELSE EXISTS (%3) END")
            .arg(of, location, reversal.arg(namesNone));
    };
    QString named, unnamed;
    if (stockLine) {
        named = QStringLiteral("EXISTS (%1)").arg(stockReversal.arg(namesIt));
        unnamed = unnamedAmong(stockReversal, "S", QStringLiteral("k.StockRevenueID"), QStringLiteral("@location"));
    } else {
        QStringList n, u;
        const std::pair<const char*, const char*> bills[] = {{"Billing..tbBillDailyBill", "D"},
                                                             {"Billing..tbBillOPDailyOut", "O"}};
        for (const auto& [bill, lineTable] : bills) {
            const QString reversal = billReversal.arg(QLatin1String(bill));
            n << QStringLiteral("EXISTS (%1)").arg(reversal.arg(namesIt));
            u << u'(' + unnamedAmong(reversal, lineTable, QStringLiteral("@department"), QStringLiteral("''")) + u')';
        }
        named = u'(' + n.join(QStringLiteral(" OR ")) + u')';
        unnamed = u'(' + u.join(QStringLiteral(" OR ")) + u')';
    }
    const QString lineItself =
        stockLine ? QStringLiteral("SELECT LineID, Quantity, Amount, '' AS DRCR, RevenueID "
                                   "  FROM Inventory..tbInvStockCard "
                                   " WHERE LineID = @line AND IDNum = @id AND ItemID = @item AND RefNum = @slip "
                                   "   AND LocationID = @location")
                  : QStringLiteral("SELECT LineID, Quantity, Amount, DRCR FROM Billing..tbBillDailyBill "
                                   " WHERE LineID = @line AND RefNum = @slip AND IDNum = @id AND ItemID = @item "
                                   "   AND RevenueID = @department "
                                   "UNION ALL "
                                   "SELECT LineID, Quantity, Amount, DRCR FROM Billing..tbBillOPDailyOut "
                                   " WHERE LineID = @line AND RefNum = @slip AND IDNum = @id AND ItemID = @item "
                                   "   AND RevenueID = @department");
    // The stock line is found by its number among the lines of its item on the slip at its location, under
    // the department's stock-card code.
    return QStringLiteral("SELECT %1 AS Given, s.LineID, s.Quantity, s.Amount, s.DRCR, %2 AS Named, %3 AS NamesNone "
                          "  FROM %4 LEFT JOIN (%5) s ON %6")
        .arg(stockLine ? StillGivenOfItem : QStringLiteral("0.0"), named, unnamed,
             stockLine ? StockRevenueOfDepartment : QStringLiteral("(SELECT 1) AS k"), lineItself,
             stockLine ? QStringLiteral("s.RevenueID = k.StockRevenueID") : QStringLiteral("1"));
}

LineFacts ReadLineFacts(db::Connection& conn, const QString& idNum, const PostedLine& listed) {
    static const QString stockStatement = LineFactsStatement(true), billStatement = LineFactsStatement(false);
    bool ok = false;
    const long long number = listed.LineID.trimmed().toLongLong(&ok);
    db::NamedParams values = ItemOnSlip(idNum, listed);
    values.emplace_back(QStringLiteral("@line"), ok ? db::Value(number) : db::Value());
    const bool stockLine = !listed.Location.trimmed().isEmpty();
    const db::Recordset rs = conn.open(stockLine ? stockStatement : billStatement, values);
    LineFacts facts;
    for (const std::vector<db::Value>& r : rs.rows()) {
        facts.given = r[0].toDouble();
        if (r[1].isNull())
            continue;
        facts.lines.push_back({r[1].toInt(), r[2], r[3], QString(), QString(),
                               r[2].toDouble() < 0 || r[3].toDouble() < 0 || SameText(r[4].toString().trimmed(), "C"),
                               0});
        facts.named = facts.named || r[5].toInt() != 0;
        facts.namesNone = facts.namesNone || r[6].toInt() != 0;
    }
    return facts;
}

// The listed line's stored line and whether it is reversed already, as Find tells it, from the facts read of
// it: a reversal names it, or none names no line and so the line itself is not reversed. Only when a
// reversal names no line does the line's group decide, counted from the item's lines.
Finding FindLine(db::Connection& conn, const QString& idNum, const PostedLine& listed, const LineFacts& facts) {
    // None, or the same number in both bills: the list cannot tell which line it shows.
    if (facts.lines.size() != 1)
        notAsListed(listed);
    Finding f{facts.lines.front(), false};
    if (f.line.Reversal)
        return f;
    if (facts.named) {
        f.reversed = true;
        return f;
    }
    if (!facts.namesNone)
        return f;
    return Find(LinesOfItem(conn, idNum, listed, false), listed);
}

} // namespace

bool ReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    return FindLine(conn, idNum, line, ReadLineFacts(conn, idNum, line)).reversed;
}

bool ItemReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    if (!CheckCancelCharges(conn, idNum, line.Department, line.ItemCode, line.ChargeSlip))
        return false;
    const QString description = line.Description.trimmed();
    if (!IsWardTypedItem(line.ItemCode.trimmed()) || description.isEmpty())
        return true;
    for (const StoredItemLine& l : StoredLinesOfItem(conn, idNum, line))
        if (l.Reversal && SameText(l.Description, description))
            return true;
    return false;
}

double StillGiven(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    static const QString statement =
        QStringLiteral("SELECT %1 AS Given FROM %2").arg(StillGivenOfItem, StockRevenueOfDepartment);
    return conn.open(statement, ItemOnSlip(idNum, line))
        .rows()
        .front()[0]
        .toDouble();
}

bool HasCreditEntries(db::Connection& conn, const QString& refNum, const QString& idNum) {
    const QString slip = refNum.trimmed(), id = idNum.trimmed();
    db::Recordset rs = conn.open(QStringLiteral("SELECT idnum, refnum, amount FROM Billing..tbBillOPDailyOut "
                                                " WHERE DRCR = 'C' AND RefNum = ? AND IDNum = ? "
                                                "UNION ALL "
                                                "SELECT idnum, refnum, amount FROM Billing..tbBillDailybill "
                                                " WHERE DRCR = 'C' AND RefNum = ? AND IDNum = ?"),
                                 db::Params{slip, id, slip, id});
    return !rs.empty();
}

QString CancelRefusal(CancelResult result) {
    switch (result) {
    case CancelResult::AlreadyCancelled:
        return QStringLiteral("You have already Cancelled this item!");
    case CancelResult::NothingLeft:
        return QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
    case CancelResult::ReversalLine:
        return QStringLiteral("Can't Cancel this Charges. It is already a Cancelled entry!");
    case CancelResult::MoreThanCharged:
        return QStringLiteral(
            "Can't Cancel this Charges. The Amount is more than what is left of this item!");
    case CancelResult::MoreThanGiven:
        return QStringLiteral(
            "Can't Cancel this Charges. The Quantity is more than what is left of this item!");
    case CancelResult::LineReversed:
        return QStringLiteral("Can't Cancel this Charges. This line has already been Cancelled!");
    case CancelResult::Cancelled:
        break;
    }
    return {};
}

namespace {

// What a cancel may reverse of the line: the refusal, or the stored line it takes back.
struct Judgement {
    std::optional<CancelResult> refused;
    StoredItemLine line;
};

Judgement Judge(db::Connection& conn, const QString& idNum, const PostedLine& line, CancelStart start) {
    if (start == CancelStart::Button && ItemReversedAlready(conn, idNum, line))
        return {CancelResult::AlreadyCancelled, {}};
    const std::optional<Money> left = RemainingToCancel(conn, idNum, line);
    const Money listed = Money::parse(line.Amount);
    const double quantity = fmt::Val(line.Quantity);
    const bool stockLine = !line.Location.trimmed().isEmpty();
    const LineFacts facts = ReadLineFacts(conn, idNum, line);
    const double given = stockLine ? facts.given : 0;
    // A free medicine (0.00) still given comes back to stock though nothing of its item is charged any
    // more; anything else of an item of which nothing is left has nothing to take back.
    if (left && *left <= Money() && !(stockLine && listed == Money() && quantity > 0 && quantity <= given + 1e-9))
        return {CancelResult::NothingLeft, {}};
    // A credit or reversal line is never reversed: that would charge (or issue) the item again.
    if (listed < Money() || quantity < 0)
        return {CancelResult::ReversalLine, {}};
    // What is still charged may well cover the line while the line itself was reversed: another line of
    // the item, or a free line beside a priced one, keeps the item charged.
    const Finding found = FindLine(conn, idNum, line, facts);
    if (found.line.Reversal)
        return {CancelResult::ReversalLine, {}};
    if (found.reversed)
        return {CancelResult::LineReversed, {}};
    // Whether the line is more than what is left is judged at cents, as the list shows both.
    if (left && Shown(found.line.Amount) > left->rounded(2))
        return {CancelResult::MoreThanCharged, {}};
    if (stockLine && quantity > given + 1e-9)
        return {CancelResult::MoreThanGiven, {}};
    return {std::nullopt, found.line};
}

// A stored amount's magnitude as a plain decimal text: the shortest that reads back as the same number.
QString PlainAmount(double amount) {
    return QString::number(std::fabs(amount), 'f', QLocale::FloatingPointShortest);
}

} // namespace

std::optional<CancelResult> CancelRefused(db::Connection& conn, const QString& idNum, const PostedLine& line,
                                          CancelStart start) {
    return Judge(conn, idNum, line, start).refused;
}

CancelResult CancelPostedLine(db::Connection& conn, Tolmera::clsDrugItem& drug, const CancelContext& c,
                              const PostedLine& line, CancelStart start) {
    db::Transaction transaction(conn);
    // Checked again under the transaction's lock: another workstation may have reversed the item since.
    const Judgement judged = Judge(conn, c.IdNum, line, start);
    if (judged.refused)
        return *judged.refused;
    const StoredItemLine& reversed = judged.line;
    // The amount the line stores, at its own precision: as listed, unless it stores more than cents.
    const double stored = std::fabs(reversed.Amount.toDouble());
    const QString amountText =
        Money::parse(line.Amount).toDouble() == stored ? line.Amount : PlainAmount(stored);

    QString arCode;
    db::Recordset ar = conn.exec(QStringLiteral("STATION..sp_OPD_ArCode"), {line.Department});
    if (!ar.empty()) {
        ar.MoveFirst();
        arCode = ar.Fields(QStringLiteral("cmcode")).toString();
    }
    // A line with a stock location went through the stock card and is reversed there.
    const bool stockLine = !line.Location.trimmed().isEmpty();
    QString stockRevenueID;
    if (stockLine)
        stockRevenueID = GetStockCardRevenueID(conn, line.Department.trimmed());

    if (stockLine) {
        const QDateTime now = Module1.GetServerDate();
        const double quantity = fmt::Val(line.Quantity);
        // The amount the line stores, negated as a number: a free line's 0.00 goes as minus zero, which
        // tells the drug component that this line takes back what was given.
        const double amount = -stored;
        const long long before =
            NewestRowNumber(conn, QStringLiteral("Inventory..tbInvStockCard"), QStringLiteral("LineID"));
        // The line's dosage goes with its reversal, from either window, so that lines alike but for their
        // dosage are told apart afterwards.
        drug.AppendStockCard(c.HospNum, c.IdNum, line.ItemCode,
                             fmt::Format(now, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), line.ChargeSlip,
                             c.NegateStockQuantity ? -quantity : quantity, 0, amount, c.EmployeeCode,
                             line.DosageID, QString(), line.Location, QString(), c.Room, 1, stockRevenueID,
                             stockRevenueID, {}, {}, {}, {}, QStringLiteral("O"), {}, {}, {}, 0);
        // The reversal names the line it takes back.
        const long long written = WrittenStockLine(conn, before, c.IdNum, line.ItemCode, line.ChargeSlip);
        conn.execute(QStringLiteral("UPDATE Inventory..tbInvStockCard SET ReversesLineID = ? WHERE LineID = ?"),
                     db::Params{reversed.LineID, written});
        // The stock card keeps no description: as a save does for each medicine, the print line written
        // with the reversal keeps its line's.
        if (!line.Description.trimmed().isEmpty())
            SaveStockPrintLine(conn, written,
                               {line.ItemCode, "-" + amountText,
                                QString::number(-std::fabs(quantity), 'g', 15), line.Department, line.Description},
                               reversed.LineID);
    } else {
        if (HasCreditEntries(conn, line.ChargeSlip, c.IdNum))
            conn.exec(QStringLiteral("Patient_Data..opd_autorecompute_discount"),
                      {line.ChargeSlip, c.IdNum, amountText});
        const QString bills[] = {QStringLiteral("Billing..tbBillDailyBill"), QStringLiteral("Billing..tbBillOPDailyOut")};
        long long before[2];
        for (int b = 0; b < 2; ++b)
            before[b] = NewestRowNumber(conn, bills[b], QStringLiteral("LineID"));
        const QDateTime now = Module1.GetServerDate();
        conn.exec(QStringLiteral("STATION..OPDRegistration_UpdateCharging"),
                  {c.HospNum, c.IdNum, line.ItemCode, amountText, line.Quantity,
                   fmt::Format(now, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")), line.Department,
                   c.EmployeeCode, c.BillingPatientClass, QStringLiteral("C"), c.Room, line.ChargeSlip,
                   arCode});
        // The credit just written names the line it takes back, and carries its description (the charging
        // update takes the item's first), so that two items typed by hand at the ward (code "00") stay told
        // apart. Under the cancel's lock it is the one credit of the item on the slip past the bills' newest
        // lines before.
        long changed = 0;
        for (int b = 0; b < 2; ++b)
            changed += conn.execute(
                QStringLiteral("UPDATE %1 SET ReversesLineID = ?, Description = coalesce(NULLIF(?, ''), Description) "
                               " WHERE LineID > ? AND IDNum = ? AND ItemID = ? AND RefNum = ? AND DRCR = 'C'")
                    .arg(bills[b]),
                db::Params{reversed.LineID, line.Description.trimmed(), before[b], c.IdNum.trimmed(),
                           line.ItemCode.trimmed(), line.ChargeSlip.trimmed()});
        if (changed != 1)
            throw db::Error(0, QStringLiteral("Cancel"),
                            QStringLiteral("The credit of item %1 on charge slip %2 was not written.")
                                .arg(line.ItemCode.trimmed(), line.ChargeSlip.trimmed()));
    }
    Module1.SharedGlobal->SaveAuditTrail_UserLogFile(
        QStringLiteral("GC"), c.EmployeeCode, "Cancel Request : " + line.ChargeSlip.trimmed() + " - " + line.ItemCode);
    transaction.commit();
    return CancelResult::Cancelled;
}

} // namespace charging
