-- The charge packages of a kind (18 = the packages offered to charging).
CREATE PROCEDURE STATION..sp_Get_AdmPackages
    @PackageType int
AS
SELECT PackageID, Package, Gross FROM Build_File..tbCoADmPackage
 WHERE PackageType = @PackageType
 ORDER BY Package;
