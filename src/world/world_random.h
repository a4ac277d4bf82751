// The world's one uniform pseudo-random source, seeded from the clock. Used under the global
// lock only, so it needs no lock of its own.
#pragma once

// A value in 0..n-1 (0 when n <= 0).
int WorldRandom(int n);
// A value in from..to-1, like a half-open range.
int WorldRandomRange(int from, int to);
