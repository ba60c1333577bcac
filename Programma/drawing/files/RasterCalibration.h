#pragma once

#include <string>

// The size of one pixel of a background picture, in millimetres, from the
// calibration file "Calibrazioni.ini" in the program folder: one section per
// picture path with the key "PixelDimension". The program only reads it.
class CRasterCalibration
{
public:
    CRasterCalibration();
    virtual ~CRasterCalibration() = default;

    // The section's "PixelDimension", or the default when the file, the
    // section or the key is missing or the value is not a positive number.
    double GetPixelDimension(const std::string& section, double defaultValue) const;
    const std::string& GetPath() const { return m_path; }

    // The default a picture's own resolution gives: 25.4 / dpi, 1.0 without one.
    static double DefaultPixelDimension(double dpi);

private:
    std::string m_path;
};
