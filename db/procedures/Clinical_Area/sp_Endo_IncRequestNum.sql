-- Draws the endoscopy request number and advances the counter in one step, so two
-- workstations never get the same number; the drawn number is returned as RequestNum.
CREATE PROCEDURE Clinical_Area..sp_Endo_IncRequestNum
AS
UPDATE Clinical_Area..tbEndoSlip SET requestnum = coalesce(requestnum, 0) + 1
RETURNING requestnum - 1 AS RequestNum;
