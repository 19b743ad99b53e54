// How many columns a character takes on the screen: the one measure by which the terminal draws
// (a provider of xterm.js's Unicode handling, registered by terminal.js) and the line editor erases.
// A character of no width (a combining mark, a variation selector, a joiner) joins the one before
// it in its cell; an emoji variation selector widens that cell to two columns.

const wide =
  /\p{Emoji_Presentation}|[\u1100-\u115f\u2e80-\u303e\u3041-\u33ff\u3400-\u4dbf\u4e00-\ua4cf\ua960-\ua97f\uac00-\ud7a3\uf900-\ufaff\ufe10-\ufe19\ufe30-\ufe6f\uff00-\uff60\uffe0-\uffe6]|[\u{1f000}-\u{1fbff}\u{20000}-\u{3fffd}]/u;
const zeroWidth = /\p{Mn}|\p{Me}|\p{Cf}|\p{Variation_Selector}|[\u1160-\u11ff]/u;
const emojiPresentation = 0xfe0f;

// xterm.js packs a character's properties into a number: its width, and whether it joins the
// character before it.
const widthOf = (properties) => (properties >> 1) & 3;
const joinsOf = (properties) => (properties & 1) === 1;

export const widths = {
  version: 'page',

  wcwidth(codepoint) {
    const character = String.fromCodePoint(codepoint);
    if (zeroWidth.test(character)) {
      return 0;
    }
    return wide.test(character) ? 2 : 1;
  },

  // `preceding` is the properties of the character before, 0 at the start of a line.
  charProperties(codepoint, preceding) {
    let width = this.wcwidth(codepoint);
    const joins = width === 0 && widthOf(preceding) > 0;
    if (joins) {
      width = codepoint === emojiPresentation ? 2 : widthOf(preceding);
    }
    return (width << 1) | (joins ? 1 : 0);
  },

  // The columns of a character whose properties are `properties`, and whether it joins the cell
  // before it.
  cell(properties) {
    return { columns: widthOf(properties), joins: joinsOf(properties) };
  },
};
