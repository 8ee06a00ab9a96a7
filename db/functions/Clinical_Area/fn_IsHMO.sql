-- "Y" when the admission or visit is charged to an HMO account.
CREATE FUNCTION Clinical_Area..fn_IsHMO (@IdNum varchar(20)) RETURNS varchar(1) AS
SELECT CASE WHEN UPPER(c.IsHMO) = 'Y' THEN 'Y' ELSE 'N' END
  FROM (SELECT AccountNum FROM Patient_Data..tbPatient WHERE IdNum = TRIM(@IdNum)
        UNION ALL
        SELECT AccountNum FROM Patient_Data..tbOutPatient WHERE IdNum = TRIM(@IdNum)) v
  JOIN Build_File..tbCoCompany c ON c.AccountNum = v.AccountNum
 LIMIT 1;
