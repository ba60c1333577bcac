/*
 * Carries paired wire positions from the two block faces out to the carriage planes, then checks
 * the resulting paths against the machine's travel. ExtendFacesToCarriages relies on point i of
 * both lists belonging to the same wire position, and gives two paths of equal length.
 * CarriagePathBounds reduces a path to a box, and AppendCarriageLimitProblems tests that box axis
 * by axis, adding to the caller's list without clearing it.
 */
#include "hotwire/cut/CarriageExtension.h"

#include "core/DoubleRect.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"

#include <algorithm>

namespace {

constexpr double kLeastWidth = 1e-7;
constexpr double kSlack = 1e-7;

enum : int {
    kLeftCarriage = 64503,  // "Left Carriage"
    kRightCarriage = 64504, // "Right Carriage"
    kTooLong = 64505,       // "the %s path length is too long"
    kNegative = 64506,      // "the %s path has negative values"
    kOutOfRange = 64507,    // "the %s path has values out of carriage range"
};

void AppendAxisProblems(std::vector<std::string>& problems, const std::string& prefix, const char* axis,
                        double low, double high, double travel)
{
    auto add = [&](int id) { problems.push_back(prefix + FormatC(LoadString(id).c_str(), axis)); };
    // Too long a span cannot fit at any offset, so the two position messages are left out: -10 to
    // 620 with travel 600 reports only the length.
    if (high - low > travel + kSlack) {
        add(kTooLong);
        return;
    }
    if (low < -kSlack)
        add(kNegative);
    if (high > travel + kSlack)
        add(kOutOfRange);
}

} // namespace

bool ExtendFacesToCarriages(const CPointList& leftFace, const CPointList& rightFace, double L, double W,
                            double D, CPointList& leftPath, CPointList& rightPath)
{
    leftPath.RemoveAll();
    rightPath.RemoveAll();
    // The negated comparison refuses a NaN width too.
    if (leftFace.size() != rightFace.size() || leftFace.empty() || !(W >= kLeastWidth))
        return false;
    for (size_t i = 0; i < leftFace.size(); ++i) {
        const CPointListPoint& l = *leftFace[i];
        const CPointListPoint& r = *rightFace[i];
        // Wire slope per millimetre of width: with L 50, W 100, D 200 and x going from 10 to 20 it
        // is 0.1, giving 5 at the left carriage and 25 at the right.
        const double sx = (r.x - l.x) / W;
        const double sy = (r.y - l.y) / W;
        leftPath.AddPoint(l.x - L * sx, l.y - L * sy, l.flag);
        rightPath.AddPoint(l.x + (D - L) * sx, l.y + (D - L) * sy, r.flag);
    }
    return true;
}

bool CarriagePathBounds(const CPointList& path, CDoubleRect& bounds)
{
    const int count = int(path.size());
    if (count < 3)
        return false;
    const CPointListPoint& first = *path[2];
    CDoubleRect box(first.x, first.y, first.x, first.y);
    // With three to five points nothing is added and the box is point 2 alone.
    for (int i = 3; i < count - 2; ++i) {
        const CPointListPoint& p = *path[size_t(i)];
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    bounds = box;
    return true;
}

void AppendCarriageLimitProblems(std::vector<std::string>& problems, const CDoubleRect& bounds, bool left,
                                 double maxX, double maxY)
{
    const std::string prefix = LoadString(left ? kLeftCarriage : kRightCarriage) + ": ";
    AppendAxisProblems(problems, prefix, "X", bounds.left, bounds.right, maxX);
    AppendAxisProblems(problems, prefix, "Y", bounds.bottom, bounds.top, maxY);
}
