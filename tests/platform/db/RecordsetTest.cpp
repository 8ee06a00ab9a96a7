#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

TEST(Recordset, NavigatesAndRaisesNoCurrentRecordPastTheEnd) {
    db::Recordset rs({"Code", "Name"}, {{db::Value("LB"), db::Value("LABORATORY")}, {db::Value("XR"), db::Value("X-RAY")}});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields("code").toString(), "LB");
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(1).toString(), "X-RAY");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.Fields("Code"), db::NoCurrentRecord);
    EXPECT_THROW({ rs.MoveFirst(); rs.Fields("Missing"); }, db::Error);
}
