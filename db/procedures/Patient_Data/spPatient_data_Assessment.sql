-- One cash-assessment line for the cashier; it waits as unpaid until the cashier sets its receipt.
CREATE PROCEDURE Patient_Data..spPatient_data_Assessment
    @RefNum varchar(20),
    @PatientName varchar(100),
    @ItemID varchar(20),
    @RevenueID varchar(10),
    @Quantity varchar(30),
    @Amount varchar(30),
    @DepartmentID varchar(10),
    @UserID varchar(20),
    @IdNum varchar(20),
    @HospNum varchar(20),
    @DoctorID varchar(20),
    @DoctorName varchar(100),
    @SpecimenID varchar(20),
    @PackageID varchar(20)
AS
INSERT INTO Billing..tbCashAssessment
    (RefNum, HospNum, IdNum, PatientName, RevenueID, ItemID, Quantity, Amount, DepartmentID, UserID,
     TransDate, requestdocid, DoctorName, SpecimenID, PackageID, ORNumber, RecordStatus, GCResultID)
VALUES (TRIM(@RefNum), TRIM(@HospNum), TRIM(@IdNum), @PatientName, TRIM(@RevenueID), TRIM(@ItemID),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DepartmentID), @UserID, GETDATE(), TRIM(@DoctorID), @DoctorName,
        NULLIF(TRIM(@SpecimenID), ''), NULLIF(TRIM(@PackageID), ''), NULL, '1', NULL);
