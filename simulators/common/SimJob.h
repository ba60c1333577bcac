#pragma once

#include "common/HeightGrid.h"
#include "core/Point3DList.h"

#include <cstdint>
#include <string>
#include <vector>

class CFile;

// The name of the hand-over segment a design program fills for this simulator.
extern const char* const kHandOverKeyPevra;
// The simulator's program, started from the design program's folder.
extern const char* const kProgramPevra;

// The three-axis simulation job: the stock box, the tool positions, the
// animation's step marks and the stock surface after all cuts. The design
// program writes it; the simulator reads it from the hand-over or a ".pvx"
// file, which holds the same bytes.
class CSimJob
{
public:
    CSimJob() = default;
    virtual ~CSimJob() = default;
    CSimJob(CSimJob&&) noexcept = default;
    CSimJob& operator=(CSimJob&&) noexcept = default;

    int32_t m_bLoaded = 0;
    float m_fStockWidth = 0.0f;
    float m_fStockDepth = 0.0f;
    float m_fStockThickness = 0.0f;
    float m_fOffsetX = 0.0f; // minus the stock centre's x
    float m_fOffsetY = 0.0f; // minus the stock centre's y
    float m_fOffsetZ = 0.0f;
    CPoint3DList m_positions; // flag: 0 cut, non-zero rapid
    std::vector<uint32_t> m_stepMarks;
    CHeightGrid m_grid;

    // The job stream; returns 1, file errors throw.
    int Write(CFile* file) const;
    // Reads the job stream and sets the loaded flag. False, with the job as it
    // was, for a newer version (message 61450), a short or damaged stream.
    bool Read(CFile* file);

    // Writes the job into memory and hands it to the three-axis simulator
    // (kProgramPevra under kHandOverKeyPevra) through the simulator service;
    // 1 when it was started.
    int SendToSimulator() const;

    // Reads the job a design program handed over in the segment "ClipboardMarlekSim".
    // False when there is none; true once one was found, whether or not the job was read.
    // The key is the program's own unless a caller (a test) names another.
    bool LoadFromMapping(const std::string& key = kHandOverKeyPevra);
    // Reads a ".pvx" file; an unreadable file is reported, false.
    bool LoadFromFile(const std::string& path);
    // Writes a ".pvx" file; a failure is reported and leaves an older file intact.
    bool SaveToFile(const std::string& path) const;

    // The animation's last step: the number of step marks minus one.
    int GetLastStep() const { return int(m_stepMarks.size()) - 1; }
    // The tool position index at which the given step ends, within the
    // positions; -1 for a step outside the marks or a job without positions.
    int GetStepEnd(int step) const;
};
