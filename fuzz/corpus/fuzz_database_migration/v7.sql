-- A construction database of schema version 7: Konstrukce rebuilt with GUID and its unique key
-- (version 6), ChangeLog with its triggers, the version row without TriggerStatus, authors
-- without their flags, the sample rows 1 to 3 and the long descriptions 1 and 2 still there.
CREATE TABLE System (ID INTEGER NOT NULL PRIMARY KEY DEFAULT 1, VerzeDB INTEGER NOT NULL DEFAULT 0, VerzeProgramu CHAR(20), VerzeVzdaleneDB INTEGER NOT NULL DEFAULT 0, PosledniUpdate DATETIME, PosledniUpdateServer DATETIME);
INSERT INTO System (ID, VerzeDB, VerzeProgramu) VALUES (150, 7, '2016.1.7');
CREATE TABLE Konstrukce (ID INTEGER PRIMARY KEY, Nazev CHAR(50) NOT NULL, Typ CHAR(50), Velikost CHAR(50), KratkyPopis INTEGER DEFAULT 1, DlouhyPopis INTEGER DEFAULT 1, Vyrobce INTEGER DEFAULT 1, JeUzaver BOOLEAN DEFAULT 0, Odolnost INTEGER NOT NULL, JeMinOdolnost BOOLEAN DEFAULT 0, MezniStavy CHAR(10), DruhKonstrukce CHAR(3), ReakceNaPozar CHAR(3), VyvinKoure CHAR(2), HoriciKapky CHAR(2), IndexSireniPlamene INTEGER, LzePouzitPro INT64 NOT NULL DEFAULT 0, Vytvoril CHAR(20), DatumVytvoreni DATETIME DEFAULT (DATETIME('NOW')), Upravil CHAR(20), DatumUpravy DATETIME, Podklad INTEGER DEFAULT 1, CisloCertifikatu CHAR(40), UrlCertifikatu CHAR(150), PlatnostCertifikatu DATE, ZneplatneniCertifikatu DATE, Poznamka CHAR(50), Aktivni BOOLEAN DEFAULT 1, Zdroj INTEGER NOT NULL DEFAULT 0, LastEdit DATETIME, GUID GUID, Podlaha CHAR(5), StresniPlast CHAR(12), Kabely CHAR(16));
CREATE UNIQUE INDEX uqAll_Konstrukce ON Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj);
CREATE TABLE KratkePopisy (ID INTEGER PRIMARY KEY, Popis CHAR(100), Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME, JeUzaver BOOLEAN, LzePouzitPro INT64);
CREATE UNIQUE INDEX uqNazevKP ON KratkePopisy (Popis);
CREATE TABLE Popisy (ID INTEGER PRIMARY KEY, Identifikator CHAR(50) NOT NULL, Popis BLOB, Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME);
CREATE UNIQUE INDEX uqIdentifikator ON Popisy (Identifikator);
CREATE TABLE Vyrobci (ID INTEGER PRIMARY KEY, Nazev CHAR(100) NOT NULL, Podklad CHAR(100), URL CHAR(255), Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME);
CREATE UNIQUE INDEX uqNazevVY ON Vyrobci (Nazev);
CREATE TABLE Podklady (ID INTEGER PRIMARY KEY, Podklad CHAR(80), LastEdit DATETIME);
CREATE TABLE Zdroje (ID INTEGER, Name CHAR(50), Email CHAR(50), Phone CHAR(50), Poradi INTEGER, LastEdit DATETIME);
CREATE TABLE Pohledy (Name CHAR(30) NOT NULL, GridView CHAR(128), Omezeni INT64, RO BOOLEAN DEFAULT 0, Data BLOB, Filter BLOB);
CREATE UNIQUE INDEX uqNamePohledy ON Pohledy (Name, GridView);
CREATE TABLE Filtry (Name CHAR(30) NOT NULL, RO BOOLEAN DEFAULT 0, Filter BLOB, Omezeni INT64);
CREATE UNIQUE INDEX uqNameFiltry ON Filtry (Name);
CREATE TABLE Config (Uzivatel CHAR(32) NOT NULL ON CONFLICT FAIL, Sekce CHAR(32) NOT NULL ON CONFLICT FAIL, Identifikator CHAR(32) NOT NULL ON CONFLICT FAIL, Hodnota TEXT(255));
CREATE UNIQUE INDEX uqRecord ON Config (Uzivatel, Sekce, Identifikator);
CREATE TABLE Texty (ControlName CHAR(50) NOT NULL, Name NCHAR(128) NOT NULL, Text BLOB, Nahled BLOB, PRIMARY KEY (ControlName, Name));
CREATE TABLE ChangeLog (TabName CHAR(40) NOT NULL, LastEdit DATETIME, TypeEdit SMALLINT, PRIMARY KEY (TabName, TypeEdit));
CREATE TABLE SysUQID (UQID INTEGER PRIMARY KEY AUTOINCREMENT, ZID INTEGER NOT NULL, PCID CHAR(128) NOT NULL, Popis CHAR(128), ComputerInfo BLOB, CreateDate DATETIME, LastUse DATETIME);

INSERT INTO Config VALUES ('*', 'UserConfig', 'Serial', '150');
INSERT INTO Podklady VALUES (1, '', NULL), (2, 'Protokol', NULL);
INSERT INTO Zdroje VALUES (1, 'stary autor', NULL, NULL, 1, NULL), (2, 'Kalorix', NULL, NULL, 2, NULL), (50, 'zaniklý autor', NULL, NULL, 3, NULL), (150, 'Projekce s.r.o.', 'p@example.cz', NULL, 4, NULL), (300, 'Jiný autor', NULL, NULL, 5, NULL);
INSERT INTO KratkePopisy VALUES (1, '', 0, NULL, NULL, 0, 0), (2, 'požární uzávěr', 2, NULL, NULL, 1, 0), (157286403, 'stěna', 150, NULL, NULL, 0, 0);
INSERT INTO Popisy VALUES (1, 'prázdný', NULL, 0, NULL, NULL), (2, 'vzor', NULL, 0, NULL, NULL), (157286401, 'Deska', X'789C4BC9C92FCDA85428C82FC82C5648492DCEAE040043D90721', 150, NULL, NULL);
INSERT INTO Vyrobci VALUES (1, '', NULL, NULL, 0, NULL, NULL), (2, 'Výrobce A', NULL, NULL, 300, NULL, NULL);
INSERT INTO Texty VALUES ('{UVOD}', '{UVOD}', X'789C2B2DCB4FC9CB54282E294ACCCB4E04002B0B05AA', NULL);
INSERT INTO ChangeLog VALUES ('Konstrukce', NULL, 0), ('Konstrukce', NULL, 1);
INSERT INTO SysUQID (ZID, PCID) VALUES (150, 'PC1');
INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, MezniStavy, Aktivni, Zdroj, GUID) VALUES
  (1, 'vzor 1', '', '', 1, 1, 1, 0, 30, 0, 'EI', 1, 2, NULL),
  (2, 'vzor 2', '', '', 1, 2, 1, 0, 30, 0, 'EI', 1, 2, NULL),
  (3, 'vzor 3', '', '', 1, 1, 1, 0, 30, 0, 'EI', 1, 2, NULL),
  (157286410, 'Stěna SDK', 'W112', '100', 157286403, 157286401, 1, 0, 60, 0, 'EI', 0, 150, '{A}'),
  (11, 'Dveře', 'D1', '800', 2, 1, 2, 1, 30, 1, 'EW', 1, 300, '{B}'),
  (12, 'Okno', 'O1', '', 1, 1, 1, 0, 15, 0, 'E', 1, 50, NULL);

CREATE TRIGGER [Konstrukce_After_Update] AFTER UPDATE ON Konstrukce
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Konstrukce', 1, DATETIME('NOW'));
END;
CREATE TRIGGER [Konstrukce_After_Delete] AFTER DELETE ON Konstrukce
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Konstrukce', 0, DATETIME('NOW'));
END;
CREATE TRIGGER [Before_Delete_PO] BEFORE DELETE ON Popisy
BEGIN
  UPDATE Konstrukce SET DlouhyPopis = 1 WHERE DlouhyPopis = OLD.ID;
END;
CREATE TRIGGER [SysUQID_After_Insert] AFTER INSERT ON SysUQID
BEGIN
  UPDATE SysUQID SET CreateDate = DATETIME('NOW'), LastUse = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE VIEW [KonstrukceView] AS SELECT K.ID, K.Nazev, K.Typ, K.Velikost, KP.Popis AS ShortPopis, K.Poznamka, K.Odolnost, K.MezniStavy, K.Zdroj FROM Konstrukce K INNER JOIN KratkePopisy KP ON K.KratkyPopis = KP.ID;
