#include "cad/ClipboardFile.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Four lines, three of them selected.
void FourLines(CDDKCurves& list)
{
    for (int i = 0; i < 4; ++i) {
        CElement* e = list.AddNew();
        e->SetLine(10.0 * i, 0, 10.0 * i + 5, 20);
        e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
        e->SetSelected(i < 3, 0);
    }
}

} // namespace

TEST(ClipboardFile, SelectedElementsRoundTripWithTheirBase)
{
    TempDir dir;
    const std::string path = dir.file("CMKV3");
    CDDKCurves list;
    FourLines(list);
    ASSERT_TRUE(WriteClipboardFile(path, list, CPointListPoint(3.5, -2.0, 1), 1));
    const std::string bytes = ReadAll(path);
    uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, path.size());

    CDDKCurves paste;
    CPointListPoint base;
    int32_t attachments = 0;
    ASSERT_TRUE(ReadClipboardFile(path, paste, &base, &attachments));
    EXPECT_EQ(paste.size(), 3u);
    EXPECT_EQ(base.x, 3.5);
    EXPECT_EQ(base.y, -2.0);
    EXPECT_EQ(attachments, 1);

    // Written under a path of another length: refused.
    const std::string moved = dir.file("other-CMKV3");
    WriteAll(moved, bytes);
    EXPECT_FALSE(ReadClipboardFile(moved, paste, &base, &attachments));
    EXPECT_TRUE(paste.empty());
    EXPECT_FALSE(ReadClipboardFile(dir.file("none"), paste, &base, &attachments));
}

// Every shortened copy of a valid file is refused without a crash.
TEST(ClipboardFile, DamagedFilesAreRefused)
{
    TempDir dir;
    const std::string path = dir.file("CMKV3");
    CDDKCurves list;
    FourLines(list);
    ASSERT_TRUE(WriteClipboardFile(path, list, CPointListPoint(0, 0, 1), 0));
    const std::string bytes = ReadAll(path);
    // Paste is offered for a file of this path only.
    EXPECT_TRUE(ClipboardFileHasData(path));
    EXPECT_FALSE(ClipboardFileHasData(dir.file("none")));
    WriteAll(dir.file("CMKV3x"), bytes);
    EXPECT_FALSE(ClipboardFileHasData(dir.file("CMKV3x")));
    CDDKCurves paste;
    CPointListPoint base;
    int32_t attachments = 0;
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        WriteAll(path, bytes.substr(0, cut));
        EXPECT_FALSE(ReadClipboardFile(path, paste, &base, &attachments)) << cut;
    }
}

// Millimetres into an inch drawing: scaled by 1/25.4 about the base; the
// same units: untouched.
TEST(ClipboardFile, PastesTakeTheDrawingsUnits)
{
    CDDKCurves paste;
    CElement* e = paste.AddNew();
    e->SetLine(10, 10, 35.4, 10);
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    paste.unitFactor = 1.0;
    FitPasteToDrawing(paste, 1.0, CPointListPoint(10, 10, 1), 0);
    paste.RecalcExtents(false);
    EXPECT_NEAR(paste.GetExtents(false).Width(), 25.4, 1e-9);
    FitPasteToDrawing(paste, 25.4, CPointListPoint(10, 10, 1), 0);
    paste.RecalcExtents(false);
    const CDoubleRect extents = paste.GetExtents(false);
    EXPECT_NEAR(extents.Width(), 1.0, 1e-9);
    EXPECT_NEAR(extents.left, 10.0, 1e-9);
}
