/*
 * Stores a three-axis job as one byte stream and reads it back, the same for files and for memory.
 * Write and Read must keep one order: version, six floats, positions, step marks, grid. The step
 * marks are indices into the positions, which GetStepEnd looks up for the animation.
 */
#include "common/SimJob.h"

#include "common/HandOver.h"
#include "common/SimFileIo.h"
#include "common/SimStream.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "core/MioMemFile.h"
#include "core/SimulatorService.h"
#include "core/WaitCursor.h"

const char* const kHandOverKeyPevra = "ClipboardMarlekSim";
const char* const kProgramPevra = "Pevra";

int CSimJob::SendToSimulator() const
{
    CMioMemFile memory(100000);
    {
        CWaitCursor wait;
        Write(&memory);
    }
    return Run3DViewer(memory, kHandOverKeyPevra, kProgramPevra) ? 1 : 0;
}

int CSimJob::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, GetFormatVersionString());
    for (float v : {m_fStockWidth, m_fStockDepth, m_fStockThickness, m_fOffsetX, m_fOffsetY, m_fOffsetZ})
        WriteFloatLE(file, v);
    // The list reports failure by its result; throwing turns that into the error WriteSimFile
    // catches to discard the file.
    if (!m_positions.Write(file, true))
        throw CFileException(CFileException::genericException, file->GetFilePath());
    WriteUInt32LE(file, uint32_t(m_stepMarks.size()));
    for (uint32_t mark : m_stepMarks)
        WriteUInt32LE(file, mark);
    m_grid.Write(file);
    return 1;
}

bool CSimJob::Read(CFile* file)
{
    try {
        if (!ReadFormatVersion(file))
            return false;
        // Filled aside and moved over this job at the end, so an early return or an exception
        // leaves the old job untouched.
        CSimJob job;
        job.m_fStockWidth = ReadFloatLE(file);
        job.m_fStockDepth = ReadFloatLE(file);
        job.m_fStockThickness = ReadFloatLE(file);
        job.m_fOffsetX = ReadFloatLE(file);
        job.m_fOffsetY = ReadFloatLE(file);
        job.m_fOffsetZ = ReadFloatLE(file);
        // The point list checks its version silently: check it here first for the message.
        uint64_t listStart = file->GetPosition();
        if (!ReadFormatVersion(file))
            return false;
        // Back to the start of the list, whose own Read expects the version string again.
        file->Seek(int64_t(listStart), CFile::begin);
        if (!job.m_positions.Read(file, true))
            return false;
        uint32_t marks = ReadUInt32LE(file);
        // The count comes from the stream, so it is checked at four bytes a mark before reserve
        // allocates for it.
        RequireRemaining(file, marks, 4);
        job.m_stepMarks.reserve(marks);
        for (uint32_t i = 0; i < marks; ++i)
            job.m_stepMarks.push_back(ReadUInt32LE(file));
        if (!job.m_grid.Read(file))
            return false;
        job.m_bLoaded = 1;
        *this = std::move(job);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool CSimJob::LoadFromMapping(const std::string& key)
{
    return ReadSimHandOver(key, [this](CFile* file) { Read(file); });
}

bool CSimJob::LoadFromFile(const std::string& path)
{
    return ReadSimFile(path, [this](CFile* file) { return Read(file); });
}

bool CSimJob::SaveToFile(const std::string& path) const
{
    return WriteSimFile(path, [this](CFile* file) { Write(file); });
}

int CSimJob::GetStepEnd(int step) const
{
    // The empty test also keeps size() - 1 below from wrapping round. With marks 3 and 9 and six
    // positions, step 1 ends at position 5.
    if (step < 0 || step >= int(m_stepMarks.size()) || m_positions.empty())
        return -1;
    // A mark beyond the positions would draw past the path: it ends at the last position.
    return int(std::min<uint64_t>(m_stepMarks[size_t(step)], m_positions.size() - 1));
}
