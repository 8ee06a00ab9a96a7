-- One laboratory stat request of the user's request save.
CREATE PROCEDURE STATION..sp_Nurse_SaveStatRequest
    @ItemID varchar(20),
    @SpecimenID varchar(20),
    @SectionID varchar(20),
    @UserID varchar(20),
    @Stat varchar(1),
    @Remarks varchar(255),
    @RequestDate datetime
AS
INSERT INTO STATION..tbNurse_StatRequest (UserID, ItemID, SpecimenID, SectionID, Stat, Remarks, RequestDate)
VALUES (@UserID, @ItemID, @SpecimenID, @SectionID, @Stat, @Remarks, @RequestDate);
