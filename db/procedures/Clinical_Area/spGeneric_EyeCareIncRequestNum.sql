-- Advances the eye-care counter in one step and returns the number drawn (the value before the advance).
CREATE PROCEDURE Clinical_Area..spGeneric_EyeCareIncRequestNum
AS
UPDATE Clinical_Area..tbEyeCareChargeSlip SET ChargeSlip = coalesce(ChargeSlip, 0) + 1
RETURNING ChargeSlip - 1 AS ChargeSlip;
