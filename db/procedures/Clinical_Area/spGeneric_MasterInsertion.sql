-- Records one charged item (or a cash patient's result) in the module's master of charges.
-- A charge ("X") awaits its result and has no result number yet; the result save gives it one.
CREATE PROCEDURE Clinical_Area..spGeneric_MasterInsertion
    @HospNum varchar(20),
    @IdNum varchar(20),
    @ItemID varchar(20),
    @Amount numeric(18, 2),
    @Quantity varchar(20),
    @TransDate datetime,
    @RevenueID varchar(10),
    @RecordStatus varchar(1),
    @UserID varchar(20),
    @PatientType varchar(1),
    @RoomID varchar(20),
    @DoctorID varchar(20),
    @RefNum varchar(20)
AS
INSERT INTO Clinical_Area..tbGenericMaster
    (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount,
     UserID, RoomID, DoctorID, PatientType, RequestNum, ResultID, RecordStatus)
VALUES
    (@HospNum, @IdNum, @TransDate, @RevenueID, @ItemID, @Quantity, @RefNum, @Amount,
     @UserID, @RoomID, @DoctorID, @PatientType, NULL, NULL, @RecordStatus);
