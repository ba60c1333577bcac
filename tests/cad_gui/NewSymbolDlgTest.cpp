#include "common/MessageRecorder.h"

#include "cad/gui/dialogs/NewSymbolDlg.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/SymbolLibrary.h"
#include "ui/FilteredEdit.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

// Blanks pass the button but not OK; an existing name, in any case, asks
// before it is replaced; a dot cannot be typed.
TEST(NewSymbolDlg, NamesAreCheckedAndAnExistingOneAsks)
{
    CSymbolLibrary& symbols = GetProgramStyles().symbols;
    CSymbol star;
    star.name = "Star";
    star.GetContent()->AddNew()->SetLine(-1, -1, 1, 1);
    symbols.AddCopy(star);
    MessageRecorder messages;

    CNewSymbolDlg dialog;
    dialog.InitDialog();
    auto* ok = qobject_cast<QPushButton*>(dialog.findChildren<QPushButton*>().at(0));
    EXPECT_FALSE(ok->isEnabled());
    CFileNameEdit* edit = dialog.GetNameEdit();
    QTest::keyClicks(edit, QStringLiteral("a.b:c"));
    EXPECT_EQ(edit->text(), "abc");
    edit->setText(QStringLiteral("   "));
    EXPECT_TRUE(ok->isEnabled());
    dialog.accept();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The symbol name is missing, or it includes some invalid chars");

    const QList<QListWidgetItem*> found =
        dialog.GetList()->findItems(QStringLiteral("Star"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog.GetList()->setCurrentItem(found[0]);
    EXPECT_EQ(edit->text(), "Star");
    edit->setText(QStringLiteral(" STAR "));
    messages.answers = {IDNO};
    dialog.accept();
    EXPECT_NE(dialog.result(), IDOK);
    messages.answers = {IDYES};
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_strName, "STAR");
    EXPECT_EQ(messages.messages.size(), 3u);

    bool present = false;
    const int at = symbols.FindInsertIndex("Star", &present);
    if (present)
        symbols.erase(symbols.begin() + at);
}

// Every thumbnail shows its own symbol, not only the origin's cross: a
// diagonal and a square differ, and the diagonal's corner pixel is drawn.
TEST(NewSymbolDlg, ThumbnailsShowTheirSymbols)
{
    CSymbolLibrary& symbols = GetProgramStyles().symbols;
    CSymbol diagonal, square;
    diagonal.name = "ZzDiagonal";
    diagonal.GetContent()->AddNew()->SetLine(-1, -1, 1, 1);
    square.name = "ZzSquare";
    for (const auto& [x1, y1, x2, y2] : {std::array{-1, -1, 1, -1}, std::array{1, -1, 1, 1},
                                         std::array{1, 1, -1, 1}, std::array{-1, 1, -1, -1}})
        square.GetContent()->AddNew()->SetLine(x1, y1, x2, y2);
    symbols.AddCopy(diagonal);
    symbols.AddCopy(square);

    CNewSymbolDlg dialog;
    dialog.InitDialog();
    const auto thumbnail = [&](const char* name) {
        const QList<QListWidgetItem*> found =
            dialog.GetList()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        return found.size() == 1
                   ? found[0]->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32)
                   : QImage();
    };
    const QImage d = thumbnail("ZzDiagonal"), s = thumbnail("ZzSquare");
    ASSERT_FALSE(d.isNull());
    ASSERT_FALSE(s.isNull());
    EXPECT_NE(d, s);
    // The line from the lower left to the upper right, inside the margin of 4.
    // Opaque: a see-through line would show the list's white.
    EXPECT_EQ(d.pixel(10, 22), qRgba(0, 0, 0, 255));
    EXPECT_EQ(d.pixel(25, 25), qRgba(255, 255, 255, 255));

    for (const char* name : {"ZzDiagonal", "ZzSquare"}) {
        bool present = false;
        const int at = symbols.FindInsertIndex(name, &present);
        if (present)
            symbols.erase(symbols.begin() + at);
    }
}
