// The clock that makes guessing draw a chosen secret, for the runners that give a WASI program its
// clock (test support): guessing seeds the C library's generator with the time in seconds and
// draws rand() % 101. WASI's C library is musl's, whose rand() is a 64-bit linear congruential
// generator that returns the high 31 bits.

// The first draw of rand() after srand(seed).
function firstDraw(seed) {
  const state = (6364136223846793005n * BigInt(seed - 1) + 1n) & 0xffffffffffffffffn;
  return Number(state >> 33n);
}

// The first second, counted from 1970, at which guessing draws `secret` (0 to 100).
export function secondDrawing(secret) {
  let second = 1;
  while (firstDraw(second) % 101 !== secret) {
    second += 1;
  }
  return second;
}
