/*
 * Holds a four-axis job: a header of 32-bit slots and two paths that pair up point by point. Read
 * fills a separate job, runs PlaceBlock and SubdividePaths on it as the header asks, and moves it
 * over this one only at the end. Write stores the current header and paths, so a job saved after
 * reading carries the derived slots and the inserted points.
 */
#include "common/SimJob4.h"

#include "common/HandOver.h"
#include "common/SimFileIo.h"
#include "common/SimStream.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"

#include <algorithm>
#include <bit>
#include <cmath>

const char* const kHandOverKeyTavroSim4 = "TavroSim4";

CSimJob4::CSimJob4() : m_header{}
{
    // A new job asks for the block placement when it is read back; the other slots start at zero.
    SetHeaderInt(slotBlock, 1);
}

int32_t CSimJob4::HeaderInt(int slot) const
{
    // Slots count from 1, so slot 1 is m_header[0]; a number outside 1..slotCount would reach
    // beyond the array.
    return int32_t(m_header[slot - 1]);
}

float CSimJob4::HeaderFloat(int slot) const
{
    // Takes the bits as they are instead of converting the number: 0x3F800000 reads as 1.0.
    return std::bit_cast<float>(m_header[slot - 1]);
}

void CSimJob4::SetHeaderInt(int slot, int32_t value)
{
    m_header[slot - 1] = uint32_t(value);
}

void CSimJob4::SetHeaderFloat(int slot, float value)
{
    m_header[slot - 1] = std::bit_cast<uint32_t>(value);
}

void CSimJob4::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, GetFormatVersionString());
    for (uint32_t slot : m_header)
        WriteUInt32LE(file, slot);
    m_leftPath.Write(file);
    m_rightPath.Write(file);
}

bool CSimJob4::Read(CFile* file)
{
    try {
        if (!ReadFormatVersion(file))
            return false;
        CSimJob4 job;
        for (uint32_t& slot : job.m_header)
            slot = ReadUInt32LE(file);
        job.m_leftPath.Read(file);
        job.m_rightPath.Read(file);
        if (job.HeaderInt(slotBlock) != 0)
            job.PlaceBlock();
        if (job.HeaderInt(slotSubdivide) != 0)
            job.SubdividePaths();
        job.m_bLoaded = 1;
        *this = std::move(job);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

void CSimJob4::PlaceBlock()
{
    if (m_leftPath.empty() && !m_rightPath.empty())
        return;
    double w = HeaderFloat(slotW);
    double le = HeaderFloat(slotLe);
    double dx = HeaderFloat(slotDx);
    double l = HeaderFloat(slotL);
    double r = HeaderFloat(slotR);
    m_blockRect = CDoubleRect(-w / 2, dx + le, w / 2, dx);
    m_spanRect = CDoubleRect(-w / 2 - l, dx + le, w / 2 + r, dx);
    SetHeaderFloat(slotLe, float(m_blockRect.top - m_blockRect.bottom));
    m_dSpan = w + l + r;
    m_dHalfSpan = m_dSpan / 2;
    // With w = 600, l = 100 and r = 200 the span is 900 and its half 450, so the faces lie at -350
    // and 250, again 600 apart.
    m_dLeftFace = l - m_dHalfSpan;
    m_dRightFace = m_dHalfSpan - r;
    // Minus the block's middle along the cut: a block from 50 to 1050 gives -550, which moves its
    // middle to 0.
    SetHeaderFloat(slotSceneY, float(-(m_blockRect.top + m_blockRect.bottom) / 2));
}

void CSimJob4::SubdividePaths()
{
    size_t count = m_leftPath.size();
    if (count != m_rightPath.size() || count < 2)
        return;
    double baseStep = HeaderFloat(slotStep);
    // A zero, negative or NaN step would insert without end.
    if (!(std::isfinite(baseStep) && baseStep > 0))
        return;
    CCarriagePath left;
    CCarriagePath right;
    left.reserve(count);
    right.reserve(count);
    left.push_back(std::move(m_leftPath[0]));
    right.push_back(std::move(m_rightPath[0]));
    for (size_t i = 1; i < count; ++i) {
        // The lists hold their points by pointer, so these references stay valid while Add makes
        // the lists grow.
        const CCarriagePoint& l0 = *left.back();
        const CCarriagePoint& r0 = *right.back();
        const CCarriagePoint& l1 = *m_leftPath[i];
        const CCarriagePoint& r1 = *m_rightPath[i];
        double step = l1.flag == 1 ? baseStep * 10 : baseStep;
        // The longer side sets the number of pieces for both paths, which keeps them paired point
        // for point.
        double m = std::max(std::hypot(l1.x - l0.x, l1.y - l0.y), std::hypot(r1.x - r0.x, r1.y - r0.y));
        if (std::isfinite(m) && m >= 2 * step) {
            // A length of 5 with step 1 gives 7 pieces of about 0.71. Pieces this short fail the
            // test above, so reading a saved job again does not cut them further.
            double pieces = std::floor(m / step) + 2; // c + 2 equal pieces
            // Counts the points already placed and the originals still to come. The min makes the
            // room 0 at the limit instead of wrapping round; a segment that does not fit stays
            // whole.
            size_t room =
                kMaxSubdividedPoints - std::min<size_t>(kMaxSubdividedPoints, left.size() + (count - i));
            if (pieces - 1 <= double(room)) {
                int inserted = int(pieces) - 1;
                for (int j = 1; j <= inserted; ++j) {
                    double t = j / pieces;
                    left.Add(l0.x + t * (l1.x - l0.x), l0.y + t * (l1.y - l0.y), l1.flag);
                    right.Add(r0.x + t * (r1.x - r0.x), r0.y + t * (r1.y - r0.y), r1.flag);
                }
            }
        }
        left.push_back(std::move(m_leftPath[i]));
        right.push_back(std::move(m_rightPath[i]));
    }
    m_leftPath = std::move(left);
    m_rightPath = std::move(right);
}

double CSimJob4::GetSceneScale() const
{
    double width = m_spanRect.Width();
    double height = m_spanRect.Height();
    double larger = height >= width ? height : width;
    // The negated test also catches NaN. A span of 900 by 1000 gives a scale of 0.004.
    if (!(std::isfinite(larger) && larger > 0))
        return 0.0;
    return 4.0 / larger;
}

bool CSimJob4::LoadFromMapping(const std::string& key)
{
    return ReadSimHandOver(key, [this](CFile* file) { Read(file); });
}

bool CSimJob4::LoadFromFile(const std::string& path)
{
    return ReadSimFile(path, [this](CFile* file) { return Read(file); });
}

bool CSimJob4::SaveToFile(const std::string& path) const
{
    return WriteSimFile(path, [this](CFile* file) { Write(file); });
}
