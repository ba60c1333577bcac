#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

class CBlockCutSheet;
class CCadDrawing;
class CCutBlockSheet;
class CCutBlocksSheet;

// The steps the block-cutting pages run, bound to the single-block or the
// multi-block sheet: both wizards share their pages through it.
struct CBlockSteps {
    CBlockCutSheet* sheet = nullptr;
    CCutBlockSheet* single = nullptr;  // the single-block sheet, else null
    CCutBlocksSheet* blocks = nullptr; // the multi-block sheet, else null
    std::function<void()> selectSections;
    std::function<int()> checkPlacement;
    std::function<void()> computeKerfs;
    std::function<void()> assembleCutPaths;

    static CBlockSteps For(CCutBlockSheet& sheet);
    static CBlockSteps For(CCutBlocksSheet& sheet);
};

// Switches the named layers on or off, only when every one of them exists.
bool SetLayersOn(CCadDrawing* drawing, std::initializer_list<std::pair<const char*, bool>> layers);
// Layers "Left" and "Right" for a show-side choice: 0 left, 1 right, 2 both.
void ApplyShowSide(CCadDrawing* drawing, int side);
// 64500 "Do you want to correct it?": true when the user answers Yes.
bool AskToCorrect();
