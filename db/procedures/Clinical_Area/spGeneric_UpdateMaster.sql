-- Marks the charged item as resulted: the one matching row not resulted yet (the charge awaiting its
-- result, or the cash patient's row just inserted without a number) gets the number and status "W". Answers how many rows it
-- numbered, so that a save for an item resulted meanwhile elsewhere can refuse. The row is found
-- through the reference-number index, so the reference number is compared as stored.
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
 WHERE rowid = (SELECT rowid FROM Clinical_Area..tbGenericMaster
                 WHERE RefNum = RTRIM(@RefNum)
                   AND IdNum = @IdNum
                   AND RevenueID = @RevenueID
                   AND ItemID = @ItemID
                   AND (RecordStatus = 'X' OR ResultID IS NULL)
                 LIMIT 1);
SELECT changes() AS RowsNumbered;
