/*
 * Checks the rules that the request form relies on: the fixed-width lines of the examination
 * lists, the largest quantity of an examination and the patient's rate class. The line test builds
 * a line and reads it back, so writer and reader must agree on every position. The database tests
 * add rows to those of the fixture, then call the rule functions directly on its connection.
 */
#include "requests/RequestFormFixture.h"

#include "request_orders/RequestChecks.h"

using rftest::Fixture;

// The lines of the examination lists: what the clicks read back stands at its fixed place.
TEST(ExamLines, FixedPositions) {
    struct Case {
        db::Value description;
        QString dept, section, code;
        QString expected;
    };
    const QString d45 = QString(60, 'a'); // cut to 45 characters, then exactly five blanks
    // The description takes 50 places and the department 2. The code is then right-aligned in 5
    // places, giving 57 characters; for LB a section of 3 places comes first and the code has 4,
    // giving 59.
    const Case cases[] = {
        {"x", "XR", "", "12", "X" + QString(49, ' ') + "XR" + "   12"},
        {d45, "CT", "", "1234", "A" + QString(44, 'a') + QString(5, ' ') + "CT 1234"},
        {" bLOOD", "HS", "", "7", "blood" + QString(45, ' ') + "HS    7"},
        {"cbc", "LB", "H", "12", "Cbc" + QString(47, ' ') + "LB" + "H  " + "  12"},
        {db::Value(), "LB", "HEM", "5", QString(50, ' ') + "LBHEM   5"},
    };
    for (const Case& c : cases) {
        const auto line = c.dept == "LB" ? request_orders::LabExamListLine(c.description, c.section, c.code)
                                         : request_orders::ExamListLine(c.description, c.dept, c.code);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(*line, c.expected);
        const request_orders::ExamLineFields read = request_orders::ReadExamLine(*line);
        EXPECT_EQ(read.Department, c.dept);
        EXPECT_EQ(read.Code, c.code);
    }
    // Rows that cannot be read back are left out of their list.
    EXPECT_FALSE(request_orders::ExamListLine(db::Value(), "XR", "1").has_value());
    // Four letters overrun the three places of the section and would shift the code. A null
    // description is no reason to refuse here, unlike above: the fifth case gives fifty blanks for
    // it.
    EXPECT_FALSE(request_orders::LabExamListLine("cbc", "HEMA", "1").has_value());
    // The first place is kept for the sign, so 150 starts with a blank and -2 does not; null gives
    // an empty text.
    EXPECT_EQ(request_orders::AmountText(150), " 150");
    EXPECT_EQ(request_orders::AmountText(150.5), " 150.5");
    EXPECT_EQ(request_orders::AmountText(-2), "-2");
    EXPECT_EQ(request_orders::AmountText(db::Value()), "");
}

namespace {
class Rules : public Fixture {};
} // namespace

TEST_F(Rules, LargestQuantityOfAnExamination) {
    conn->execute(
        "INSERT INTO Build_File..tbCoXrayExam (XrayexamID, Isprocedure, Openquantity, MaxQty) VALUES "
        "('X1', 1, 1, 4), ('X2', 0, 1, 4), ('X3', NULL, 1, 4), ('X4', 1, 1, NULL)");
    // MaxQty counts only when Isprocedure is 1: X2 (0) and X3 (null) fall back to one despite
    // their 4. A null MaxQty and an unknown code give one too, and blanks around a code are
    // ignored.
    struct Case {
        QString code;
        double max;
    } cases[] = {{"X1", 4}, {"X2", 1}, {"X3", 1}, {"X4", 1}, {"none", 1}, {" X1 ", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(request_orders::GetXrayExamMaxQty(*conn, c.code), c.max) << c.code.toStdString();
    EXPECT_EQ(request_orders::GetLabExamMaxQty(*conn, "103"), 3);
    EXPECT_EQ(request_orders::GetUltraExamMaxQty(*conn, "301"), 1);
}

TEST_F(Rules, RateClassOfThePatient) {
    conn->execute(
        "INSERT INTO Patient_Data..tbPatient2 (IdNum, isSpecial) VALUES ('2001B', '0'), ('1004', '9')");
    struct Case {
        QString id, type, room, expected;
    } cases[] = {
        {"1001", "I", "301", "C"},                             // a null special mark: the room's class
        {"1002", "I", "301", "F"},                             // special
        {"1004", "I", "301", "F"}, {"2001B", "O", "301", "A"}, // an ordinary out-patient
        {"1003", "I", "701", "G"}, {"1003", "I", "", ""},      // a room without a class
        {"5555", "I", "301", "A"},                             // nothing known of the patient
    };
    for (const Case& c : cases)
        EXPECT_EQ(request_orders::GetPatientRateClass(*conn, c.id, c.type, c.room), c.expected)
            << c.id.toStdString();
}
