-- Stores one revenue-access row of a user: one row per user and revenue code, replaced on a re-save.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveAccessRights
    @UserID varchar(20),
    @RevenueID varchar(10),
    @RevenueName varchar(100),
    @RevTransSetting varchar(1),
    @Status int
AS
DELETE FROM Clinical_Area..tbGenericAccess
 WHERE UserID = @UserID AND RevenueID = @RevenueID;
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
VALUES (@UserID, @RevenueID, @RevenueName, UPPER(@RevTransSetting), CASE WHEN @Status = 1 THEN 1 ELSE 0 END);
