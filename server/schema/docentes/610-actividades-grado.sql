-- Every post deleted takes its grade activities; the ones stored without their post go.
CALL veld.cuidar_actividades_grado();
