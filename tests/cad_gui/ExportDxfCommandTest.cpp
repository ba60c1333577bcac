// File > Export to DXF of the CAD window.
#include "CadGuiFixture.h"

#include "core/FileChoiceService.h"
#include "dxf/DxfDrawing.h"

#include <filesystem>

namespace {

// Answers the save dialog with a path and keeps the one proposed.
class ChosenFile : public IFileChoiceService
{
public:
    // Installs itself as the program's file chooser and keeps the one it replaces, which the
    // destructor puts back. It must therefore live until the command has run.
    explicit ChosenFile(std::string answer)
        : m_answer(std::move(answer)), m_previous(SetFileChoiceService(this))
    {
    }
    ~ChosenFile() override { SetFileChoiceService(m_previous); }
    // The path goes both ways: it comes in as the proposal and leaves as the answer. Returning
    // true stands for a confirmed dialog.
    bool ChooseSaveFile(std::string& path, const std::string&, const std::string&) override
    {
        proposed = path;
        path = m_answer;
        return true;
    }
    std::string proposed;

private:
    std::string m_answer;
    IFileChoiceService* m_previous;
};

} // namespace

TEST_F(CadGui, ExportToDxfWritesTheDrawingUnderTheChosenName)
{
    const DxfListWriter previous = SetDxfListWriter(&DxfWriteList);
    CChildFrameCad* child = Open(SavedDrawing("wing.mk1", 4));
    ASSERT_NE(child, nullptr);
    ChosenFile choice(dir.file("wing-out.dxf"));
    EXPECT_TRUE(child->Commands().Execute(33155));
    SetDxfListWriter(previous);
    // The proposal is the drawing's own path with the extension changed, whatever name is chosen
    // afterwards.
    EXPECT_EQ(choice.proposed, dir.file("wing.dxf"));
    // The file is read back into a separate object, so the count of 4 comes from what was written.
    CDxfDrawing file;
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(file.Load(dir.file("wing-out.dxf")));
    EXPECT_EQ(file.Handle()->entities.Count(), 4u);
    file.Close();
}
