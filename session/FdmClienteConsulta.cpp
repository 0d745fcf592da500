/*
 * Opening runs the SQL text to fill the rows, then resyncs; Refresh does a close and a new open.
 */
#include "session/FdmClienteConsulta.h"

void TdmClienteConsulta::Refresh() {
  Close();
  Open();
}

void TdmClienteConsulta::InternalOpen() {
  LoadText(SQL, {}, Timeout, true);
  // The resync follows the load, so the cursor sees the freshly read rows.
  ResyncAfterLoad();
}
