-- Advances the EMG counter in one step and returns the number drawn (the value before the advance).
CREATE PROCEDURE Clinical_Area..spGeneric_EMGIncRequestNum
AS
UPDATE Clinical_Area..tbEMGChargeSlip SET ChargeSlip = coalesce(ChargeSlip, 0) + 1
RETURNING ChargeSlip - 1 AS ChargeSlip;
