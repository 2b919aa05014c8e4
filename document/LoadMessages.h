#pragma once
// The browser's messages for what an archive's load found: "Error opening
// file." when the file did not open, and "Unknown file type encountered."
// once for each record of unknown type. The other damage the load reports
// (a cut or overlapping listing, a listing past the end, folders nested too
// deep) has no box of its own: the browser shows what was read, and says
// the damage in its status line (LoadDamageLines).
#include <vector>

#include "Document.h"
#include "LoadReport.h"

std::vector<DocumentMessage> LoadMessages(const LoadReport& report);
