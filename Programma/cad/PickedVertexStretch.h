#pragma once

#include <string>

class CCadDrawing;
class CDrawCanvas;
class CElement;
class CVertexSelection;

// The vertices picked in the element moved by (dx, dy) from where they were
// picked; the result is how many moved. A region's move all at once, or
// none when the region would no longer be valid.
int MovePickedVertices(CElement& element, const CVertexSelection& vertices, double dx, double dy,
                       CDrawCanvas* canvas);

// The stretch the CAD and CAM views share: every element holding a picked
// vertex is saved for undo, its picked vertices move by (dx, dy) and it is
// tidied and selected (selectMode as CElement::SetSelected takes it), all
// as one undo step. The result is the count of moved vertices; *message
// receives the done message for the command line.
int StretchPickedVertices(CCadDrawing& drawing, const CVertexSelection& vertices, double dx, double dy,
                          CDrawCanvas* canvas, int selectMode, std::string* message);
