-- A user name takes up to 64 characters (a login role's name, which is the lower-cased user name,
-- takes up to 63 bytes). The view over the column is laid out again around the change.
DROP VIEW qUsuarios;
ALTER TABLE Usuarios ALTER COLUMN Usuario TYPE varchar(64);
CREATE VIEW qUsuarios WITH (security_invoker = true) AS
SELECT U.idUsuarios, U.Usuario, CAST(NULL AS varchar(64)) AS Contrasenia, U.Descripcion,
       U.idGruposUsuarios, U.Sistema, U.Bloqueado, G.Grupo, G.Descripcion AS GrupoDescripcion,
       G.AdministrarVeld, G.IniciarVeld, G.AdministrarClientes, G.AdministrarClientesModelos,
       G.IniciarClientes, G.IniciarClientesModelos, G.ModoDebug, G.ModoSeguro, G.ModoSilencioso
FROM Usuarios U
JOIN GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios;
