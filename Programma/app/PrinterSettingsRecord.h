#pragma once

#include "drawing/element/PrintLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class QPrinter;
class CTavroFoamApp;

// The 148-byte printer settings record that print layouts store. Only the
// device name, orientation, paper size, copies, colour, duplex and the
// resolutions map to and from a QPrinter; every other byte is kept as read.
void StorePrinterSettings(const QPrinter& printer, uint8_t* record);
void ApplyPrinterSettings(const uint8_t* record, QPrinter& printer);
std::string PrinterSettingsDeviceName(const uint8_t* record);
// The form name the record keeps for its paper.
std::string PrinterSettingsFormName(const uint8_t* record);
int PrinterSettingsWord(const uint8_t* record, size_t offset);

// The program printer's printable size in millimetres; false when the
// program has no printer to ask.
bool CurrentPrinterPageSize(double& width, double& height);

// Print layouts reach the program's printer through the application.
class CAppLayoutPrinters : public IPrintLayoutPrinters
{
public:
    explicit CAppLayoutPrinters(CTavroFoamApp& app) : m_app(app) {}
    void DefaultSettings(uint8_t* settings) override;
    bool QueryPage(const uint8_t* settings, double& width, double& height) override;

private:
    CTavroFoamApp& m_app;
    std::array<uint8_t, CPrintLayoutData::kPrinterSettingsSize> m_defaults{};
    bool m_defaultsRead = false;
};
