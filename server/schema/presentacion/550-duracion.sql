-- A study plan's duration as text: "5 años", "5 años, 6 meses", "1 año", or only the months when
-- the plan lasts less than a year ("6 meses"); NULL for an unknown plan or one with no duration
-- entered.
CREATE OR REPLACE FUNCTION zObtenerDuracionCarrera(plan integer) RETURNS varchar
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
  anios integer;
  meses integer;
  partes text[] := '{}';
BEGIN
  SELECT DuracionCarrera, DuracionCarreraMeses INTO anios, meses
  FROM PlanesEstudioVigentes WHERE idPlanesEstudioVigentes = plan;
  IF anios > 0 OR (anios = 0 AND coalesce(meses, 0) <= 0) THEN
    partes := partes || (anios || CASE WHEN anios = 1 THEN ' año' ELSE ' años' END);
  END IF;
  IF meses > 0 THEN
    partes := partes || (meses || CASE WHEN meses = 1 THEN ' mes' ELSE ' meses' END);
  END IF;
  RETURN left(nullif(array_to_string(partes, ', '), ''), 100);
END
$$;
