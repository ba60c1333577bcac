#pragma once

class CCutBlockSheet;

// The single-block wizard's first pages as a user leaves them: the block
// 10 mm over the foam base, the least material height rounded up to the
// next 10 mm, the block centred between the carriages; then the kerfs, the
// block curves and both carriage paths. False at the first step that fails.
bool CutBlock(CCutBlockSheet& sheet, int block);
