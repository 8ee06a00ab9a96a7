-- A row when the medicine's classification needs the formulary question.
CREATE PROCEDURE Hemodialysis..CheckClassificationType
    @ItemID varchar(20)
AS
SELECT ItemID, ClassificationType FROM Hemodialysis..tbHemoClassification WHERE ItemID = TRIM(@ItemID);
