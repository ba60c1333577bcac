#include "CadCommandFixture.h"

#include "cad/ClipboardFile.h"
#include "cad/gui/ViewCadClipboard.h"

#include <QAction>
#include <QFile>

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
    // Edit > Paste to Original Coordinates, enabled while the file holds data.
    QAction action;
    target->GetView()->OnUpdateCommand(33571, &action);
    EXPECT_TRUE(action.isEnabled());
    ASSERT_TRUE(target->Commands().Execute(33571));
    EXPECT_EQ(to->GetCurves()->size(), empty + 3 + 4);
    QFile::remove(QString::fromStdString(ClipboardFilePath()));
    target->GetView()->OnUpdateCommand(33234, &action);
    EXPECT_FALSE(action.isEnabled());
    g_strSharedFolder = savedShared;
}

// COPYBASE takes a base point; PASTECLIP puts that point of the copies at the
// typed insertion point.
TEST_F(CadGui, CopyWithBasePointAndPasteAtAPoint)
{
    const std::string savedShared = g_strSharedFolder;
    g_strSharedFolder = dir.folder();
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CViewCad* view = child->GetView();
    CCadDrawing* drawing = view->GetDrawing();
    AddLine(*drawing, 10, 20, 30, 40)->SetSelected(true, 0);
    CViewCad_EditPanel* line = child->GetCommandPanel();
    const auto type = [line](const char* text) {
        QTest::keyClicks(line, QString::fromUtf8(text));
        QTest::keyClick(line, Qt::Key_Return);
    };
    type("COPYBASE");
    type("15,20");
    const size_t before = drawing->GetCurves()->size();
    type("PASTECLIP");
    type("100,100");
    ASSERT_EQ(drawing->GetCurves()->size(), before + 1);
    CElement* pasted = drawing->GetCurves()->back();
    CDoubleRect box;
    pasted->GetBoundingRect(box);
    EXPECT_NEAR(box.left, 95.0, 1e-9);
    EXPECT_NEAR(box.bottom, 100.0, 1e-9);
    EXPECT_NEAR(box.right, 115.0, 1e-9);
    g_strSharedFolder = savedShared;
}
