// The CPU time, in milliseconds, that a process and all its descendants have spent so far, read
// from Linux's /proc: what a browser's threads cost, whichever engine and process layout it has.
import { readFile, readdir } from 'node:fs/promises';

const millisecondsPerTick = 10; // USER_HZ, 100 on Linux

// The fields of /proc/<pid>/stat after the command's name, which may hold spaces.
async function statFields(path) {
  const stat = await readFile(path, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

async function children() {
  const parents = new Map();
  for (const entry of await readdir('/proc')) {
    if (/^\d+$/.test(entry)) {
      const fields = await statFields(`/proc/${entry}/stat`).catch(() => null);
      if (fields !== null) {
        const parent = Number(fields[1]);
        parents.set(parent, [...(parents.get(parent) ?? []), Number(entry)]);
      }
    }
  }
  return parents;
}

export async function processTreeCpu(root) {
  const tree = await children();
  let ticks = 0;
  const pending = [root];
  while (pending.length > 0) {
    const pid = pending.pop();
    pending.push(...(tree.get(pid) ?? []));
    const fields = await statFields(`/proc/${pid}/stat`).catch(() => null);
    if (fields !== null) {
      ticks += Number(fields[11]) + Number(fields[12]); // utime, stime: every thread's
    }
  }
  return ticks * millisecondsPerTick;
}
