#pragma once

// done·100/total truncated toward zero and kept within 0..100; a total of 0 gives 0.
inline int ProgressPercent(int done, int total)
{
    if (total == 0)
        return 0;
    const double percent = double(done) * 100.0 / double(total);
    if (!(percent > 0))
        return 0;
    return percent >= 100 ? 100 : int(percent);
}
