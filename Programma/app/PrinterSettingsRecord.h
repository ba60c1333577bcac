#pragma once

#include "drawing/element/PrintLayout.h"

#include <cstdint>

class QPrinter;
class CTavroFoamApp;

// The 148-byte printer settings record that print layouts store. Only the
// device name, orientation, paper size, copies, colour, duplex and the
// resolutions map to and from a QPrinter; every other byte is kept as read.
void StorePrinterSettings(const QPrinter& printer, uint8_t* record);
void ApplyPrinterSettings(const uint8_t* record, QPrinter& printer);
std::string PrinterSettingsDeviceName(const uint8_t* record);

// Print layouts reach the program's printer through the application.
class CAppLayoutPrinters : public IPrintLayoutPrinters
{
public:
    explicit CAppLayoutPrinters(CTavroFoamApp& app) : m_app(app) {}
    void DefaultSettings(uint8_t* settings) override;
    bool QueryPage(const uint8_t* settings, double& width, double& height) override;

private:
    CTavroFoamApp& m_app;
};
