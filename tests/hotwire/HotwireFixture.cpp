/*
 * Gives the hot-wire tests a settings folder of their own and two synthetic cuts. The test class
 * swaps two process-wide globals for the length of a test and puts them back. Each cut is drawn as
 * outlines on the two block faces, which are then extended to the carriages; that step needs the
 * faces and machine values filled in first.
 */
#include "HotwireFixture.h"

#include <cmath>
#include <numbers>

std::string HotwireDataPath(const std::string& name)
{
    return std::string(TF_TEST_DATA_DIR) + "/hotwire/" + name;
}

HotwireTest::HotwireTest() : m_oldUserData(g_strUserDataFolder), m_oldUnits(g_pUnitsDialog)
{
    g_strUserDataFolder = dir.folder();
}

HotwireTest::~HotwireTest()
{
    // The global is pointed back before the delete, so it never names a destroyed dialog. Without
    // a SetInches call m_units is null and the delete does nothing.
    g_pUnitsDialog = m_oldUnits;
    delete m_units;
    g_strUserDataFolder = m_oldUserData;
}

void HotwireTest::SetInches(bool inches)
{
    // One dialog is made on the first call and only switched by later ones.
    if (!m_units)
        m_units = new CUnitsDialog;
    m_units->SetUnitCode(inches ? CUnitsDialog::unitInches : CUnitsDialog::unitMillimetres);
    g_pUnitsDialog = m_units;
}

void ExtendFacesToCarriages(CFixtureCut& cut)
{
    const CFoamCutValues& v = cut.values;
    cut.leftPath.RemoveAll();
    cut.rightPath.RemoveAll();
    for (size_t i = 0; i < cut.leftFace.size(); ++i) {
        const CPointListPoint& a = *cut.leftFace[i];
        const CPointListPoint& b = *cut.rightFace[i];
        // Slope per millimetre of wire. With W = 200, L = 100 and D = 400, face points at x = 60
        // and 35 give sx = -0.125, so the carriages stand at 60 + 12.5 = 72.5 and 60 - 37.5 =
        // 22.5.
        const double sx = (b.x - a.x) / v.W;
        const double sy = (b.y - a.y) / v.W;
        cut.leftPath.AddPoint(a.x - v.L * sx, a.y - v.L * sy, a.flag);
        cut.rightPath.AddPoint(a.x + (v.D - v.L) * sx, a.y + (v.D - v.L) * sy, b.flag);
    }
}

namespace {

CFoamCutValues FixtureValues()
{
    CFoamCutValues v;
    v.L = 100.0;
    v.W = 200.0;
    v.R = 100.0;
    v.D = v.L + v.W + v.R;
    v.MaxX = 600.0;
    v.MaxY = 250.0;
    v.Le = 85.0;
    v.H = 60.0;
    v.OX = 10.0;
    v.OY = 5.0;
    return v;
}

} // namespace

CFixtureCut SmallCut()
{
    CFixtureCut cut;
    cut.values = FixtureValues();
    struct Row {
        double x, y;
        uint8_t flag;
    };
    // The left face; the right face is the same outline halved about its
    // entry point (10, 20), home and the rise to the entry height kept.
    const Row rows[] = {
        {0, 0, 1},        {0, 20, 1},  {10, 20, 0}, {35, 20, 0}, {60, 20, 0}, {60, 50, 0},
        {60, 50.0004, 0}, {10, 50, 0}, {10, 20, 0}, {0, 20, 1},  {0, 0, 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        cut.leftFace.AddPoint(r.x, r.y, r.flag);
        // Positioning rows are the same on both faces, so their slope is zero and both carriages
        // move alike.
        const bool moving = r.flag == 1;
        cut.rightFace.AddPoint(moving ? r.x : 10.0 + (r.x - 10.0) / 2.0,
                               moving ? r.y : 20.0 + (r.y - 20.0) / 2.0, r.flag);
    }
    ExtendFacesToCarriages(cut);
    return cut;
}

CFixtureCut DenseCut(int pointsPerSide)
{
    CFixtureCut cut;
    cut.values = FixtureValues();
    // For 600 this gives n = 596: 597 ellipse points, since i = n closes the outline, plus four
    // positioning points, 601 in all.
    const int n = std::max(8, pointsPerSide - 4);
    auto add = [&](double xl, double yl, double xr, double yr, uint8_t flag) {
        cut.leftFace.AddPoint(xl, yl, flag);
        cut.rightFace.AddPoint(xr, yr, flag);
    };
    add(0, 0, 0, 0, 1);
    add(0, 30, 0, 30, 1);
    for (int i = 0; i <= n; ++i) {
        const double t = 2.0 * std::numbers::pi * i / n;
        // Ellipses starting at their leftmost point, the right one narrower,
        // lower and turned a little: the wire is skewed all the way round.
        add(40.0 - 30.0 * std::cos(t), 30.0 + 22.0 * std::sin(t), 45.0 - 20.0 * std::cos(t + 0.1),
            28.0 + 15.0 * std::sin(t + 0.1), 0);
    }
    add(0, 30, 0, 30, 1);
    add(0, 0, 0, 0, 1);
    ExtendFacesToCarriages(cut);
    return cut;
}
