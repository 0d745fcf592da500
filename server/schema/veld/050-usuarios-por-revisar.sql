-- The login roles whose users a transaction blocked, removed, enabled or disabled, looked at again
-- as it commits (veld.revisar_usuarios): each row lives only inside the transaction that wrote it.
CREATE TABLE usuarios_por_revisar (rol oid NOT NULL);
REVOKE ALL ON usuarios_por_revisar FROM PUBLIC;

CREATE CONSTRAINT TRIGGER revisar_usuarios AFTER INSERT ON usuarios_por_revisar
  DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION veld.revisar_usuarios();
