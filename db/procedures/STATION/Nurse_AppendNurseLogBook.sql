-- Logs one requested exam, medicine or supply: a log-book entry and an open request in the
-- communication file, both under a newly drawn ward-request number. The request form passes
-- all 27 values, the pharmacy 18 and the supply room 22; the missing ones stay empty.
-- Codes are stored trimmed so that the charge that closes the request finds it.
CREATE PROCEDURE STATION..Nurse_AppendNurseLogBook
    @HospNum varchar(20),
    @IdNum varchar(20),
    @PatientType varchar(1),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @Dosage varchar(50),
    @SectionID varchar(20),
    @RequestDate datetime,
    @RevenueID varchar(10),
    @DoctorID varchar(20),
    @Reserved varchar(20),
    @UserID varchar(20),
    @Remarks varchar(255),
    @Description varchar(255),
    @RequestingDept varchar(10),
    @Stat varchar(1),
    @Mark varchar(10),
    @SpecimenID varchar(20) = NULL,
    @TransplantID varchar(20) = NULL,
    @DialysisID varchar(20) = NULL,
    @MorningPickUp varchar(10) = NULL,
    @RequestDoctorName varchar(100) = NULL,
    @PortableMachine varchar(10) = NULL,
    @Reason varchar(255) = NULL,
    @Spare1 varchar(255) = NULL,
    @Spare2 varchar(255) = NULL
AS
UPDATE STATION..tbNurseRequestCtr SET RequestNum = RequestNum + 1;
INSERT INTO STATION..TbNurseLogbook
    (RequestNum, HospNum, idnum, PatientType, itemid, Amount, Quantity, Dosage, SectionID,
     RequestDate, RevenueID, DoctorID, UserID, Remarks, Description, RequestingDept, Stat, Mark,
     SpecimenID, TransplantID, DialysisID, MorningPickUp, RequestDoctorName, PortableMachine,
     Reason, Spare1, Spare2, recordstatus)
SELECT CAST(c.RequestNum - 1 AS TEXT), TRIM(@HospNum), TRIM(@IdNum), TRIM(@PatientType), TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       @Dosage, TRIM(@SectionID), @RequestDate, TRIM(@RevenueID), TRIM(@DoctorID), TRIM(@UserID),
       @Remarks, @Description, TRIM(@RequestingDept), TRIM(@Stat), TRIM(@Mark),
       TRIM(@SpecimenID), @TransplantID, @DialysisID,
       CAST(NULLIF(TRIM(@MorningPickUp), '') AS INTEGER), @RequestDoctorName,
       CAST(coalesce(NULLIF(TRIM(@PortableMachine), ''), '0') AS INTEGER),
       @Reason, @Spare1, @Spare2, ''
  FROM STATION..tbNurseRequestCtr c
 LIMIT 1;
INSERT INTO STATION..tbNurseCommunicationFile
    (RequestNum, IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, RequestDate,
     RecordStatus, UserID, StationID, PatientType, DoctorID, RequestingDept, Stat)
SELECT CAST(c.RequestNum - 1 AS TEXT), TRIM(@IdNum), TRIM(@HospNum), TRIM(@RevenueID), TRIM(@ItemID),
       @Description,
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       @RequestDate, '', TRIM(@UserID),
       coalesce((SELECT r.StationID FROM Patient_Data..tbPatient p
                 JOIN Build_File..TbCoRoom r ON r.RoomID = p.RoomID
                WHERE p.IdNum = TRIM(@IdNum)), TRIM(@RequestingDept)),
       TRIM(@PatientType), TRIM(@DoctorID), TRIM(@RequestingDept), TRIM(@Stat)
  FROM STATION..tbNurseRequestCtr c
 LIMIT 1;
