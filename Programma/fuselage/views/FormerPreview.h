#pragma once

class CDDKCurves;
class COrdinata;

// What a former preview shows and which spar sections stand out.
struct CFormerPreviewRules {
    bool former = true;         // the former's outline curves
    bool sheeting = false;      // its uniform sheeting region (fill colour 4)
    bool spars = false;         // its spar sections
    bool referenceLines = true; // the two dotted axes
    bool sheetingFirst = false; // the sheeting drawn under the outline
    // Sections of these spars are filled with colour 1; the others are
    // left out when hidden (phantom). -1 for none.
    int highlightId = -1;
    int mirrorId = -1;
    bool highlightPhantom = false;
    // A hidden highlighted section is shown at 80 percent transparency.
    bool showHiddenHighlight = false;
};

// The preview drawing of one former: copies of its curves appended to out.
void BuildFormerPreview(CDDKCurves& out, COrdinata& former, int sheetingType,
                        const CFormerPreviewRules& rules);
// The two dotted axes through the origin, reaching 10 percent beyond the
// former's section outline.
void AddFormerReferenceAxes(CDDKCurves& out, COrdinata& former);
