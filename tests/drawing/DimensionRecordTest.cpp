/*
 * Checks how dimension elements of kinds 17 to 21 are written, read back, cut short and copied.
 * MakeEach builds an element of the wanted kind with the style from RecordStyle, and the tests
 * then compare bytes: RecordBytes for the element's record, PayloadBytes for the dimension's own
 * part of it. The layout test pins offsets inside that part, so a changed field order or width
 * shows there even when writer and reader still agree with each other. The last test compares
 * nothing and writes seed files when an environment variable names a folder.
 */
#include "DimensionTestSupport.h"
#include "DrawingTestSupport.h"

#include "core/FileException.h"
#include "core/MemFile.h"
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills in fields that PlainDimStyle leaves alone, so that a style field dropped on the way
// through a record has a value to lose.
CDimStyle RecordStyle()
{
    CDimStyle s = PlainDimStyle();
    s.name = "Mech";
    s.toleranceDisplay = 2;
    s.plusTolerance = 0.1;
    s.minusTolerance = 0.05;
    s.alternateUnitsOn = 1;
    s.prefix = "~";
    return s;
}

// One made dimension of each kind, with a text override on some.
void MakeEach(CElement& e, int kind)
{
    const CDimStyle style = RecordStyle();
    // Non-zero values, so the 0 that LinearRecordLayout finds at offset 32 cannot have come from
    // here.
    const int32_t reserved[4] = {1, 2, 3, 4};
    switch (kind) {
    case 17:
        e.MakeLinearDimension(Pt(1, 2), Pt(31, 42), Pt(-10, 20), 0.0, 3, 0.0, 0, "", &style, reserved);
        break;
    case 18:
        e.MakeArcDimension(Pt(5, 5), 0.25, 2.0, 40.0, Pt(50, 50), 0.0, 0, "arc %%d", &style);
        break;
    case 19:
        e.MakeOrdinateDimension(Pt(0, 0), Pt(12, 30), Pt(12, 50), 0, 0.3, 1, "", &style, 7, 8);
        break;
    case 20:
        e.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), Pt(5, 5), 0.0, 0, "", &style);
        break;
    // Meant for 21, but any other number lands here too; the round trip test compares GetKind with
    // the number it asked for.
    default:
        e.MakeRadialDimension(Pt(0, 0), Pt(6, 8), Pt(20, 4), 0.0, 0, "", &style, 1);
        break;
    }
}

std::string PayloadBytes(const CElementPayload& p)
{
    CMemFile out;
    p.Write(&out);
    return std::string(out.View());
}

} // namespace

TEST(DimensionRecord, EveryKindRoundTripsByteForByte)
{
    for (int kind = 17; kind <= 21; ++kind) {
        CElement made;
        MakeEach(made, kind);
        ASSERT_EQ(made.GetKind(), kind);
        const std::string first = RecordBytes(made, 1);
        // The braces matter: with parentheses this would declare a function with a string_view
        // parameter named first.
        CMioMemFile in{std::string_view(first)};
        in.m_bDiskImage = 1;
        CElement back;
        ASSERT_EQ(back.ReadRecord(&in, "V0.03", 0), CElement::RecordStatus::Ok) << kind;
        EXPECT_EQ(in.GetPosition(), first.size()) << kind;
        EXPECT_EQ(back.GetKind(), kind);
        // Writing the read element again exposes a field the reader dropped or changed. A field
        // that the writer leaves out would not show here.
        EXPECT_EQ(FirstDifference(RecordBytes(back, 1), first), "") << kind;
        ASSERT_NE(back.GetDimStyle(), nullptr);
        EXPECT_EQ(back.GetDimStyle()->name, "Mech");
        EXPECT_TRUE(back.GetDimStyle()->IsEqual(*made.GetDimStyle()));
        int flag1 = 0, flag2 = 0;
        EXPECT_NEAR(back.GetDimMeasurement(&flag1), made.GetDimMeasurement(&flag2), 1e-12) << kind;
        EXPECT_EQ(flag1, flag2);
    }
}

TEST(DimensionRecord, LinearRecordLayout)
{
    CElement e;
    MakeEach(e, 17);
    const std::string bytes = PayloadBytes(*e.GetPayload());
    // 4 points of origins... : 4 f64 origins, 4 i32, 12 f64 line points,
    // f64 angle, i16 type, f64 oblique, 2 u8, f64 rotation, u8, 2 f64.
    const size_t fixed = 4 * 8 + 4 * 4 + 12 * 8 + 8 + 2 + 8 + 2 + 8 + 1 + 16;
    // The fixed part adds up to 189 bytes, and the 4 more are the length of the override text that
    // follows it.
    ASSERT_GT(bytes.size(), fixed + 4);
    double x;
    std::memcpy(&x, bytes.data() + 8, 8);
    EXPECT_EQ(x, 2.0); // first origin y
    int32_t reserved;
    std::memcpy(&reserved, bytes.data() + 32, 4);
    EXPECT_EQ(reserved, 0); // placement zeroes them
    int16_t type;
    // The type sits at 32 + 16 + 96 + 8 = 152, and 3 is the value MakeEach passed in.
    std::memcpy(&type, bytes.data() + 32 + 16 + 96 + 8, 2);
    EXPECT_EQ(type, 3);
    uint32_t overrideLength;
    // Offset 189 is not a multiple of 4, so the value is copied out instead of being read through
    // a cast pointer.
    std::memcpy(&overrideLength, bytes.data() + fixed, 4);
    EXPECT_EQ(overrideLength, 0u);
    // With an empty override the style starts at 193: a little-endian length of 5, then the five
    // characters v1.00. The explicit 9 keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.substr(fixed + 4, 9), std::string("\x05\0\0\0v1.00", 9)); // the style
}

TEST(DimensionRecord, TruncatedPayloadsFailWithoutCrashing)
{
    for (int kind = 17; kind <= 21; ++kind) {
        CElement made;
        MakeEach(made, kind);
        const std::string bytes = PayloadBytes(*made.GetPayload());
        // Cuts at nothing, inside the first 8-byte number, halfway, and one byte short of a whole
        // payload.
        for (size_t cut : {size_t(0), size_t(7), bytes.size() / 2, bytes.size() - 1}) {
            std::unique_ptr<CElementPayload> p = MakeElementPayload(kind);
            CMemFile in(std::string_view(bytes).substr(0, cut));
            bool ok = true;
            // A short payload may be reported by a false result or by a CFileException, and both
            // count as failure here.
            try {
                ok = p->Read(&in);
            } catch (const CFileException&) {
                ok = false;
            }
            EXPECT_FALSE(ok) << kind << " cut at " << cut;
        }
    }
}

TEST(DimensionRecord, CopyKeepsEveryFieldAndRebuildsItsPieces)
{
    for (int kind = 17; kind <= 21; ++kind) {
        CElement made;
        MakeEach(made, kind);
        made.SetColor(3);
        CDimensionData* source = dynamic_cast<CDimensionData*>(made.GetPayload());
        // Building first gives the source pieces and texts, so the empty piece lists expected in
        // the copy mean that they were left behind.
        ASSERT_TRUE(source->BuildPieces(made, nullptr));
        ASSERT_FALSE(source->texts->empty()) << kind;
        CElement copy;
        copy.Copy(made);
        auto* d = dynamic_cast<CDimensionData*>(copy.GetPayload());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(PayloadBytes(*d), PayloadBytes(*source)) << kind;
        EXPECT_EQ(d->measured, source->measured);
        EXPECT_TRUE(d->textBox.empty()); // built again at the next drawing
        EXPECT_TRUE(d->dimLinePieces.pieces.empty());
        EXPECT_EQ(d->texts->size(), source->texts->size()) << kind;
        ASSERT_TRUE(d->BuildPieces(copy, nullptr));
        EXPECT_EQ(d->dimLinePieces.pieces.size(), source->dimLinePieces.pieces.size()) << kind;
        EXPECT_EQ(d->extLinePieces.pieces.size(), source->extLinePieces.pieces.size()) << kind;
        // Stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(d->texts->size(), source->texts->size());
        for (size_t i = 0; i < d->texts->size(); ++i)
            EXPECT_EQ((*d->texts)[i]->GetText(), (*source->texts)[i]->GetText());
    }
}

TEST(DimensionRecord, OverrideTextCodesAreConverted)
{
    CElement e;
    MakeEach(e, 18);
    std::string text;
    EXPECT_EQ(e.GetDimTextOverride(text), "arc \xC2\xB0");
    e.SetDimTextOverride("x");
    EXPECT_EQ(e.GetDimTextOverride(text), "x");
}

// Rewrites the fuzz seeds with the real writer:
//   TF_DIM_SEEDS=fuzz/corpus/dimension_records tf_drawing_tests --gtest_filter=*WriteFuzzSeeds
TEST(DimensionRecord, WriteFuzzSeeds)
{
    const char* dir = std::getenv("TF_DIM_SEEDS");
    if (!dir)
        GTEST_SKIP();
    int n = 0;
    auto write = [&](int kind, const std::string& bytes) {
        char name[64];
        snprintf(name, sizeof name, "%s/seed_%02d", dir, n++);
        FILE* f = fopen(name, "wb");
        // The first byte is the kind less 17, so an angular dimension (20) starts with 3; the
        // payload follows.
        fputc(kind - 17, f);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    };
    for (int kind = 17; kind <= 21; ++kind) {
        CElement made;
        MakeEach(made, kind);
        write(kind, PayloadBytes(*made.GetPayload()));
    }
    CDimStyle style = RecordStyle();
    style.fitMode = 3;
    style.userPositionedText = 1;
    style.horizontalTextPlacement = 3;
    style.textOrientation = 1;
    style.verticalTextPlacement = 1;
    CElement e;
    // The same element is remade for each of the remaining seeds, so its payload has to be written
    // before the next Make call replaces it.
    e.MakeLinearDimension(Pt(0, 0), Pt(5, 0), Pt(50, 30), 0.0, 0, 0.0, 0, "%%p1", &style, nullptr);
    write(17, PayloadBytes(*e.GetPayload()));
    e.MakeAngularDimension(Pt(0, 0), Pt(10, 0), Pt(0, 10), Pt(0, 0), 0.0, 0, "", &style);
    write(20, PayloadBytes(*e.GetPayload()));
    e.MakeArcDimension(Pt(0, 0), 0, 1, 0, Pt(0, 0), 0.0, 0, "", &style);
    write(18, PayloadBytes(*e.GetPayload()));
    e.MakeRadialDimension(Pt(0, 0), Pt(10, 0), Pt(2, 0), 0.0, 0, "", &style, 0);
    write(21, PayloadBytes(*e.GetPayload()));
    e.MakeOrdinateDimension(Pt(0, 0), Pt(1, 1), Pt(1, 1.5), 2, 0, 0, "", &style, 0, 0);
    write(19, PayloadBytes(*e.GetPayload()));
}
