-- The barcode prefix of a laboratory section.
CREATE PROCEDURE Laboratory..Lab_Barcode_GetPrefix
    @LabSectionID varchar(10)
AS
SELECT BarcodeID FROM Laboratory..tbLabSection WHERE LabSectionID = TRIM(@LabSectionID);
