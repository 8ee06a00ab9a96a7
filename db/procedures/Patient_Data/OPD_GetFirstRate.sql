-- The out-patient first rate of an item: the class G price when the module prices
-- assessments at class G ("2"), otherwise the class A price; medicines and supplies at
-- their out-patient selling price. 0 when the item has no price.
CREATE PROCEDURE Patient_Data..OPD_GetFirstRate
    @RevenueID varchar(10),
    @ItemID varchar(20),
    @RateKind varchar(1)
AS
SELECT coalesce((SELECT CASE WHEN TRIM(@RateKind) = '2' THEN x.RateG ELSE x.RateA END
                 FROM Billing..tbBillExamListing x
                WHERE x.RevenueID = TRIM(@RevenueID) AND x.ItemID = TRIM(@ItemID)),
              coalesce((SELECT m.SellingPriceOut FROM Inventory..tbInvMaster m
                       WHERE m.ItemID = TRIM(@ItemID)), 0)) AS NewRate;
