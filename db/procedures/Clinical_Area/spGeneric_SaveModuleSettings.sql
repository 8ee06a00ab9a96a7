-- Writes the module's one settings row from the rate window's sixteen texts.
-- Flags "1"/"0" and whole-percent rates arrive as typed; an empty rate counts as 0.
-- Times of day arrive as "HH:MM:SS" or "hh:mm:ss AM/PM" and are kept on the zero day,
-- as a time of day is kept in a date-time column; an empty or unreadable time stays empty.
-- The row is created when the table has none, so a first save is not lost.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveModuleSettings
    @isAllowNewStatRate varchar(10),
    @isAllowHolidayRate varchar(10),
    @isAllowAfterFivePMRate varchar(10),
    @isAllowWeekendRate varchar(10),
    @STATRATE varchar(10),
    @HolidayRate varchar(10),
    @AfterFivePmRate varchar(10),
    @WeekendRate varchar(10),
    @MaxMarkupRate varchar(10),
    @StatAndAfterFivePmRate varchar(10),
    @StatAndWeekendRate varchar(10),
    @HolidayAndWeekend varchar(10),
    @HolidayAndAfterFivePmRate varchar(10),
    @WeekendAfterFive varchar(10),
    @dtWeekendStartMarkup varchar(30),
    @dtWeekendEndMarkup varchar(30)
AS
INSERT INTO Clinical_Area..tbGenericModuleSettings (STATRATE)
SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericModuleSettings);
UPDATE Clinical_Area..tbGenericModuleSettings SET
    isAllowNewStatRate        = CAST(coalesce(NULLIF(TRIM(@isAllowNewStatRate), ''), '0') AS INTEGER),
    isAllowHolidayRate        = CAST(coalesce(NULLIF(TRIM(@isAllowHolidayRate), ''), '0') AS INTEGER),
    isAllowAfterFivePMRate    = CAST(coalesce(NULLIF(TRIM(@isAllowAfterFivePMRate), ''), '0') AS INTEGER),
    isAllowWeekendRate        = CAST(coalesce(NULLIF(TRIM(@isAllowWeekendRate), ''), '0') AS INTEGER),
    STATRATE                  = CAST(coalesce(NULLIF(TRIM(@STATRATE), ''), '0') AS NUMERIC),
    HolidayRate               = CAST(coalesce(NULLIF(TRIM(@HolidayRate), ''), '0') AS NUMERIC),
    AfterFivePmRate           = CAST(coalesce(NULLIF(TRIM(@AfterFivePmRate), ''), '0') AS NUMERIC),
    WeekendRate               = CAST(coalesce(NULLIF(TRIM(@WeekendRate), ''), '0') AS NUMERIC),
    MaxMarkupRate             = CAST(coalesce(NULLIF(TRIM(@MaxMarkupRate), ''), '0') AS NUMERIC),
    StatAndAfterFivePmRate    = CAST(coalesce(NULLIF(TRIM(@StatAndAfterFivePmRate), ''), '0') AS NUMERIC),
    StatAndWeekendRate        = CAST(coalesce(NULLIF(TRIM(@StatAndWeekendRate), ''), '0') AS NUMERIC),
    HolidayAndWeekend         = CAST(coalesce(NULLIF(TRIM(@HolidayAndWeekend), ''), '0') AS NUMERIC),
    HolidayAndAfterFivePmRate = CAST(coalesce(NULLIF(TRIM(@HolidayAndAfterFivePmRate), ''), '0') AS NUMERIC),
    WeekendAfterFive          = CAST(coalesce(NULLIF(TRIM(@WeekendAfterFive), ''), '0') AS NUMERIC),
    dtWeekendStartMarkup      = (WITH p(u) AS (SELECT UPPER(TRIM(coalesce(@dtWeekendStartMarkup, '')))),
             q(u, c) AS (SELECT u, TRIM(REPLACE(REPLACE(u, 'AM', ''), 'PM', '')) FROM p),
             r(u, tm) AS (SELECT u, time(CASE WHEN instr(c, ':') = 2 THEN '0' || c ELSE c END) FROM q)
        SELECT CASE WHEN tm IS NULL THEN NULL
                    WHEN instr(u, 'PM') > 0 AND CAST(substr(tm, 1, 2) AS INTEGER) < 12
                         THEN '1900-01-01 ' || time(tm, '+12 hours')
                    WHEN instr(u, 'AM') > 0 AND CAST(substr(tm, 1, 2) AS INTEGER) = 12
                         THEN '1900-01-01 ' || time(tm, '-12 hours')
                    ELSE '1900-01-01 ' || tm END FROM r),
    dtWeekendEndMarkup        = (WITH p(u) AS (SELECT UPPER(TRIM(coalesce(@dtWeekendEndMarkup, '')))),
             q(u, c) AS (SELECT u, TRIM(REPLACE(REPLACE(u, 'AM', ''), 'PM', '')) FROM p),
             r(u, tm) AS (SELECT u, time(CASE WHEN instr(c, ':') = 2 THEN '0' || c ELSE c END) FROM q)
        SELECT CASE WHEN tm IS NULL THEN NULL
                    WHEN instr(u, 'PM') > 0 AND CAST(substr(tm, 1, 2) AS INTEGER) < 12
                         THEN '1900-01-01 ' || time(tm, '+12 hours')
                    WHEN instr(u, 'AM') > 0 AND CAST(substr(tm, 1, 2) AS INTEGER) = 12
                         THEN '1900-01-01 ' || time(tm, '-12 hours')
                    ELSE '1900-01-01 ' || tm END FROM r);
