#pragma once

#include <cstdint>
#include <vector>

class CView2D;
class IPickHighlighter;

// Several elements under a click: the pick dialog lists them (the one under
// its cursor blinks through the highlighter) with no cross-hair or cursor
// tips while it is up. The index of the chosen one in ids, -1 when none.
int ChoosePickedElement(CView2D& view, IPickHighlighter& highlighter, const std::vector<uint32_t>& ids,
                        const std::vector<uint32_t>& kinds);
