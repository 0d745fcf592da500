-- An unpack readies its target faster and loads its large tables without their plain indexes
-- (the link indexes: neither unique nor behind a constraint, so they enforce nothing), building
-- them once the rows are in, as a restore does: a b-tree that takes a million rows of one value
-- one at a time is far slower to fill than to build. The client names the tables whose files are
-- large; a small table keeps its indexes, which cost less to fill than to build again. Keys and
-- constraints keep their indexes, so every refusal stays as it was. The definitions wait in
-- veld.indices_desempaque inside the unpack's transaction: a failed unpack rolls the drop back
-- with them, and an unpack whose preparation was committed alone builds them at its end all the
-- same. Only the tables that hold rows are emptied: emptying a table gives it new files, and a
-- new target's hundred empty tables took most of a second.

CREATE TABLE IF NOT EXISTS veld.indices_desempaque (
  esquema name NOT NULL,
  definicion text NOT NULL
);
REVOKE ALL ON veld.indices_desempaque FROM PUBLIC;
