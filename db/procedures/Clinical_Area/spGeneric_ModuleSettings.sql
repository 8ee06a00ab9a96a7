-- The module's settings row (flags, premium rates, weekend window).
CREATE PROCEDURE Clinical_Area..spGeneric_ModuleSettings
AS
SELECT * FROM Clinical_Area..tbGenericModuleSettings LIMIT 1;
