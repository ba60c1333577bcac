#include "app/PrinterList.h"

#include <gtest/gtest.h>

namespace {

CPrinterList ListOf(const std::vector<std::string>& printers)
{
    CPrinterList list;
    list.names = printers;
    list.ports.assign(printers.size(), std::string());
    list.count = static_cast<int>(printers.size());
    return list;
}

} // namespace

TEST(PrinterList, FindPrinterByNameOrStoredDeviceName)
{
    const std::string longName = "Office Laser Printer On The Second Floor";
    const std::string twin = "Office Laser Printer On The Sec (copy)";
    const CPrinterList list = ListOf({"PDF", twin, longName, "pdf", longName});

    EXPECT_EQ(list.FindPrinter("pdf"), 0);
    // An exact name beats an earlier printer sharing its first 31 characters.
    EXPECT_EQ(list.FindPrinter(longName), 2);
    // A stored device name holds 31 characters: the first printer that starts
    // with them wins.
    EXPECT_EQ(list.FindPrinter(longName.substr(0, 31)), 1);
    EXPECT_EQ(list.FindPrinter("office laser printer on the second floor, room 2"), 1);
    EXPECT_EQ(list.FindPrinter("Plotter"), -1);
}

TEST(PrinterList, NamesOutsideTheListReadAsError)
{
    const CPrinterList list = ListOf({"PDF"});
    EXPECT_EQ(list.GetPrinterName(0), "PDF");
    EXPECT_EQ(list.GetPortName(0), "");
    EXPECT_EQ(list.GetPrinterName(1), "Error");
    EXPECT_EQ(list.GetPortName(-1), "Error");
}
