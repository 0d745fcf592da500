// qvTraducciones.h — the toolkit's own texts in Spanish: its Spanish catalogue, and the texts that
// catalogue lacks (the file types that file dialogs list).
#pragma once

// Installs both in the application; once is enough.
void qvInstalarTraducciones();
