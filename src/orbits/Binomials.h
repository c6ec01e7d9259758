// Binomial coefficients C(x, 2), C(x, 3) and C(x, 4) modulo 2^64, dividing
// the factors before multiplying so the result is exact whenever it fits.
#pragma once

#include <cstdint>

constexpr uint64_t PairsOf(uint64_t x) {
    if (x < 2) return 0;
    return x % 2 == 0 ? (x / 2) * (x - 1) : x * ((x - 1) / 2);
}

constexpr uint64_t TriplesOf(uint64_t x) {
    if (x < 3) return 0;
    uint64_t f[3] = {x, x - 1, x - 2};
    for (uint64_t& factor : f) {
        if (factor % 3 == 0) {
            factor /= 3;
            break;
        }
    }
    for (uint64_t& factor : f) {
        if (factor % 2 == 0) {
            factor /= 2;
            break;
        }
    }
    return f[0] * f[1] * f[2];
}

constexpr uint64_t QuadruplesOf(uint64_t x) {
    if (x < 4) return 0;
    uint64_t f[4] = {x, x - 1, x - 2, x - 3};
    for (uint64_t& factor : f) {
        if (factor % 3 == 0) {
            factor /= 3;
            break;
        }
    }
    int twos = 3;
    for (uint64_t& factor : f) {
        while (twos > 0 && factor % 2 == 0) factor /= 2, --twos;
    }
    return f[0] * f[1] * f[2] * f[3];
}

static_assert(PairsOf(5) == 10 && TriplesOf(6) == 20 && QuadruplesOf(7) == 35);
