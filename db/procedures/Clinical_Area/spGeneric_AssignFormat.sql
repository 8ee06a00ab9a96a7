-- Records (or switches off) the template assigned to an exam of a department.
CREATE PROCEDURE Clinical_Area..spGeneric_AssignFormat
    @RevenueID varchar(10),
    @ExamID varchar(20),
    @FormatID int,
    @UserID varchar(20),
    @Status int
AS
DELETE FROM Clinical_Area..tbGenericAssignedFormats
 WHERE RevenueID = @RevenueID AND ExamID = @ExamID AND FormatID = @FormatID;
INSERT INTO Clinical_Area..tbGenericAssignedFormats (ExamID, FormatID, Status, RevenueID, UserID)
VALUES (@ExamID, @FormatID, @Status, @RevenueID, @UserID);
