-- A row when the medicine is on the national formulary list.
CREATE PROCEDURE STATION..CheckIfPNF
    @ItemID varchar(20)
AS
SELECT ItemID FROM Inventory..tbInvMaster WHERE ItemID = TRIM(@ItemID) AND IsPNF = 1;
