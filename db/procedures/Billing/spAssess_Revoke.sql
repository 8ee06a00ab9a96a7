-- Revokes an assessment line that is still unpaid; a paid or already revoked line stays as it is.
-- Answers Revoked 1 when the line was revoked, 0 when it was not (paid or revoked meanwhile).
CREATE PROCEDURE Billing..spAssess_Revoke
    @TransNum varchar(20),
    @RefNum varchar(20),
    @RevokeKey varchar(20)
AS
UPDATE Billing..tbCashAssessment
   SET RecordStatus = '0', RevokeDate = GETDATE()
 WHERE TransNum = CAST(coalesce(NULLIF(TRIM(@RevokeKey), ''), TRIM(@TransNum)) AS INTEGER)
   AND RefNum = TRIM(@RefNum)
   AND coalesce(RecordStatus, '1') = '1'
   AND coalesce(TRIM(ORNumber), '') = '';
SELECT changes() AS Revoked;
