-- A construction database of schema version 3: the version row, Texty (uncompressed), the long
-- descriptions uncompressed and the browse view with the long description.
CREATE TABLE System (ID INTEGER NOT NULL PRIMARY KEY DEFAULT 1, VerzeDB INTEGER NOT NULL DEFAULT 0, VerzeProgramu CHAR(20));
INSERT INTO System (ID, VerzeDB, VerzeProgramu) VALUES (150, 3, '2010.1.3');
CREATE TABLE Konstrukce (ID INTEGER PRIMARY KEY, Nazev CHAR(50) NOT NULL, Typ CHAR(50), Velikost CHAR(50), KratkyPopis INTEGER DEFAULT 1, DlouhyPopis INTEGER DEFAULT 1, Vyrobce INTEGER DEFAULT 1, JeUzaver BOOLEAN DEFAULT 0, Odolnost INTEGER NOT NULL, JeMinOdolnost BOOLEAN DEFAULT 0, MezniStavy CHAR(10), DruhKonstrukce CHAR(3), ReakceNaPozar CHAR(3), VyvinKoure CHAR(2), HoriciKapky CHAR(2), IndexSireniPlamene INTEGER, LzePouzitPro INT64 NOT NULL DEFAULT 0, Vytvoril CHAR(20), DatumVytvoreni DATETIME DEFAULT (DATETIME('NOW')), Upravil CHAR(20), DatumUpravy DATETIME, Podklad INTEGER DEFAULT 1, CisloCertifikatu CHAR(40), UrlCertifikatu CHAR(150), PlatnostCertifikatu DATE, ZneplatneniCertifikatu DATE, Poznamka CHAR(50), Aktivni BOOLEAN DEFAULT 1, Zdroj INTEGER NOT NULL DEFAULT 0, LastEdit DATETIME, Podlaha CHAR(5), StresniPlast CHAR(12), Kabely CHAR(16));
CREATE TABLE KratkePopisy (ID INTEGER PRIMARY KEY, Popis CHAR(100), Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME, JeUzaver BOOLEAN, LzePouzitPro INT64);
CREATE UNIQUE INDEX uqNazevKP ON KratkePopisy (Popis);
CREATE TABLE Popisy (ID INTEGER PRIMARY KEY, Identifikator CHAR(50) NOT NULL, Popis BLOB, Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME);
CREATE UNIQUE INDEX uqIdentifikator ON Popisy (Identifikator);
CREATE TABLE Vyrobci (ID INTEGER PRIMARY KEY, Nazev CHAR(100) NOT NULL, Podklad CHAR(100), URL CHAR(255), Zdroj INTEGER NOT NULL DEFAULT 0, ZID INTEGER, LastEdit DATETIME);
CREATE UNIQUE INDEX uqNazevVY ON Vyrobci (Nazev);
CREATE TABLE Podklady (ID INTEGER PRIMARY KEY, Podklad CHAR(80));
CREATE TABLE Zdroje (ID INTEGER, Name CHAR(50), Email CHAR(50), Phone CHAR(50), Poradi INTEGER);
CREATE TABLE Pohledy (Name CHAR(30) NOT NULL, GridView CHAR(128), Omezeni INT64, RO BOOLEAN DEFAULT 0, Data BLOB, Filter BLOB);
CREATE UNIQUE INDEX uqNamePohledy ON Pohledy (Name, GridView);
CREATE TABLE Filtry (Name CHAR(30) NOT NULL, RO BOOLEAN DEFAULT 0, Filter BLOB, Omezeni INT64);
CREATE UNIQUE INDEX uqNameFiltry ON Filtry (Name);
CREATE TABLE Config (Uzivatel CHAR(32) NOT NULL ON CONFLICT FAIL, Sekce CHAR(32) NOT NULL ON CONFLICT FAIL, Identifikator CHAR(32) NOT NULL ON CONFLICT FAIL, Hodnota TEXT(255));
CREATE UNIQUE INDEX uqRecord ON Config (Uzivatel, Sekce, Identifikator);
CREATE TABLE Texty (ControlName CHAR(50) NOT NULL, Name NCHAR(128) NOT NULL, Text BLOB, Nahled BLOB, PRIMARY KEY (ControlName, Name));

INSERT INTO Config VALUES ('*', 'UserConfig', 'Serial', '150');
INSERT INTO Podklady VALUES (1, ''), (2, 'Protokol');
INSERT INTO Zdroje VALUES (1, 'stary autor', NULL, NULL, 1), (2, 'Kalorix', NULL, NULL, 2), (150, 'Projekce s.r.o.', 'p@example.cz', NULL, 3), (300, 'Jiný autor', NULL, NULL, 4);
INSERT INTO KratkePopisy VALUES (1, '', 0, NULL, NULL, NULL, 0), (2, 'uzávěr', 2, NULL, NULL, NULL, 0), (3, 'stěna', 2, NULL, NULL, 0, 0);
INSERT INTO Popisy VALUES (1, 'prázdný', NULL, 0, NULL, NULL), (2, 'vzor', NULL, 0, NULL, NULL), (3, 'Deska', CAST('dlouhy popis desky' AS BLOB), 150, NULL, NULL);
INSERT INTO Vyrobci VALUES (1, '', NULL, NULL, 0, NULL, NULL), (2, 'Výrobce A', NULL, NULL, 300, NULL, NULL);
INSERT INTO Texty VALUES ('{UVOD}', '{UVOD}', CAST('uvodni stranka' AS BLOB), NULL), ('mmTexty', 'Popis', CAST('text' AS BLOB), NULL);
-- Sample rows 1 to 3 of the old program, an own construction of author 150 and one of author 300.
INSERT INTO Konstrukce (ID, Nazev, Typ, Velikost, KratkyPopis, DlouhyPopis, Vyrobce, JeUzaver, Odolnost, JeMinOdolnost, MezniStavy, Aktivni, Zdroj) VALUES
  (1, 'vzor 1', NULL, NULL, 1, 1, 1, NULL, 30, NULL, 'EI', 1, 2),
  (2, 'vzor 2', NULL, NULL, 1, 1, 1, NULL, 30, NULL, 'EI', 1, 2),
  (3, 'vzor 3', NULL, NULL, 1, 1, 1, NULL, 30, NULL, 'EI', 1, 2),
  (10, 'Stěna SDK', 'W112', NULL, 3, 3, 1, NULL, 60, NULL, 'EI', NULL, 150),
  (11, 'Dveře', 'D1', '800', 2, 1, 2, 1, 30, 1, 'EW', 1, 300);

CREATE VIEW [KonstrukceView] AS SELECT K.ID, K.Nazev, K.Typ, K.Velikost, KP.Popis AS ShortPopis, DP.Popis AS LongPopis, K.Poznamka, K.Odolnost, K.MezniStavy, K.Zdroj FROM Konstrukce K INNER JOIN KratkePopisy KP ON K.KratkyPopis = KP.ID INNER JOIN Popisy DP ON K.DlouhyPopis = DP.ID;
