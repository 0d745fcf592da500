-- The agency-wide reference lists that every questionnaire reads as "SIS_MIRTEL.<table>". Their
-- keys are the lists' codes, fixed data that the questionnaires store: code 1000 means "other"
-- (the record keeps its own free text) wherever a list offers it.

-- Lists of a code and a text: the table, its text column and the text's size.
DO $$
DECLARE
  l record;
BEGIN
  FOR l IN SELECT * FROM (VALUES
    ('Provincias', 'Provincia', 35),
    ('InstitucionesUniversitarias', 'InstitucionUniversitaria', 100),
    ('AreasDisciplinarias', 'AreaDisciplinaria', 100),
    ('TiposCarrera', 'TipoCarrera', 20),
    ('TiposTitulo', 'TipoTitulo', 20),
    ('CategoriasCONICET', 'CategoriaCONICET', 30),
    ('CategoriasIncentivos', 'CategoriaIncentivos', 30),
    ('EstadosCarrera', 'EstadoCarrera', 10),
    ('ModalidadesDictado', 'ModalidadDictado', 30),
    ('TitulosTroncales', 'TituloTroncal', 80)
  ) AS t(tabla, texto, largo)
  LOOP
    EXECUTE format('CREATE TABLE %I (%I integer PRIMARY KEY, %I varchar(%s))',
                   lower(l.tabla), lower('id' || l.tabla), lower(l.texto), l.largo);
  END LOOP;
END
$$;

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
