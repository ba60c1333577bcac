#pragma once

class CDoubleRect;
class CElement;

// Whether the element can be stored: its record, written as a drawing file
// writer writes it, is taken back by the reader. What fails here an open
// would leave out, so whatever makes elements from outside data (an
// import) leaves it out and tells in the first place; the reader stays the
// one rule.
bool IsElementStorable(CElement& element);
// The same with the element's rectangle known (GetBoundingRect's).
bool IsElementStorable(CElement& element, const CDoubleRect& rect);
