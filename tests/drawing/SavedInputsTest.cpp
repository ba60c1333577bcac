// Inputs that once lost elements on a save and reopen, or hung every draw
// (tests/data/regressions, also in the fuzz corpora).
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/StringTable.h"
#include "core/ViewTransform.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

namespace {

std::string Regression(const std::string& name)
{
    return std::string(TF_TEST_DATA_DIR) + "/regressions/" + name;
}

// What a reading keeps that a loss would change, and the bytes written back.
struct Reading {
    bool ok = false;
    int kept = 0;
    std::string written;
};

// The first byte picks the stream form (bit 0: disk image) and whether the
// list borrows its tables (bit 1), as the body's fuzz target does.
Reading ReadBody(const std::string& input)
{
    const int32_t diskImage = input[0] & 1;
    CDDKCurves owner;
    CDDKCurves sharing(&owner);
    CDDKCurves& list = (input[0] & 2) ? sharing : owner;
    CMioMemFile file{std::string_view(input).substr(1)};
    file.m_bDiskImage = diskImage;
    Reading r;
    r.ok = list.Read(&file, false, true, false, 0);
    // Erased elements are read but never written.
    for (const CElement* element : list)
        r.kept += element->IsErased() ? 0 : 1;
    r.written = std::string(1, input[0]) + BodyBytes(list, diskImage);
    return r;
}

// A block insert record: its header here, its payload from the input after
// the first byte (bit 2: disk image).
Reading ReadInsert(const std::string& input)
{
    const int32_t diskImage = (input[0] >> 2) & 1;
    CElement header;
    header.AddVertex(0, 0);
    header.SetCurve(header.DetachCurve(), false, ELEM_BLOCK_INSERT);
    std::string bytes = RecordBytes(header, diskImage);
    // The header's empty curve and the default payload give way to the input's bytes.
    const size_t headerBytes = diskImage ? 21 : 23;
    bytes = bytes.substr(0, headerBytes) + input.substr(1);
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = diskImage;
    CElement insert;
    Reading r;
    r.ok = insert.ReadRecord(&file, CDDKCurves::kBodyVersion, 0) == CElement::RecordStatus::Ok;
    const CBlockInsertData* data = insert.GetBlockInsertData();
    r.kept = data && data->attributes ? data->attributes->GetCount() : -1;
    const std::string record = RecordBytes(insert, diskImage);
    r.written = std::string(1, input[0]) + record.substr(headerBytes);
    return r;
}

// A whole drawing file after the first byte, read from the same kernel
// tolerances each time, as the drawing file's fuzz target reads it.
Reading ReadDrawing(const std::string& input)
{
    gk_set_tolerance_factor(1000.0);
    gk_set_zero_tolerance(1e-7);
    CCadDrawing drawing;
    drawing.m_tFixedSaveTime = 1;
    CMioMemFile file{std::string_view(input).substr(1)};
    file.m_bDiskImage = 1;
    Reading r;
    r.ok = drawing.ReadStream(&file, 0);
    r.kept = r.ok ? drawing.GetCurves()->GetCount() : -1;
    CMioMemFile out;
    out.m_bDiskImage = 1;
    drawing.WriteStream(&out, false);
    r.written = std::string(1, input[0]) + std::string(out.View());
    return r;
}

// Draws the list through a canvas onto a small picture.
void Draw(CDDKCurves& list)
{
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    CViewTransform view;
    view.FitRect(RECT{0, 0, 200, 200}, CDoubleRect(-100, 100, 100, -100), true, 0);
    const CDoubleRect visible(-1e9, 1e9, 1e9, -1e9);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
}

} // namespace

TEST(SavedInputs, WhatIsWrittenReadsBackWhole)
{
    // Each reads with all it holds, and what it writes reads back to the
    // same bytes. Attributes and frames whose stored curve the payload builds
    // again were written and then dropped by the reader.
    const struct {
        const char* file;
        std::function<Reading(const std::string&)> read;
        int kept;
    } cases[] = {
        // Its attribute stands at y = 9e242, beyond the coordinate limit:
        // refused at every reading.
        {"roundtrip-insert-attributes", ReadInsert, 0},
        {"roundtrip-drops-kind15", ReadBody, 1},
        // A smart shape whose long outline once took minutes under a sanitizer.
        {"slow-under-asan-smartshape", ReadBody, 1},
        // An arc of nearly a full turn, boxed by the kernel's tolerances, which
        // reading takes from the extents that box gave.
        {"roundtrip-wide-arc-box", ReadDrawing, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Reading first = c.read(ReadAll(Regression(c.file)));
        ASSERT_TRUE(first.ok);
        EXPECT_EQ(first.kept, c.kept);
        const Reading second = c.read(first.written);
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(second.kept, c.kept);
        EXPECT_EQ(FirstDifference(second.written, first.written), "");
    }
}

TEST(SavedInputs, BlocksNestedThirtyDeepOpenWithOneWarningDrawAndSaveAgain)
{
    // Two inserts of the block below at every level: 2^30 expansions of an
    // empty block.
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing drawing;
    ASSERT_TRUE(drawing.OpenFile(Regression("binary-tree-depth30.mk1"), true, 0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(kBlocksTooDeepMessage));
    CDDKCurves& list = *drawing.GetCurves();
    ASSERT_EQ(list.GetCount(), 1);
    const CBlockInsertData* insert = list.GetAt(0)->GetBlockInsertData();
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(insert->expanded);
    const CDDKCurves* instance = insert->instance.get();
    // Drawing and picking use what the opening built, and say nothing more.
    Draw(list);
    Draw(list);
    EXPECT_FALSE(list.GetAt(0)->HitTest(5, 5, 1.0, false));
    EXPECT_EQ(insert->instance.get(), instance);
    EXPECT_EQ(messages.messages.size(), 1u);

    const std::string saved = dir.file("saved.mk1");
    ASSERT_TRUE(drawing.SaveFile(saved, false));
    CCadDrawing again;
    ASSERT_TRUE(again.OpenFile(saved, true, 0));
    EXPECT_EQ(again.GetCurves()->GetCount(), 1);
    EXPECT_EQ(again.GetCurves()->GetNamedItems()->GetCount(), 31);
    EXPECT_EQ(messages.messages.size(), 2u);
}
