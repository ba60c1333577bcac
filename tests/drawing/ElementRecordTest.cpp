/*
 * Writes drawing elements to records, reads them back and compares the results, mostly byte for
 * byte. Most tests turn an element into bytes with RecordBytes, sometimes alter bytes at computed
 * offsets, and parse them into a new CElement with ReadOne. The returned status tells three
 * outcomes apart: the element was read, the element is unusable but its record was passed over, or
 * the record could not be parsed. The kernel's tolerances and the payload makers are state shared
 * between tests, so a test that changes them saves the old value first and puts it back.
 */
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/element/ElementPayloads.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads one record of the given body version from bytes into a fresh element.
CElement::RecordStatus ReadOne(const std::string& bytes, int32_t diskImage, CElement& into,
                               const std::string& version = "V0.03")
{
    CMioMemFile file{std::string_view(bytes)};
    // Must be set before ReadRecord and match the flag the bytes were written with: the two images
    // differ in length, so the wrong flag would shift the fields that follow.
    file.m_bDiskImage = diskImage;
    return into.ReadRecord(&file, version, 0);
}

TEST(ElementRecord, EveryKindRoundTripsByteForByte)
{
    CDDKCurves list;
    FillSampleElements(list);
    // Both images are tried, as the memory image holds two bytes that the disk image lacks.
    for (int32_t diskImage : {0, 1}) {
        for (CElement* element : list) {
            SCOPED_TRACE(testing::Message() << "kind " << element->GetKind() << " disk " << diskImage);
            std::string first = RecordBytes(*element, diskImage);
            // The copy starts with id 0, so a matching id further down must have come from the
            // record.
            CElement copy(0);
            ASSERT_EQ(ReadOne(first, diskImage, copy), CElement::RecordStatus::Ok);
            EXPECT_EQ(copy.GetKind(), element->GetKind());
            EXPECT_EQ(copy.GetId(), element->GetId());
            // Writing the copy again compares the fields that have no check of their own here.
            EXPECT_EQ(RecordBytes(copy, diskImage), first);
        }
    }
}

// The erase mark accounts for the whole size difference between the images: two bytes. A disk
// record leaves the mark at 0 in the element that reads it.
TEST(ElementRecord, MemoryImageCarriesTheEraseMark)
{
    CDDKCurves list;
    FillSampleElements(list);
    CElement* line = list.GetAt(0);
    // A negative mark also shows that the sign survives the two-byte field.
    line->SetEraseMark(-7);
    std::string disk = RecordBytes(*line, 1);
    std::string memory = RecordBytes(*line, 0);
    EXPECT_EQ(memory.size(), disk.size() + 2);
    CElement fromMemory(0), fromDisk(0);
    ASSERT_EQ(ReadOne(memory, 0, fromMemory), CElement::RecordStatus::Ok);
    ASSERT_EQ(ReadOne(disk, 1, fromDisk), CElement::RecordStatus::Ok);
    EXPECT_EQ(fromMemory.GetEraseMark(), -7);
    EXPECT_EQ(fromDisk.GetEraseMark(), 0);
}

TEST(ElementRecord, GeometryComesBackFromTheDefiningValues)
{
    CDDKCurves list;
    FillSampleElements(list);
    // A construction line keeps its two defining points, not its display segment.
    CElement xline(0);
    ASSERT_EQ(ReadOne(RecordBytes(*list.GetAt(1), 1), 1, xline), CElement::RecordStatus::Ok);
    double x, y;
    // The curve is passed in explicitly: without it, GetEndPoint on an infinite line answers from
    // the display segment, whose ends lie elsewhere.
    ASSERT_TRUE(xline.GetEndPoint(1, &x, &y, xline.GetCurve(1)));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 3.0);
    // A polyline reads back with its bulges and a box computed from its vertices.
    CElement* poly = list.GetAt(5);
    std::string bytes = RecordBytes(*poly, 1);
    // The box is the last 32 bytes of a polyline record, four doubles, so this is the offset of
    // its first value.
    const size_t boxAt = bytes.size() - 32;
    double bogus = 1e9;
    // Plants 1e9 as the first box value. If the reader took the stored box, the check of box.min.x
    // against 0.0 would fail.
    std::memcpy(&bytes[boxAt], &bogus, 8);
    CElement back(0);
    ASSERT_EQ(ReadOne(bytes, 1, back), CElement::RecordStatus::Ok);
    EXPECT_EQ(back.GetSegmentCount(), 4);
    GkCurve* curve = back.GetCurve(1);
    // The curve parameter advances by one per segment, so four segments end at 4.0.
    EXPECT_EQ(curve->end.t, 4.0);
    EXPECT_DOUBLE_EQ(curve->box.min.x, 0.0);
    EXPECT_NEAR(curve->box.max.x, 7.5, 1e-9);
    // Writing the element again gives the original bytes, because the planted value was replaced
    // by the computed one.
    EXPECT_EQ(RecordBytes(back, 1), RecordBytes(*poly, 1));
}

TEST(ElementRecord, OlderBodyVersionsReadTheirHeaders)
{
    CElement line(0);
    line.SetLine(1, 2, 3, 4);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    line.SetLineTypeScale(3.0f);
    std::string current = RecordBytes(line, 1);
    // V0.02: the same header, no attachment byte.
    std::string v02 = current.substr(0, 20) + current.substr(21);
    CElement a(0);
    ASSERT_EQ(ReadOne(v02, 1, a, "V0.02"), CElement::RecordStatus::Ok);
    EXPECT_EQ(a.GetLineTypeScale(), 3.0f);
    // Byte 20, cut out of the older record, comes back when the element is written in the current
    // layout, with the same value as before.
    EXPECT_EQ(RecordBytes(a, 1), current);
    // V0.01: an 18-byte header; two zero bytes of scale read as 1.0.
    std::string v01 = current.substr(0, 16) + std::string(2, '\0') + current.substr(21);
    CElement b(0);
    ASSERT_EQ(ReadOne(v01, 1, b, "V0.01"), CElement::RecordStatus::Ok);
    EXPECT_EQ(b.GetLineTypeScale(), 1.0f);
    double x, y;
    // The end point (3, 4) comes out right only if the reader starts the geometry at byte 18.
    ASSERT_TRUE(b.GetEndPoint(1, &x, &y));
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
}

// Record bytes with one field replaced.
std::string Patched(std::string bytes, size_t at, const void* value, size_t size)
{
    // The string was taken by value, so the caller's record stays intact for the next case.
    // Nothing checks the range here: at + size must not pass the end of the record.
    std::memcpy(&bytes[at], value, size);
    return bytes;
}

TEST(ElementRecord, DamagedLengthsAndCountsFailBeforeAllocating)
{
    CDDKCurves list;
    FillSampleElements(list);
    const size_t header = 21; // disk image: 20-byte header and the attachment byte
    std::string poly = RecordBytes(*list.GetAt(5), 1);
    std::string attribute = RecordBytes(*list.GetAt(8), 1);
    // At 24 bytes a vertex this count would ask for about 51 GB, so the reader has to compare it
    // with the bytes that are left before it reserves room.
    const uint32_t huge = 0x7FFFFFFF;
    // The polyline has five vertices. A sixth would take 24 of the 32 box bytes and leave 8 where
    // 32 are needed, so the record runs out.
    const uint32_t oneTooMany = 6;
    // Offset of the tag's length in the attribute record: 21 header bytes, 16 bytes, a 4-byte
    // vertex count, five vertices of 24 bytes and a 32-byte box, which makes 193. The vertex count
    // itself sits at 21 + 16 = 37.
    const size_t tagAt = header + 16 + 4 + 5 * 24 + 32;
    const uint8_t attachment = 1;
    struct Case {
        const char* name;
        std::string bytes;
        CElement::RecordStatus expected;
    };
    const Case cases[] = {
        {"vertex count beyond the stream", Patched(poly, header + 16, &huge, 4),
         CElement::RecordStatus::Damaged},
        {"vertex count one too many", Patched(poly, header + 16, &oneTooMany, 4),
         CElement::RecordStatus::Damaged},
        {"string length beyond the stream", Patched(attribute, tagAt, &huge, 4),
         CElement::RecordStatus::Damaged},
        {"attachment of unknown length", Patched(poly, 20, &attachment, 1), CElement::RecordStatus::Damaged},
        {"record cut short", poly.substr(0, poly.size() - 1), CElement::RecordStatus::Damaged},
        {"header cut short", poly.substr(0, 10), CElement::RecordStatus::Damaged},
    };
    for (const Case& c : cases) {
        // A new element for every case, so that nothing left by one failed read can affect the
        // next.
        CElement element(0);
        EXPECT_EQ(ReadOne(c.bytes, 1, element), c.expected) << c.name;
    }
}

TEST(ElementRecord, UnreadableValuesDropTheElementButKeepThePlace)
{
    CElement circle(0);
    circle.SetCircle(1, 1, 2);
    std::string bytes = RecordBytes(circle, 1);
    double nan = std::numeric_limits<double>::quiet_NaN();
    CElement back(0);
    // Byte 21 is the first after the header, where the circle's first double lies. The record has
    // its full length, so the reader still knows where it ends and answers Dropped, not Damaged.
    EXPECT_EQ(ReadOne(Patched(bytes, 21, &nan, 8), 1, back), CElement::RecordStatus::Dropped);
}

TEST(ElementRecord, KindsWithoutAPayloadTypeCannotBeMeasured)
{
    // A program built without a kind's payload type (here the picture's,
    // taken away for the test) cannot tell where its record ends.
    CElement picture(0);
    picture.AddVertex(0, 0);
    picture.AddVertex(1, 0);
    // Detaching the curve and setting it again with another kind turns plain vertices into an
    // element of that kind.
    picture.SetCurve(picture.DetachCurve(), false, ELEM_IMAGE);
    // Written while the maker is still registered: the picture was given no payload, so the writer
    // has to put in a default one.
    const std::string bytes = RecordBytes(picture, 1);
    MakeElementPayload(ELEM_IMAGE);
    // Registering returns the maker that was there before. It is kept so that the test can put it
    // back.
    const ElementPayloadMaker own = RegisterElementPayloadMaker(
        ELEM_IMAGE, [](int) -> std::unique_ptr<CElementPayload> { return nullptr; });
    CElement back(0);
    // EXPECT, not ASSERT: a failure here must not leave the test before the maker is restored.
    EXPECT_EQ(ReadOne(bytes, 1, back), CElement::RecordStatus::Damaged);
    RegisterElementPayloadMaker(ELEM_IMAGE, own);
}

TEST(ElementRecord, AKindMissingItsPayloadWritesTheDefaultOne)
{
    for (const int16_t kind : {ELEM_REGION, ELEM_IMAGE, ELEM_BLOCK_INSERT}) {
        CElement bare(0);
        bare.AddVertex(0, 0);
        bare.AddVertex(1, 0);
        bare.AddVertex(1, 1);
        bare.AddVertex(0, 0);
        bare.SetCurve(bare.DetachCurve(), false, kind);
        CElement back(0);
        EXPECT_EQ(ReadOne(RecordBytes(bare, 1), 1, back), CElement::RecordStatus::Ok) << kind;
        EXPECT_EQ(back.GetKind(), kind);
        // No payload was ever set on the source, so this one was made from the default payload in
        // the record.
        EXPECT_NE(back.GetPayload(), nullptr);
    }
}

TEST(ElementRecord, NewerTextStyleInAnAttributeIsRefusedWithTheVersionMessage)
{
    CDDKCurves list;
    FillSampleElements(list);
    std::string bytes = RecordBytes(*list.GetAt(8), 1);
    // Searches from the end, so the last version text in the record is the one changed.
    size_t at = bytes.rfind("v1.00");
    ASSERT_NE(at, std::string::npos);
    // Raises the last digit, turning v1.00 into v1.01, without changing the record's length.
    bytes[at + 4] = '1';
    // Has to exist before the read to catch the message the read gives out.
    MessageRecorder messages;
    CElement back(0);
    EXPECT_EQ(ReadOne(bytes, 1, back), CElement::RecordStatus::Damaged);
    // ASSERT, because the next line indexes the first message.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("invalid format version"), std::string::npos);
}

TEST(ElementRecord, AttributeKeepsWhatSetAttributeNeverChanges)
{
    CDDKCurves list;
    FillSampleElements(list);
    CElement back(0);
    // Goes through the memory image, unlike most tests here. The expected values are those of the
    // sample attribute at index 8.
    ASSERT_EQ(ReadOne(RecordBytes(*list.GetAt(8), 0), 0, back), CElement::RecordStatus::Ok);
    CAttributeData* data = back.GetAttributeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->confirmed, 1);
    EXPECT_EQ(data->option2, 9);
    EXPECT_EQ(data->value, "Ä-42");
    EXPECT_EQ(data->style.height, 2.5f);
    EXPECT_TRUE(back.IsConstantAttribute());
}

TEST(ElementRecord, LegacyBytesInStringsReadAsWindows1252)
{
    CElement attribute(0);
    CAttributeDescriptor d;
    d.tag = "T";
    attribute.SetAttribute(d);
    std::string bytes = RecordBytes(attribute, 1);
    // The tag follows the text frame.
    const size_t tagAt = bytes.find(std::string("\x01\0\0\0T", 5));
    ASSERT_NE(tagAt, std::string::npos);
    // Swaps T for the single byte E9. The length stays 1, so the rest of the record keeps its
    // place.
    std::string legacy = bytes.substr(0, tagAt) + std::string("\x01\0\0\0\xE9", 5) + bytes.substr(tagAt + 5);
    CElement back(0);
    ASSERT_EQ(ReadOne(legacy, 1, back), CElement::RecordStatus::Ok);
    // E9 alone is not valid UTF-8. In Windows-1252 it is é, which the element holds as the UTF-8
    // pair C3 A9.
    EXPECT_EQ(back.GetAttributeData()->tag, "\xC3\xA9");
}

} // namespace

namespace {

TEST(ElementRecord, AnUnusableStoredFrameDropsOnlyKindsThatKeepIt)
{
    // An attribute boxes itself from its payload: whatever frame it was saved
    // with (here a NaN vertex), it reads back as it was written. An insert
    // keeps its stored frame, so the same damage drops it.
    CDDKCurves list;
    FillSampleElements(list);
    CElement* attribute = list.GetAt(8);
    CElement insert;
    insert.AddVertex(0, 0);
    insert.AddVertex(5, 5);
    insert.SetCurve(insert.DetachCurve(), false, ELEM_BLOCK_INSERT);
    insert.SetPayload(MakeElementPayload(ELEM_BLOCK_INSERT));
    const struct {
        CElement* element;
        CElement::RecordStatus status;
    } cases[] = {{attribute, CElement::RecordStatus::Ok}, {&insert, CElement::RecordStatus::Dropped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.element->GetKind());
        const std::string original = RecordBytes(*c.element, 1);
        std::string bytes = original;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The vertices start 20 bytes after the 21-byte header: 16 bytes and the 4-byte count.
        std::memcpy(&bytes[21 + 20], &nan, 8); // the first vertex's x
        // Opens the file here instead of calling ReadOne, as the test needs its position after the
        // read.
        CMioMemFile file{std::string_view(bytes)};
        file.m_bDiskImage = 1;
        CElement back(0);
        EXPECT_EQ(back.ReadRecord(&file, "V0.03", 0), c.status);
        EXPECT_EQ(file.GetRemaining(), 0u); // the next record starts in place
        if (c.status == CElement::RecordStatus::Ok) {
            EXPECT_EQ(FirstDifference(RecordBytes(back, 1), original), "");
        }
    }
}

} // namespace

namespace {

TEST(ElementRecord, PointsKeepTheirPlaceUnderTheKernelsToleranceForLargeDrawings)
{
    // A point is a zero circle a tolerance-sized radius wide: its centre
    // moves in the last bits, the more the larger the drawing's tolerances.
    const double factor = gk_get_tolerance_factor();
    for (double drawingSize : {1000.0, 1e11}) {
        // Set before the point is made, because the size of the point's circle follows from the
        // tolerance in force.
        gk_set_tolerance_factor(drawingSize);
        CElement point(0);
        point.SetPoint(8.398, 10, 0, 0, 1.0, std::string(), 0.0);
        const std::string first = RecordBytes(point, 1);
        double xy[2] = {0, 0};
        // The centre's x and y are the first 16 bytes after the header. Exact equality below shows
        // that the record holds the given coordinates, not the slightly moved centre.
        std::memcpy(xy, &first[21], 16);
        EXPECT_EQ(xy[0], 8.398) << drawingSize;
        EXPECT_EQ(xy[1], 10.0) << drawingSize;
        CElement back(0);
        ASSERT_EQ(ReadOne(first, 1, back), CElement::RecordStatus::Ok);
        EXPECT_EQ(RecordBytes(back, 1), first) << drawingSize;
    }
    gk_set_tolerance_factor(factor);

    CElement point(0);
    point.SetPoint(10, 10, 0, 0, 1.0, std::string(), 0.0);
    const double farOut = 1e170;
    CElement back(0);
    // The centre's y is at 21 + 8 = 29. The value 1e170 is finite, so it is the size that gets the
    // point dropped, not a failed number test.
    EXPECT_EQ(ReadOne(Patched(RecordBytes(point, 1), 29, &farOut, 8), 1, back),
              CElement::RecordStatus::Dropped);
}

} // namespace

namespace {

TEST(ElementRecord, SplinesBeyondTheCoordinateLimitAreDroppedUnderAnyTolerance)
{
    // A damaged file's stated extents may set the kernel's zero tolerance far
    // below what its elements give, and a save states the elements' own: the
    // verdict on a record must not hang on it, or a save and reopen loses it.
    // The large honest spline reads back whole under both.
    CElement spline(0);
    CPointList points;
    points.AddPoint(0, 0, 1);
    // The largest coordinates used, 9e11, stay just below the limit of 1e12, so the untouched
    // spline must be accepted.
    points.AddPoint(4e11, 1e11, 1);
    points.AddPoint(9e11, -9e11, 1);
    ASSERT_TRUE(spline.SetSplineWithTangents(&points, 1e11, 0, 0, -1e11));
    const std::string made = RecordBytes(spline, 1);
    constexpr size_t kPoints = 21 + 4; // after the header and the point count
    // Skips three points of 16 bytes and 8 more bytes: 25 + 48 + 8 = 81.
    constexpr size_t kStartTangent = kPoints + 3 * 16 + 8;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case overwrites one double. The first writes 0.0 over an x that is already 0, so its
    // record stays as made. Offset 16 + 8 after the first point is the second point's y, and 2 *
    // 16 is the third point's x.
    const struct {
        const char* name;
        size_t at;
        double value;
        CElement::RecordStatus expected;
    } cases[] = {
        {"as made", kPoints, 0.0, CElement::RecordStatus::Ok},
        {"a point far out", kPoints + 16 + 8, -3e231, CElement::RecordStatus::Dropped},
        {"a point just past the limit", kPoints + 2 * 16, 1.0000001e12, CElement::RecordStatus::Dropped},
        {"a point not a number", kPoints, nan, CElement::RecordStatus::Dropped},
        {"a tangent far out", kStartTangent, 1e200, CElement::RecordStatus::Dropped},
    };
    const double factor = gk_get_tolerance_factor();
    const double zero = gk_get_zero_tolerance();
    for (const auto& c : cases) {
        const std::string bytes = Patched(made, c.at, &c.value, 8);
        // Both pairs multiply to the same distance tolerance of 1e-4, while the zero tolerance
        // alone differs by 152 powers of ten. A verdict that hung on the zero tolerance would
        // differ between them.
        for (const auto& [stated, zeroTolerance] : {std::pair{1000.0, 1e-7}, std::pair{1e155, 1e-159}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", extents " << stated);
            gk_set_tolerance_factor(stated);
            gk_set_zero_tolerance(zeroTolerance);
            CElement back(0);
            // EXPECT lets the loop run on after a mismatch, so the tolerances below are still
            // restored.
            EXPECT_EQ(ReadOne(bytes, 1, back), c.expected);
            if (c.expected == CElement::RecordStatus::Ok) {
                EXPECT_EQ(FirstDifference(RecordBytes(back, 1), made), "");
            }
        }
    }
    gk_set_tolerance_factor(factor);
    gk_set_zero_tolerance(zero);
}

} // namespace
