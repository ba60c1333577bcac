// Large messy .mk1 and .mk2 files whose saved bytes and painted pixels are
// pinned: the hashes were taken before the reading and writing were made
// faster, so any change those make to what users get shows here.
#include "CamTestSupport.h"
#include "DrawingTestSupport.h"
#include "GeometryOpsSupport.h"
#include "RegionTestSupport.h"
#include "common/Fnv1a.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "drawing/cam/ElementAttachment.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/render/DrawingPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <random>

namespace {

// The drawing painted fitted into 640 x 480.
uint64_t PixelHash(CCadDrawing& drawing)
{
    QImage image(640, 480, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintDrawingFitted(&drawing, painter, image.rect());
    }
    return Fnv1a(image.constBits(), size_t(image.sizeInBytes()));
}

// What the drawing writes into a memory file headed for disk: the bytes
// saves wrote before they streamed to the file.
std::string MemoryImage(CCadDrawing& drawing)
{
    CMioMemFile image;
    image.m_bDiskImage = 1;
    drawing.WriteStream(&image, false);
    return std::string(image.View());
}

struct Placed {
    double x, y;
};

// Every curve kind at awkward sizes: from a thousandth to hundreds of units,
// rotated, with tiny ellipses at the origin first (their boxes count as none)
// and a few far-out ellipses, elliptical arcs and splines that decide the
// extents. The places come in the given order.
void FillMessyDrawing(CDDKCurves& list, std::vector<Placed> places, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> size(0.001, 40), angle(-7, 7), unit(0.05, 1);
    list.AddNew()->SetEllipse(0, 0, 1e-9, 5e-10, 0.3);
    list.AddNew()->SetCircle(0, 0, 2e-9);
    for (size_t i = 0; i < places.size(); ++i) {
        CElement* e = list.AddNew();
        const double x = places[i].x, y = places[i].y;
        double s = size(rng);
        if (i % 53 == 0)
            s *= 25;
        switch (i % 10) {
        case 0:
            e->SetLine(x, y, x + s * unit(rng), y - s * unit(rng));
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            break;
        case 1:
            e->SetArcCenter(x, y, s, angle(rng), angle(rng) * 0.9, i % 3 ? 1 : -1);
            break;
        case 2:
            e->SetCircle(x, y, s);
            break;
        case 3:
        case 8:
            e->SetEllipse(x, y, s, s * unit(rng), angle(rng));
            break;
        case 4:
            e->SetEllipticalArc(x, y, s, s * unit(rng), angle(rng), angle(rng), angle(rng), i % 4 == 0,
                                i % 3 == 0);
            break;
        case 5:
        case 6: {
            CPointList points;
            for (int k = 0; k < 4 + int(i % 5); ++k)
                points.AddPoint(x + k * s * unit(rng), y + s * (unit(rng) - 0.5) * 2, 1);
            // Points too close together make no spline.
            if (!(i % 10 == 5 ? e->SetSplineControlPoints(&points) : e->SetSplineThroughPoints(&points))) {
                list.RemoveLast();
                continue;
            }
            break;
        }
        case 7:
            e->MakePolyline(x, y);
            e->AddVertex(x + s, y);
            e->AppendArc3(x + s, y, x + s * 1.4, y + s * 0.5 * unit(rng), x + s, y + s);
            e->AddVertex(x, y + s * unit(rng));
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            break;
        default:
            if (i % 200 == 9) {
                e->SetLine(x, y, x + 1, y + 2);
                e->SetCurve(e->DetachCurve(), false, i % 400 == 9 ? ELEM_XLINE : ELEM_RAY);
            } else {
                e->SetPoint(x, y, 0, 0, s, std::string(), 0.0);
            }
            break;
        }
        e->SetColor(int16_t(1 + i % 7));
    }
}

std::vector<Placed> RandomPlaces(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(-3000, 3000);
    std::vector<Placed> out(static_cast<size_t>(count));
    for (Placed& p : out)
        p = {at(rng), at(rng) * 0.6};
    return out;
}

void FixTimes(CCadDrawing& d)
{
    d.m_tCreated = 1600000000;
    d.m_tFixedSaveTime = 1700000000;
    d.m_fileHistory.created = 1600000000;
}

int DisplayCurvesBuilt(CDDKCurves& list)
{
    int n = 0;
    for (CElement* e : list)
        n += e->GetCurve(2) != nullptr;
    return n;
}

// The source read back twice: the extents of one come straight after the
// read, those of the other after every display curve was built (what the
// extents always were). They must be the same to the last bit, and the first
// list must have built at most maxBuilt display curves.
void ExpectExtentsOfAllDisplayCurves(CDDKCurves& source, int maxBuilt)
{
    const std::string body = BodyBytes(source, 1);
    auto read = [&body](CDDKCurves& list) {
        CMioMemFile in{std::string_view(body)};
        in.m_bDiskImage = 1;
        ASSERT_TRUE(list.Read(&in, false, true, false, 0));
    };
    CDDKCurves lazy, eager;
    read(lazy);
    read(eager);
    const CDoubleRect got = lazy.GetExtents(false);
    EXPECT_LE(DisplayCurvesBuilt(lazy), maxBuilt);
    for (CElement* e : eager)
        e->GetCurve(0);
    eager.RecalcExtents(false);
    const CDoubleRect want = eager.GetExtents(false);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << got.left << " " << got.top << " " << got.right << " " << got.bottom << " / " << want.left << " "
        << want.top << " " << want.right << " " << want.bottom;
}

} // namespace

// A list read from a file holds no display curves. Its extents must not need
// them, and must equal, to the last bit, what the boxes of all display curves
// give; drawings whose elements come in rising or falling order, where every
// element widens the extents so far, included.
TEST(PinnedDrawingFiles, ExtentsNeedNoDisplayCurvesAndMatchThemToTheBit)
{
    std::vector<Placed> random = RandomPlaces(6000, 3);
    std::vector<Placed> rising = random;
    std::sort(rising.begin(), rising.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    std::vector<Placed> falling(rising.rbegin(), rising.rend());
    for (const auto& [name, places] :
         {std::pair{"random", random}, std::pair{"rising", rising}, std::pair{"falling", falling}}) {
        SCOPED_TRACE(name);
        CDDKCurves source;
        FillMessyDrawing(source, places, 11);
        ExpectExtentsOfAllDisplayCurves(source, int(source.GetCount()) / 20);
    }
}

// Splines and elliptical arcs at the edge whose control polygons and whole
// ellipses reach far beyond their curves: the extents are still those of the
// curves, not of those outer boxes. Alone, every one is measured on its curve.
TEST(PinnedDrawingFiles, ExtentsOfCurvesWhoseHullsReachFurther)
{
    for (bool withLines : {true, false}) {
        SCOPED_TRACE(withLines ? "with lines" : "alone");
        CDDKCurves source;
        if (withLines) {
            for (int i = 0; i < 40; ++i)
                source.AddNew()->SetLine(-90 + 4.5 * i, -60 + i % 7, 90 - 3.1 * i, 60 - i % 5);
        }
        for (int k = 0; k < 24; ++k) {
            const double a = k * std::numbers::pi / 12, c = std::cos(a), s = std::sin(a);
            // A hump whose middle control points stand three times as far out
            // as the curve gets.
            CPointList points;
            const double out = 100.0 + 75 * (k % 3 + 1), radii[] = {100, out, out, 100};
            for (int j = 0; j < 4; ++j)
                points.AddPoint(radii[j] * c - 20 * s * (j - 1.5), radii[j] * s + 20 * c * (j - 1.5), 1);
            ASSERT_TRUE(source.AddNew()->SetSplineControlPoints(&points));
            // A short arc of a long ellipse whose far end points outwards.
            ASSERT_TRUE(source.AddNew()->SetEllipticalArc(90 * c, 90 * s, 400, 30 + k, a, -0.2 - 0.01 * k,
                                                          0.15, true, true));
        }
        ExpectExtentsOfAllDisplayCurves(source, int(source.GetCount()));
    }
}

TEST(PinnedDrawingFiles, MessyMk1SavesOpensAndPaintsAsPinned)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach(dir.file("messy.mk1"), new CDDKCurves());
    FillMessyDrawing(*d.GetCurves(), RandomPlaces(8000, 5), 7);
    FixTimes(d);
    ASSERT_TRUE(d.SaveFile(dir.file("messy.mk1"), false));
    const std::string saved = ReadAll(dir.file("messy.mk1"));
    EXPECT_EQ(Fnv1a(saved.data(), saved.size()), 6744907487524772618u) << saved.size();
    EXPECT_EQ(MemoryImage(d), saved);

    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        ASSERT_TRUE(d.SaveFile(dir.file("copy.mk1"), compressed));
        CCadDrawing opened;
        ASSERT_TRUE(opened.OpenFile(dir.file("copy.mk1"), true, 0));
        EXPECT_EQ(PixelHash(opened), 5125233116501265736u);
        FixTimes(opened);
        ASSERT_TRUE(opened.SaveFile(dir.file("again.mk1"), false));
        const std::string again = ReadAll(dir.file("again.mk1"));
        EXPECT_EQ(again, saved) << FirstDifference(again, saved);
    }
    EXPECT_TRUE(messages.messages.empty());
}

// Lines, arcs and polylines prepared for machining, one in ten with a
// bridge, and twelve parts with a profiling and a clearing toolpath whose
// stages are computed.
TEST(PinnedDrawingFiles, MessyMk2SavesAndReopensAsPinned)
{
    TempDir dir;
    MessageRecorder messages;
    CCamDrawing d;
    d.Attach(dir.file("messy.mk2"), new CDDKCurves());
    CDDKCurves* list = d.GetCurves();
    std::vector<uint32_t> parts;
    for (int k = 0; k < 12; ++k) {
        CElement* part = list->AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->Move(160.0 * (k % 4), 120.0 * (k / 4));
        parts.push_back(uint32_t(part->GetId()));
    }
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> at(-200, 800), size(0.5, 30);
    for (int i = 0; i < 3000; ++i) {
        CElement* e = list->AddNew();
        const double x = at(rng), y = at(rng), s = size(rng);
        if (i % 3 == 0) {
            e->SetLine(x, y, x + s, y + s / 3);
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
        } else if (i % 3 == 1) {
            e->SetArcCenter(x, y, s, 0.3, 2.1, 1);
        } else {
            e->MakePolyline(x, y);
            e->AddVertex(x + s, y);
            e->AppendArc3(x + s, y, x + s * 1.3, y + s / 2, x + s, y + s);
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
        }
    }
    list->ConvertForCam();
    int n = 0;
    for (CElement* e : *list) {
        e->PrepareForMachining();
        if (n++ % 10 == 0)
            e->GetAttachment()->bridges.AddNew(CPointListPoint(0, 0, 1), 4, 1.5, -1);
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        CToolpath path = MakeToolpath(k % 2 ? TOOLPATH_CLEARING : TOOLPATH_PROFILE, 0, {parts[k]}, 6, 0.25);
        path.m_strName = "Part " + std::to_string(k);
        d.m_toolpaths.AddCopy(path);
    }
    d.RecomputeToolpaths(1);
    d.m_dStockWidth = 800;
    d.m_dStockDepth = 500;
    d.m_dStockThickness = 12;
    d.m_tCreated = 1600000000;
    d.m_tFixedSaveTime = 1700000000;
    ASSERT_TRUE(d.SaveFile(dir.file("messy.mk2"), false));
    const std::string saved = ReadAll(dir.file("messy.mk2"));
    EXPECT_EQ(Fnv1a(saved.data(), saved.size()), 11561305873083452781u) << saved.size();
    EXPECT_EQ(MemoryImage(d), saved);

    CCamDrawing opened;
    ASSERT_TRUE(opened.OpenFile(dir.file("messy.mk2"), true, 0));
    EXPECT_EQ(opened.GetCurves()->GetCount(), list->GetCount());
    opened.m_tFixedSaveTime = 1700000000;
    ASSERT_TRUE(opened.SaveFile(dir.file("again.mk2"), false));
    const std::string again = ReadAll(dir.file("again.mk2"));
    EXPECT_EQ(again, saved) << FirstDifference(again, saved);
    EXPECT_TRUE(messages.messages.empty());
}
