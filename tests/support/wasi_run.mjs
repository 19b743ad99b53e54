// Runs a WASI program under Node's WASI, as the tests' runner: node wasi_run.mjs <program.wasm>
// [arguments...]. The program gets this process's standard streams, environment and arguments (its
// name first, without the folder and ".wasm"), and its exit status becomes this process's.
//
// Test support: with GUESSING_SECRET set (0 to 100), the clock the program reads is set to a second
// at which guessing draws that secret. The program itself reads no test setting.
import { readFile } from 'node:fs/promises';
import { basename } from 'node:path';
import { WASI } from 'node:wasi';
import { secondDrawing } from './guessing_clock.mjs';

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

// Makes clock_time_get answer, for the real-time clock, a second at which guessing draws
// `secret`.
function fixClock(wasiImports, secret) {
  const nanoseconds = BigInt(secondDrawing(secret)) * 1000000000n;
  const realTimeClock = 0;
  const readClock = wasiImports.clock_time_get;
  wasiImports.clock_time_get = (clock, precision, timeAddress) => {
    if (clock !== realTimeClock) {
      return readClock(clock, precision, timeAddress);
    }
    new DataView(memory.buffer).setBigUint64(timeAddress, nanoseconds, true);
    return 0;
  };
}
