-- The account number of an admission or an out-patient visit.
CREATE PROCEDURE Clinical_Area..spGlobal_SearchAccount
    @IdNum varchar(20)
AS
SELECT AccountNum FROM Patient_Data..tbPatient WHERE IdNum = TRIM(@IdNum)
UNION ALL
SELECT AccountNum FROM Patient_Data..tbOutPatient WHERE IdNum = TRIM(@IdNum);
