-- Teacher-record databases laid out before the second form of their tables' preparation take it.
CALL sis_1.preparar_tablas();
