-- One line of the laboratory's request master, under the charge slip.
CREATE PROCEDURE Laboratory..lab_appendlabmaster
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Amount varchar(30),
    @UserID varchar(20),
    @PatientType varchar(1),
    @RoomID varchar(20),
    @DoctorID varchar(20),
    @Stat varchar(1),
    @ChargeSlip varchar(20),
    @Quantity varchar(30),
    @TransDate datetime,
    @Reserved1 varchar(20),
    @Reserved2 varchar(20),
    @Reserved3 varchar(20),
    @Reserved4 varchar(20),
    @Reserved5 varchar(20),
    @Reserved6 varchar(20)
AS
INSERT INTO Laboratory..tbLabMaster
    (HospNum, IDNum, ItemID, Amount, UserID, PatientType, RoomID, DoctorID, Stat, ChargeSlip, Quantity, TransDate)
VALUES (TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        @UserID, @PatientType, @RoomID, @DoctorID, coalesce(NULLIF(TRIM(@Stat), ''), 'N'), TRIM(@ChargeSlip),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC), @TransDate);
