-- The empty user database: the user's stored texts and the settings kept in the database.
CREATE TABLE Config (
  Uzivatel CHAR(32) NOT NULL ON CONFLICT FAIL,
  Sekce CHAR(32) NOT NULL ON CONFLICT FAIL,
  Identifikator CHAR(32) NOT NULL ON CONFLICT FAIL,
  Hodnota TEXT(255)
);
CREATE UNIQUE INDEX uqRecord ON Config (Uzivatel, Sekce, Identifikator);

CREATE TABLE Texty (
  ControlName CHAR(50) NOT NULL,
  Name NCHAR(128) NOT NULL,
  Text BLOB,
  Nahled BLOB,
  PRIMARY KEY (ControlName, Name)
);

CREATE TABLE System (
  ID INTEGER NOT NULL PRIMARY KEY DEFAULT 1,
  VerzeDB INTEGER NOT NULL DEFAULT 0,
  VerzeProgramu CHAR(20)
);
INSERT INTO System (ID, VerzeDB) VALUES (1, 13);
