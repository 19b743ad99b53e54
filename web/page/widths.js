// How many columns a character takes on the screen: the one measure by which the terminal draws
// (a provider of xterm.js's Unicode handling, registered by terminal.js) and the line editor erases.
// A character of no width (a combining mark, a variation selector, a joiner) joins the one before
// it in its cell; an emoji variation selector widens that cell to two columns. What a reader sees
// as one emoji is one cell too: a sequence joined by zero-width joiners (a family), a pair of
// regional indicators (a flag), an emoji with a skin tone.

const wide =
  /\p{Emoji_Presentation}|[\u1100-\u115f\u2e80-\u303e\u3041-\u33ff\u3400-\u4dbf\u4e00-\ua4cf\ua960-\ua97f\uac00-\ud7a3\uf900-\ufaff\ufe10-\ufe19\ufe30-\ufe6f\uff00-\uff60\uffe0-\uffe6]|[\u{1f000}-\u{1fbff}\u{20000}-\u{3fffd}]/u;
const zeroWidth = /\p{Mn}|\p{Me}|\p{Cf}|\p{Variation_Selector}|[\u1160-\u11ff]/u;
const emojiPresentation = 0xfe0f;
const zeroWidthJoiner = 0x200d;
const pictographic = /\p{Extended_Pictographic}/u;
const regionalIndicator = /\p{Regional_Indicator}/u;
const skinTone = /\p{Emoji_Modifier}/u;

// What a cell holds so far, as far as the next character may join it.
const held = {
  other: 0,
  emoji: 1, // an emoji, which a skin tone or a joiner may follow
  joinedEmoji: 2, // an emoji and a zero-width joiner, which the next emoji joins
  loneRegional: 3, // a regional indicator, which the next one joins to make a flag
};

// xterm.js packs a character's properties into a number: what its cell holds, its width, and
// whether it joins the character before it.
const heldOf = (properties) => properties >> 3;
const widthOf = (properties) => (properties >> 1) & 3;
const joinsOf = (properties) => (properties & 1) === 1;
const packed = (cell, width, joins) => (cell << 3) | (width << 1) | (joins ? 1 : 0);

// Whether `character` joins a cell that holds `cell` to make one emoji.
function completesEmoji(character, cell) {
  return (
    (cell === held.joinedEmoji && pictographic.test(character)) ||
    (cell === held.loneRegional && regionalIndicator.test(character)) ||
    (cell === held.emoji && skinTone.test(character))
  );
}

// What a cell holds once `character` has joined one that held `cell`.
function heldAfterJoining(character, cell) {
  if (cell === held.loneRegional) {
    return held.other; // a flag is whole
  }
  if (cell === held.emoji || cell === held.joinedEmoji) {
    return character.codePointAt(0) === zeroWidthJoiner ? held.joinedEmoji : held.emoji;
  }
  return held.other;
}

// What a cell that `character` begins holds.
function heldAtStart(character) {
  if (regionalIndicator.test(character)) {
    return held.loneRegional;
  }
  return pictographic.test(character) ? held.emoji : held.other;
}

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
    const character = String.fromCodePoint(codepoint);
    const cell = heldOf(preceding);
    if (widthOf(preceding) > 0 && completesEmoji(character, cell)) {
      return packed(heldAfterJoining(character, cell), widthOf(preceding), true);
    }
    const width = this.wcwidth(codepoint);
    if (width === 0 && widthOf(preceding) > 0) {
      const widened = codepoint === emojiPresentation ? 2 : widthOf(preceding);
      return packed(heldAfterJoining(character, cell), widened, true);
    }
    return packed(heldAtStart(character), width, false);
  },

  // The columns of a character whose properties are `properties`, and whether it joins the cell
  // before it.
  cell(properties) {
    return { columns: widthOf(properties), joins: joinsOf(properties) };
  },
};
