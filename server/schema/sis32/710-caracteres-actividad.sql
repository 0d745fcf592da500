-- The character of an activity in a plan: 4 is the elective activity within an orientation (the
-- orientation totals count it apart), so its text names the orientation as 2's does.
UPDATE TiposCaracterActividades SET TipoCaracter = 'Optativa de la orientación'
WHERE idTiposCaracterActividades = 4;
