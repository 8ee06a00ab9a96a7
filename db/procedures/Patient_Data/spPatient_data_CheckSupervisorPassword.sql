-- Whether a typed text is the supervisor password: the hospital's client name followed by
-- its OPD password, compared exactly (letter case and blanks count). Only the answer leaves
-- the database: Matches 1 or 0, or no row when the hospital record is missing.
CREATE PROCEDURE Patient_Data..spPatient_data_CheckSupervisorPassword
    @Typed varchar(100)
AS
SELECT CASE WHEN h.ClientName IS NOT NULL AND h.OPDPassword IS NOT NULL AND @Typed IS NOT NULL
                 AND CAST(h.ClientName || h.OPDPassword AS BLOB) = CAST(@Typed AS BLOB)
            THEN 1 ELSE 0 END AS Matches
  FROM (SELECT ClientName, OPDPassword FROM Patient_Data..tbHospitalInfo LIMIT 1) h;
