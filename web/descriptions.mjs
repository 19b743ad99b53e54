// The programs' descriptions, from the README: the first sentence of each program's paragraph
// ("**name** does ...") and of the French one below it ("*En français :* ...").

// The first sentence of `text`, its line breaks as spaces, capitalized.
export function firstSentence(text) {
  const sentence = text.replaceAll('\n', ' ').match(/^.*?\.(?= |$)/)[0];
  return sentence.charAt(0).toUpperCase() + sentence.slice(1);
}

// { en, fr }: the description of program `name` in `readme`; an error that names the program when
// the README describes it in only one language, or in neither.
export function descriptionOf(name, readme) {
  const paragraphs = readme.split('\n\n');
  const at = paragraphs.findIndex((text) => text.startsWith(`**${name}** `));
  const french = paragraphs[at + 1]?.match(/^\*En français :\* ([^]*)$/);
  if (at === -1 || !french) {
    throw new Error(`the README describes no program ${name} in English and in French`);
  }
  return {
    en: firstSentence(paragraphs[at].slice(`**${name}** `.length)),
    fr: firstSentence(french[1]),
  };
}
