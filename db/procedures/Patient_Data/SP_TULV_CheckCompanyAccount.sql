-- A row when the account number belongs to a company (personal accounts have none).
CREATE PROCEDURE Patient_Data..SP_TULV_CheckCompanyAccount
    @AccountNum varchar(20)
AS
SELECT AccountNum, Company FROM Build_File..tbCoCompany
 WHERE AccountNum = TRIM(@AccountNum) AND TRIM(@AccountNum) <> '';
