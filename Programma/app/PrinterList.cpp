/*
 * Lists the printers of the print system with the program's PDF printer as last entry, and
 * translates between printer names and QPrinter state. A CPrinterList fills its parallel vectors
 * when it is built, and the lookups read that snapshot. PrinterNameOf and SetPrinterByName both
 * rely on PdfPrinterName, so the PDF printer travels as a plain name just like a real one.
 */
#include "app/PrinterList.h"

#include "core/IniDocument.h"
#include "core/StringTable.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr size_t kDeviceNameLength = 31;
constexpr int kPdfPrinterText = 65200;

std::string Entry(const std::vector<std::string>& list, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        return "Error";
    return list[static_cast<size_t>(i)];
}

} // namespace

std::string PdfPrinterName()
{
    return LoadString(kPdfPrinterText);
}

std::string PrinterNameOf(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? PdfPrinterName()
                                                         : printer.printerName().toStdString();
}

void SetPrinterByName(QPrinter& printer, const std::string& name)
{
    if (name == PdfPrinterName()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    // The QPrinter may still be set to write PDF from an earlier choice, so native output is
    // restored before the name is set.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QString::fromStdString(name));
}

CPrinterList::CPrinterList()
{
    Enumerate();
}

void CPrinterList::Enumerate()
{
    // The four vectors grow together, the empty columns too, so one index fits them all and
    // GetPortName gives an empty string, not "Error", for a listed printer.
    const auto add = [this](const std::string& name, const std::string& location) {
        names.push_back(name);
        shareNames.emplace_back();
        locations.push_back(location);
        ports.emplace_back();
        ++count;
    };
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters())
        add(printer.printerName().toStdString(), printer.location().toStdString());
    add(PdfPrinterName(), {});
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
    // A stored name cut at 31 characters cannot match a longer one in full, so a prefix pass
    // follows the exact one. Shorter names act as prefixes too: "Office" finds "Office Laser", and
    // an empty name the first entry.
    const std::string cut = name.substr(0, kDeviceNameLength);
    for (size_t i = 0; i < names.size(); ++i) {
        if (CompareNoCase(names[i].substr(0, cut.size()), cut) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
