-- Draws the pulmonary request number and advances the counter in one step, so two
-- workstations never get the same number; the drawn number is returned as RequestNum.
CREATE PROCEDURE Clinical_Area..sp_pulmoincrequestnum
AS
UPDATE Clinical_Area..tbPulmoSlip SET RequestNum = coalesce(RequestNum, 0) + 1
RETURNING RequestNum - 1 AS RequestNum;
