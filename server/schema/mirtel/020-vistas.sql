-- The management views the session module reads. They run with the reader's rights
-- (security_invoker), so a user reaches through them no more than through the tables.

CREATE VIEW qUsuarios WITH (security_invoker = true) AS
SELECT U.idUsuarios, U.Usuario, CAST(NULL AS varchar(64)) AS Contrasenia, U.Descripcion,
       U.idGruposUsuarios, U.Sistema, U.Bloqueado, G.Grupo, G.Descripcion AS GrupoDescripcion,
       G.AdministrarVeld, G.IniciarVeld, G.AdministrarClientes, G.AdministrarClientesModelos,
       G.IniciarClientes, G.IniciarClientesModelos, G.ModoDebug, G.ModoSeguro, G.ModoSilencioso
FROM Usuarios U
JOIN GruposUsuarios G ON G.idGruposUsuarios = U.idGruposUsuarios;

CREATE VIEW qUsuariosModelos WITH (security_invoker = true) AS
SELECT UM.idUsuariosModelos, UM.idUsuarios, UM.idModelos, M.idConvocatorias, UM.Permiso
FROM UsuariosModelos UM
JOIN Modelos M ON M.idModelos = UM.idModelos;

CREATE VIEW qGruposUsuarios WITH (security_invoker = true) AS
SELECT * FROM GruposUsuarios;

CREATE VIEW qEsquemas WITH (security_invoker = true) AS
SELECT E.idEsquemas, E.idModelos, E.Esquema, E.Descripcion, E.idTiposEsquemas, T.TipoEsquema,
       E.Cuarentena, E.CuarentenaDescripcion,
       CAST(M.Sistema || ' ' || M.Subsistema AS varchar(255)) AS SistemaDescripcion,
       E.EsquemaServidor
FROM Esquemas E
JOIN TiposEsquemas T ON T.idTiposEsquemas = E.idTiposEsquemas
LEFT JOIN Modelos M ON M.idModelos = E.idModelos;

CREATE VIEW qSesiones WITH (security_invoker = true) AS
SELECT * FROM Sesiones;

CREATE VIEW qTransferencias WITH (security_invoker = true) AS
SELECT T.idTransferencias, T.idTiposTransferencias, TT.TipoTransferencia, T.Usuario, T.Binario,
       T.Texto, T.Numero, T.Booleano, T.FechaHora
FROM Transferencias T
JOIN TiposTransferencias TT ON TT.idTiposTransferencias = T.idTiposTransferencias;
