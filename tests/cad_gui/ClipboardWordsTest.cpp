#include "CadCommandFixture.h"

#include "cad/gui/ViewCadClipboard.h"

// COPYCLIP in one window, PASTEORIG in another: the three selected lines
// arrive as one undo step; CUTCLIP erases the four lines it copied (the
// drawing's print layout stays).
TEST_F(CadGui, ClipboardWordsCopyCutAndPasteBetweenWindows)
{
    const std::string savedShared = g_strSharedFolder;
    g_strSharedFolder = dir.folder();
    CChildFrameCad* source = Open();
    ASSERT_NE(source, nullptr);
    CCadDrawing* from = source->GetView()->GetDrawing();
    for (int i = 0; i < 4; ++i)
        AddLine(*from, 10.0 * i, 0, 10.0 * i + 5, 20)->SetSelected(i < 3, 0);
    ASSERT_TRUE(source->GetView()->ParseCommand("COPYCLIP", true));

    CChildFrameCad* target = Open();
    ASSERT_NE(target, nullptr);
    CCadDrawing* to = target->GetView()->GetDrawing();
    const size_t empty = to->GetCurves()->size();
    ASSERT_TRUE(target->GetView()->ParseCommand("PASTEORIG", true));
    EXPECT_EQ(to->GetCurves()->size(), empty + 3);
    EXPECT_EQ(to->m_undo.GetUndoCaption(), "Pasting of 3 objects");

    for (CElement* e : *from->GetCurves())
        e->SetSelected(true, 0);
    ASSERT_TRUE(source->GetView()->ParseCommand("CUTCLIP", true));
    EXPECT_EQ(from->GetCurves()->CountSelected(), 0);
    ASSERT_TRUE(target->GetView()->ParseCommand("PASTEORIG", true));
    EXPECT_EQ(to->GetCurves()->size(), empty + 3 + 4);
    g_strSharedFolder = savedShared;
}
