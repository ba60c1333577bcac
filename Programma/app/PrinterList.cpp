#include "app/PrinterList.h"

#include "core/IniDocument.h"

#include <QPrinterInfo>

namespace {

constexpr size_t kDeviceNameLength = 31;

std::string Entry(const std::vector<std::string>& list, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        return "Error";
    return list[static_cast<size_t>(i)];
}

} // namespace

CPrinterList::CPrinterList()
{
    Enumerate();
}

void CPrinterList::Enumerate()
{
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        names.push_back(printer.printerName().toStdString());
        shareNames.emplace_back();
        locations.push_back(printer.location().toStdString());
        ports.emplace_back();
        ++count;
    }
}

std::string CPrinterList::GetPrinterName(int i) const
{
    return Entry(names, i);
}

std::string CPrinterList::GetPortName(int i) const
{
    return Entry(ports, i);
}

int CPrinterList::FindPrinter(const std::string& name) const
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (CompareNoCase(names[i], name) == 0)
            return static_cast<int>(i);
    }
    const std::string cut = name.substr(0, kDeviceNameLength);
    for (size_t i = 0; i < names.size(); ++i) {
        if (CompareNoCase(names[i].substr(0, cut.size()), cut) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
