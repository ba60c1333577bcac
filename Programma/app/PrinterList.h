#pragma once

#include <string>
#include <vector>

class QPrinter;

// The program's own printer that writes PDF files: "Print to File (PDF)".
// It stands last in every printer list, so a machine without a printer can
// print too.
std::string PdfPrinterName();
// The name of the printer the QPrinter prints on: the PDF printer's name
// when it writes a PDF file.
std::string PrinterNameOf(const QPrinter& printer);
// Makes the QPrinter print on the printer of that name (the PDF printer's
// name: a PDF file).
void SetPrinterByName(QPrinter& printer, const std::string& name);

// A snapshot of the printers the print system knows, then the PDF printer.
// The lists run in parallel; share names and ports do not exist under CUPS
// and stay empty.
class CPrinterList
{
public:
    CPrinterList();
    virtual ~CPrinterList() = default;

    void Enumerate();
    // "Error" for an index outside the list.
    std::string GetPrinterName(int i) const;
    std::string GetPortName(int i) const;
    // The first printer of that name ignoring case, else the first whose name
    // begins with the name's first 31 characters (a stored device name keeps
    // no more); -1 when neither exists.
    int FindPrinter(const std::string& name) const;

    int count = 0;
    std::vector<std::string> names;
    std::vector<std::string> locations;
    std::vector<std::string> shareNames;
    std::vector<std::string> ports;
};
