/*
 * Loads one examination's row by code, emptying the object after the query and before copying, so
 * no old value outlives a miss.
 */
#include "ecg/clsECGExam.h"

#include "core/Module1.h"

void clsECGExam::Search(const QString& key) {
    const db::Recordset rs = Module1.connection().open(
        "SELECT * FROM Build_File..tbCoOtherRevenue WHERE OtherRevenueID = ?", {key});
    *this = {};
    if (rs.Eof())
        return;
    examID_ = rs.Fields("OtherRevenueID").toString();
    exam_ = rs.Fields("OtherRevenue").toString();
    recordStatus_ = rs.Fields("Status").toString();
}
