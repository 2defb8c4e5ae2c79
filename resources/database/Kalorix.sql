; The migration script of the construction database: section N brings a file from version N-1 to N,
; section CLIENT N runs after it on a client database. Blocks are separated by empty lines.
[Main]
VerzeDB=14

[5]
-- Synchronisation bookkeeping of the version row.
ALTER TABLE System ADD COLUMN VerzeVzdaleneDB INTEGER NOT NULL DEFAULT 0;
ALTER TABLE System ADD COLUMN PosledniUpdate DATETIME;

[6]
-- Data repair.
UPDATE OR IGNORE KratkePopisy SET Popis = 'požární uzávìr' WHERE ID = 2;
UPDATE KratkePopisy SET JeUzaver = 0 WHERE JeUzaver IS NULL;
UPDATE Konstrukce SET JeUzaver = 0 WHERE JeUzaver IS NULL;
UPDATE Konstrukce SET JeMinOdolnost = 0 WHERE JeMinOdolnost IS NULL;
UPDATE Konstrukce SET Aktivni = 0 WHERE Aktivni IS NULL;

-- Konstrukce rebuilt with GUID and its unique key.
ALTER TABLE Konstrukce RENAME TO Konstrukce_old;
CREATE TABLE Konstrukce (
  ID INTEGER PRIMARY KEY,
  Nazev CHAR(50) NOT NULL,
  Typ CHAR(50),
  Velikost CHAR(50),
  KratkyPopis INTEGER DEFAULT 1,
  DlouhyPopis INTEGER DEFAULT 1,
  Vyrobce INTEGER DEFAULT 1,
  JeUzaver BOOLEAN DEFAULT 0,
  Odolnost INTEGER NOT NULL,
  JeMinOdolnost BOOLEAN DEFAULT 0,
  MezniStavy CHAR(10),
  DruhKonstrukce CHAR(3),
  ReakceNaPozar CHAR(3),
  VyvinKoure CHAR(2),
  HoriciKapky CHAR(2),
  IndexSireniPlamene INTEGER,
  LzePouzitPro INT64 NOT NULL DEFAULT 0,
  Vytvoril CHAR(20),
  DatumVytvoreni DATETIME DEFAULT (DATETIME('NOW')),
  Upravil CHAR(20),
  DatumUpravy DATETIME,
  Podklad INTEGER DEFAULT 1,
  CisloCertifikatu CHAR(40),
  UrlCertifikatu CHAR(150),
  PlatnostCertifikatu DATE,
  ZneplatneniCertifikatu DATE,
  Poznamka CHAR(50),
  Aktivni BOOLEAN DEFAULT 1,
  Zdroj INTEGER NOT NULL DEFAULT 0,
  LastEdit DATETIME,
  GUID GUID,
  Podlaha CHAR(5),
  StresniPlast CHAR(12),
  Kabely CHAR(16)
);
INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, MezniStavy, DruhKonstrukce, ReakceNaPozar, VyvinKoure, HoriciKapky, IndexSireniPlamene, LzePouzitPro, Vytvoril, DatumVytvoreni, Upravil, DatumUpravy, Podklad, CisloCertifikatu, UrlCertifikatu, PlatnostCertifikatu, ZneplatneniCertifikatu, Poznamka, Aktivni, Zdroj, LastEdit, Podlaha, StresniPlast, Kabely)
  SELECT ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, MezniStavy, DruhKonstrukce, ReakceNaPozar, VyvinKoure, HoriciKapky, IndexSireniPlamene, LzePouzitPro, Vytvoril, DatumVytvoreni, Upravil, DatumUpravy, Podklad, CisloCertifikatu, UrlCertifikatu, PlatnostCertifikatu, ZneplatneniCertifikatu, Poznamka, Aktivni, Zdroj, LastEdit, Podlaha, StresniPlast, Kabely FROM Konstrukce_old;
DROP TABLE Konstrukce_old;
CREATE UNIQUE INDEX uqAll_Konstrukce ON Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj);

CREATE TRIGGER [Konstrukce_Insert] AFTER INSERT ON Konstrukce
BEGIN
  UPDATE Konstrukce SET ID = ((SELECT ID FROM System LIMIT 1) << 20) | NEW.rowid, LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [After_Insert_KP] AFTER INSERT ON KratkePopisy
BEGIN
  UPDATE KratkePopisy SET ID = ((SELECT ID FROM System LIMIT 1) << 20) | NEW.rowid, LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [After_Insert_DP] AFTER INSERT ON Popisy
BEGIN
  UPDATE Popisy SET ID = ((SELECT ID FROM System LIMIT 1) << 20) | NEW.rowid, LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [After_Insert_VY] AFTER INSERT ON Vyrobci
BEGIN
  UPDATE Vyrobci SET ID = ((SELECT ID FROM System LIMIT 1) << 20) | NEW.rowid, LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

CREATE TABLE SysUQID (
  UQID INTEGER PRIMARY KEY AUTOINCREMENT,
  ZID INTEGER NOT NULL,
  PCID CHAR(128) NOT NULL,
  Popis CHAR(128),
  ComputerInfo BLOB,
  CreateDate DATETIME,
  LastUse DATETIME
);

CREATE TRIGGER [SysUQID_After_Insert] AFTER INSERT ON SysUQID
BEGIN
  UPDATE SysUQID SET CreateDate = DATETIME('NOW'), LastUse = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [SysUQID_After_Update] AFTER UPDATE ON SysUQID
BEGIN
  UPDATE SysUQID SET LastUse = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

[7]
ALTER TABLE System ADD COLUMN PosledniUpdateServer DATETIME;
ALTER TABLE Podklady ADD COLUMN LastEdit DATETIME;
ALTER TABLE Zdroje ADD COLUMN LastEdit DATETIME;

CREATE TABLE ChangeLog (
  TabName CHAR(40) NOT NULL,
  LastEdit DATETIME,
  TypeEdit SMALLINT,
  PRIMARY KEY (TabName, TypeEdit)
);
INSERT INTO ChangeLog (TabName, TypeEdit) SELECT name, 0 FROM sqlite_master WHERE type = 'table' AND sql LIKE '%lastedit%';
INSERT INTO ChangeLog (TabName, TypeEdit) SELECT name, 1 FROM sqlite_master WHERE type = 'table' AND sql LIKE '%lastedit%';

-- The numbering trigger of version 6 goes.
DROP TRIGGER IF EXISTS [Konstrukce_Insert];

CREATE TRIGGER [Konstrukce_After_Insert] AFTER INSERT ON Konstrukce
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Konstrukce', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [Konstrukce_After_Update] AFTER UPDATE ON Konstrukce
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Konstrukce', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [Konstrukce_After_Delete] AFTER DELETE ON Konstrukce
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Konstrukce', 0, DATETIME('NOW'));
END;

CREATE TRIGGER [After_Insert_KP] AFTER INSERT ON KratkePopisy
BEGIN
  UPDATE KratkePopisy SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('KratkePopisy', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [After_UPDATE_KP] AFTER UPDATE ON KratkePopisy
BEGIN
  UPDATE KratkePopisy SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('KratkePopisy', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [After_Delete_KP] AFTER DELETE ON KratkePopisy
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('KratkePopisy', 0, DATETIME('NOW'));
END;

CREATE TRIGGER [After_Insert_DP] AFTER INSERT ON Popisy
BEGIN
  UPDATE Popisy SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Popisy', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [After_UPDATE_DP] AFTER UPDATE ON Popisy
BEGIN
  UPDATE Popisy SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Popisy', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [After_Delete_DP] AFTER DELETE ON Popisy
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Popisy', 0, DATETIME('NOW'));
END;

CREATE TRIGGER [After_Insert_VY] AFTER INSERT ON Vyrobci
BEGIN
  UPDATE Vyrobci SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Vyrobci', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [After_UPDATE_VY] AFTER UPDATE ON Vyrobci
BEGIN
  UPDATE Vyrobci SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Vyrobci', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [After_Delete_VY] AFTER DELETE ON Vyrobci
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Vyrobci', 0, DATETIME('NOW'));
END;

CREATE TRIGGER [Podklady_After_Insert] AFTER INSERT ON Podklady
BEGIN
  UPDATE Podklady SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Podklady', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [Podklady_After_Update] AFTER UPDATE ON Podklady
BEGIN
  UPDATE Podklady SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Podklady', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [Podklady_After_Delete] AFTER DELETE ON Podklady
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Podklady', 0, DATETIME('NOW'));
END;

CREATE TRIGGER [Zdroje_After_Insert] AFTER INSERT ON Zdroje
BEGIN
  UPDATE Zdroje SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Zdroje', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [Zdroje_After_Update] AFTER UPDATE ON Zdroje
BEGIN
  UPDATE Zdroje SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Zdroje', 1, DATETIME('NOW'));
END;

CREATE TRIGGER [Zdroje_After_Delete] AFTER DELETE ON Zdroje
BEGIN
  INSERT OR REPLACE INTO ChangeLog (TabName, TypeEdit, LastEdit) VALUES ('Zdroje', 0, DATETIME('NOW'));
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

[8]
CREATE TABLE Deleted (
  TableName CHAR(20) NOT NULL,
  ID INT NOT NULL,
  Tick DATETIME DEFAULT (DATETIME('NOW'))
);

-- One empty long description and no sample constructions.
DELETE FROM Popisy WHERE ID IN (1, 2);
INSERT INTO Popisy (ID, Identifikator, Zdroj) VALUES (1, '- nezadáno -', 0);
DELETE FROM Konstrukce WHERE ID IN (1, 2, 3);

-- Authors: the two of the program below 100, the others active and not certified.
ALTER TABLE Zdroje ADD COLUMN Aktivni BOOLEAN DEFAULT 1;
ALTER TABLE Zdroje ADD COLUMN Certifikovany BOOLEAN DEFAULT 0;
ALTER TABLE Zdroje ADD COLUMN Status INTEGER DEFAULT 1;
ALTER TABLE Zdroje ADD COLUMN LastPub DATETIME;
DELETE FROM Zdroje WHERE ID < 100;
INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES
  (1, '- neznámý -', 0, 0, 0, 0),
  (2, 'Kalorix Office', 1, 1, 1, 0);
UPDATE Zdroje SET Aktivni = 1, Certifikovany = 0, Status = 1 WHERE ID >= 100;
-- A construction whose move to author 1 would clash with another keeps its author.
UPDATE OR IGNORE Konstrukce SET Zdroj = 1 WHERE Zdroj < 100;
UPDATE Konstrukce SET Aktivni = 1;

ALTER TABLE System ADD COLUMN TriggerStatus INTEGER NOT NULL DEFAULT 1;

ALTER TABLE KratkePopisy ADD COLUMN LastPub DATETIME;
ALTER TABLE Popisy ADD COLUMN LastPub DATETIME;
ALTER TABLE Vyrobci ADD COLUMN LastPub DATETIME;
ALTER TABLE Konstrukce ADD COLUMN LastPub DATETIME;

-- Podklady rebuilt with automatic numbering and a unique name.
ALTER TABLE Podklady RENAME TO Podklady_old;
CREATE TABLE Podklady (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Podklad CHAR(80),
  LastEdit DATETIME,
  LastPub DATETIME
);
INSERT INTO Podklady (ID, Podklad, LastEdit) SELECT ID, Podklad, LastEdit FROM Podklady_old;
DROP TABLE Podklady_old;
CREATE UNIQUE INDEX uqPodklad ON Podklady (Podklad);

CREATE TRIGGER [Konstrukce_After_Delete] AFTER DELETE ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Konstrukce', OLD.ID);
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

[CLIENT 8]
-- The version row carries the own author id.
UPDATE System SET ID = COALESCE((SELECT CAST(Hodnota AS INTEGER) FROM Config WHERE Uzivatel = '*' AND Sekce = 'UserConfig'
  AND Identifikator = 'Serial' AND CAST(Hodnota AS INTEGER) <> 0), ID);

CREATE TRIGGER [Zdroje_Before_Delete] BEFORE DELETE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  SELECT RAISE(ABORT, 'Autora nelze v programu odstranit!');
END;

CREATE TRIGGER [Podklady_Before_Delete] BEFORE DELETE ON Podklady
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  SELECT RAISE(ABORT, 'Podklad nelze v programu odstranit!');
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

CREATE TRIGGER [Konstrukce_After_Insert] AFTER INSERT ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW'), ID = (SELECT MIN(ID) FROM Konstrukce) - 1 WHERE rowid = NEW.rowid;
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

CREATE TRIGGER [Konstrukce_After_Update] AFTER UPDATE ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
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

-- Rows of the other authors become local rows, with the triggers off. A negated id that is taken
-- goes below every id of the table instead, so no row is lost to a key clash.
UPDATE System SET TriggerStatus = 0;
UPDATE Konstrukce SET ID = CASE WHEN NOT EXISTS (SELECT 1 FROM Konstrukce X WHERE X.ID = -Konstrukce.ID) THEN -ID
  ELSE (SELECT MIN(MIN(ID), -MAX(ID), 0) FROM Konstrukce) - ID END
  WHERE Zdroj > 10 AND ID > 0;
UPDATE Popisy SET ID = CASE WHEN NOT EXISTS (SELECT 1 FROM Popisy X WHERE X.ID = -Popisy.ID) THEN -ID
  ELSE (SELECT MIN(MIN(ID), -MAX(ID), 0) FROM Popisy) - ID END
  WHERE Zdroj > 10 AND ID > 0;
UPDATE KratkePopisy SET ID = CASE WHEN NOT EXISTS (SELECT 1 FROM KratkePopisy X WHERE X.ID = -KratkePopisy.ID) THEN -ID
  ELSE (SELECT MIN(MIN(ID), -MAX(ID), 0) FROM KratkePopisy) - ID END
  WHERE Zdroj > 10 AND ID > 0;
UPDATE Vyrobci SET ID = CASE WHEN NOT EXISTS (SELECT 1 FROM Vyrobci X WHERE X.ID = -Vyrobci.ID) THEN -ID
  ELSE (SELECT MIN(MIN(ID), -MAX(ID), 0) FROM Vyrobci) - ID END
  WHERE Zdroj > 10 AND ID > 0;
UPDATE System SET TriggerStatus = 1;

[SERVER 8]
-- The server's own database; never run by the client.

[10]
-- Konstrukce rebuilt with Typ, Velikost and MezniStavy never NULL.
ALTER TABLE Konstrukce RENAME TO Konstrukce_old;
CREATE TABLE Konstrukce (
  ID INTEGER PRIMARY KEY,
  Nazev CHAR(50) NOT NULL,
  Typ CHAR(50) NOT NULL DEFAULT '',
  Velikost CHAR(50) NOT NULL DEFAULT '',
  KratkyPopis INTEGER DEFAULT 1,
  DlouhyPopis INTEGER DEFAULT 1,
  Vyrobce INTEGER DEFAULT 1,
  JeUzaver BOOLEAN DEFAULT 0,
  Odolnost INTEGER NOT NULL,
  JeMinOdolnost BOOLEAN DEFAULT 0,
  MezniStavy CHAR(10) NOT NULL DEFAULT '',
  DruhKonstrukce CHAR(3),
  ReakceNaPozar CHAR(3),
  VyvinKoure CHAR(2),
  HoriciKapky CHAR(2),
  IndexSireniPlamene INTEGER,
  LzePouzitPro INT64 NOT NULL DEFAULT 0,
  Vytvoril CHAR(20),
  DatumVytvoreni DATETIME DEFAULT (DATETIME('NOW')),
  Upravil CHAR(20),
  DatumUpravy DATETIME,
  Podklad INTEGER DEFAULT 1,
  CisloCertifikatu CHAR(40),
  UrlCertifikatu CHAR(150),
  PlatnostCertifikatu DATE,
  ZneplatneniCertifikatu DATE,
  Poznamka CHAR(50),
  Aktivni BOOLEAN DEFAULT 1,
  Zdroj INTEGER NOT NULL DEFAULT 0,
  LastEdit DATETIME,
  GUID GUID,
  Podlaha CHAR(5),
  StresniPlast CHAR(12),
  Kabely CHAR(16),
  LastPub DATETIME
);
INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, MezniStavy, DruhKonstrukce, ReakceNaPozar, VyvinKoure, HoriciKapky, IndexSireniPlamene, LzePouzitPro, Vytvoril, DatumVytvoreni, Upravil, DatumUpravy, Podklad, CisloCertifikatu, UrlCertifikatu, PlatnostCertifikatu, ZneplatneniCertifikatu, Poznamka, Aktivni, Zdroj, LastEdit, GUID, Podlaha, StresniPlast, Kabely, LastPub)
  SELECT ID, Nazev, COALESCE(Typ, ''), COALESCE(Velikost, ''), KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, COALESCE(MezniStavy, ''), DruhKonstrukce, ReakceNaPozar, VyvinKoure, HoriciKapky, IndexSireniPlamene, LzePouzitPro, Vytvoril, DatumVytvoreni, Upravil, DatumUpravy, Podklad, CisloCertifikatu, UrlCertifikatu, PlatnostCertifikatu, ZneplatneniCertifikatu, Poznamka, Aktivni, Zdroj, LastEdit, GUID, Podlaha, StresniPlast, Kabely, LastPub FROM Konstrukce_old;
DROP TABLE Konstrukce_old;
CREATE UNIQUE INDEX uqAll_Konstrukce ON Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj);

CREATE TRIGGER [Konstrukce_After_Delete] AFTER DELETE ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Konstrukce', OLD.ID);
END;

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

[11]
-- Zdroje rebuilt with a unique author id.
ALTER TABLE Zdroje RENAME TO Zdroje_old;
CREATE TABLE Zdroje (
  ID INTEGER NOT NULL,
  Name CHAR(50),
  Email CHAR(50),
  Phone CHAR(50),
  Poradi INTEGER,
  LastEdit DATETIME,
  Aktivni BOOLEAN DEFAULT 1,
  Certifikovany BOOLEAN DEFAULT 0,
  Status INTEGER DEFAULT 1,
  LastPub DATETIME
);
INSERT INTO Zdroje (ID, Name, Email, Phone, Poradi, LastEdit, Aktivni, Certifikovany, Status, LastPub)
  SELECT ID, Name, Email, Phone, Poradi, LastEdit, Aktivni, Certifikovany, Status, LastPub FROM Zdroje_old;
DROP TABLE Zdroje_old;
CREATE UNIQUE INDEX uqID_Zdroje ON Zdroje (ID);

CREATE TRIGGER [Zdroje_After_Delete] AFTER DELETE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) > 0
BEGIN
  INSERT INTO Deleted (TableName, ID) VALUES ('Zdroje', OLD.ID);
END;

CREATE TRIGGER [Zdroje_Before_Delete] BEFORE DELETE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  SELECT RAISE(ABORT, 'Autora nelze v programu odstranit!');
END;

CREATE TRIGGER [Zdroje_After_Update] AFTER UPDATE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Zdroje SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [Zdroje_After_Insert] AFTER INSERT ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Zdroje SET LastEdit = DATETIME('NOW') WHERE rowid = NEW.rowid;
END;

[12]
CREATE TRIGGER [Konstrukce_After_Insert] AFTER INSERT ON Konstrukce
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Konstrukce SET LastEdit = DATETIME('NOW'),
    ID = CASE WHEN (SELECT MIN(ID) FROM Konstrukce) > 0 THEN -1 ELSE (SELECT MIN(ID) FROM Konstrukce) - 1 END
  WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [After_Insert_KP] AFTER INSERT ON KratkePopisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE KratkePopisy SET LastEdit = DATETIME('NOW'),
    ID = CASE WHEN (SELECT MIN(ID) FROM KratkePopisy) > 0 THEN -1 ELSE (SELECT MIN(ID) FROM KratkePopisy) - 1 END
  WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [After_Insert_DP] AFTER INSERT ON Popisy
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Popisy SET LastEdit = DATETIME('NOW'),
    ID = CASE WHEN (SELECT MIN(ID) FROM Popisy) > 0 THEN -1 ELSE (SELECT MIN(ID) FROM Popisy) - 1 END
  WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER [After_Insert_VY] AFTER INSERT ON Vyrobci
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  UPDATE Vyrobci SET LastEdit = DATETIME('NOW'),
    ID = CASE WHEN (SELECT MIN(ID) FROM Vyrobci) > 0 THEN -1 ELSE (SELECT MIN(ID) FROM Vyrobci) - 1 END
  WHERE rowid = NEW.rowid;
END;

[13]
-- The report definitions are made again from the shipped ones.
DROP TABLE IF EXISTS ReportDefine;
DROP TABLE IF EXISTS ReportStruct;
CREATE TABLE ReportDefine (
  GUID UNIQUEIDENTIFIER NOT NULL,
  Nazev VARCHAR(128) NOT NULL,
  Popis TEXT,
  Definice BLOB,
  Ikona INTEGER DEFAULT 2
);
CREATE TABLE ReportStruct (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Parent INT,
  Poradi INT NOT NULL DEFAULT 0,
  Jmeno VARCHAR(128),
  Nadpis VARCHAR(255),
  TiskNadpisu BOOLEAN DEFAULT 1,
  Text BLOB,
  Definice UNIQUEIDENTIFIER,
  Tisk BOOLEAN NOT NULL DEFAULT 1,
  TisknoutPrazdne BOOLEAN DEFAULT 1,
  Editor VARCHAR(64),
  OldEditor VARCHAR(64),
  GUID UNIQUEIDENTIFIER,
  Oddil VARCHAR(128),
  Popis BLOB,
  Level INT NOT NULL DEFAULT 0,
  Idx INT,
  StylNadpisu VARCHAR(64),
  TypObsahu INTEGER DEFAULT 0,
  NewPage BOOLEAN DEFAULT 0,
  Ikona INTEGER DEFAULT 0,
  StavebniObjekt BOOLEAN DEFAULT 1,
  TypStavby INT DEFAULT -1,
  TypObjektu INT DEFAULT -1,
  TypVystupu INT DEFAULT -1,
  StupenDokumentace INT DEFAULT -1
);

[14]
CREATE TABLE IF NOT EXISTS ServerIDs (
  TableName CHAR(20) NOT NULL,
  LocalID INT NOT NULL,
  ServerID INT NOT NULL,
  PRIMARY KEY (TableName, LocalID)
);
