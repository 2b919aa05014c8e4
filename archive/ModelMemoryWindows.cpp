/*
 * Here the request does nothing, and blocks keep their ordinary pages.
 */
#include "ModelMemory.h"

void ModelMemory::AdviseHugePages(void*, std::size_t) {}
