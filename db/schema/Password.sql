-- Password: users, their departments, sign-in credentials and module access.

-- User master with the sign-in credential (crypto_pwhash_str hash, never the password itself).
CREATE TABLE Password..tbPasswordMaster (
    EmployeeID TEXT COLLATE NOCASE PRIMARY KEY,
    PasswordHash TEXT,
    FailedLogins INTEGER NOT NULL DEFAULT 0,
    LastFailedLogin DATETIME,
    Status TEXT COLLATE NOCASE DEFAULT 'A'
);

-- One row per employee and department.
CREATE TABLE Password..tbPasswordMain (
    EmployeeID TEXT COLLATE NOCASE NOT NULL,
    DepartmentID TEXT COLLATE NOCASE NOT NULL,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    Right_Code1 TEXT COLLATE NOCASE,
    Right_Code2 TEXT COLLATE NOCASE,
    Position TEXT COLLATE NOCASE,
    PRIMARY KEY (EmployeeID, DepartmentID)
);
CREATE INDEX ix_passwordmain_lastname ON Password..tbPasswordMain (LastName);

CREATE TABLE Password..tbpassworddepartment (
    DepartmentID TEXT COLLATE NOCASE PRIMARY KEY,
    Department TEXT COLLATE NOCASE
);

-- The user's default department, by name.
CREATE TABLE Password..tbPasswordFesk (
    EmployeeID TEXT COLLATE NOCASE PRIMARY KEY,
    Department TEXT COLLATE NOCASE,
    UserRights TEXT COLLATE NOCASE
);

-- Access to a department module (GC): the enciphered access code that validates transactions
-- and whether the user may change the module settings.
CREATE TABLE Password..tbPasswordModuleAccess (
    EmployeeID TEXT COLLATE NOCASE NOT NULL,
    ModuleID TEXT COLLATE NOCASE NOT NULL,
    AccessCode TEXT,
    CanChangeSettings INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (EmployeeID, ModuleID)
);
