-- The items of a charge package; every item starts marked as used ("1").
CREATE PROCEDURE STATION..sp_Get_ADMPackage_Items
    @PackageID varchar(20)
AS
SELECT '' AS [Check], i.ItemID, i.RevenueID, i.Description, i.Quantity, i.Amount,
       i.LocationID, coalesce(NULLIF(TRIM(i.Mark), ''), '1') AS Mark, i.SpecimenID, i.LabSectionID
  FROM Build_File..tbCoADmPackageItem i
 WHERE i.PackageID = TRIM(@PackageID)
 ORDER BY i.RevenueID, i.ItemID;
