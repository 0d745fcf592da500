-- The institution's general data is edited by the users in the questionnaire model database.
INSERT INTO veld.escrituras (esquema, tabla) VALUES ('sis_32', 'instituciondatosgenerales')
ON CONFLICT DO NOTHING;
