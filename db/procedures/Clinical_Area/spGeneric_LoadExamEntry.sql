-- The patient's open ward requests for the user's departments (access switched on), as rows of the charge entry
-- grid: department, code, description, price, quantity, amount, stock location of a medicine
-- or supply, price flag, inventory flag, location, stat, specimen, section, discount, request
-- number (which the charge save uses to close the request) and dosage. Oldest request first.
-- The price of one is divided in decimals, so that a whole amount over a whole quantity keeps
-- its cents.
CREATE PROCEDURE Clinical_Area..spGeneric_LoadExamEntry
    @IdNum varchar(20),
    @EmployeeID varchar(20)
AS
SELECT c.RevenueID AS RevenueID,
       c.ItemID AS ItemID,
       coalesce(x.Description, coalesce(c.Description, l.Description)) AS Description,
       printf('%.2f', CASE WHEN coalesce(c.Quantity, 0) <> 0 THEN coalesce(c.Amount, 0) * 1.0 / c.Quantity
                           ELSE coalesce(c.Amount, 0) END) AS Price,
       CAST(coalesce(c.Quantity, 0) AS TEXT) AS Quantity,
       printf('%.2f', coalesce(c.Amount, 0)) AS Amount,
       coalesce(rc.LocationID, '') AS ItemList,
       CASE WHEN x.FixRate = 'N' THEN 'Y' ELSE 'N' END AS PriceFlag,
       CASE WHEN coalesce(rc.LocationID, '') <> '' THEN 'Y' ELSE 'N' END AS InventoryFlag,
       coalesce(rc.LocationID, '') AS LocationID,
       CASE WHEN UPPER(coalesce(c.Stat, '')) = 'Y' THEN 'Y' ELSE 'N' END AS Stat,
       coalesce(l.SpecimenID, '') AS SpecimenID,
       coalesce(l.SectionID, '') AS SectionID,
       '' AS Discount,
       c.RequestNum AS RequestNum,
       TRIM(coalesce(l.Dosage, '')) AS DosageID
  FROM STATION..tbNurseCommunicationFile c
  LEFT JOIN STATION..TbNurseLogbook l ON l.RequestNum = c.RequestNum
  LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = c.RevenueID AND x.ItemID = c.ItemID
  LEFT JOIN Build_File..tbCoRevenueCode rc ON rc.RevenueID = c.RevenueID
 WHERE c.IDNum = TRIM(@IdNum)
   AND coalesce(c.RecordStatus, '') = ''
   AND c.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a
                        WHERE a.UserID = @EmployeeID AND a.Status = 1)
 ORDER BY c.RequestDate, CAST(c.RequestNum AS INTEGER);
