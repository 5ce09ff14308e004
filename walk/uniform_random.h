#pragma once

// A source of uniform draws that can be stirred by the clock.
class UniformRandom {
public:
    virtual ~UniformRandom() = default;

    // A fresh single-precision value u with 0 <= u < 1.
    virtual float draw() = 0;
    // floor(u * n) for one fresh draw u and a whole number n > 0: always 0..n-1.
    virtual int below(int n);
    // Mixes the current clock reading into the state; draws after it differ even when the
    // clock has not moved since the previous reseed.
    virtual void reseed() = 0;
};

// floor(u * n) for a draw u and a whole number n > 0: always 0..n-1. The product is taken in
// double precision, where u (24 significant bits) times n is exact and so stays below n.
constexpr int scaled(float u, int n) {
    return static_cast<int>(static_cast<double>(u) * n);
}

inline int UniformRandom::below(int n) {
    return scaled(draw(), n);
}
