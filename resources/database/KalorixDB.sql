-- The empty construction database of schema version 14, built when a database file is created.
-- Seed rows first, the triggers last, so that the seed rows keep their numbers.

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
CREATE UNIQUE INDEX uqAll_Konstrukce ON Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj);

CREATE TABLE KratkePopisy (
  ID INTEGER PRIMARY KEY,
  Popis CHAR(100),
  Zdroj INTEGER NOT NULL DEFAULT 0,
  ZID INTEGER,
  LastEdit DATETIME,
  JeUzaver BOOLEAN,
  LzePouzitPro INT64,
  LastPub DATETIME
);
CREATE UNIQUE INDEX uqNazevKP ON KratkePopisy (Popis);

CREATE TABLE Popisy (
  ID INTEGER PRIMARY KEY,
  Identifikator CHAR(50) NOT NULL,
  Popis BLOB,
  Zdroj INTEGER NOT NULL DEFAULT 0,
  ZID INTEGER,
  LastEdit DATETIME,
  LastPub DATETIME
);
CREATE UNIQUE INDEX uqIdentifikator ON Popisy (Identifikator);

CREATE TABLE Vyrobci (
  ID INTEGER PRIMARY KEY,
  Nazev CHAR(100) NOT NULL,
  Podklad CHAR(100),
  URL CHAR(255),
  Zdroj INTEGER NOT NULL DEFAULT 0,
  ZID INTEGER,
  LastEdit DATETIME,
  LastPub DATETIME
);
CREATE UNIQUE INDEX uqNazevVY ON Vyrobci (Nazev);

CREATE TABLE Podklady (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Podklad CHAR(80),
  LastEdit DATETIME,
  LastPub DATETIME
);
CREATE UNIQUE INDEX uqPodklad ON Podklady (Podklad);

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
CREATE UNIQUE INDEX uqID_Zdroje ON Zdroje (ID);

CREATE TABLE Pohledy (
  Name CHAR(30) NOT NULL,
  GridView CHAR(128),
  Omezeni INT64,
  RO BOOLEAN DEFAULT 0,
  Data BLOB,
  Filter BLOB
);
CREATE UNIQUE INDEX uqNamePohledy ON Pohledy (Name, GridView);

CREATE TABLE Filtry (
  Name CHAR(30) NOT NULL,
  RO BOOLEAN DEFAULT 0,
  Filter BLOB,
  Omezeni INT64
);
CREATE UNIQUE INDEX uqNameFiltry ON Filtry (Name);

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
  VerzeProgramu CHAR(20),
  VerzeVzdaleneDB INTEGER NOT NULL DEFAULT 0,
  PosledniUpdate DATETIME,
  PosledniUpdateServer DATETIME,
  TriggerStatus INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE ChangeLog (
  TabName CHAR(40) NOT NULL,
  LastEdit DATETIME,
  TypeEdit SMALLINT,
  PRIMARY KEY (TabName, TypeEdit)
);

CREATE TABLE Deleted (
  TableName CHAR(20) NOT NULL,
  ID INT NOT NULL,
  Tick DATETIME DEFAULT (DATETIME('NOW'))
);

-- The IDs the server handed out to new rows before the local commit of a run: a run whose
-- answer was lost is continued with the same IDs.
CREATE TABLE ServerIDs (
  TableName CHAR(20) NOT NULL,
  LocalID INT NOT NULL,
  ServerID INT NOT NULL,
  PRIMARY KEY (TableName, LocalID)
);

CREATE TABLE SysUQID (
  UQID INTEGER PRIMARY KEY AUTOINCREMENT,
  ZID INTEGER NOT NULL,
  PCID CHAR(128) NOT NULL,
  Popis CHAR(128),
  ComputerInfo BLOB,
  CreateDate DATETIME,
  LastUse DATETIME
);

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

-- Seed rows. The rows numbered 1 (the empty defaults), the two authors and the version row are
-- the database's own; the further kinds of document, kinds of construction, manufacturers and
-- views below are a small set of our own.
INSERT INTO System (ID, VerzeDB, TriggerStatus) VALUES (1, 14, 1);

INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES
  (1, '- neznámý -', 0, 0, 0, 0),
  (2, 'Kalorix Office', 1, 1, 1, 0);

INSERT INTO Podklady (ID, Podklad) VALUES
  (1, ''),
  (2, 'Protokol o klasifikaci'),
  (3, 'Osvědčení'),
  (4, 'Technický list výrobce'),
  (5, 'Tabulkové hodnoty normy');

INSERT INTO KratkePopisy (ID, Popis, Zdroj, JeUzaver, LzePouzitPro) VALUES
  (1, '', 0, 0, 0),
  (2, 'požární uzávěr', 2, 1, 0),
  (3, 'stěna nosná', 2, 0, 0),
  (4, 'stěna nenosná', 2, 0, 0),
  (5, 'strop', 2, 0, 0),
  (6, 'sloup', 2, 0, 0),
  (7, 'nosník', 2, 0, 0),
  (8, 'střešní plášť', 2, 0, 0),
  (9, 'podhled', 2, 0, 0),
  (10, 'obklad konstrukce', 2, 0, 0),
  (11, 'požární ucpávka', 2, 0, 0),
  (12, 'kabelový systém', 2, 0, 0);

INSERT INTO Popisy (ID, Identifikator, Zdroj) VALUES (1, '- nezadáno -', 0);

INSERT INTO Vyrobci (ID, Nazev, Podklad, URL, Zdroj) VALUES
  (1, '', NULL, NULL, 0),
  (2, 'Neuvedený výrobce (vzor)', 'údaje z normy', NULL, 2),
  (3, 'Vlastní provedení stavby (vzor)', 'projektová dokumentace', NULL, 2);

-- The shipped views of the database window's grid name their columns in order.
INSERT INTO Pohledy (Name, GridView, RO, Data) VALUES
  ('Základní pohled *', 'cxGrid1DBTableView1', 1, CAST('sloupce:Nazev,Typ,Velikost,Odolnost,MezniStavy,DruhKonstrukce,'
    || 'ReakceNaPozar,VyvinKoure,HoriciKapky,Podlaha,StresniPlast,Kabely,IndexSireniPlamene,ShortPopis,R,E,I,W,M,S,C,'
    || 'Poznamka,CisloCertifikatu,PlatnostCertifikatu,ZneplatneniCertifikatu,VyrobceNazev' AS BLOB)),
  ('Úplný pohled *', 'cxGrid1DBTableView1', 1, CAST('sloupce:Nazev,Typ,Velikost,Odolnost,MezniStavy,DruhKonstrukce,'
    || 'ReakceNaPozar,VyvinKoure,HoriciKapky,Podlaha,StresniPlast,Kabely,IndexSireniPlamene,ShortPopis,R,E,I,W,M,S,C,'
    || 'Poznamka,CisloCertifikatu,PlatnostCertifikatu,ZneplatneniCertifikatu,VyrobceNazev,JeUzaver,Vytvoril,'
    || 'DatumVytvoreni,Upravil,DatumUpravy,UrlCertifikatu,VyrobceURL,ZdrojNazev,VyrobcePodklad,FullNazev,'
    || 'FullVlastnosti,FullOdolnost,GUID,PodkladText' AS BLOB)),
  ('Zkrácený pohled *', 'cxGrid1DBTableView1', 1,
    CAST('sloupce:FullNazev,FullOdolnost,FullVlastnosti,ShortPopis,VyrobceNazev,ZdrojNazev' AS BLOB));

INSERT INTO Config (Uzivatel, Sekce, Identifikator, Hodnota) VALUES
  ('*', 'UserConfig', 'Serial', NULL),
  ('*', 'UserConfig', 'Admin', NULL),
  ('*', 'UserConfig', 'Name', NULL),
  ('*', 'UserConfig', 'Email', NULL),
  ('*', 'UserConfig', 'Phone', NULL),
  ('*', 'UserConfig', 'RunUpdate', NULL),
  ('*', 'UserConfig', 'TypUpdate', NULL),
  ('*', 'UserConfig', 'Comunity', NULL),
  ('*', 'UserConfig', 'NewAuthor', NULL),
  ('*', 'UserConfig', 'Interval', NULL),
  ('*', 'UserConfig', 'EditDB', NULL),
  ('*', 'EditDB', 'edMezniStavy', char(13, 10) || 'C' || char(13, 10) || 'EI' || char(13, 10) || 'R' || char(13, 10)
     || 'RE' || char(13, 10) || 'REI' || char(13, 10) || 'REW' || char(13, 10) || 'RI' || char(13, 10) || 'S'),
  ('*', 'EditDB', 'edOdolnost', '15' || char(13, 10) || '20' || char(13, 10) || '30' || char(13, 10) || '45'
     || char(13, 10) || '60' || char(13, 10) || '90' || char(13, 10) || '120' || char(13, 10) || '180'
     || char(13, 10) || '240' || char(13, 10) || '360'),
  ('*', 'EditDB', 'edReakceNaPozar', 'A1' || char(13, 10) || 'A2' || char(13, 10) || 'B' || char(13, 10) || 'C'
     || char(13, 10) || 'D' || char(13, 10) || 'E' || char(13, 10) || 'F'),
  ('*', 'EditDB', 'edVyvinKoure', 's1' || char(13, 10) || 's2' || char(13, 10) || 's3'),
  ('*', 'EditDB', 'edHoriciKapky', 'd0' || char(13, 10) || 'd1' || char(13, 10) || 'd2'),
  ('*', 'email', 'Prijemce', ''),
  ('*', 'email', 'Jmeno', 'Databáze konstrukcí'),
  ('*', 'email', 'Subject', 'Databáze konstrukcí Kalorix'),
  ('*', 'email', 'Telo', 'V příloze posílám databázi konstrukcí.');

-- Triggers of schema version 13. Each changes only the row just written.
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

CREATE TRIGGER [Zdroje_Before_Delete] BEFORE DELETE ON Zdroje
WHEN (SELECT TriggerStatus FROM System LIMIT 1) = 1
BEGIN
  SELECT RAISE(ABORT, 'Autora nelze v programu odstranit!');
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
