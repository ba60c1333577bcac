// A drawing's symbols: the selection saved as a symbol, and the symbols a
// saved drawing carries.
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/styles/ProgramStyles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Points the program at a private symbols folder and library for a test.
class SymbolsFolder
{
public:
    SymbolsFolder() : m_saved(g_strSymbolsFolder)
    {
        g_strSymbolsFolder = dir.folder();
        m_library.swap(GetProgramStyles().symbols);
    }
    ~SymbolsFolder()
    {
        g_strSymbolsFolder = m_saved;
        m_library.swap(GetProgramStyles().symbols);
    }
    TempDir dir;

private:
    std::string m_saved;
    CSymbolLibrary m_library;
};

TEST(DrawingSymbols, SelectionBecomesASymbolAboutThePoint)
{
    SymbolsFolder folder;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach("", new CDDKCurves());
    CDDKCurves* list = d.GetCurves();
    CElement* line = AppendLine(*list, 10, 20, 14, 20);
    line->SetLineType(2);
    line->SetSelected(true, 0);
    list->AddNew()->SetCircle(0, 0, 1); // not selected
    const std::string lineBefore = RecordBytes(*line, 1);

    EXPECT_FALSE(d.SaveSelectionAsSymbol(10, 20, ""));
    ASSERT_TRUE(d.SaveSelectionAsSymbol(10, 20, "Bar"));
    EXPECT_TRUE(std::filesystem::exists(folder.dir.file("Bar.mks")));
    EXPECT_EQ(RecordBytes(*line, 1), lineBefore) << "the drawing keeps its element as it was";

    const CSymbol* bar = GetProgramStyles().symbols.FindSymbol("Bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetContent()->GetCount(), 1);
    CElement* copy = bar->GetContent()->GetAt(0);
    EXPECT_EQ(copy->GetLineType(), -3);
    double x = 0, y = 0;
    ASSERT_TRUE(copy->GetEndPoint(1, &x, &y));
    EXPECT_DOUBLE_EQ(x, 4.0);
    EXPECT_DOUBLE_EQ(y, 0.0);

    // A second one of the same name does not replace the first file.
    ASSERT_TRUE(d.SaveSelectionAsSymbol(0, 0, "Bar"));
    EXPECT_EQ(GetProgramStyles().symbols.size(), 2u);

    line->SetSelected(false, 0);
    EXPECT_FALSE(d.SaveSelectionAsSymbol(0, 0, "None"));
}

TEST(DrawingSymbols, SavedDrawingCarriesTheSymbolsItsPointsShow)
{
    SymbolsFolder folder;
    MessageRecorder messages;
    auto make = [](const std::string& name, double r) {
        auto s = std::make_unique<CSymbol>();
        s->name = name;
        s->GetContent()->AddNew()->SetCircle(0, 0, r);
        return s;
    };
    GetProgramStyles().symbols.AddCopy(*make("Valve", 2));
    GetProgramStyles().symbols.AddCopy(*make("Unused", 3));

    CCadDrawing d;
    d.Attach("", new CDDKCurves());
    CDDKCurves* list = d.GetCurves();
    list->AddNew()->SetPoint(0, 0, 1, 0, 5, "Valve", 0);
    list->AddNew()->SetPoint(1, 0, 1, 0, 5, "Foreign", 0);
    list->AddNew()->SetPoint(2, 0, 0, 0, 5, "Unused", 0); // plain marker
    // Only the drawing knows "Foreign" (it came from another installation).
    d.m_symbols.AddCopy(*make("Foreign", 4));
    d.m_symbols.AddCopy(*make("Stale", 4));

    const std::string path = folder.dir.file("d.mk1");
    ASSERT_TRUE(d.SaveFile(path, false));
    ASSERT_EQ(d.m_symbols.size(), 2u);
    EXPECT_NE(d.m_symbols.FindSymbol("Valve"), nullptr);
    EXPECT_NE(d.m_symbols.FindSymbol("Foreign"), nullptr);

    // Opening offers the drawing's symbols the program lacks.
    messages.answers.push_back(IDYES);
    CCadDrawing opened;
    ASSERT_TRUE(opened.OpenFile(path, true, 0));
    EXPECT_EQ(opened.m_symbols.size(), 2u);
    EXPECT_NE(GetProgramStyles().symbols.FindSymbol("Foreign"), nullptr);
}

} // namespace
