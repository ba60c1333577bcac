#pragma once

class CDrawingParameters;
class CElement;
class CFormerHost;
class COrdinataList;

// Synchro points split a block's front and rear sections into pieces that
// the wire cuts in step: point i of the front face goes with point i of
// the rear face. They live on the formers' half outlines.

// The standard pairing of block n: the start points of the two formers'
// matching half-section pieces, upper then lower (the lower ones mirrored
// onto the half outline's side), projected onto each half outline and
// sorted along it; of two neighbouring pairs that lie under 1 mm apart on
// both faces the earlier is dropped. The lists default to former n's
// derived rear-face list and former n + 1's derived front-face list.
// 0 for a bad block, a former without a half outline, or a piece without
// a start.
int BuildBlockSections(CFormerHost& host, int block, CDrawingParameters* front = nullptr,
                       CDrawingParameters* rear = nullptr);
// The derived (or the stored) synchro points of block n become those the
// block builders use.
void UseAutoSynchroPoints(COrdinataList& formers, int block);
void UseStoredSynchroPoints(COrdinataList& formers, int block);
// The two elements' synchro points made to agree: equal counts, no pair
// that goes back along either element, pairs that coincide on both faces
// merged, pairs at both elements' start or both ends dropped. 0 when the
// counts differ or the points cross.
int MatchSynchroPoints(CElement& front, CElement& rear);
