#pragma once

#include <string>
#include <vector>

// A snapshot of the printers the print system knows. The lists run in
// parallel; share names and ports do not exist under CUPS and stay empty.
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
