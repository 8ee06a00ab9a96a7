-- A row when the admission or visit is covered by the national health insurance.
CREATE PROCEDURE STATION..CheckIfValidPHICPatient
    @IdNum varchar(20)
AS
SELECT IdNum FROM Patient_Data..tbPatient2 WHERE IdNum = TRIM(@IdNum) AND PHICMember = 1;
