#pragma once

// Registers the payload makers of regions (12), pictures (16) and block
// inserts (25) with the element record. Called once by MakeElementPayload,
// so that linking the static library keeps them.
void RegisterAreaPayloadMakers();
