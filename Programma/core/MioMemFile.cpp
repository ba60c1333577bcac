/*
 * Tells in-memory images from other streams by runtime type and flag; null gives false.
 */
#include "core/MioMemFile.h"

CMioMemFile::CMioMemFile(uint32_t growBytes)
{
    ReserveBytes(growBytes);
}

bool IsInMemoryImage(const CFile* file)
{
    auto* mem = dynamic_cast<const CMioMemFile*>(file);
    return mem && mem->m_bDiskImage == 0;
}
