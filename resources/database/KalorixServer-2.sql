-- Brings a community database of schema version 1 (without kx_schema) to version 2; run by
-- scripts/community-server.sh in one transaction with the owner's login.

-- Maintainers change every row, create authors and alone certify them.
CREATE FUNCTION kx_maintainer() RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT pg_has_role(session_user, 'kalorix_spravce', 'MEMBER')
$$;

CREATE OR REPLACE FUNCTION kx_may_edit(z integer) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = public AS $$
  SELECT z IN (0, 9998, 9999) OR z = kx_author() OR kx_maintainer()
      OR EXISTS (SELECT 1 FROM Zdroje a WHERE a.ID = z AND (a.Status = 1
           OR (a.Status = 2 AND EXISTS (SELECT 1 FROM Zdroje m WHERE m.ID = kx_author() AND m.Certifikovany))))
$$;

-- An edit time more than a few minutes ahead of the server's clock is taken as the server's time.
CREATE OR REPLACE FUNCTION kx_stamp_pub() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.LastPub := kx_now();
  IF NEW.LastEdit > NEW.LastPub + interval '5 minutes' THEN
    NEW.LastEdit := NEW.LastPub;
  END IF;
  RETURN NEW;
END $$;

CREATE OR REPLACE FUNCTION kx_guard_author() RETURNS trigger LANGUAGE plpgsql AS $$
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

-- Source documents follow the author rules of the constructions; the server keeps who made each.
-- The shipped ones are Kalorix Office's, the rest become free rows of nobody in particular.
ALTER TABLE Podklady ADD COLUMN Zdroj integer NOT NULL
  DEFAULT coalesce(substring(session_user::text FROM '^autor_([0-9]+)$')::integer, 0);
ALTER TABLE Podklady DISABLE TRIGGER USER;
UPDATE Podklady SET Zdroj = CASE WHEN ID BETWEEN 2 AND 5 THEN 2 ELSE 0 END;
ALTER TABLE Podklady ENABLE TRIGGER USER;
DROP POLICY IF EXISTS Podklady_Write ON Podklady;
CREATE POLICY Podklady_Insert ON podklady FOR INSERT WITH CHECK (kx_may_edit(Zdroj));
CREATE POLICY Podklady_Update ON podklady FOR UPDATE USING (kx_may_edit(Zdroj)) WITH CHECK (kx_may_edit(Zdroj));
CREATE POLICY Podklady_Delete ON podklady FOR DELETE USING (kx_may_edit(Zdroj));

DROP POLICY IF EXISTS Zdroje_Insert ON Zdroje;
DROP POLICY IF EXISTS Zdroje_Update ON Zdroje;
CREATE POLICY Zdroje_Insert ON Zdroje FOR INSERT WITH CHECK (ID = kx_author() OR kx_maintainer());
CREATE POLICY Zdroje_Update ON Zdroje FOR UPDATE USING (ID = kx_author() OR kx_maintainer())
  WITH CHECK (ID = kx_author() OR kx_maintainer());
GRANT kalorix_autor TO kalorix_spravce;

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
GRANT EXECUTE ON FUNCTION kx_maintainer() TO kalorix_autor;

CREATE TABLE kx_schema (version integer NOT NULL);
INSERT INTO kx_schema VALUES (2);
GRANT SELECT ON kx_schema TO kalorix_autor;
