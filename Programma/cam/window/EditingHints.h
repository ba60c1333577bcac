#pragma once

// The steps that show their own figures and no editing hints.
bool StepHidesEditingHints(int step);
