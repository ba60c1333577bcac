#pragma once

#include <string>

class CAttributeData;
class CElement;

// What a block insert shows for one of its attributes: the value when
// confirmed, else the tag. Confirmed real numbers lose their trailing zeros;
// confirmed dates (stored month/day/year) are written in the program's date
// format with the month's name in the program's language.
std::string BlockAttributeDisplayText(const CAttributeData& attribute);
// "%B", "%d" and "%Y" of the format filled from a month/day/year date;
// the text unchanged when it is not such a date.
std::string FormatAttributeDate(const std::string& usDate, const std::string& format);

// Makes out the piece that shows an attribute's text at the attribute's
// placement. The text kind registers its maker; until one is registered the
// piece is a confirmed copy of the attribute carrying the text.
using BlockTextMaker = void (*)(CElement& out, const CElement& attribute, const std::string& text);
void SetBlockTextMaker(BlockTextMaker maker);
void MakeBlockAttributeText(CElement& out, const CElement& attribute, const std::string& text);
