-- The specimen barcode of a slip: which specimen and section it labels.
CREATE PROCEDURE Laboratory..Lab_Barcode_Update
    @Barcode varchar(50),
    @ChargeSlip varchar(20),
    @SpecimenID varchar(20),
    @LabSectionID varchar(10)
AS
INSERT INTO Laboratory..tbLabBarcode (Barcode, ChargeSlip, SpecimenID, LabSectionID)
VALUES (TRIM(@Barcode), TRIM(@ChargeSlip), TRIM(@SpecimenID), TRIM(@LabSectionID))
ON CONFLICT (Barcode) DO UPDATE SET ChargeSlip = excluded.ChargeSlip, SpecimenID = excluded.SpecimenID,
                                   LabSectionID = excluded.LabSectionID;
