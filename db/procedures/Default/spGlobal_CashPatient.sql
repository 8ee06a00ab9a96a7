-- A patient of the master file by hospital number, with the address spelled out.
CREATE PROCEDURE spGlobal_CashPatient
    @Kind varchar(1),
    @HospNum varchar(20)
AS
SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.CivilStatus AS CivilStatusID, m.Sex,
       m.BirthDate, m.Age, m.HouseStreet, m.Barangay, a.Town, a.Province
  FROM Patient_Data..tbMaster m
  LEFT JOIN Build_File..tbCoAddress a ON a.Zipcode = m.Zipcode
 WHERE m.HospNum = TRIM(@HospNum);
