// Runs a WASI program under Node's WASI, as the tests' runner: node wasi_run.mjs <program.wasm>
// [arguments...]. The program gets this process's standard streams, environment and arguments (its
// name first, without the folder and ".wasm"), and its exit status becomes this process's.
//
// Test support: with GUESSING_SECRET set (0 to 100), the clock the program reads is set to a second
// from which the C library's generator, seeded with it, draws that secret first, as guessing
// draws it (rand() % 101). The program itself reads no test setting.
import { readFile } from 'node:fs/promises';
import { basename } from 'node:path';
import { WASI } from 'node:wasi';

const [path, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: [basename(path, '.wasm'), ...args],
  env: process.env,
  returnOnExit: true,
});
const imports = wasi.getImportObject();
let memory;
if (process.env.GUESSING_SECRET !== undefined) {
  fixClock(imports.wasi_snapshot_preview1, Number(process.env.GUESSING_SECRET));
}
const module = await WebAssembly.compile(await readFile(path));
const instance = await WebAssembly.instantiate(module, imports);
memory = instance.exports.memory;
process.exitCode = wasi.start(instance);

// The first draw of wasi-libc's rand() (musl's) after srand(seed).
function firstDraw(seed) {
  const state = (6364136223846793005n * BigInt(seed - 1) + 1n) & 0xffffffffffffffffn;
  return Number(state >> 33n);
}

// Makes clock_time_get answer, for the real-time clock, the first second at which the game's
// first draw is `secret`.
function fixClock(wasiImports, secret) {
  let second = 1;
  while (firstDraw(second) % 101 !== secret) {
    second += 1;
  }
  const realTimeClock = 0;
  const readClock = wasiImports.clock_time_get;
  wasiImports.clock_time_get = (clock, precision, timeAddress) => {
    if (clock !== realTimeClock) {
      return readClock(clock, precision, timeAddress);
    }
    new DataView(memory.buffer).setBigUint64(timeAddress, BigInt(second) * 1000000000n, true);
    return 0;
  };
}
