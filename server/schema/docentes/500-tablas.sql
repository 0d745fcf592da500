-- A teacher-record database: the teacher-record tables, laid out by the teacher-record model.

CALL sis_1.crear_tablas_ficha_docente();
CALL sis_1.preparar_tablas();
