-- A transfer row's archive is a ZIP, compressed already: the server stores it as it comes, out of
-- line, instead of trying to compress it once more (an attempt that read the whole archive and
-- took longer than storing it, only to keep it as it was).
ALTER TABLE Transferencias ALTER COLUMN Binario SET STORAGE EXTERNAL;
