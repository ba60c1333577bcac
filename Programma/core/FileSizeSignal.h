#pragma once

// A write past the file-size limit (ulimit -f) ends the process with
// SIGXFSZ unless the signal is ignored; ignored, the write fails with EFBIG,
// and the save that made it fails as on a full disk, keeping the old file.
// Every program calls this first thing.
void IgnoreFileSizeSignal();
