-- A work database (a temporary one, or one waiting for an unpack) is its maker's alone until it
-- becomes a lasting one: then the users it is due to reach it, as they reach a new one.
CREATE TRIGGER ajustar_accesos_terminada AFTER UPDATE ON Esquemas
  REFERENCING NEW TABLE AS nuevos
  FOR EACH STATEMENT EXECUTE FUNCTION veld.ajustar_accesos_disparador();

-- The tables shared by every user are written through the server's routines, which check the
-- caller: a user's right to change one would let him lock it against everyone's sign-in.
DELETE FROM veld.escrituras
WHERE esquema = 'sis_mirtel' AND tabla IN ('sesiones', 'transferencias');
