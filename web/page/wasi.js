// Runs one program, a WASI module post-processed by Binaryen's Asyncify, on the page's own thread.
// When the program reads and no input is at hand, its call stack is unwound into a save area, the
// page's thread goes back to its events, and the stack is rewound once input arrives: a waiting
// program costs no CPU and needs neither a thread nor shared memory, so that any host, frame or
// file can run it.
//
// The program's standard streams are terminals: it gets its input through `read`, and gives what
// it writes on standard output (1) and standard error (2) to `write`.

const success = 0;
const badDescriptor = 8;
const notImplemented = 52;
const notSeekable = 70;
const characterDevice = 2;
const readAndWriteRights = (1n << 1n) | (1n << 6n); // fd_read, fd_write: no seek, a terminal
const realTimeClock = 0;
const pageSize = 65536; // a WebAssembly page, the save area of a suspended call stack

// A module that the browser would not compile or instantiate: a host's policy forbids it.
export class WebAssemblyRefused extends Error {}

class Exit {
  constructor(status) {
    this.status = status;
  }
}

// Runs `module` with `environment` (an array of "NAME=value") and resolves to its exit status.
// `read()` gives the next input: bytes, empty at the end of input, or a promise of them when the
// program must wait. `write(fd, bytes)` shows what the program writes.
export async function runProgram(module, { environment, read, write }) {
  const program = new Program(environment, read, write);
  let instance;
  try {
    instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: program.calls });
  } catch (error) {
    throw new WebAssemblyRefused(error.message);
  }
  return program.run(instance.exports);
}

class Program {
  constructor(environment, read, write) {
    this.environment = environment;
    this.read = read;
    this.write = write;
    this.pending = new Uint8Array(0); // input read but not yet taken by the program
    this.arrival = null; // while unwinding: the promise of the input it waits for
    this.rewinding = false;
    this.saveArea = 0;
    this.calls = this.wasiCalls();
  }

  async run(exports) {
    this.exports = exports;
    try {
      exports._start();
      while (this.arrival !== null) {
        exports.asyncify_stop_unwind();
        this.pending = await this.arrival;
        this.arrival = null;
        this.rewinding = true;
        exports.asyncify_start_rewind(this.saveArea);
        exports._start();
      }
    } catch (error) {
      if (error instanceof Exit) {
        return error.status;
      }
      throw error;
    }
    return success;
  }

  // Unwinds the program's stack, to be rewound into the same call once `arrival` resolves.
  suspend(arrival) {
    if (this.saveArea === 0) {
      // A page of its own, above whatever the program's allocator already holds.
      this.saveArea = this.exports.memory.grow(1) * pageSize;
    }
    const view = this.view();
    view.setUint32(this.saveArea, this.saveArea + 8, true);
    view.setUint32(this.saveArea + 4, this.saveArea + pageSize, true);
    this.arrival = arrival;
    this.exports.asyncify_start_unwind(this.saveArea);
  }

  view() {
    return new DataView(this.exports.memory.buffer);
  }

  bytes() {
    return new Uint8Array(this.exports.memory.buffer);
  }

  // The pieces an iovec array at `iovs` points to, as [address, length] pairs.
  pieces(iovs, count) {
    const view = this.view();
    const all = [];
    for (let i = 0; i < count; i += 1) {
      all.push([view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true)]);
    }
    return all;
  }

  putStrings(strings, pointers, buffer) {
    const encoder = new TextEncoder();
    for (const text of strings) {
      const encoded = encoder.encode(`${text}\0`);
      this.view().setUint32(pointers, buffer, true);
      this.bytes().set(encoded, buffer);
      pointers += 4;
      buffer += encoded.length;
    }
  }

  // Takes input into the program's buffers, or, when there is none yet, suspends the program
  // until some arrives: the read is then made again, once the stack is rewound.
  takeInput(iovs, count, readAddress) {
    if (this.rewinding) {
      this.exports.asyncify_stop_rewind();
      this.rewinding = false;
    } else if (this.pending.length === 0) {
      const next = this.read();
      if (next instanceof Promise) {
        this.suspend(next);
        return;
      }
      this.pending = next;
    }
    let taken = 0;
    for (const [address, length] of this.pieces(iovs, count)) {
      const part = this.pending.subarray(taken, taken + length);
      this.bytes().set(part, address);
      taken += part.length;
    }
    this.pending = this.pending.subarray(taken);
    this.view().setUint32(readAddress, taken, true);
  }

  wasiCalls() {
    const encoder = new TextEncoder();
    return {
      environ_sizes_get: (countAddress, sizeAddress) => {
        const size = this.environment.reduce(
          (sum, text) => sum + encoder.encode(text).length + 1,
          0,
        );
        this.view().setUint32(countAddress, this.environment.length, true);
        this.view().setUint32(sizeAddress, size, true);
        return success;
      },
      environ_get: (pointers, buffer) => {
        this.putStrings(this.environment, pointers, buffer);
        return success;
      },
      fd_fdstat_get: (fd, address) => {
        if (fd > 2) {
          return badDescriptor;
        }
        this.bytes().fill(0, address, address + 24);
        this.view().setUint8(address, characterDevice);
        this.view().setBigUint64(address + 8, readAndWriteRights, true);
        return success;
      },
      fd_read: (fd, iovs, count, readAddress) => {
        if (fd !== 0) {
          return badDescriptor;
        }
        this.takeInput(iovs, count, readAddress);
        return success;
      },
      fd_write: (fd, iovs, count, writtenAddress) => {
        if (fd !== 1 && fd !== 2) {
          return badDescriptor;
        }
        const chunks = this.pieces(iovs, count).map(([address, length]) =>
          this.bytes().slice(address, address + length),
        );
        const written = chunks.reduce((sum, chunk) => sum + chunk.length, 0);
        const text = new Uint8Array(written);
        chunks.reduce((offset, chunk) => (text.set(chunk, offset), offset + chunk.length), 0);
        this.write(fd, text);
        this.view().setUint32(writtenAddress, written, true);
        return success;
      },
      fd_seek: () => notSeekable,
      fd_close: () => success,
      poll_oneoff: () => notImplemented,
      clock_time_get: (clock, precision, timeAddress) => {
        const nanoseconds =
          clock === realTimeClock
            ? BigInt(Date.now()) * 1000000n
            : BigInt(Math.round(performance.now() * 1e6));
        this.view().setBigUint64(timeAddress, nanoseconds, true);
        return success;
      },
      proc_exit: (status) => {
        throw new Exit(status);
      },
    };
  }
}
