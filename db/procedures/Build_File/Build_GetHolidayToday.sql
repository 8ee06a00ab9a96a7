-- A row, with its name and greeting, when today (by the database clock) is a holiday.
CREATE PROCEDURE Build_File..Build_GetHolidayToday
AS
SELECT HolidayDate, HolidayName, HolidayGreeting FROM Build_File..tbCoHoliday
 WHERE date(HolidayDate) = date(GETDATE());
