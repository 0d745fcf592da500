-- Permission letter of a user on a database ("L" read only, "D" no access, else full access).
CREATE TABLE PermisosEsquemas (
  idUsuarios integer NOT NULL,
  idEsquemas integer NOT NULL,
  Permiso varchar(1) NOT NULL,
  PRIMARY KEY (idUsuarios, idEsquemas)
);
