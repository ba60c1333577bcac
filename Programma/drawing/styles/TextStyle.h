#pragma once

#include <cstdint>
#include <string>

class CFile;
class QImage;

// Font and geometric treatment of a text: face, bold/italic, height, width
// factor, slant and mirroring. Texts, attributes and dimension styles keep
// their own copy.
class CTextStyle
{
public:
    CTextStyle();
    virtual ~CTextStyle() = default;
    CTextStyle(const CTextStyle&) = default;
    CTextStyle& operator=(const CTextStyle&) = default;

    bool IsEqual(const CTextStyle& other) const;
    // Record: "v1.00", face, style byte, f32 height, backwards, upside down,
    // f32 width factor, f32 slant, and the name when asked.
    bool Write(CFile* file, bool withName) const;
    // False for a newer version (message 64033).
    bool Read(CFile* file, bool withName);
    // A ".tst" file: name := the file's base name.
    bool ReadFile(const std::string& path);
    // A cx x cy picture of sample text in this style, fitted and centred;
    // wider than 70 pixels it shows two more letters
    // (render/TextStylePreview.cpp).
    QImage DrawPreview(int cx, int cy, bool whiteBackground) const;

    std::string name;
    std::string face = "Arial";
    uint8_t styleByte = 0; // 0 regular, 1 bold, 2 italic, 3 bold italic
    float height = 5.0f;
    uint8_t backwards = 0;
    uint8_t upsideDown = 0;
    float widthFactor = 1.0f;
    float slant = 0.0f;
};
