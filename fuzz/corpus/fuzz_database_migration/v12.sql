-- What a file of schema version 12 has beyond the current schema built before it: the report
-- tables of the older form with their rows, and the version 12 in the version row.
DROP TABLE ReportDefine;
DROP TABLE ReportStruct;
CREATE TABLE ReportDefine (GUID UNIQUEIDENTIFIER NOT NULL, Nazev VARCHAR(128) NOT NULL, Definice BLOB);
INSERT INTO ReportDefine VALUES ('{R1}', 'stará definice', NULL);
CREATE TABLE ReportStruct (ID INTEGER PRIMARY KEY AUTOINCREMENT, Parent INT, Jmeno VARCHAR(128));
INSERT INTO ReportStruct (Parent, Jmeno) VALUES (0, 'kapitola');
UPDATE System SET VerzeDB = 12, ID = 150, TriggerStatus = 0;
INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj) VALUES (-3, 'Moje', 30, 150);
INSERT INTO Zdroje (ID, Name, Aktivni) VALUES (150, 'Projekce s.r.o.', 1);
UPDATE System SET TriggerStatus = 1;
