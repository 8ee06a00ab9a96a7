-- The price of a department's exam for a room class (A to J); no row when the exam or the
-- class is unknown.
CREATE PROCEDURE STATION..Nurse_GetExamAmount
    @RevenueID varchar(10),
    @RoomClassID varchar(2),
    @ItemID varchar(20)
AS
SELECT CASE UPPER(TRIM(@RoomClassID))
            WHEN 'A' THEN RateA WHEN 'B' THEN RateB WHEN 'C' THEN RateC WHEN 'D' THEN RateD
            WHEN 'E' THEN RateE WHEN 'F' THEN RateF WHEN 'G' THEN RateG WHEN 'H' THEN RateH
            WHEN 'I' THEN RateI WHEN 'J' THEN RateJ END AS Amount
  FROM Billing..tbBillExamListing
 WHERE RevenueID = TRIM(@RevenueID) AND ItemID = TRIM(@ItemID)
   AND UPPER(TRIM(@RoomClassID)) IN ('A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J');
