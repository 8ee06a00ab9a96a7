-- Hemodialysis: medicines whose classification needs the formulary question.

CREATE TABLE Hemodialysis..tbHemoClassification (
    ItemID TEXT COLLATE NOCASE PRIMARY KEY,
    ClassificationType TEXT COLLATE NOCASE
);
