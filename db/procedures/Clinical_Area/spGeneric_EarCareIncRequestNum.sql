-- Advances the ear-care counter in one step and returns the number drawn (the value before the advance).
CREATE PROCEDURE Clinical_Area..spGeneric_EarCareIncRequestNum
AS
UPDATE Clinical_Area..TbearCareChargeSlip SET ChargeSlip = coalesce(ChargeSlip, 0) + 1
RETURNING ChargeSlip - 1 AS ChargeSlip;
