-- Stores one revenue-access row of a user: one row per user and revenue code, replaced on a re-save.
-- A code the user holds no row for that is left at "No Access" with status 0 gets no row, so that the
-- readers of every row of a user see only the codes that were granted or set.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveAccessRights
    @UserID varchar(20),
    @RevenueID varchar(10),
    @RevenueName varchar(100),
    @RevTransSetting varchar(1),
    @Status int
AS
UPDATE Clinical_Area..tbGenericAccess
   SET RevenueName = @RevenueName,
       RevTransSetting = UPPER(@RevTransSetting),
       Status = CASE WHEN @Status = 1 THEN 1 ELSE 0 END
 WHERE UserID = @UserID AND RevenueID = @RevenueID;
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
SELECT @UserID, @RevenueID, @RevenueName, UPPER(@RevTransSetting), CASE WHEN @Status = 1 THEN 1 ELSE 0 END
 WHERE NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericAccess
                    WHERE UserID = @UserID AND RevenueID = @RevenueID)
   AND (UPPER(@RevTransSetting) <> 'N' OR @Status = 1);
