-- Links an exam of the slip to its specimen barcode.
CREATE PROCEDURE Laboratory..Lab_Barcode_SaveMaster
    @ChargeSlip varchar(20),
    @IDNum varchar(20),
    @HospNum varchar(20),
    @Barcode varchar(50),
    @ItemID varchar(20),
    @SpecimenID varchar(20),
    @LabSectionID varchar(10)
AS
INSERT INTO Laboratory..tbLabBarcodeMaster (ChargeSlip, IDNum, HospNum, Barcode, ItemID, SpecimenID, LabSectionID)
VALUES (TRIM(@ChargeSlip), TRIM(@IDNum), TRIM(@HospNum), TRIM(@Barcode), TRIM(@ItemID),
        TRIM(@SpecimenID), TRIM(@LabSectionID))
ON CONFLICT (Barcode, ItemID) DO UPDATE SET ChargeSlip = excluded.ChargeSlip, IDNum = excluded.IDNum,
    HospNum = excluded.HospNum, SpecimenID = excluded.SpecimenID, LabSectionID = excluded.LabSectionID;
