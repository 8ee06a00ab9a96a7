-- Stores the admission's transplant and dialysis marks, where the request form reads them back.
CREATE PROCEDURE STATION..sp_Nurse_Update_OtherInfo
    @IdNum varchar(20),
    @TransplantID varchar(20),
    @DialysisID varchar(20),
    @Kind varchar(1)
AS
INSERT INTO Patient_Data..tbPatient2 (IdNum, transplantID, dialysisID)
VALUES (TRIM(@IdNum), @TransplantID, @DialysisID)
ON CONFLICT (IdNum) DO UPDATE SET transplantID = excluded.transplantID, dialysisID = excluded.dialysisID;
