-- Marks the charged item as resulted: it gets its result number and status "W".
CREATE PROCEDURE Clinical_Area..spGeneric_UpdateMaster
    @RefNum varchar(20),
    @IdNum varchar(20),
    @RevenueID varchar(10),
    @ItemID varchar(20),
    @ResultID int
AS
UPDATE Clinical_Area..tbGenericMaster
   SET ResultID = @ResultID,
       RecordStatus = 'W'
 WHERE RTRIM(RefNum) = RTRIM(@RefNum)
   AND IdNum = @IdNum
   AND RevenueID = @RevenueID
   AND ItemID = @ItemID;
