-- Build_File: the hospital's master files (departments, doctors, exams, rooms, companies, packages).

-- Revenue codes (departments). LocationID non-empty = items go to the stock card.
CREATE TABLE Build_File..tbCoRevenueCode (
    RevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    ItemName TEXT COLLATE NOCASE,
    DRCR TEXT COLLATE NOCASE DEFAULT 'D',
    LGRP TEXT COLLATE NOCASE,
    recordstatus TEXT COLLATE NOCASE DEFAULT 'A',
    LocationID TEXT COLLATE NOCASE,
    StockCardRevenueID TEXT COLLATE NOCASE,
    WithItems TEXT COLLATE NOCASE DEFAULT 'N',
    SearchInventory INTEGER DEFAULT 0,
    IsRequestable INTEGER DEFAULT 0,
    CMCode TEXT COLLATE NOCASE
);

CREATE TABLE Build_File..tbCoDoctor (
    DoctorID TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Specialization TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE DEFAULT 'A'
);
CREATE INDEX ix_codoctor_lastname ON Build_File..tbCoDoctor (LastName);

CREATE TABLE Build_File..tbCoDoctorBill (
    DoctorID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE NOT NULL,
    Amount NUMERIC,
    Status INTEGER DEFAULT 1,
    PRIMARY KEY (DoctorID, Description)
);

-- Laboratory exams, sections, specimens and profiles.
CREATE TABLE Build_File..tbcoLabExam (
    LabExamID TEXT COLLATE NOCASE PRIMARY KEY,
    LabExam TEXT COLLATE NOCASE,
    LabSectionID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE DEFAULT 'N',
    Isprocedure INTEGER DEFAULT 0,
    Openquantity INTEGER DEFAULT 0,
    MaxQty INTEGER DEFAULT 1,
    IsProfile INTEGER DEFAULT 0
);
CREATE TABLE Build_File..tbcoLabSpecimen (
    SpecimenID TEXT COLLATE NOCASE PRIMARY KEY,
    Specimen TEXT COLLATE NOCASE
);
CREATE TABLE Build_File..tbcoLabSpecimenExam (
    LabExamID TEXT COLLATE NOCASE NOT NULL,
    SpecimenID TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (LabExamID, SpecimenID)
);
CREATE TABLE Build_File..tbCoLabProfile (
    ProfileID TEXT COLLATE NOCASE NOT NULL,
    LabExamID TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (ProfileID, LabExamID)
);

-- Rooms: StationID ICU, NUR, PICU = intensive care; RoomClassID A-J prices the room's patients.
CREATE TABLE Build_File..TbCoRoom (
    RoomID TEXT COLLATE NOCASE PRIMARY KEY,
    StationID TEXT COLLATE NOCASE,
    RoomClassID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    RoomRate NUMERIC
);

-- Other-revenue items of a department (section), with HMO rates per room class.
CREATE TABLE Build_File..tbCoOtherRevenue (
    OtherRevenueID TEXT COLLATE NOCASE NOT NULL,
    OtherSectionid TEXT COLLATE NOCASE NOT NULL,
    OtherRevenue TEXT COLLATE NOCASE,
    HMORateA NUMERIC, HMORateB NUMERIC, HMORateC NUMERIC, HMORateD NUMERIC, HMORateE NUMERIC,
    HMORateF NUMERIC, HMORateG NUMERIC, HMORateH NUMERIC, HMORateI NUMERIC, HMORateJ NUMERIC,
    Status TEXT COLLATE NOCASE DEFAULT 'A',
    MaxQty INTEGER,
    PRIMARY KEY (OtherRevenueID, OtherSectionid)
);

CREATE TABLE Build_File..tbcoPTExam (
    PTExamID TEXT COLLATE NOCASE PRIMARY KEY,
    HMOIcuRate NUMERIC,
    IcuRate NUMERIC,
    rateF NUMERIC
);
CREATE TABLE Build_File..tbCoXrayExam (
    XrayexamID TEXT COLLATE NOCASE PRIMARY KEY,
    Isprocedure INTEGER DEFAULT 0,
    Openquantity INTEGER DEFAULT 0,
    MaxQty INTEGER DEFAULT 1
);
CREATE TABLE Build_File..tbCoultraExam (
    UltraexamID TEXT COLLATE NOCASE PRIMARY KEY,
    Isprocedure INTEGER DEFAULT 0,
    Openquantity INTEGER DEFAULT 0,
    MaxQty INTEGER DEFAULT 1
);
CREATE TABLE Build_File..tbCoCTExam (CtExamID TEXT COLLATE NOCASE PRIMARY KEY, rateF NUMERIC);
CREATE TABLE Build_File..tbCoRtsExam (RtsExamID TEXT COLLATE NOCASE PRIMARY KEY, rateF NUMERIC);
CREATE TABLE Build_File..tbCoNucExam (NucExamID TEXT COLLATE NOCASE PRIMARY KEY, rateF NUMERIC);
CREATE TABLE Build_File..tbCoHSExam (HSExamID TEXT COLLATE NOCASE PRIMARY KEY, rateF NUMERIC);

-- Companies and HMOs; IsHMO 'Y' = HMO account, CanAddItems = the company has its own item rates.
CREATE TABLE Build_File..tbCoCompany (
    AccountNum TEXT COLLATE NOCASE PRIMARY KEY,
    Company TEXT COLLATE NOCASE,
    Class TEXT COLLATE NOCASE,
    MarkupIn NUMERIC DEFAULT 0,
    MarkupOut NUMERIC DEFAULT 0,
    IsHMO TEXT COLLATE NOCASE DEFAULT 'N',
    CanAddItems INTEGER DEFAULT 0
);
CREATE TABLE Build_File..tbCoCompanyRate (
    AccountNum TEXT COLLATE NOCASE NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    RateA NUMERIC,
    PRIMARY KEY (AccountNum, RevenueID, ItemID)
);
CREATE TABLE Build_File..tbCoBusinessClass (
    Code TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE
);

-- Packages.
CREATE TABLE Build_File..tbExecPackageCode (
    PackageID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE
);
CREATE TABLE Build_File..tbCoADmPackage (
    PackageID TEXT COLLATE NOCASE PRIMARY KEY,
    Package TEXT COLLATE NOCASE,
    Gross NUMERIC,
    PackageType INTEGER DEFAULT 18
);
CREATE TABLE Build_File..tbCoADmPackageItem (
    PackageID TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    LocationID TEXT COLLATE NOCASE,
    Mark TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    LabSectionID TEXT COLLATE NOCASE,
    PRIMARY KEY (PackageID, RevenueID, ItemID)
);

CREATE TABLE Build_File..tbCoAddress (
    Zipcode TEXT COLLATE NOCASE PRIMARY KEY,
    Town TEXT COLLATE NOCASE,
    Province TEXT COLLATE NOCASE
);
CREATE TABLE Build_File..tbCoCivilStatus (
    CivilStatusID TEXT COLLATE NOCASE PRIMARY KEY,
    CivilStatus TEXT COLLATE NOCASE
);

CREATE TABLE Build_File..tbCoHoliday (
    HolidayDate DATETIME PRIMARY KEY,
    HolidayName TEXT COLLATE NOCASE,
    HolidayGreeting TEXT
);

-- Dosage frequencies offered for medicine rows.
CREATE TABLE Build_File..tbCoDosage (
    DosageID TEXT COLLATE NOCASE PRIMARY KEY,
    Frequency TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE
);

-- User activity log of the other departments' saves.
CREATE TABLE Build_File..tbBuildUserLog (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeCode TEXT COLLATE NOCASE,
    DepartmentCode TEXT COLLATE NOCASE,
    Remarks TEXT,
    TransDate DATETIME
);
