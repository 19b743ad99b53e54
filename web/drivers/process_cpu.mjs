// The CPU time, in milliseconds, that a process and all its descendants have spent so far, read
// from Linux's /proc: what a browser's threads cost, whichever engine and process layout it has.
// A descendant that has ended counts too, in the times of the parent that waited for it: without
// them, a process that a browser ends (a closed tab's, a spare one it let go) would take all that
// it ever spent out of the sum, which would then fall.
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
      // utime and stime, every thread's; cutime and cstime, the ended children's it waited for.
      ticks += fields.slice(11, 15).reduce((sum, field) => sum + Number(field), 0);
    }
  }
  return ticks * millisecondsPerTick;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The CPU time that `root`'s processes spend over the next `ms` milliseconds.
export async function cpuOver(root, ms) {
  const before = await processTreeCpu(root);
  await sleep(ms);
  return (await processTreeCpu(root)) - before;
}

// The least CPU time that `root`'s processes spend in any of `windows` windows of `ms` in a row:
// what a steady cost, such as a program that spins, adds to each of them, whatever bursts of other
// work (a browser's own, slowed down by a busy machine) fall in some.
export async function leastCpu(root, ms, windows = 8) {
  let least = Infinity;
  for (let taken = 0; taken < windows; taken += 1) {
    least = Math.min(least, await cpuOver(root, ms));
  }
  return least;
}

// Waits until `root`'s processes spend less than a quarter of a core in each of three half
// seconds in a row, or for 20 s at most: a browser works in bursts for some seconds after a load
// (WebKit, 1 to 5 s after it), while a page that spins never quiets.
export async function quiet(root) {
  let calm = 0;
  for (let tries = 0; tries < 40 && calm < 3; tries += 1) {
    calm = (await cpuOver(root, 500)) < 125 ? calm + 1 : 0;
  }
}
