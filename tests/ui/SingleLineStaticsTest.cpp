/*
 * Checks that word wrap is switched off only for left-aligned labels less than 20 pixels high that
 * are direct children of the given dialog, with 19 and 20 on either side of the limit.
 */
#include "ui/SingleLineStatics.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(SingleLineStaticsTest, OnlyLowLeftAlignedLabelsStopWrapping)
{
    struct Case {
        const char* name;
        int height;
        Qt::Alignment alignment;
        bool wrapsAfter;
    } cases[] = {
        {"left, 13 pixels", 13, Qt::AlignLeft | Qt::AlignVCenter, false},
        {"left, 19 pixels", 19, Qt::AlignLeft, false},
        {"left, 20 pixels", 20, Qt::AlignLeft, true},
        {"centred, 13 pixels", 13, Qt::AlignHCenter, true},
        {"right, 13 pixels", 13, Qt::AlignRight, true},
    };
    QWidget dialog;
    std::vector<QLabel*> labels;
    for (const Case& c : cases) {
        auto* label = new QLabel("A label whose text is longer than its width", &dialog);
        label->setGeometry(0, 0, 60, c.height);
        label->setAlignment(c.alignment);
        // Wrapping starts switched on for each label, so a false afterwards can only come from the
        // call under test.
        label->setWordWrap(true);
        labels.push_back(label);
    }
    QWidget holder(&dialog);
    // This label would qualify by height and alignment; it keeps wrapping because its parent is
    // the holder, not the dialog.
    auto* nested = new QLabel("Nested", &holder);
    nested->setGeometry(0, 0, 60, 13);
    nested->setWordWrap(true);

    AdjustSingleLineStatics(&dialog);
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->wordWrap(), cases[i].wrapsAfter) << cases[i].name;
    EXPECT_TRUE(nested->wordWrap());
}
