// Affine transforms: composition, the cached shape answers, streams, curves.

#include "core/Transform2D.h"
#include "core/BinaryStream.h"
#include "core/FileException.h"
#include "core/MemFile.h"
#include "core/Transform3D.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The tag starts at 9 so that a test can see TransformPoint reset it to 0.
CPointListPoint Mapped(const CTransform2D& t, double x, double y)
{
    CPointListPoint p(x, y, 0);
    p.tag = 9;
    t.TransformPoint(&p);
    return p;
}

} // namespace

TEST(Transform2D, ElementaryOperationsActInOrder)
{
    CTransform2D rotate;
    // Relative to the centre (1, 1) the point (2, 1) is (1, 0); a quarter turn makes that (0, 1),
    // which lands on (1, 2).
    rotate.Rotate(CPointListPoint(1, 1), kPi / 2);
    CPointListPoint p = Mapped(rotate, 2, 1);
    EXPECT_NEAR(p.x, 1, 1e-15);
    EXPECT_NEAR(p.y, 2, 1e-15);
    EXPECT_EQ(p.flag, 1);
    EXPECT_EQ(p.tag, 0);

    CTransform2D mirror;
    // The mirror line is y = x, so the two coordinates change places.
    mirror.MirrorAbout(CPointListPoint(0, 0), CPointListPoint(1, 1));
    p = Mapped(mirror, 1, 0);
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);

    // Each call acts after those already made: (1, 0) turns to (0, 1) and then shifts to (5, 1).
    // In the other order it would end at (0, 6).
    CTransform2D both;
    both.RotateAboutOrigin(kPi / 2);
    both.Translate(5, 0);
    p = Mapped(both, 1, 0);
    EXPECT_NEAR(p.x, 5, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);

    // Mirroring in a line through one point only changes nothing.
    CTransform2D none;
    none.MirrorAbout(CPointListPoint(3, 3), CPointListPoint(3, 3));
    EXPECT_TRUE(none.IsIdentity());
}

TEST(Transform2D, ObliqueClampsItsAngle)
{
    CTransform2D t;
    // Oblique returns the angle it really used. The limit is 0.49 pi, just short of the quarter
    // turn where the tangent grows without bound, and it holds for negative angles as well.
    EXPECT_DOUBLE_EQ(t.Oblique(2, kPi / 2), 1.5393804002589986);
    CTransform2D u;
    EXPECT_DOUBLE_EQ(u.Oblique(0, -1.6), -1.5393804002589986);
    // Points on the base line stay; above it they move left.
    CTransform2D v;
    // The base line is y = 2 and the tangent of pi / 4 is 1, so a point one unit above the base
    // moves left by one: (3, 3) gets x = 2.
    v.Oblique(2, kPi / 4);
    EXPECT_NEAR(Mapped(v, 3, 2).x, 3, 1e-15);
    EXPECT_NEAR(Mapped(v, 3, 3).x, 2, 1e-15);
}

TEST(Transform2D, ElementsAndShapeQuestions)
{
    CTransform2D t;
    // Only two rows of three coefficients are held. Reading row 2 here gives 1, and writing to
    // column 3 is ignored, so the transform stays an identity.
    EXPECT_EQ(t.GetElement(2, 0), 1.0);
    t.SetElement(0, 3, 7);
    EXPECT_TRUE(t.IsIdentity());
    // IsIdentity has already answered true, so this write must also drop the cached answer, or the
    // checks below would see the old one.
    t.SetElement(0, 2, 7);
    EXPECT_EQ(t.GetElement(0, 2), 7);
    EXPECT_TRUE(t.IsTranslation());
    EXPECT_FALSE(t.IsIdentity());

    CTransform2D uniform;
    uniform.ScaleAbout(CPointListPoint(1, 2), 2, 2);
    EXPECT_TRUE(uniform.KeepsAxes());
    // A stretch along x leaves the axes parallel to themselves, yet KeepsAxes answers false:
    // unequal scale factors fail it as well as a turn does.
    CTransform2D stretch;
    stretch.ScaleAbout(CPointListPoint(1, 2), 2, 1);
    EXPECT_FALSE(stretch.KeepsAxes());
    CTransform2D turned;
    turned.RotateAboutOrigin(0.01);
    EXPECT_FALSE(turned.KeepsAxes());
    CTransform2D flipY;
    flipY.MirrorAbout(CPointListPoint(0, 0), CPointListPoint(1, 0));
    EXPECT_TRUE(flipY.KeepsAxes());
    EXPECT_FALSE(flipY.KeepsOrientation());
    // The second mirror is added to the first, and two reflections make a rotation, so the
    // orientation comes back. The earlier answer of false must not be reused.
    flipY.MirrorAbout(CPointListPoint(0, 0), CPointListPoint(1, 3));
    EXPECT_TRUE(flipY.KeepsOrientation());
}

TEST(Transform2D, AnglesAndLengths)
{
    CTransform2D t;
    t.ScaleAbout(CPointListPoint(0, 0), 1, 2);
    // Angle pi / 4 with length sqrt(2) is the vector (1, 1). Doubling y makes it (1, 2), hence the
    // length sqrt(5) and the angle atan2(2, 1).
    double angle = kPi / 4;
    double length = std::sqrt(2);
    t.TransformAngleAndLength(&angle, &length);
    EXPECT_NEAR(angle, std::atan2(2, 1), 1e-15);
    EXPECT_NEAR(length, std::sqrt(5), 1e-15);
    double x = 1, y = 1;
    // Vectors ignore the translation, so the shift by 100 must not show in the result.
    t.Translate(100, 100);
    t.TransformVector(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

TEST(Transform2D, StreamRoundTripAndDamagedStream)
{
    CTransform2D t;
    t.Rotate(CPointListPoint(3, 4), 0.3);
    t.ScaleAbout(CPointListPoint(0, 0), 2, 1);
    CMemFile file;
    t.Write(&file);
    // One leading byte and six coefficients of eight bytes each: 1 + 6 * 8 = 49.
    EXPECT_EQ(file.GetLength(), 49u);
    file.SeekToBegin();
    CTransform2D back;
    back.Read(&file);
    EXPECT_EQ(back.m01, t.m01);
    EXPECT_EQ(back.m12, t.m12);
    // The cached answer is not restored from the stream; 255 is neither of the values 0 and 1 that
    // stand for an answer.
    EXPECT_EQ(back.keepsAxes, 255);

    // An identity is one byte; a leading 1 means identity whatever follows.
    CMemFile identity;
    CTransform2D().Write(&identity);
    EXPECT_EQ(identity.GetLength(), 1u);
    const uint8_t bytes[] = {1, 0xff, 0xff, 0xff};
    CMemFile odd;
    odd.Write(bytes, sizeof(bytes));
    odd.SeekToBegin();
    back.Read(&odd);
    EXPECT_TRUE(back.IsIdentity());
    EXPECT_EQ(back.keepsOrientation, 1);

    // A stream that ends inside the coefficients is refused.
    CMemFile shortFile;
    t.Write(&shortFile);
    // Thirty bytes hold the leading byte, three whole coefficients and five bytes of the fourth.
    shortFile.SetLength(30);
    shortFile.SeekToBegin();
    EXPECT_THROW(back.Read(&shortFile), CFileException);
}

TEST(Transform2D, StreamWithANonFiniteCoefficientIsRefused)
{
    CTransform2D t;
    t.Translate(5, 7);
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (int at = 0; at < 6; ++at) {
        for (double value : bad) {
            SCOPED_TRACE(testing::Message() << "coefficient " << at << " = " << value);
            CMemFile file;
            // A leading 0 announces that six coefficients follow; a 1 would end the reading there.
            file.Write("\0", 1);
            for (int k = 0; k < 6; ++k)
                WriteDoubleLE(&file, k == at ? value : 1.0);
            file.SeekToBegin();
            // The target starts as a copy of t, so the checks show that a refused stream changes
            // nothing. Even when only the last coefficient is bad, the five good ones before it
            // must not have been stored.
            CTransform2D back = t;
            EXPECT_THROW(back.Read(&file), CFileException);
            EXPECT_EQ(back.m02, 5);
            EXPECT_EQ(back.m12, 7);
            EXPECT_EQ(back.m00, 1);
        }
    }
}

TEST(Transform2D, CurvesFollowThePoints)
{
    const GkPoint c{1, 1};
    // A quarter circle about (1, 1) with radius 2 ends at (1, 3). Tripling x moves that end to (3,
    // 3) and turns the circle into an ellipse, hence the conic type.
    GkCurve* arc = gk_arc_new(&c, 2, 0, kPi / 2, 1);
    CTransform2D t;
    t.ScaleAbout(CPointListPoint(0, 0), 3, 1);
    // The curve is changed in place and the same pointer comes back, so it is freed just once.
    ASSERT_EQ(t.TransformCurve(arc), arc);
    EXPECT_EQ(arc->type, GK_TYPE_CONIC);
    GkPoint end;
    gk_curve_end_point(arc, &end);
    EXPECT_NEAR(end.x, 3, 1e-14);
    EXPECT_NEAR(end.y, 3, 1e-14);
    gk_curve_free(arc);
}

TEST(Transform3D, ConcatenationOrder)
{
    CTransform3D scale;
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2;
    CTransform3D t;
    t.Translate(1, 0, 0, false);
    t.Concatenate(scale, false); // translate, then scale
    // The first transform shifts (1, 1, 1) to (2, 1, 1) and doubles it to (4, 2, 2). The second
    // doubles first, to (2, 2, 2), and then shifts x to 3.
    CPoint3D p(1, 1, 1);
    t.TransformPoint(&p);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.z, 2);
    CTransform3D u;
    u.Translate(1, 0, 0, false);
    u.Concatenate(scale, true); // scale first, then translate
    CPoint3D q(1, 1, 1);
    EXPECT_EQ(u.TransformPoint(&q).x, 3);
}
