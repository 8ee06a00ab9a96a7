-- The patient's open ward requests for the user's departments, as rows of the charge
-- entry grid: department, code, description, price, quantity, amount, item-list flag,
-- price flag, inventory flag, location, stat, specimen, section, discount, request number
-- (which the charge save uses to close the request) and dosage. Oldest request first.
CREATE PROCEDURE Clinical_Area..spGeneric_LoadExamEntry
    @IdNum varchar(20),
    @EmployeeID varchar(20)
AS
SELECT c.RevenueID AS RevenueID,
       c.ItemID AS ItemID,
       ISNULL(x.Description, ISNULL(c.Description, l.Description)) AS Description,
       printf('%.2f', CASE WHEN ISNULL(c.Quantity, 0) <> 0 THEN ISNULL(c.Amount, 0) / c.Quantity
                           ELSE ISNULL(c.Amount, 0) END) AS Price,
       CAST(ISNULL(c.Quantity, 0) AS TEXT) AS Quantity,
       printf('%.2f', ISNULL(c.Amount, 0)) AS Amount,
       CASE WHEN ISNULL(rc.LocationID, '') <> '' THEN 'Y' ELSE '' END AS ItemList,
       CASE WHEN x.FixRate = 'N' THEN 'Y' ELSE 'N' END AS PriceFlag,
       CASE WHEN ISNULL(rc.LocationID, '') <> '' THEN 'Y' ELSE 'N' END AS InventoryFlag,
       ISNULL(rc.LocationID, '') AS LocationID,
       CASE WHEN UPPER(ISNULL(c.Stat, '')) = 'Y' THEN 'Y' ELSE 'N' END AS Stat,
       ISNULL(l.SpecimenID, '') AS SpecimenID,
       ISNULL(l.SectionID, '') AS SectionID,
       '' AS Discount,
       c.RequestNum AS RequestNum,
       ISNULL(l.Dosage, '') AS DosageID
  FROM STATION..tbNurseCommunicationFile c
  LEFT JOIN STATION..TbNurseLogbook l ON l.RequestNum = c.RequestNum
  LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = c.RevenueID AND x.ItemID = c.ItemID
  LEFT JOIN Build_File..tbCoRevenueCode rc ON rc.RevenueID = c.RevenueID
 WHERE c.IDNum = TRIM(@IdNum)
   AND ISNULL(c.RecordStatus, '') = ''
   AND c.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a
                        WHERE a.UserID = @EmployeeID)
 ORDER BY c.RequestDate, CAST(c.RequestNum AS INTEGER);
