#pragma once

#include "common/CarriagePath.h"
#include "core/DoubleRect.h"

#include <cstdint>
#include <string>

class CFile;

// The name of the hand-over segment a design program fills for this simulator.
extern const char* const kHandOverKeyTavroSim4;

// The four-axis hot-wire job: the foam block's size and placement, the
// carriages' distances from it, the machine's travel and the two carriage
// paths, point for point the same wire position. Read from the hand-over or a
// ".pvx4" file; the block placement and the path subdivision run after reading.
class CSimJob4
{
public:
    // Header slots, numbered as they are stored.
    enum Slot {
        slotBlock = 1,       // int: the block placement runs when not 0
        slotInches = 2,      // int: 1 inches, 0 millimetres
        slotW = 3,           // block width across the wire
        slotLe = 4,          // block length along the cut
        slotH = 5,           // block height
        slotDx = 6,          // start of the block along the cut
        slotDy = 7,          // height of the block's bottom
        slotSceneX = 8,      // scene offset across the wire
        slotSceneY = 9,      // scene offset along the cut (set by the placement)
        slotSceneZ = 10,     // scene offset in height
        slotL = 11,          // left carriage to the block's left face
        slotR = 12,          // block's right face to the right carriage
        slotBlockShift = 14, // height shift of the block
        slotMaxX = 15,       // travel along the cut
        slotMaxY = 16,       // travel in height
        slotSubdivide = 17,  // int: subdivision runs when not 0
        slotStep = 18,       // subdivision step
        slotCount = 18,
    };

    CSimJob4();
    virtual ~CSimJob4() = default;
    CSimJob4(CSimJob4&&) noexcept = default;
    CSimJob4& operator=(CSimJob4&&) noexcept = default;

    // The four stored bytes of a slot, read as an int32 or a float32.
    int32_t HeaderInt(int slot) const;
    float HeaderFloat(int slot) const;
    void SetHeaderInt(int slot, int32_t value);
    void SetHeaderFloat(int slot, float value);

    int32_t m_bLoaded = 0;
    CCarriagePath m_leftPath;
    CCarriagePath m_rightPath;
    CDoubleRect m_blockRect; // across the wire (x) and along the cut (y)
    CDoubleRect m_spanRect;  // the same widened to the carriages
    double m_dSpan = 0.0;
    double m_dHalfSpan = 0.0;
    double m_dLeftFace = 0.0; // from the middle of the span
    double m_dRightFace = 0.0;

    void Write(CFile* file) const;
    // Reads the record, then places the block and subdivides the paths as the
    // header asks, and sets the loaded flag. False, with the job as it was,
    // for a newer version (message 61450) or a short or damaged stream.
    bool Read(CFile* file);

    // Derives the rectangles, the span, the faces and slot 9; nothing when the
    // left path is empty while the right one is not.
    void PlaceBlock();
    // Cuts every segment at least twice the step long (ten times the step for
    // a positioning move) into equal pieces shorter than the step. Nothing
    // unless both paths have the same count (at least two) and the step is
    // finite and positive; no path grows beyond kMaxSubdividedPoints.
    void SubdividePaths();
    enum { kMaxSubdividedPoints = 100000 };

    // 4 / the larger of the span's width and length; 0, drawing nothing, when
    // that is not a finite positive length.
    double GetSceneScale() const;
    // The last step of the animation: the left path's point count minus one.
    int GetLastStep() const { return m_leftPath.GetCount() - 1; }

    // The key is the program's own unless a caller (a test) names another.
    bool LoadFromMapping(const std::string& key = kHandOverKeyTavroSim4);
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path) const;

private:
    uint32_t m_header[slotCount];
};
