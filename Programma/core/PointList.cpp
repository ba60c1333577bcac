#include "core/PointList.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/GapHalvingSort.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "core/TextFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kExtremeStart = 99999.0;
constexpr double kCoincidence = 1e-5; // line ends and slopes in IntersectSegments
constexpr double kBoundsSlack = 1e-6;
constexpr double kEndNudge = 1e-5;
// Each nudge moves an end 1e-5 along its segment, so a few rounds clear any
// end; the cap ends the loop where coordinates are too large for 1e-5 to
// move them at all.
constexpr int kMaxNudgeRounds = 64;

double distance(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

std::string itemKey(const std::string& key, int i, const char* suffix)
{
    return FormatC("%s_#%i", key.c_str(), i) + suffix;
}

// Reads the two leading numbers of a line as "%lf %lf" would.
bool scanTwoNumbers(const std::string& line, double* x, double* y)
{
    const char* s = line.c_str();
    char* end = nullptr;
    double a = StrToDoubleC(s, &end);
    if (end == s)
        return false;
    s = end;
    double b = StrToDoubleC(s, &end);
    if (end == s)
        return false;
    // A coordinate file never holds infinities or NaNs; such a line is junk.
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    *x = a;
    *y = b;
    return true;
}

// A coordinate of the settings: 0 when missing or not a finite number
// ("nan", "inf", a digit run past the double range).
double storedCoordinate(const std::string& text, const std::string& missing)
{
    double value = text == missing ? 0.0 : AtofC(text);
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

CPointList::CPointList(const CPointList& other) : COwningPtrArray<CPointListPoint>()
{
    Copy(other, false);
}

CPointList& CPointList::operator=(const CPointList& other)
{
    if (this != &other)
        Copy(other, false);
    return *this;
}

void CPointList::Copy(const CPointList& other, bool append)
{
    if (&other == this) {
        // Appending a list to itself copies what it held at the start.
        if (append) {
            int n = int(size());
            for (int i = 0; i < n; ++i)
                AddCopy(*PtrArrayGetAt(*this, i));
        }
        return;
    }
    if (!append)
        clear();
    reserve(size() + size_t(int(other.size())));
    for (const auto& p : other)
        AddCopy(*p);
}

int CPointList::AddCopy(const CPointListPoint& p)
{
    push_back(std::make_unique<CPointListPoint>(p));
    return int(size()) - 1;
}

void CPointList::InsertCopyAt(int index, const CPointListPoint& p)
{
    insert(begin() + index, std::make_unique<CPointListPoint>(p));
}

int CPointList::AddPoint(double x, double y, uint8_t flag)
{
    push_back(std::make_unique<CPointListPoint>(x, y, flag));
    return int(size()) - 1;
}

int CPointList::AddPointWithAngle(double x, double y, int angle)
{
    auto p = std::make_unique<CPointListPoint>(x, y, 1);
    p->angle = angle;
    push_back(std::move(p));
    return int(size()) - 1;
}

void CPointList::InsertPoint(int index, double x, double y, uint8_t flag)
{
    insert(begin() + index, std::make_unique<CPointListPoint>(x, y, flag));
}

bool CPointList::FindNearest(CPointListPoint p, CPointListPoint* out) const
{
    if (empty())
        return false;
    const CPointListPoint* best = PtrArrayGetAt(*this, 0);
    double bestDistance = distance(p.x, p.y, best->x, best->y);
    for (const auto& q : *this) {
        double d = distance(p.x, p.y, q->x, q->y);
        if (d < bestDistance) {
            bestDistance = d;
            best = q.get();
        }
    }
    *out = *best;
    return true;
}

CPointListPoint* CPointList::FindLowest() const
{
    CPointListPoint* result = nullptr;
    double best = kExtremeStart;
    for (const auto& p : *this)
        if (p->y < best) {
            best = p->y;
            result = p.get();
        }
    return result;
}

CPointListPoint* CPointList::FindHighest() const
{
    CPointListPoint* result = nullptr;
    double best = -kExtremeStart;
    for (const auto& p : *this)
        if (p->y > best) {
            best = p->y;
            result = p.get();
        }
    return result;
}

CPointListPoint* CPointList::FindLeftmost() const
{
    CPointListPoint* result = nullptr;
    double best = kExtremeStart;
    for (const auto& p : *this)
        if (p->x < best) {
            best = p->x;
            result = p.get();
        }
    return result;
}

CPointListPoint* CPointList::FindRightmost() const
{
    CPointListPoint* result = nullptr;
    double best = -kExtremeStart;
    for (const auto& p : *this)
        if (p->x > best) {
            best = p->x;
            result = p.get();
        }
    return result;
}

CDoubleRect CPointList::GetFlagBounds(int flag) const
{
    CDoubleRect r;
    bool first = true;
    for (const auto& p : *this) {
        if (p->flag != flag)
            continue;
        if (first) {
            r.left = r.right = p->x;
            r.top = r.bottom = p->y;
            first = false;
            continue;
        }
        r.left = std::min(r.left, p->x);
        r.right = std::max(r.right, p->x);
        r.bottom = std::min(r.bottom, p->y);
        r.top = std::max(r.top, p->y);
    }
    return r;
}

void CPointList::SortByX(bool ascending)
{
    GapHalvingSort((*this), [](const CPointListPoint& p) { return p.x; }, ascending);
}

void CPointList::SortByY(bool ascending)
{
    GapHalvingSort((*this), [](const CPointListPoint& p) { return p.y; }, ascending);
}

void CPointList::SortByDistance(CPointListPoint centre, bool ascending)
{
    GapHalvingSort((*this),
                   [&centre](const CPointListPoint& p) {
                       double dx = p.x - centre.x, dy = p.y - centre.y;
                       return dx * dx + dy * dy;
                   },
                   ascending);
}

void CPointList::RemoveClosePoints(double minDistance)
{
    if (empty())
        return;
    // One compacting pass: each point is tested against the last one kept.
    size_t kept = 0;
    for (size_t i = 1; i < size(); ++i) {
        const CPointListPoint& p = *(*this)[kept];
        if (distance(p.x, p.y, (*this)[i]->x, (*this)[i]->y) < minDistance)
            continue;
        ++kept;
        if (kept != i)
            (*this)[kept] = std::move((*this)[i]);
    }
    resize(kept + 1);
}

void CPointList::LoadFromSettings(CSettingsFile* settings, const std::string& section, const std::string& key)
{
    clear();
    // No stored value holds this byte, so it marks a missing key.
    const std::string missing(1, '\x01');
    for (int i : ReadStoredItems(*settings, section, key + "_NumItems",
                                 settings->NumberedKeys(section, key + "_#", "_x"))) {
        std::string x = settings->GetString(section, itemKey(key, i, "_x"), missing);
        std::string y = settings->GetString(section, itemKey(key, i, "_y"), missing);
        AddPoint(storedCoordinate(x, missing), storedCoordinate(y, missing), 1);
    }
}

void CPointList::SaveToSettings(CSettingsFile* settings, const std::string& section,
                                const std::string& key) const
{
    settings->WriteInt(section, key + "_NumItems", int(size()));
    for (int i = 0; i < int(size()); ++i) {
        settings->WriteDouble(section, itemKey(key, i, "_x"), PtrArrayGetAt(*this, i)->x);
        settings->WriteDouble(section, itemKey(key, i, "_y"), PtrArrayGetAt(*this, i)->y);
    }
    settings->RemoveStaleItems(section, key + "_#", int(size()), {"_x", "_y"});
}

void CPointList::WriteTo(CFile* file) const
{
    WriteInt32LE(file, int32_t(int(size())));
    for (const auto& p : *this) {
        WriteDoubleLE(file, p->x);
        WriteDoubleLE(file, p->y);
    }
}

void CPointList::ReadFrom(CFile* file)
{
    clear();
    int32_t count = ReadInt32LE(file);
    if (count <= 0)
        return;
    RequireRemaining(file, uint64_t(count), 16);
    reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        double x = ReadDoubleLE(file);
        double y = ReadDoubleLE(file);
        // No drawing holds such a point; one would spread through every
        // bound, sort and offset of the list.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            clear();
            throw CFileException(CFileException::genericException, file->GetFilePath());
        }
        AddPoint(x, y, 1);
    }
}

bool CPointList::LoadFromTextFile(const std::string& path, std::string* firstLine)
{
    clear();
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadTextFileLines(path, lines, &error, kMaxTextFileBytes)) {
        ReportFileException(path, error);
        return false;
    }
    if (firstLine)
        *firstLine = lines.empty() ? std::string() : lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t a = line.find_first_not_of(' ');
        size_t b = line.find_last_not_of(' ');
        line = a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
        std::replace(line.begin(), line.end(), '\t', ' ');
        double x = 0, y = 0;
        if (scanTwoNumbers(line, &x, &y))
            AddPoint(x, y, 1);
    }
    return true;
}

// Intersection of segment a (a[0]-a[1]) and segment b into out (x, y).
// Without checkBounds the infinite lines are intersected. Parallel lines
// meet only with allowOverlap, when they coincide within 1e-5, their ends
// carry different tags and their x extents overlap: out is then the middle
// of the overlap. With checkBounds the point must lie on both segments
// (1e-6 slack); without allowOverlap a crossing within 1e-5 of an end is then
// retried with the touching ends pulled 1e-5 inwards (the callers' points
// move), so touching segments do not count as crossing.
bool IntersectSegments(CPointListPoint a[2], CPointListPoint b[2], double out[2], bool allowOverlap,
                       const void* checkBounds)
{
    const double T = kCoincidence;
    if (std::fabs(a[1].x - a[0].x) < T && std::fabs(a[1].y - a[0].y) < T)
        return false;
    if (std::fabs(b[1].x - b[0].x) < T && std::fabs(b[1].y - b[0].y) < T)
        return false;

    for (int round = 0; round < kMaxNudgeRounds; ++round) {
        double adx = a[1].x - a[0].x, ady = a[1].y - a[0].y;
        double bdx = b[1].x - b[0].x, bdy = b[1].y - b[0].y;
        double x, y;
        if (std::fabs(adx) > T && std::fabs(bdx) > T) {
            double ma = ady / adx, ca = a[0].y - ma * a[0].x;
            double mb = bdy / bdx, cb = b[0].y - mb * b[0].x;
            if (std::fabs(ma - mb) >= T) {
                x = (cb - ca) / (ma - mb);
                y = (ma * cb - mb * ca) / (ma - mb);
            } else {
                if (!allowOverlap || std::fabs(ca - cb) >= T)
                    return false;
                if (a[0].tag == b[0].tag || a[1].tag == b[1].tag)
                    return false;
                double minA = std::min(a[0].x, a[1].x), maxA = std::max(a[0].x, a[1].x);
                double minB = std::min(b[0].x, b[1].x), maxB = std::max(b[0].x, b[1].x);
                if (!(minB - T <= maxA && minA <= maxB + T))
                    return false;
                // The middle of the shared stretch, so that it lies on both.
                x = (std::max(minA, minB) + std::min(maxA, maxB)) / 2;
                y = ma * x + ca;
            }
        } else if (std::fabs(ady) > T && std::fabs(bdy) > T) {
            double ka = adx / ady, ca = a[0].x - ka * a[0].y;
            double kb = bdx / bdy, cb = b[0].x - kb * b[0].y;
            if (std::fabs(ka - kb) < T)
                return false;
            y = (cb - ca) / (ka - kb);
            x = (ka * cb - kb * ca) / (ka - kb);
        } else {
            x = std::fabs(adx) < T ? a[0].x : b[0].x;
            y = std::fabs(ady) < T ? a[0].y : b[0].y;
        }
        out[0] = x;
        out[1] = y;
        if (!checkBounds)
            return true;

        auto within = [](double v, double e0, double e1) {
            return std::min(e0, e1) - kBoundsSlack <= v && v <= std::max(e0, e1) + kBoundsSlack;
        };
        if (!within(x, a[0].x, a[1].x) || !within(x, b[0].x, b[1].x) || !within(y, a[0].y, a[1].y) ||
            !within(y, b[0].y, b[1].y))
            return false;
        if (allowOverlap)
            return true;

        bool moved = false;
        auto nudge = [&](CPointListPoint& end, const CPointListPoint& other) {
            if (std::fabs(end.x - x) < T && std::fabs(end.y - y) < T) {
                double xy[2] = {end.x, end.y};
                MovePointAlong(other, xy, -kEndNudge);
                end.x = xy[0];
                end.y = xy[1];
                moved = true;
            }
        };
        nudge(a[0], a[1]);
        nudge(a[1], a[0]);
        nudge(b[0], b[1]);
        nudge(b[1], b[0]);
        if (!moved)
            return true;
    }
    return false;
}

bool IntersectLines(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                    double by2, double out[2], bool allowOverlap, const void* checkBounds)
{
    // Four distinct tags: these are unrelated points, so coinciding lines
    // report the middle of their overlap.
    CPointListPoint a[2] = {CPointListPoint(ax1, ay1), CPointListPoint(ax2, ay2)};
    CPointListPoint b[2] = {CPointListPoint(bx1, by1), CPointListPoint(bx2, by2)};
    a[0].tag = 1;
    a[1].tag = 2;
    b[0].tag = 3;
    b[1].tag = 4;
    return IntersectSegments(a, b, out, allowOverlap, checkBounds);
}

void MovePointAlong(CPointListPoint from, double* point, double distance)
{
    double a = std::atan2(point[1] - from.y, point[0] - from.x);
    point[0] += std::cos(a) * distance;
    point[1] += std::sin(a) * distance;
}
