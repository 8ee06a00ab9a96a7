/*
 * Walks small recordsets built in memory forwards and backwards and checks the cursor at and
 * beyond both ends. Reading a field needs a current row: off either end it raises
 * db::NoCurrentRecord, while an unknown name on a valid row raises db::Error.
 */
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

TEST(Recordset, NavigatesAndRaisesNoCurrentRecordPastTheEnd) {
    db::Recordset rs({"Code", "Name"},
                     {{db::Value("LB"), db::Value("LABORATORY")}, {db::Value("XR"), db::Value("X-RAY")}});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields("code").toString(), "LB");
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(1).toString(), "X-RAY");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.Fields("Code"), db::NoCurrentRecord);
    // Goes back to a valid row first, so that the missing name and not the missing row causes the
    // error.
    EXPECT_THROW(
        {
            rs.MoveFirst();
            rs.Fields("Missing");
        },
        db::Error);
}

TEST(Recordset, MovesBothWaysAndKnowsItsEnds) {
    db::Recordset empty({"Code"}, {});
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_THROW(empty.Fields(0), db::NoCurrentRecord);

    db::Recordset rs({"N"}, {{db::Value(1)}, {db::Value(2)}, {db::Value(3)}});
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("n").toInt(), 3);
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields("N").toInt(), 2);
    rs.MovePrevious();
    // The step before this reached row 1, so this one goes ahead of it and sets Bof but not Eof.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    try {
        rs.Fields("N");
        FAIL() << "no error at BOF";
    } catch (const db::NoCurrentRecord& e) {
        EXPECT_EQ(e.Number, db::NoCurrentRecord::ErrorNumber);
    }
    rs.MoveFirst();
    long sum = 0;
    for (; !rs.Eof(); rs.MoveNext())
        sum += rs.Fields(0).toInt();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(rs.FieldNames(), QStringList({"N"}));
}
