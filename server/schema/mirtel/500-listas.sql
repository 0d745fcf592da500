-- The agency-wide reference lists that every questionnaire reads as "SIS_MIRTEL.<table>". Their
-- keys are the lists' codes, fixed data that the questionnaires store: code 1000 means "other"
-- (the record keeps its own free text) wherever a list offers it.

-- Creates a list of a code and a text in the first schema of the caller's search_path: the
-- table, its key "id" followed by the table's name, and its text column of the given size.
CREATE PROCEDURE crear_lista(tabla text, texto text, largo integer)
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('CREATE TABLE %I (%I integer PRIMARY KEY, %I varchar(%s))',
                 lower(tabla), lower('id' || tabla), lower(texto), largo);
END
$$;

CALL crear_lista('Provincias', 'Provincia', 35);
CALL crear_lista('InstitucionesUniversitarias', 'InstitucionUniversitaria', 100);
CALL crear_lista('AreasDisciplinarias', 'AreaDisciplinaria', 100);
CALL crear_lista('TiposCarrera', 'TipoCarrera', 20);
CALL crear_lista('TiposTitulo', 'TipoTitulo', 20);
CALL crear_lista('CategoriasCONICET', 'CategoriaCONICET', 30);
CALL crear_lista('CategoriasIncentivos', 'CategoriaIncentivos', 30);
CALL crear_lista('EstadosCarrera', 'EstadoCarrera', 10);
CALL crear_lista('ModalidadesDictado', 'ModalidadDictado', 30);
CALL crear_lista('TitulosTroncales', 'TituloTroncal', 80);

CREATE TABLE Disciplinas (
  idDisciplinas integer PRIMARY KEY,
  idAreasDisciplinarias integer REFERENCES AreasDisciplinarias,
  Disciplina varchar(80)
);
CREATE INDEX ON Disciplinas (idAreasDisciplinarias);

CREATE TABLE Subdisciplinas (
  idSubdisciplinas integer PRIMARY KEY,
  idDisciplinas integer REFERENCES Disciplinas,
  Subdisciplina varchar(80)
);
CREATE INDEX ON Subdisciplinas (idDisciplinas);
