#pragma once

class CElement;
struct CTextDescriptor;

// Places the label inside its closed part, centred where the part is widest,
// at the text's height or, for a narrow part, as much smaller as it takes
// (down to a third). False, text unchanged, when it fits nowhere or the part
// is open: written anyway it would run across the outline into the next
// part and its label, and engraved it would cut them.
bool FitPartLabel(CElement& part, CTextDescriptor& text);
