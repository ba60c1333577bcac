#pragma once

#include "drawing/styles/LineType.h"
#include "drawing/styles/TextStyle.h"

#include <cstdint>
#include <string>

class CFile;

// Everything that decides how a dimension looks and how its value becomes
// text. Lengths are in drawing units; the defaults given in millimetres are
// divided by the current unit factor when the style is made.
class CDimStyle
{
public:
    CDimStyle();
    virtual ~CDimStyle() = default;
    CDimStyle(const CDimStyle&) = default;
    CDimStyle& operator=(const CDimStyle&) = default;

    // Every stored field but name and note; floats within 1e-7, line types
    // by name, the text style by its own rule.
    bool IsEqual(const CDimStyle& other) const;
    bool Write(CFile* file, bool withName) const;
    // False for a null file or a newer version (message 64033).
    bool Read(CFile* file, bool withName);
    // A ".qst" file: name := the file's base name.
    bool ReadFile(const std::string& path);

    // Visits the stored fields in record order (the name excepted).
    template <class V> void VisitFields(V& v);

    // --- the texts of a dimension (DimFormat.cpp, DimMeasure.cpp) ---
    // A length's main text, upper and lower tolerance and suffix piece; an
    // override text becomes the main text alone.
    void FormatText(const std::string& overrideText, double value, std::string* main, std::string* upper,
                    std::string* lower, std::string* suffixPiece) const;
    // The same four pieces in alternate units; empty unless they are on.
    void FormatAlternateText(const std::string& overrideText, double value, std::string* main,
                             std::string* upper, std::string* lower, std::string* suffixPiece) const;
    void FormatAngularText(const std::string& overrideText, double radians, std::string* main,
                           std::string* upper, std::string* lower, std::string* suffixPiece) const;
    // Pieces 0-3 primary (or the angle's), 4-7 alternate.
    void FormatPieces(const std::string& overrideText, double value, bool linear,
                      std::string pieces[8]) const;
    // Width and height of each piece in drawing units, totals at index 8.
    void MeasureText(const std::string& overrideText, double value, bool linear, double widths[9],
                     double heights[9]) const;

    std::string kindPrefix; // set by the dimension before formatting, never stored
    std::string kindSuffix;
    std::string name;
    std::string styleNote;

    int16_t dimLineColor = -2;
    int16_t dimLineTypeMode = -2;
    CLineType dimLineType;
    int16_t dimLineWeight = -2;
    float dimLineExtension = 0.0f;
    float baselineSpacing;
    uint8_t suppressDimLine1 = 0;
    uint8_t suppressDimLine2 = 0;

    int16_t extLineColor = -2;
    int16_t extLine1TypeMode = -2;
    CLineType extLine1Type;
    int16_t extLine2TypeMode = -2;
    CLineType extLine2Type;
    int16_t extLineWeight = -2;
    uint8_t suppressExtLine1 = 0;
    uint8_t suppressExtLine2 = 0;
    float extBeyondDimLine;
    float extOffsetFromOrigin;
    uint8_t fixedLengthExtLines = 0;
    float fixedExtLineLength = 2.0f;

    int16_t firstArrow = 0;
    int16_t secondArrow = 0;
    int16_t leaderArrow = 0;
    float arrowSize;
    int16_t centreMarkMode = 1;
    float centreMarkSize;
    int16_t arcSymbolPosition = 0;
    double angleParameter = 0.7853981633974483;

    CTextStyle textStyle;

    int16_t textColor = -2;
    int16_t textBackground = -10;
    float textHeight;
    float dxfToleranceHeightFactor = 1.0f;
    uint8_t textFrame = 0;
    int16_t verticalTextPlacement = 0;
    int16_t horizontalTextPlacement = 0;
    float textGap;
    int16_t textOrientation = 0;
    int16_t fitMode = 0;
    uint8_t suppressArrowsOutside = 0;
    int16_t textMovement = 0;
    int16_t reservedFit = 0;
    float overallScale = 1.0f;
    uint8_t userPositionedText = 0;
    uint8_t forceLineInside = 0;

    int16_t linearUnitFormat = 1;
    int16_t linearDecimals = 4;
    int16_t reservedUnits = 0;
    uint8_t decimalSeparator = '.';
    double rounding = 0.0;
    std::string prefix;
    std::string suffix;
    double linearScaleFactor = 1.0;
    uint8_t reservedZeroSuppression = 0;
    uint8_t suppressLeadingZeros = 0;
    uint8_t suppressTrailingZeros = 0;
    uint8_t suppressZeroFeet = 1;
    uint8_t suppressZeroInches = 1;

    int16_t angularUnitFormat = 0;
    int16_t angularDecimals = 2;
    uint8_t angularSuppressLeadingZeros = 0;
    uint8_t angularSuppressTrailingZeros = 0;

    uint8_t alternateUnitsOn = 0;
    int16_t alternateUnitFormat = 1;
    int16_t alternateDecimals = 4;
    double alternateUnitFactor = 25.4;
    double alternateRounding = 0.0;
    std::string alternatePrefix;
    std::string alternateSuffix;
    uint8_t alternateSuppress[4] = {0, 0, 1, 1}; // leading, trailing, feet, inches
    int16_t alternateTextPlacement = 0;

    int16_t toleranceDisplay = 0;
    int16_t toleranceDecimals = 4;
    double plusTolerance = 0.0;
    double minusTolerance = 0.0;
    float toleranceTextScale = 1.0f;
    int16_t toleranceVerticalJustification = 1;
    uint8_t toleranceSuppress[4] = {0, 0, 1, 1};
    int16_t alternateToleranceDecimals = 4;
    uint8_t alternateToleranceSuppress[4] = {0, 0, 1, 1};
};

template <class V> void CDimStyle::VisitFields(V& v)
{
    v.Note(styleNote);
    v(dimLineColor), v(dimLineTypeMode), v(dimLineType), v(dimLineWeight), v(dimLineExtension);
    v(baselineSpacing), v(suppressDimLine1), v(suppressDimLine2);
    v(extLineColor), v(extLine1TypeMode), v(extLine1Type), v(extLine2TypeMode), v(extLine2Type);
    v(extLineWeight), v(suppressExtLine1), v(suppressExtLine2), v(extBeyondDimLine), v(extOffsetFromOrigin);
    v(fixedLengthExtLines), v(fixedExtLineLength);
    v(firstArrow), v(secondArrow), v(leaderArrow), v(arrowSize), v(centreMarkMode), v(centreMarkSize);
    v(arcSymbolPosition), v(angleParameter);
    v(textStyle);
    v(textColor), v(textBackground), v(textHeight), v(dxfToleranceHeightFactor), v(textFrame);
    v(verticalTextPlacement), v(horizontalTextPlacement), v(textGap), v(textOrientation), v(fitMode);
    v(suppressArrowsOutside), v(textMovement), v(reservedFit), v(overallScale), v(userPositionedText);
    v(forceLineInside);
    v(linearUnitFormat), v(linearDecimals), v(reservedUnits), v(decimalSeparator), v(rounding), v(prefix);
    v(suffix), v(linearScaleFactor), v(reservedZeroSuppression), v(suppressLeadingZeros);
    v(suppressTrailingZeros), v(suppressZeroFeet), v(suppressZeroInches);
    v(angularUnitFormat), v(angularDecimals), v(angularSuppressLeadingZeros), v(angularSuppressTrailingZeros);
    v(alternateUnitsOn), v(alternateUnitFormat), v(alternateDecimals), v(alternateUnitFactor);
    v(alternateRounding), v(alternatePrefix), v(alternateSuffix);
    for (uint8_t& b : alternateSuppress)
        v(b);
    v(alternateTextPlacement);
    v(toleranceDisplay), v(toleranceDecimals), v(plusTolerance), v(minusTolerance), v(toleranceTextScale);
    v(toleranceVerticalJustification);
    for (uint8_t& b : toleranceSuppress)
        v(b);
    v(alternateToleranceDecimals);
    for (uint8_t& b : alternateToleranceSuppress)
        v(b);
}
