-- The community database on the server: the synchronised tables with the local names and columns,
-- the log of deletions, new IDs, and the rights of the authors. Run once by the server's owner.
-- Every author logs in as a role of its own, "autor_<ID>", member of kalorix_autor; row-level
-- security lets an author change its own rows, rows of authors who allow everybody (Status 1) and,
-- when certified, rows of authors who allow certified ones (Status 2). Members of kalorix_spravce
-- (maintainers) change every row, create authors and alone certify them. The schema's version is
-- in kx_schema; scripts/community-server.sh upgrades an older one.

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kalorix_autor') THEN
    CREATE ROLE kalorix_autor NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kalorix_spravce') THEN
    CREATE ROLE kalorix_spravce NOLOGIN;
  END IF;
END $$;

CREATE TABLE Zdroje (
  ID integer NOT NULL PRIMARY KEY,
  Name varchar(50),
  Email varchar(50),
  Phone varchar(50),
  Poradi integer,
  LastEdit timestamp(0),
  Aktivni boolean DEFAULT true,
  Certifikovany boolean DEFAULT false,
  Status integer DEFAULT 1,
  LastPub timestamp(0)
);

-- The clients have no author column for source documents: the server keeps who made each.
CREATE TABLE Podklady (
  ID integer PRIMARY KEY,
  Podklad varchar(80) UNIQUE,
  LastEdit timestamp(0),
  LastPub timestamp(0),
  Zdroj integer NOT NULL DEFAULT coalesce(substring(session_user::text FROM '^autor_([0-9]+)$')::integer, 0)
);

CREATE TABLE KratkePopisy (
  ID integer PRIMARY KEY,
  Popis varchar(100) UNIQUE,
  Zdroj integer NOT NULL DEFAULT 0,
  ZID integer,
  LastEdit timestamp(0),
  JeUzaver boolean,
  LzePouzitPro bigint,
  LastPub timestamp(0)
);

CREATE TABLE Popisy (
  ID integer PRIMARY KEY,
  Identifikator varchar(50) NOT NULL UNIQUE,
  Popis bytea,
  Zdroj integer NOT NULL DEFAULT 0,
  ZID integer,
  LastEdit timestamp(0),
  LastPub timestamp(0)
);

CREATE TABLE Vyrobci (
  ID integer PRIMARY KEY,
  Nazev varchar(100) NOT NULL UNIQUE,
  Podklad varchar(100),
  URL varchar(255),
  Zdroj integer NOT NULL DEFAULT 0,
  ZID integer,
  LastEdit timestamp(0),
  LastPub timestamp(0)
);

CREATE TABLE Konstrukce (
  ID integer PRIMARY KEY,
  Nazev varchar(50) NOT NULL,
  Typ varchar(50) NOT NULL DEFAULT ' ',
  Velikost varchar(50) NOT NULL DEFAULT ' ',
  KratkyPopis integer DEFAULT 1,
  DlouhyPopis integer DEFAULT 1,
  Vyrobce integer DEFAULT 1,
  JeUzaver boolean DEFAULT false,
  Odolnost integer NOT NULL,
  JeMinOdolnost boolean DEFAULT false,
  MezniStavy varchar(10) NOT NULL DEFAULT ' ',
  DruhKonstrukce varchar(3),
  ReakceNaPozar varchar(3),
  VyvinKoure varchar(2),
  HoriciKapky varchar(2),
  IndexSireniPlamene integer,
  LzePouzitPro bigint NOT NULL DEFAULT 0,
  Vytvoril varchar(20),
  DatumVytvoreni timestamp(0),
  Upravil varchar(20),
  DatumUpravy timestamp(0),
  Podklad integer DEFAULT 1,
  CisloCertifikatu varchar(40),
  UrlCertifikatu varchar(150),
  PlatnostCertifikatu date,
  ZneplatneniCertifikatu date,
  Poznamka varchar(50),
  Aktivni boolean DEFAULT true,
  Zdroj integer NOT NULL DEFAULT 0,
  LastEdit timestamp(0),
  GUID varchar(40),
  Podlaha varchar(5),
  StresniPlast varchar(12),
  Kabely varchar(16),
  LastPub timestamp(0),
  CONSTRAINT uqAll_Konstrukce UNIQUE (Nazev, Typ, Velikost, Odolnost, MezniStavy, Zdroj)
);

-- The rows every database starts with; the server keeps an empty text as one blank.
INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status) VALUES
  (1, '- neznámý -', 0, false, false, 0),
  (2, 'Kalorix Office', 1, true, true, 0);
INSERT INTO Podklady (ID, Podklad, Zdroj) VALUES
  (1, ' ', 0), (2, 'Protokol o klasifikaci', 2), (3, 'Osvědčení', 2), (4, 'Technický list výrobce', 2),
  (5, 'Tabulkové hodnoty normy', 2);
INSERT INTO KratkePopisy (ID, Popis, Zdroj, JeUzaver, LzePouzitPro) VALUES
  (1, ' ', 0, false, 0), (2, 'požární uzávěr', 2, true, 0), (3, 'stěna nosná', 2, false, 0),
  (4, 'stěna nenosná', 2, false, 0), (5, 'strop', 2, false, 0), (6, 'sloup', 2, false, 0),
  (7, 'nosník', 2, false, 0), (8, 'střešní plášť', 2, false, 0), (9, 'podhled', 2, false, 0),
  (10, 'obklad konstrukce', 2, false, 0), (11, 'požární ucpávka', 2, false, 0), (12, 'kabelový systém', 2, false, 0);
INSERT INTO Popisy (ID, Identifikator, Zdroj) VALUES (1, '- nezadáno -', 0);
INSERT INTO Vyrobci (ID, Nazev, Podklad, URL, Zdroj) VALUES
  (1, ' ', NULL, NULL, 0),
  (2, 'Neuvedený výrobce (vzor)', 'údaje z normy', NULL, 2),
  (3, 'Vlastní provedení stavby (vzor)', 'projektová dokumentace', NULL, 2);

-- The tables to synchronise (TypeEdit 0) and the IDs deleted on the server.
CREATE TABLE ChangeLog (
  TabName varchar(40) NOT NULL,
  LastEdit timestamp(0),
  TypeEdit smallint NOT NULL,
  PRIMARY KEY (TabName, TypeEdit)
);
INSERT INTO ChangeLog (TabName, TypeEdit) VALUES
  ('Zdroje', 0), ('Vyrobci', 0), ('Popisy', 0), ('Podklady', 0), ('KratkePopisy', 0), ('Konstrukce', 0);

CREATE TABLE Deleted (
  TableName varchar(20) NOT NULL,
  ID integer NOT NULL,
  Tick timestamp(0) NOT NULL
);
CREATE INDEX ixDeleted ON Deleted (TableName, Tick);

-- The server's time as the clients compare it: UTC wall clock, whole seconds.
CREATE FUNCTION kx_now() RETURNS timestamp(0) LANGUAGE sql VOLATILE AS $$
  SELECT date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC')::timestamp(0)
$$;

-- The author of the session: its login role "autor_<ID>"; null for other roles.
CREATE FUNCTION kx_author() RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT substring(session_user::text FROM '^autor_([0-9]+)$')::integer
$$;

-- Maintainers are members of kalorix_spravce.
CREATE FUNCTION kx_maintainer() RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT pg_has_role(session_user, 'kalorix_spravce', 'MEMBER')
$$;

CREATE FUNCTION kx_may_edit(z integer) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public AS $$
  SELECT z IN (0, 9998, 9999) OR z = kx_author() OR kx_maintainer()
      OR EXISTS (SELECT 1 FROM Zdroje a WHERE a.ID = z AND (a.Status = 1
           OR (a.Status = 2 AND EXISTS (SELECT 1 FROM Zdroje m WHERE m.ID = kx_author() AND m.Certifikovany))))
$$;

-- Every write stamps the server's publication time; every delete is logged for the other clients.
-- An edit time more than a few minutes ahead of the server's clock is taken as the server's time:
-- a client with a fast clock must not win every comparison.
CREATE FUNCTION kx_stamp_pub() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.LastPub := kx_now();
  IF NEW.LastEdit > NEW.LastPub + interval '5 minutes' THEN
    NEW.LastEdit := NEW.LastPub;
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION kx_log_delete() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public AS $$
BEGIN
  INSERT INTO Deleted (TableName, ID, Tick) VALUES (TG_ARGV[0], OLD.ID, kx_now());
  RETURN OLD;
END $$;

-- Only a maintainer certifies an author.
CREATE FUNCTION kx_guard_author() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NOT kx_maintainer() THEN
    IF TG_OP = 'INSERT' THEN
      NEW.Certifikovany := false;
    ELSE
      NEW.Certifikovany := OLD.Certifikovany;
    END IF;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER Zdroje_Guard BEFORE INSERT OR UPDATE ON Zdroje FOR EACH ROW EXECUTE FUNCTION kx_guard_author();

CREATE SEQUENCE kx_id_zdroje;
CREATE SEQUENCE kx_id_vyrobci;
CREATE SEQUENCE kx_id_popisy;
CREATE SEQUENCE kx_id_podklady;
CREATE SEQUENCE kx_id_kratkepopisy;
CREATE SEQUENCE kx_id_konstrukce;

-- A positive ID that no row of the synchronised table has yet.
CREATE FUNCTION UniqueID(tab text) RETURNS integer LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public AS $$
DECLARE
  t text;
  top integer;
  n bigint;
BEGIN
  SELECT lower(TabName) INTO t FROM ChangeLog WHERE lower(TabName) = lower(tab) AND TypeEdit = 0;
  IF t IS NULL THEN
    RAISE EXCEPTION 'Tabulka % se nesynchronizuje', tab;
  END IF;
  EXECUTE format('SELECT coalesce(max(ID), 0) FROM %I', t) INTO top;
  n := nextval('kx_id_' || t);
  IF n <= top THEN
    n := top + 1;
    PERFORM setval('kx_id_' || t, n);
  END IF;
  RETURN n;
END $$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['Zdroje', 'Vyrobci', 'Popisy', 'Podklady', 'KratkePopisy', 'Konstrukce'] LOOP
    EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE ON %I FOR EACH ROW EXECUTE FUNCTION kx_stamp_pub()',
                   t || '_Pub', lower(t));
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I FOR EACH ROW EXECUTE FUNCTION kx_log_delete(%L)',
                   t || '_Deleted', lower(t), t);
    EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', lower(t));
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I TO kalorix_autor', lower(t));
    EXECUTE format('CREATE POLICY %I ON %I FOR SELECT USING (true)', t || '_Read', lower(t));
  END LOOP;
  FOREACH t IN ARRAY ARRAY['Vyrobci', 'Popisy', 'KratkePopisy', 'Konstrukce', 'Podklady'] LOOP
    EXECUTE format('CREATE POLICY %I ON %I FOR INSERT WITH CHECK (kx_may_edit(Zdroj))', t || '_Insert', lower(t));
    EXECUTE format('CREATE POLICY %I ON %I FOR UPDATE USING (kx_may_edit(Zdroj)) WITH CHECK (kx_may_edit(Zdroj))',
                   t || '_Update', lower(t));
    EXECUTE format('CREATE POLICY %I ON %I FOR DELETE USING (kx_may_edit(Zdroj))', t || '_Delete', lower(t));
  END LOOP;
END $$;

-- An author writes its own row, a maintainer every row; nobody deletes an author.
CREATE POLICY Zdroje_Insert ON Zdroje FOR INSERT WITH CHECK (ID = kx_author() OR kx_maintainer());
CREATE POLICY Zdroje_Update ON Zdroje FOR UPDATE USING (ID = kx_author() OR kx_maintainer())
  WITH CHECK (ID = kx_author() OR kx_maintainer());
REVOKE DELETE ON Zdroje FROM kalorix_autor;
GRANT kalorix_autor TO kalorix_spravce;

-- A new author: its login role, its row and its password; only a maintainer may call it.
CREATE FUNCTION kx_create_author(author integer, name text, password text) RETURNS void LANGUAGE plpgsql
SECURITY DEFINER SET search_path = public AS $$
BEGIN
  IF NOT kx_maintainer() THEN
    RAISE EXCEPTION 'Autora může založit jen správce databáze' USING ERRCODE = '42501';
  END IF;
  IF author IS NULL OR author <= 100 OR author IN (9998, 9999) THEN
    RAISE EXCEPTION 'Neplatné ID autora %', author;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'autor_' || author) THEN
    EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', 'autor_' || author, password);
  ELSE
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE kalorix_autor', 'autor_' || author, password);
  END IF;
  INSERT INTO Zdroje (ID, Name, Poradi, Aktivni, Certifikovany, Status)
    VALUES (author, name, (SELECT coalesce(max(Poradi), 0) + 1 FROM Zdroje), true, false, 0)
    ON CONFLICT (ID) DO UPDATE SET Name = EXCLUDED.Name;
END $$;
REVOKE EXECUTE ON FUNCTION kx_create_author(integer, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kx_create_author(integer, text, text) TO kalorix_spravce;

-- The version of this schema; the clients refuse one they do not know.
CREATE TABLE kx_schema (version integer NOT NULL);
INSERT INTO kx_schema VALUES (2);
GRANT SELECT ON kx_schema TO kalorix_autor;

GRANT SELECT ON ChangeLog, Deleted TO kalorix_autor;
GRANT EXECUTE ON FUNCTION UniqueID(text), kx_now(), kx_author(), kx_maintainer(), kx_may_edit(integer) TO kalorix_autor;
REVOKE EXECUTE ON FUNCTION UniqueID(text) FROM PUBLIC;

