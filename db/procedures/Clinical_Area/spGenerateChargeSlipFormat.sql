-- The next slip or assessment number in the tax-numbering format: department code,
-- patient class and the class's set-up counter, zero-padded. The counter itself is
-- advanced by the save once its rows are written; no set-up row means no number.
CREATE PROCEDURE Clinical_Area..spGenerateChargeSlipFormat
    @DepartmentCode varchar(10),
    @PatientClass varchar(1)
AS
SELECT UPPER(TRIM(s.DepartmentCode)) || UPPER(TRIM(@PatientClass)) ||
       printf('%07d', CAST(CASE WHEN UPPER(TRIM(@PatientClass)) = 'I' THEN coalesce(s.IPDSlip, 0)
                                ELSE coalesce(s.OPDSlip, 0) END AS INTEGER)) AS ChargeSlip
  FROM Clinical_Area..tbChargeSlipSetUp s
 WHERE s.DepartmentCode = TRIM(@DepartmentCode);
