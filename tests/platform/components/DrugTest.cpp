/*
 * Checks the drug lookup, the stock card and the two drug lists against one small inventory. The
 * three components share the fixture's user, which is given its session before any of them
 * connects, and the tests query the same connection directly. Searches fill the fields under Drug
 * and leave them alone when nothing is found; AppendStockCard writes a line and moves the stock on
 * hand; the lists return the chosen code, or an empty text when there is none. Callbacks
 * registered with onModal work the list while ShowList is waiting.
 */
#include "core/CoreFixture.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsListGeneric.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using components::Omitted;
using testsupport::ScriptedDialogs;

namespace {

// Two brands of one generic in the pharmacy (20), one out of stock; an inactive medicine; a supply kept
// in the supply room (21) and in the pharmacy.
const QString Stock = R"SQL(
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, UnitOfMeasure, SellingPriceIn, SellingPriceOut, Status) VALUES
  ('M001', 'BIOGESIC 500MG TAB', 'PARACETAMOL', 'PH', 'TAB', 5.75, 5, 'A'),
  ('M002', 'CALPOL 120MG/5ML SYRUP', 'PARACETAMOL', 'PH', 'BOT', 138, 120, 'A'),
  ('M003', 'AMOXIL 500MG CAP', 'AMOXICILLIN', 'PH', 'CAP', 14.95, 13, 'I'),
  ('S001', 'SYRINGE 3CC', 'SYRINGE', 'CS', 'PC', 11.5, 10, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES
  ('M001', '20', 100), ('M002', '20', 0), ('M003', '20', 5), ('S001', '21', 50), ('S001', '20', 12);
INSERT INTO Inventory..tbInvGeneric (GenericName, ClassificationName) VALUES ('PARACETAMOL', 'ANALGESIC');
)SQL";

// The order of the members matters: user comes before the components built from it, and component
// before Drug, which is a reference into it.
struct DrugTest : ::testing::Test {
    DrugTest() {
        // The components are built on user and connect through it, so the session is set before
        // they are handed the same connection's string.
        user.UseSession(conn, "E100");
        EXPECT_TRUE(component.InitConnect(conn->ConnectionString()));
        EXPECT_TRUE(brands.InitConnection(conn->ConnectionString()));
        EXPECT_TRUE(generics.InitConnection(conn->ConnectionString()));
    }
    std::shared_ptr<db::Connection> conn = coretest::hospital(Stock);
    Varnex_User::clsCurrentUser user;
    Tolmera::clsDrug component{user};
    Tolmera::clsDrugItem& Drug = component.Drug;
    Pemboral::clsListDrugs brands{user};
    Senfaril::clsListGeneric generics{user};
    ScriptedDialogs dialogs;

    // Counts on the connection the component writes on, so the lines of a transaction still open
    // are included.
    long stockCardLines() {
        return static_cast<long>(conn->open("SELECT COUNT(*) FROM Inventory..tbInvStockCard", {}).Fields(0).toInt());
    }
};

QStringList listedCodes(QWidget* w) {
    auto* list = qobject_cast<components::frmPickList*>(w);
    QStringList codes;
    // A widget of another kind gives an empty list, and the comparison in the test then fails.
    if (!list) return codes;
    for (int r = 1; r < list->grdList->Rows(); ++r)
        codes << list->grdList->TextMatrix(r, 0);
    return codes;
}

TEST_F(DrugTest, SearchDrugFindsAnItemAtItsLocation) {
    // Blanks and letter case do not matter: " m001 " finds M001.
    ASSERT_TRUE(Drug.SearchDrug(" m001 ", "20"));
    EXPECT_EQ(Drug.DrugCode, "M001");
    EXPECT_EQ(Drug.DrugName, "BIOGESIC 500MG TAB");
    // Status is a flag for an item that is not active: false here for 'A', true for the inactive
    // M003 further down.
    EXPECT_FALSE(Drug.Status);
    EXPECT_EQ(Drug.Invent.StockOnHand, 100);
    EXPECT_EQ(Drug.Invent.SellingPriceIn, Money::parse("5.75"));
    EXPECT_EQ(Drug.Invent.SellingPriceOut, Money::parse("5"));

    // The same supply at two locations has the stock of the location searched.
    ASSERT_TRUE(Drug.SearchDrug("S001", "21", Omitted, "5001"));
    EXPECT_EQ(Drug.Invent.StockOnHand, 50);
    ASSERT_TRUE(Drug.SearchDrug("S001", "20"));
    EXPECT_EQ(Drug.Invent.StockOnHand, 12);

    // Not kept at that location, or no such code: not found, and the last item still described.
    EXPECT_FALSE(Drug.SearchDrug("M001", "21"));
    EXPECT_FALSE(Drug.SearchDrug("X999", "20"));
    EXPECT_FALSE(Drug.SearchDrug("", "20"));
    // The three failed searches left the item of the last successful one, S001 at location 20.
    EXPECT_EQ(Drug.DrugCode, "S001");

    // Without a location any item is found; an inactive one carries its status.
    ASSERT_TRUE(Drug.SearchDrug("M003"));
    EXPECT_TRUE(Drug.Status);
    EXPECT_EQ(Drug.DrugName, "AMOXIL 500MG CAP");
}

TEST_F(DrugTest, GenericSearchGivesTheGenericNameOfAnItem) {
    ASSERT_TRUE(Drug.Generic.Search("M002", "20"));
    EXPECT_EQ(Drug.Generic.GenericName, "PARACETAMOL");
    EXPECT_EQ(Drug.Generic.ClassificationName, "ANALGESIC");
    // SYRINGE has no row in tbInvGeneric. The search still succeeds, and an empty classification
    // replaces the ANALGESIC of the search before.
    ASSERT_TRUE(Drug.Generic.Search("S001"));
    EXPECT_EQ(Drug.Generic.ClassificationName, ""); // no classification recorded
    EXPECT_FALSE(Drug.Generic.Search("M002", "21"));
    EXPECT_FALSE(Drug.Generic.Search("X999"));
}

TEST_F(DrugTest, AppendStockCardWritesOneLineForThePatient) {
    // The amount is 3 times the price of 5.75, which makes 17.25. The date goes in as text and is
    // read back as the same moment.
    Drug.AppendStockCard("H1", "5001", "M001", "12/14/2026 02:05:09 PM", "G100C", 3.0, 0, 17.25, "E100", "02", "",
                         "20", "", "301", 1, "PH", "PH", Omitted, Omitted, Omitted, Omitted, "I", Omitted, Omitted,
                         Omitted, 0);
    // A reversal: the amount negated and the quantity as listed (positive) or negated.
    Drug.AppendStockCard("H1", "5001", "M001", "12/14/2026 03:00:00 PM", "G100C", 3.0, 0, -17.25, "E100", "", "",
                         "20", "", "301", 1, "PH", "PH", Omitted, Omitted, Omitted, Omitted, "O", Omitted, Omitted,
                         Omitted, 0);
    Drug.AppendStockCard("H1", "5001", "M001", "12/14/2026 03:01:00 PM", "G100C", -1.0, 0, -5.75, "E100", "", "",
                         "20", "", "301", 1, "PH", "PH", Omitted, Omitted, Omitted, Omitted, "O", Omitted, Omitted,
                         Omitted, 0);
    // LineID order is the order of writing, which the MoveNext steps below rely on.
    db::Recordset rs = conn->open("SELECT HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, "
                                  "DosageID, LocationID, RoomID, RevenueID, PatientType "
                                  "FROM Inventory..tbInvStockCard ORDER BY LineID",
                                  {});
    ASSERT_EQ(rs.RecordCount(), 3);
    QStringList first;
    for (int f = 0; f < rs.FieldCount(); ++f)
        first << rs.Fields(f).toString();
    EXPECT_EQ(first, (QStringList{"H1", "5001", "M001", "12/14/2026 02:05:09 PM", "G100C", "3", "17.25", "E100",
                                  "02", "20", "301", "PH", "I"}));
    rs.MoveNext();
    // The second call passed 3 with the amount -17.25. The line takes its sign from the amount and
    // stores -3. The third call passed -1 with -5.75 and stays -1; it is not turned back to 1.
    EXPECT_EQ(rs.Fields("Quantity").toDouble(), -3);
    EXPECT_EQ(rs.Fields("Amount").toDouble(), -17.25);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("Quantity").toDouble(), -1);
    // The pharmacy's stock follows the card: 100 - 3 + 3 + 1.
    EXPECT_EQ(conn->open("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = 'M001' AND LocationID = '20'", {})
                  .Fields(0)
                  .toDouble(),
              101);
}

TEST_F(DrugTest, AStockCardLineJoinsTheCallersTransactionAndAFailureIsRaised) {
    {
        // t is not committed, so its destructor at the closing brace undoes the line. Inside the
        // block the line is still counted.
        db::Transaction t(*conn);
        Drug.AppendStockCard("H1", "5001", "M001", "12/14/2026 02:05:09 PM", "G100C", 1.0, 0, 5.75, "E100", "", "",
                             "20", "", "301", 1, "PH", "PH", Omitted, Omitted, Omitted, Omitted, "I", Omitted,
                             Omitted, Omitted, 0);
        EXPECT_EQ(stockCardLines(), 1);
    } // rolled back
    EXPECT_EQ(stockCardLines(), 0);

    struct Case {
        const char* what;
        // The fields are db::Value so that a case can hold Omitted as well as text. Each case
        // spoils one argument and keeps the others usable; an item of one blank counts as no item.
        db::Value id, item, date, slip, location;
    } cases[] = {
        {"no ID number", "", "M001", "12/14/2026 02:05:09 PM", "G1C", "20"},
        {"no item", "5001", " ", "12/14/2026 02:05:09 PM", "G1C", "20"},
        {"no date", "5001", "M001", "not a date", "G1C", "20"},
        {"no slip", "5001", "M001", "12/14/2026 02:05:09 PM", Omitted, "20"},
        {"no location", "5001", "M001", "12/14/2026 02:05:09 PM", "G1C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Drug.AppendStockCard("H1", c.id, c.item, c.date, c.slip, 1.0, 0, 5.75, "E100", "", "",
                                          c.location, "", "301", 1, "PH", "PH", Omitted, Omitted, Omitted, Omitted,
                                          "I", Omitted, Omitted, Omitted, 0),
                     db::Error);
    }
    // The refused calls raised their errors without leaving a line behind.
    EXPECT_EQ(stockCardLines(), 0);

    // user has its session, but InitConnect was not called on this component, and that alone makes
    // the search raise an error.
    Tolmera::clsDrug unconnected(user);
    EXPECT_THROW(unconnected.Drug.SearchDrug("M001", "20"), db::Error);
}

TEST_F(DrugTest, TheListsShowTheItemsOfALocationAndReturnTheChosenCode) {
    QStringList shown;
    QString caption;
    dialogs.onModal([&](QWidget* w) {
        // The codes are read before any key is pressed, so shown holds the full list. Down then
        // moves from M001 to M002, and Enter returns that code.
        shown = listedCodes(w);
        caption = w->windowTitle();
        auto* list = qobject_cast<components::frmPickList*>(w);
        testsupport::pressKey(list->txtSearch, ui::vbKeyDown);
        testsupport::pressEnter(list->txtSearch);
    });
    brands.ListTitle = "List Of Medicines";
    // Blank text means no filter. M002 is listed although its stock is 0; M003 is left out as
    // inactive.
    EXPECT_EQ(brands.ShowList("  ", false, "20"), "M002");
    EXPECT_EQ(caption, "List Of Medicines");
    EXPECT_EQ(shown, (QStringList{"M001", "M002", "S001"})); // by name, active items only

    // Only medicines, and by a name fragment.
    dialogs.onModal([&](QWidget* w) {
        shown = listedCodes(w);
        testsupport::pressEsc(qobject_cast<components::frmPickList*>(w)->txtSearch);
    });
    // From here on the list offers medicines alone. The setting stays on brands, so the search for
    // SYRINGE at the end finds nothing even at location 21, where S001 is kept.
    brands.DrugsORCSR = true;
    EXPECT_EQ(brands.ShowList("cal", false, "20"), ""); // left without a choice
    EXPECT_EQ(shown, QStringList{"M002"});

    // The generic list finds brands by their generic name.
    QStringList firstRow;
    dialogs.onModal([&](QWidget* w) {
        auto* list = qobject_cast<components::frmPickList*>(w);
        shown = listedCodes(w);
        firstRow = testsupport::gridRow(list->grdList, 1);
        testsupport::dblClickCell(list->grdList, 1, 1);
    });
    // Both medicines are PARACETAMOL, and neither brand name contains the typed text. BIOGESIC
    // comes before CALPOL, which puts M001 in row 1.
    EXPECT_EQ(generics.ShowList("paracet", false, "20"), "M001");
    EXPECT_EQ(shown, (QStringList{"M001", "M002"}));
    EXPECT_EQ(firstRow, (QStringList{"M001", "PARACETAMOL", "BIOGESIC 500MG TAB", "TAB", "100"}));

    // Nothing to offer: no list, no code.
    EXPECT_EQ(generics.ShowList("ZZZ", false, "20"), "");
    EXPECT_EQ(brands.ShowList("SYRINGE", false, "21"), ""); // medicines only
    // Three lists were opened; the two searches with nothing to offer added no message.
    EXPECT_EQ(dialogs.messages().size(), 3u);
}

} // namespace
