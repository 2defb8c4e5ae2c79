-- A client construction database of schema version 8 (after CLIENT 8): Deleted, the authors with
-- their flags, TriggerStatus, LastPub and the client triggers; the own rows of author 150 still
-- positive (row 5 meets a local row -5), NULLs left in Typ, Velikost and MezniStavy, and row 22
-- that equals row 21 once its empty Typ is filled.
CREATE TABLE System (ID INTEGER NOT NULL PRIMARY KEY DEFAULT 1, VerzeDB INTEGER NOT NULL DEFAULT 0, VerzeProgramu CHAR(20), VerzeVzdaleneDB INTEGER NOT NULL DEFAULT 0, PosledniUpdate DATETIME, PosledniUpdateServer DATETIME, TriggerStatus INTEGER NOT NULL DEFAULT 1);
INSERT INTO System (ID, VerzeDB, VerzeProgramu) VALUES (150, 8, '2018.1.8');
CREATE TABLE Konstrukce (ID INTEGER PRIMARY KEY, Nazev CHAR(50) NOT NULL, Typ CHAR(50), Velikost CHAR(50), KratkyPopis INTEGER DEFAULT 1, DlouhyPopis INTEGER DEFAULT 1, Vyrobce INTEGER DEFAULT 1, JeUzaver BOOLEAN DEFAULT 0, Odolnost INTEGER NOT NULL, JeMinOdolnost BOOLEAN DEFAULT 0, MezniStavy CHAR(10), DruhKonstrukce CHAR(3), ReakceNaPozar CHAR(3), VyvinKoure CHAR(2), HoriciKapky CHAR(2), IndexSireniPlamene INTEGER, LzePouzitPro INT64 NOT NULL DEFAULT 0, Vytvoril CHAR(20), DatumVytvoreni DATETIME DEFAULT (DATETIME('NOW')), Upravil CHAR(20), DatumUpravy DATETIME, Podklad INTEGER DEFAULT 1, CisloCertifikatu CHAR(40), UrlCertifikatu CHAR(150), PlatnostCertifikatu DATE, ZneplatneniCertifikatu DATE, Poznamka CHAR(50), Aktivni BOOLEAN DEFAULT 1, Zdroj INTEGER NOT NULL DEFAULT 0, LastEdit DATETIME, GUID GUID, Podlaha CHAR(5), StresniPlast CHAR(12), Kabely CHAR(16), LastPub DATETIME);
CREATE UNIQUE INDEX uqAll_Konstrukce ON Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj);
CREATE TABLE KratkePopisy (ID INTEGER PRIMARY KEY, Popis CHAR(100), Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME, JeUzaver BOOLEAN, LzePouzitPro INT64, LastPub DATETIME);
CREATE UNIQUE INDEX uqNazevKP ON KratkePopisy (Popis);
CREATE TABLE Popisy (ID INTEGER PRIMARY KEY, Identifikator CHAR(50) NOT NULL, Popis BLOB, Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME, LastPub DATETIME);
CREATE UNIQUE INDEX uqIdentifikator ON Popisy (Identifikator);
CREATE TABLE Vyrobci (ID INTEGER PRIMARY KEY, Nazev CHAR(100) NOT NULL, Podklad CHAR(100), URL CHAR(255), Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME, LastPub DATETIME);
CREATE UNIQUE INDEX uqNazevVY ON Vyrobci (Nazev);
CREATE TABLE Podklady (ID INTEGER PRIMARY KEY AUTOINCREMENT, Podklad CHAR(80), LastEdit DATETIME, LastPub DATETIME);
CREATE UNIQUE INDEX uqPodklad ON Podklady (Podklad);
CREATE TABLE Zdroje (ID INTEGER, Name CHAR(50), Email CHAR(50), Phone CHAR(50), Poradi INTEGER, LastEdit DATETIME, Aktivni BOOLEAN DEFAULT 1, Certifikovany BOOLEAN DEFAULT 0, Status INTEGER DEFAULT 1, LastPub DATETIME);
CREATE TABLE Pohledy (Name CHAR(30) NOT NULL, GridView CHAR(128), Omezeni INT64, RO BOOLEAN DEFAULT 0, Data BLOB, Filter BLOB);
CREATE UNIQUE INDEX uqNamePohledy ON Pohledy (Name, GridView);
CREATE TABLE Filtry (Name CHAR(30) NOT NULL, RO BOOLEAN DEFAULT 0, Filter BLOB, Omezeni INT64);
CREATE UNIQUE INDEX uqNameFiltry ON Filtry (Name);
CREATE TABLE Config (Uzivatel CHAR(32) NOT NULL ON CONFLICT FAIL, Sekce CHAR(32) NOT NULL ON CONFLICT FAIL, Identifikator CHAR(32) NOT NULL ON CONFLICT FAIL, Hodnota TEXT(255));
CREATE UNIQUE INDEX uqRecord ON Config (Uzivatel, Sekce, Identifikator);
CREATE TABLE Texty (ControlName CHAR(50) NOT NULL, Name NCHAR(128) NOT NULL, Text BLOB, Nahled BLOB, PRIMARY KEY (ControlName, Name));
CREATE TABLE ChangeLog (TabName CHAR(40) NOT NULL, LastEdit DATETIME, TypeEdit SMALLINT, PRIMARY KEY (TabName, TypeEdit));
CREATE TABLE Deleted (TableName CHAR(20) NOT NULL, ID INT NOT NULL, Tick DATETIME DEFAULT (DATETIME('NOW')));
CREATE TABLE SysUQID (UQID INTEGER PRIMARY KEY AUTOINCREMENT, ZID INTEGER NOT NULL, PCID CHAR(128) NOT NULL, Popis CHAR(128), ComputerInfo BLOB, CreateDate DATETIME, LastUse DATETIME);

INSERT INTO Config VALUES ('*', 'UserConfig', 'Serial', '150');
INSERT INTO Podklady (ID, Podklad) VALUES (1, ''), (2, 'Protokol');
INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES (1, '- neznámý -', 0, 0, 0, 0), (2, 'Kalorix Office', 1, 1, 1, 0), (150, 'Projekce s.r.o.', 2, 1, 0, 1), (300, 'Jiný autor', 3, 1, 0, 1);
INSERT INTO KratkePopisy (ID, Popis, Zdroj, JeUzaver, LzePouzitPro) VALUES (1, '', 0, 0, 0), (2, 'požární uzávěr', 2, 1, 0), (7, 'stěna', 150, 0, 0);
INSERT INTO Popisy (ID, Identifikator, Popis, Zdroj) VALUES (1, '- nezadáno -', NULL, 0), (8, 'Deska', X'789C4BC9C92FCDA85428C82FC82C5648492DCEAE040043D90721', 150);
INSERT INTO Vyrobci (ID, Nazev, Zdroj) VALUES (1, '', 0), (2, 'Výrobce A', 300), (-1, 'Můj výrobce', 150);
INSERT INTO Texty VALUES ('{UVOD}', '{UVOD}', X'789C2B2DCB4FC9CB54282E294ACCCB4E04002B0B05AA', NULL);
INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, MezniStavy, Aktivni, Zdroj, GUID) VALUES
  (5, 'Stěna SDK', 'W112', NULL, 7, 8, -1, 0, 60, 0, 'EI', 1, 150, '{A}'),
  (-5, 'Příčka', 'W111', '75', 7, 1, 1, 0, 30, 0, NULL, 1, 150, '{C}'),
  (11, 'Dveře', 'D1', '800', 2, 1, 2, 1, 30, 1, 'EW', 1, 300, '{B}'),
  (21, 'Okno', '', 'x', 1, 1, 1, 0, 30, 0, 'EW', 1, 300, '{D}'),
  (22, 'Okno', NULL, 'x', 1, 1, 1, 0, 30, 0, 'EW', 1, 300, '{E}');

CREATE TRIGGER [Konstrukce_After_Insert] AFTER INSERT ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW'), ID = (SELECT MIN(ID) FROM Konstrukce) - 1 WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Konstrukce_After_Update] AFTER UPDATE ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Konstrukce_After_Delete] AFTER DELETE ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Konstrukce', OLD.ID);
END;
CREATE TRIGGER [After_Update_ID_KratkePopisy] AFTER UPDATE OF ID ON KratkePopisy
BEGIN
  UPDATE Konstrukce SET KratkyPopis = NEW.ID WHERE KratkyPopis = OLD.ID;
END;
CREATE TRIGGER [After_Update_ID_Popisy] AFTER UPDATE OF ID ON Popisy
BEGIN
  UPDATE Konstrukce SET DlouhyPopis = NEW.ID WHERE DlouhyPopis = OLD.ID;
END;
CREATE TRIGGER [After_Update_ID_Vyrobci] AFTER UPDATE OF ID ON Vyrobci
BEGIN
  UPDATE Konstrukce SET Vyrobce = NEW.ID WHERE Vyrobce = OLD.ID;
END;
CREATE TRIGGER [Zdroje_Before_Delete] BEFORE DELETE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  SELECT RAISE(ABORT, 'Autora nelze v programu odstranit!');
END;
CREATE TRIGGER [After_Insert_KP] AFTER INSERT ON KratkePopisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE KratkePopisy SET LastEdit = DATETIME('NOW'), ID = (SELECT MIN(ID) FROM KratkePopisy) - 1 WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [After_Insert_DP] AFTER INSERT ON Popisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Popisy SET LastEdit = DATETIME('NOW'), ID = (SELECT MIN(ID) FROM Popisy) - 1 WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [After_Insert_VY] AFTER INSERT ON Vyrobci
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Vyrobci SET LastEdit = DATETIME('NOW'), ID = (SELECT MIN(ID) FROM Vyrobci) - 1 WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [After_Delete_KP] AFTER DELETE ON KratkePopisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('KratkePopisy', OLD.ID);
END;
CREATE TRIGGER [After_Delete_DP] AFTER DELETE ON Popisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Popisy', OLD.ID);
END;
CREATE TRIGGER [After_Delete_VY] AFTER DELETE ON Vyrobci
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Vyrobci', OLD.ID);
END;
CREATE TRIGGER [Podklady_After_Delete] AFTER DELETE ON Podklady
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Podklady', OLD.ID);
END;
CREATE TRIGGER [Zdroje_After_Delete] AFTER DELETE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Zdroje', OLD.ID);
END;
CREATE TRIGGER [After_UPDATE_KP] AFTER UPDATE ON KratkePopisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE KratkePopisy SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [After_UPDATE_DP] AFTER UPDATE ON Popisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Popisy SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [After_UPDATE_VY] AFTER UPDATE ON Vyrobci
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Vyrobci SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Podklady_After_Insert] AFTER INSERT ON Podklady
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Podklady SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Podklady_After_Update] AFTER UPDATE ON Podklady
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Podklady SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Zdroje_After_Insert] AFTER INSERT ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Zdroje SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Zdroje_After_Update] AFTER UPDATE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Zdroje SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [Before_Delete_KP] BEFORE DELETE ON KratkePopisy
BEGIN
  UPDATE Konstrukce SET KratkyPopis = 1 WHERE KratkyPopis = OLD.ID;
END;
CREATE TRIGGER [Before_Delete_PO] BEFORE DELETE ON Popisy
BEGIN
  UPDATE Konstrukce SET DlouhyPopis = 1 WHERE DlouhyPopis = OLD.ID;
END;
CREATE TRIGGER [Before_Delete_VY] BEFORE DELETE ON Vyrobci
BEGIN
  UPDATE Konstrukce SET Vyrobce = 1 WHERE Vyrobce = OLD.ID;
END;
CREATE TRIGGER [Podklady_Before_Delete] BEFORE DELETE ON Podklady
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  SELECT RAISE(ABORT, 'Podklad nelze v programu odstranit!');
END;
CREATE TRIGGER [SysUQID_After_Insert] AFTER INSERT ON SysUQID
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE SysUQID SET CreateDate = DATETIME('NOW'), LastUse = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER [SysUQID_After_Update] AFTER UPDATE ON SysUQID
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE SysUQID SET LastUse = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;
CREATE VIEW [KonstrukceView] AS
SELECT K.ID, K.Nazev, K.Typ, K.Velikost, KP.Popis AS ShortPopis, K.Poznamka, K.JeUzaver, K.Odolnost,
  K.JeMinOdolnost, K.MezniStavy, K.DruhKonstrukce, K.ReakceNaPozar, K.VyvinKoure, K.HoriciKapky, K.Podlaha,
  K.StresniPlast, K.Kabely, K.IndexSireniPlamene, K.LzePouzitPro, K.Vytvoril, K.DatumVytvoreni, K.Upravil,
  K.DatumUpravy, K.CisloCertifikatu, K.UrlCertifikatu, K.PlatnostCertifikatu, K.ZneplatneniCertifikatu,
  K.Aktivni, K.Podklad, PO.Podklad AS PodkladText, ZD.Name AS ZdrojNazev, K.LastEdit, VY.Nazev AS VyrobceNazev,
  VY.URL AS VyrobceURL, VY.Podklad AS VyrobcePodklad, K.KratkyPopis, K.DlouhyPopis, K.Vyrobce, K.Zdroj, K.GUID
FROM Konstrukce K
  INNER JOIN KratkePopisy KP ON K.KratkyPopis = KP.ID
  INNER JOIN Vyrobci VY ON K.Vyrobce = VY.ID
  INNER JOIN Zdroje ZD ON K.Zdroj = ZD.ID AND ZD.Aktivni = 1
  INNER JOIN Podklady PO ON K.Podklad = PO.ID
WHERE K.Aktivni = 1;
