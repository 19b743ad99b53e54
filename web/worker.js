// Runs one program, a WASI module, off the page's thread: the page sends it the compiled module,
// its environment and the buffer through which input arrives. A read with no input at hand
// tells the page, then sleeps in Atomics.wait until the page has put a line (or the end of
// input) in the buffer: a program that waits for input costs no CPU.
//
// The buffer: two 32-bit words, then the bytes. Word 0 is 1 while the page has put input there
// and the program has not yet taken it; word 1 is the count of bytes, 0 for the end of input.
// The standard streams are terminals: standard output and standard error go to the page as
// bytes, for it to show.

const success = 0;
const badDescriptor = 8;
const notImplemented = 52;
const notSeekable = 70;
const characterDevice = 2;
const readAndWriteRights = (1n << 1n) | (1n << 6n); // fd_read, fd_write: no seek, a terminal

class Exit {
  constructor(status) {
    this.status = status;
  }
}

let memory;
let control;
let inputBytes;
let pending = new Uint8Array(0);
let environment = [];

const view = () => new DataView(memory.buffer);
const bytes = () => new Uint8Array(memory.buffer);

// The pieces an iovec array at `iovs` points to, as [address, length] pairs.
function pieces(iovs, count) {
  const all = [];
  for (let i = 0; i < count; i += 1) {
    all.push([view().getUint32(iovs + 8 * i, true), view().getUint32(iovs + 8 * i + 4, true)]);
  }
  return all;
}

// Waits for the page to put input in the buffer; an empty result is the end of input.
function awaitInput() {
  postMessage({ type: 'reading' });
  Atomics.wait(control, 0, 0);
  const count = control[1];
  const arrived = inputBytes.slice(0, count);
  Atomics.store(control, 0, 0);
  return arrived;
}

function putStrings(strings, pointers, buffer) {
  const encoder = new TextEncoder();
  for (const text of strings) {
    const encoded = encoder.encode(`${text}\0`);
    view().setUint32(pointers, buffer, true);
    bytes().set(encoded, buffer);
    pointers += 4;
    buffer += encoded.length;
  }
}

const wasi = {
  environ_sizes_get(countAddress, sizeAddress) {
    const encoder = new TextEncoder();
    view().setUint32(countAddress, environment.length, true);
    const size = environment.reduce((sum, text) => sum + encoder.encode(text).length + 1, 0);
    view().setUint32(sizeAddress, size, true);
    return success;
  },
  environ_get(pointers, buffer) {
    putStrings(environment, pointers, buffer);
    return success;
  },
  fd_fdstat_get(fd, address) {
    if (fd > 2) {
      return badDescriptor;
    }
    bytes().fill(0, address, address + 24);
    view().setUint8(address, characterDevice);
    view().setBigUint64(address + 8, readAndWriteRights, true);
    return success;
  },
  fd_read(fd, iovs, count, readAddress) {
    if (fd !== 0) {
      return badDescriptor;
    }
    if (pending.length === 0) {
      pending = awaitInput();
    }
    let taken = 0;
    for (const [address, length] of pieces(iovs, count)) {
      const part = pending.subarray(taken, taken + length);
      bytes().set(part, address);
      taken += part.length;
    }
    pending = pending.subarray(taken);
    view().setUint32(readAddress, taken, true);
    return success;
  },
  fd_write(fd, iovs, count, writtenAddress) {
    if (fd !== 1 && fd !== 2) {
      return badDescriptor;
    }
    const chunks = pieces(iovs, count).map(([address, length]) =>
      bytes().slice(address, address + length),
    );
    const written = chunks.reduce((sum, chunk) => sum + chunk.length, 0);
    const text = new Uint8Array(written);
    chunks.reduce((offset, chunk) => (text.set(chunk, offset), offset + chunk.length), 0);
    postMessage({ type: 'output', fd, bytes: text }, [text.buffer]);
    view().setUint32(writtenAddress, written, true);
    return success;
  },
  fd_seek() {
    return notSeekable;
  },
  fd_close() {
    return success;
  },
  poll_oneoff() {
    return notImplemented;
  },
  clock_time_get(clock, precision, timeAddress) {
    const realTime = 0;
    const nanoseconds =
      clock === realTime
        ? BigInt(Date.now()) * 1000000n
        : BigInt(Math.round(performance.now() * 1e6));
    view().setBigUint64(timeAddress, nanoseconds, true);
    return success;
  },
  proc_exit(status) {
    throw new Exit(status);
  },
};

onmessage = async ({ data }) => {
  control = new Int32Array(data.input, 0, 2);
  inputBytes = new Uint8Array(data.input, 8);
  environment = data.environment;
  const instance = await WebAssembly.instantiate(data.module, { wasi_snapshot_preview1: wasi });
  memory = instance.exports.memory;
  let status = 0;
  try {
    instance.exports._start();
  } catch (error) {
    if (!(error instanceof Exit)) {
      throw error;
    }
    status = error.status;
  }
  postMessage({ type: 'exit', status });
};
