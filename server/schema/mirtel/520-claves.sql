-- The management tables' keys take the second form of their triggers.
CALL veld.preparar_claves();
