// The least page that shows a program's first prompt, which the benchmark (benchmark.mjs) times
// beside the page: the module that the address names, fetched and compiled as it downloads, run by
// the page's own runtime, and what it writes shown in the document's one paragraph. Nothing else:
// no words, controls, styles or terminal.
import { moduleAddress } from './page/sources.js';
import { runProgram } from './page/wasi.js';

const program = new URLSearchParams(location.search).get('program');
const shown = document.querySelector('p');
const decoder = new TextDecoder();
WebAssembly.compileStreaming(fetch(moduleAddress(program))).then((module) =>
  runProgram(module, {
    environment: [],
    read: () => new Promise(() => {}), // the prompt is all it waits for
    write: (fd, bytes) => shown.append(decoder.decode(bytes, { stream: true })),
  }),
);
