/*
 * Checks the copying of QPrinter settings into a raw byte record and back. Storing changes an
 * existing record in place, so bytes outside the mapped fields pass through unchanged.
 */
#include "app/PrinterSettingsRecord.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

TEST(PrinterSettingsRecord, MappedFieldsRoundTripAndOtherBytesStay)
{
    QPrinter source(QPrinter::HighResolution);
    source.setOutputFormat(QPrinter::PdfFormat);
    source.setPageSize(QPageSize(QPageSize::A3));
    source.setPageOrientation(QPageLayout::Landscape);
    source.setCopyCount(3);
    source.setColorMode(QPrinter::GrayScale);
    source.setDuplex(QPrinter::DuplexLongSide);

    uint8_t record[CPrintLayoutData::kPrinterSettingsSize];
    // Each byte starts as its own offset, so an untouched byte still equals its index: 120 and 147
    // stay, while 44 turns into 2.
    for (size_t i = 0; i < sizeof record; ++i)
        record[i] = uint8_t(i);
    StorePrinterSettings(source, record);
    // Bytes the mapping does not own are the driver's and stay as they were.
    EXPECT_EQ(record[120], 120);
    EXPECT_EQ(PrinterSettingsFormName(record), "A3");
    EXPECT_EQ(record[147], 147);
    EXPECT_EQ(record[44], 2); // landscape
    EXPECT_EQ(record[46], 8); // the Windows id of A3

    QPrinter target(QPrinter::HighResolution);
    target.setOutputFormat(QPrinter::PdfFormat);
    ApplyPrinterSettings(record, target);
    EXPECT_EQ(target.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(target.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(target.copyCount(), 3);
    EXPECT_EQ(target.colorMode(), QPrinter::GrayScale);
}

TEST(PrinterSettingsRecord, DeviceNameIsCutToTheRecordsField)
{
    uint8_t record[CPrintLayoutData::kPrinterSettingsSize] = {};
    std::memcpy(record, "Plotter", 7);
    EXPECT_EQ(PrinterSettingsDeviceName(record), "Plotter");
    // The 40 bytes run past the 32-byte name field. With no zero inside it, the name has to stop
    // at the field's end.
    std::memset(record, 'x', 40);
    EXPECT_EQ(PrinterSettingsDeviceName(record).size(), 32u);
}
