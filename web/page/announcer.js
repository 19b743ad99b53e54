// Gives assistive technology each line a program writes as soon as it is written, through the
// page's own log region: the terminal's own announcements come half a second late, and would
// repeat what the user typed. A line the program leaves unfinished (a prompt) is said once the
// program waits or ends.
const kept = 50; // lines left in the region, for a screen reader's user to read back

export class Announcer {
  constructor(region) {
    this.region = region;
    this.clear();
  }

  hear(bytes) {
    const lines = (this.unfinished + this.decoder.decode(bytes, { stream: true })).split('\n');
    this.unfinished = lines.pop();
    lines.forEach((line) => this.say(line));
  }

  // The unfinished line, said where the program stops writing.
  pause() {
    this.say(this.unfinished);
    this.unfinished = '';
  }

  clear() {
    this.region.replaceChildren();
    this.decoder = new TextDecoder();
    this.unfinished = '';
  }

  say(line) {
    if (line.trim() === '') {
      return;
    }
    const spoken = document.createElement('p');
    spoken.textContent = line;
    this.region.append(spoken);
    while (this.region.childElementCount > kept) {
      this.region.firstElementChild.remove();
    }
  }
}
