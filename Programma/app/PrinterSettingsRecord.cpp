/*
 * Converts between a QPrinter and a fixed byte record of printer settings, and answers printer
 * questions for print layouts. StorePrinterSettings writes the known fields at their offsets and
 * marks them in a bit mask; ApplyPrinterSettings sets only fields whose mark is there. It does not
 * apply the device name: QueryPage first selects the printer by that name, then applies the
 * settings and measures the page, which changes the printer the whole program shares.
 * DefaultSettings keeps one stored record and hands out copies.
 */
#include "app/PrinterSettingsRecord.h"

#include "app/PrinterList.h"
#include "app/TavroFoamApp.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstring>

namespace {

// Field offsets of the record (the leading part of the Windows settings
// block it was taken from).
enum : size_t {
    kDeviceName = 0,
    kDeviceNameSize = 32,
    kSize = 36,
    kFields = 40,
    kOrientation = CPrintLayoutData::kSettingsOrientation,
    kPaperSize = 46,
    kCopies = 54,
    kPrintQuality = 58,
    kColor = 60,
    kDuplex = 62,
    kYResolution = 64,
    kFormName = 70,
    kFormNameSize = 32,
};

enum : uint32_t {
    kFieldOrientation = 0x1,
    kFieldPaperSize = 0x2,
    kFieldCopies = 0x100,
    kFieldPrintQuality = 0x400,
    kFieldColor = 0x800,
    kFieldDuplex = 0x1000,
    kFieldYResolution = 0x2000,
};

// Joins two bytes, low byte first, and sign-extends them: FF FF gives -1, which the
// greater-than-zero tests in ApplyPrinterSettings turn away.
int Word(const uint8_t* record, size_t at)
{
    return int16_t(record[at] | (record[at + 1] << 8));
}

void PutWord(uint8_t* record, size_t at, int value)
{
    record[at] = uint8_t(value & 0xFF);
    record[at + 1] = uint8_t((value >> 8) & 0xFF);
}

} // namespace

std::string PrinterSettingsDeviceName(const uint8_t* record)
{
    const auto* name = reinterpret_cast<const char*>(record + kDeviceName);
    // strnlen stops at the field size, so a name that fills all 32 bytes without a closing zero is
    // still read within the field.
    return std::string(name, strnlen(name, kDeviceNameSize));
}

std::string PrinterSettingsFormName(const uint8_t* record)
{
    const auto* name = reinterpret_cast<const char*>(record + kFormName);
    return std::string(name, strnlen(name, kFormNameSize));
}

int PrinterSettingsWord(const uint8_t* record, size_t offset)
{
    return Word(record, offset);
}

bool CurrentPrinterPageSize(double& width, double& height)
{
    CTavroFoamApp* app = GetTavroFoamApp();
    if (!app)
        return false;
    // paintRect is the page less its margins, in the current orientation. The caller's width and
    // height stay untouched when this returns false.
    const QRectF printable = app->GetPrinter()->pageLayout().paintRect(QPageLayout::Millimeter);
    if (printable.width() <= 0.0 || printable.height() <= 0.0)
        return false;
    width = printable.width();
    height = printable.height();
    return true;
}

void StorePrinterSettings(const QPrinter& printer, uint8_t* record)
{
    // Clearing the field and copying at most 31 bytes leaves nothing of a longer old name behind
    // and keeps a zero at the end.
    std::memset(record + kDeviceName, 0, kDeviceNameSize);
    const QByteArray name = QByteArray::fromStdString(PrinterNameOf(printer)).left(kDeviceNameSize - 1);
    std::memcpy(record + kDeviceName, name.constData(), size_t(name.size()));
    PutWord(record, kSize, int(CPrintLayoutData::kPrinterSettingsSize));
    // The mask is read before bits are added, so marks of fields not handled here survive. The
    // record must therefore hold defined bytes on entry, even when it is new.
    uint32_t fields = 0;
    std::memcpy(&fields, record + kFields, 4);
    fields |= kFieldOrientation | kFieldPaperSize | kFieldCopies | kFieldPrintQuality | kFieldColor |
              kFieldDuplex | kFieldYResolution;
    std::memcpy(record + kFields, &fields, 4);
    std::memset(record + kFormName, 0, kFormNameSize);
    const QByteArray form = printer.pageLayout().pageSize().name().toLocal8Bit().left(kFormNameSize - 1);
    std::memcpy(record + kFormName, form.constData(), size_t(form.size()));
    PutWord(record, kOrientation, printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
    PutWord(record, kPaperSize, printer.pageLayout().pageSize().windowsId());
    PutWord(record, kCopies, std::max(1, printer.copyCount()));
    PutWord(record, kPrintQuality, printer.resolution());
    PutWord(record, kColor, printer.colorMode() == QPrinter::Color ? 2 : 1);
    // Long side is stored as 2 and short side as 3; the remaining modes, the automatic one among
    // them, become 1.
    const int duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
                       : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                       : 1;
    PutWord(record, kDuplex, duplex);
    PutWord(record, kYResolution, printer.resolution());
}

void ApplyPrinterSettings(const uint8_t* record, QPrinter& printer)
{
    uint32_t fields = 0;
    std::memcpy(&fields, record + kFields, 4);
    if (fields & kFieldOrientation)
        printer.setPageOrientation(Word(record, kOrientation) == 2 ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    if (fields & kFieldPaperSize) {
        // A number Qt has no page size for gives an invalid QPageSize, and the printer then keeps
        // the paper it has.
        const QPageSize size(QPageSize::id(Word(record, kPaperSize)));
        if (size.isValid())
            printer.setPageSize(size);
    }
    if ((fields & kFieldCopies) && Word(record, kCopies) > 0)
        printer.setCopyCount(Word(record, kCopies));
    if (fields & kFieldColor)
        printer.setColorMode(Word(record, kColor) == 2 ? QPrinter::Color : QPrinter::GrayScale);
    if (fields & kFieldDuplex) {
        const int duplex = Word(record, kDuplex);
        printer.setDuplex(duplex == 2   ? QPrinter::DuplexLongSide
                          : duplex == 3 ? QPrinter::DuplexShortSide
                                        : QPrinter::DuplexNone);
    }
    // Zero and negative values are no usable resolution and leave the printer's own in place.
    if ((fields & kFieldPrintQuality) && Word(record, kPrintQuality) > 0)
        printer.setResolution(Word(record, kPrintQuality));
}

// Every layout made or read starts from these: the print system is asked
// once, not for each layout of each drawing opened.
void CAppLayoutPrinters::DefaultSettings(uint8_t* settings)
{
    if (!m_defaultsRead) {
        // StorePrinterSettings leaves the bytes it does not know as they are, so they have to
        // start from zero here.
        m_defaults.fill(0);
        // The system's default printer; without one, the PDF printer.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        QPrinter printer(info);
        // With PDF output set, PrinterNameOf yields the PDF printer's name, so the stored record
        // names a printer that SetPrinterByName can find again.
        if (info.isNull())
            printer.setOutputFormat(QPrinter::PdfFormat);
        StorePrinterSettings(printer, m_defaults.data());
        m_defaultsRead = true;
    }
    // The caller's buffer must have room for kPrinterSettingsSize bytes.
    std::memcpy(settings, m_defaults.data(), m_defaults.size());
}

bool CAppLayoutPrinters::QueryPage(const uint8_t* settings, double& width, double& height)
{
    const std::string name = PrinterSettingsDeviceName(settings);
    // An empty name keeps the printer in use. Selecting comes before GetPrinter and the settings,
    // so that these go to the printer the record names.
    if (!name.empty())
        m_app.SelectPrinter(name, true);
    QPrinter* printer = m_app.GetPrinter();
    ApplyPrinterSettings(settings, *printer);
    return CurrentPrinterPageSize(width, height);
}
