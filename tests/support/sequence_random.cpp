/*
 * Steps the state modulo 2^64 and scales its top 24 bits, which a float holds exactly, into [0,
 * 1).
 */
#include "support/sequence_random.h"

float SequenceRandom::draw() {
    journal.add("draw");
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<float>(state >> 40) * 0x1p-24f;
}
