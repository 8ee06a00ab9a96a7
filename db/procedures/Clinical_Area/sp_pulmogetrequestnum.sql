-- The pulmonary request number to be drawn next.
CREATE PROCEDURE Clinical_Area..sp_pulmogetrequestnum
AS
SELECT RequestNum FROM Clinical_Area..tbPulmoSlip LIMIT 1;
