-- The rate class of a room.
CREATE PROCEDURE STATION..sp_Nurse_Get_RoomClassification
    @RoomID varchar(20)
AS
SELECT RoomClassID FROM Build_File..TbCoRoom WHERE RoomID = TRIM(@RoomID);
