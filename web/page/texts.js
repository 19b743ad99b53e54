// The page's own words, in French and in English: French where the browser prefers it, English
// otherwise, and ?lang=fr or ?lang=en to choose. Elements that show a text name it in their
// data-text attribute.

const french = {
  title: 'Programmes console en français',
  help:
    'Choisissez un programme, puis parlez-lui : tapez une ligne et appuyez sur Entrée. ' +
    'Retour arrière efface un caractère, Ctrl-U la ligne, Ctrl-Retour arrière (ou Alt-Retour ' +
    'arrière) le dernier mot ; les flèches, Début et Fin ne se déplacent pas dans la ligne, ' +
    'qui se corrige par sa fin. Ctrl-D termine la saisie, Ctrl-C arrête le programme. Échap ' +
    'puis Tab fait sortir du terminal.',
  programs: 'Programmes',
  terminal: 'Terminal du programme',
  terminalInput: 'Saisie du terminal',
  stop: 'Arrêter',
  again: 'Relancer',
  copySession: 'Copier la session',
  largerText: 'Texte plus grand',
  copied: 'Session copiée.',
  notCopied:
    "Le navigateur n'a pas laissé la page copier : la session est sélectionnée ci-dessous, " +
    'copiez-la avec Ctrl+C (⌘+C sur un Mac) ou par le menu du navigateur.',
  sessionText: 'Texte de la session',
  saveSession: 'Enregistrer la session :',
  asText: 'en texte',
  asSessions: 'pour ./check (JSON)',
  // A page cannot tell whether the browser saved the file: a course page's frame may forbid it.
  saved: (file) =>
    `Session remise au navigateur pour l'enregistrer dans ${file} : si aucun fichier ne vient ` +
    "(le cadre d'une page de cours peut l'interdire), copiez-la plutôt.",
  nothingToSave: "Aucun programme n'a encore tourné : il n'y a pas de session à enregistrer.",
  nothingToCopy: "Aucun programme n'a encore tourné : il n'y a pas de session à copier.",
  leaveRun: (running, chosen) =>
    `${running} tourne encore : choisissez de nouveau ${chosen} pour l'arrêter et lancer ${chosen}.`,
  notEnded:
    "Seule une session que le programme a terminée de lui-même s'enregistre pour ./check : " +
    "celle-ci est en cours, ou Ctrl-C l'a arrêtée.",
  secretNotSaved: (name) =>
    `Une session de ${name} ne s'enregistre pas pour ./check : elle a été gagnée contre un ` +
    `secret qu'aucun autre programme ne tire (./check ${name} <commande> joue des parties ` +
    'contre le secret du programme).',
  pick: 'Choisissez un programme dans la liste.',
  loading: (name) => `Chargement de ${name}…`,
  running: (name) => `${name} s'exécute.`,
  reading: (name) => `${name} attend une ligne.`,
  ended: (name, status) => `${name} s'est terminé avec le statut ${status}.`,
  unknownProgram: (name) =>
    `Il n'y a pas de programme nommé « ${name} » : choisissez-en un dans la liste.`,
  downloadFailed: (name) =>
    `Impossible de télécharger ${name} : vérifiez la connexion, puis cliquez sur Relancer.`,
  noWebAssembly: 'Ce navigateur ne peut pas exécuter les programmes : il lui manque WebAssembly.',
  policyRefused:
    "La Content-Security-Policy de l'hôte refuse ce dont la page a besoin : elle doit permettre " +
    "'wasm-unsafe-eval' dans script-src et 'unsafe-inline' dans style-src.",
  openOneFile:
    'Ouverte depuis le disque, cette page ne peut pas charger ses programmes : ouvrez plutôt ' +
    'programs.html, qui les contient.',
  failed: (name, reason) => `${name} s'est arrêté sur une erreur de la page : ${reason}`,
  noTerminal:
    "Le terminal de la page n'a pas pu être chargé : vérifiez la connexion, puis rechargez la page.",
};

const english = {
  title: 'French console programs',
  help:
    'Pick a program, then talk to it: type a line and press Enter. Backspace erases a character, ' +
    'Ctrl-U the line, Ctrl-Backspace (or Alt-Backspace) the last word; the arrows, Home and ' +
    'End do not move within the line, which is corrected from its end. Ctrl-D ends the input, ' +
    'Ctrl-C stops the program. Escape, then Tab, leaves the terminal.',
  programs: 'Programs',
  terminal: "The program's terminal",
  terminalInput: 'Terminal input',
  stop: 'Stop',
  again: 'Run again',
  copySession: 'Copy the session',
  largerText: 'Larger text',
  copied: 'Session copied.',
  notCopied:
    'The browser did not let the page copy: the session is selected below; copy it with ' +
    "Ctrl+C (⌘+C on a Mac) or the browser's menu.",
  sessionText: "The session's text",
  saveSession: 'Save the session:',
  asText: 'as text',
  asSessions: 'for ./check (JSON)',
  saved: (file) =>
    `Session handed to the browser to save as ${file}: if no file comes (a course page's ` +
    'frame may forbid it), copy it instead.',
  nothingToSave: 'No program has run yet: there is no session to save.',
  nothingToCopy: 'No program has run yet: there is no session to copy.',
  leaveRun: (running, chosen) =>
    `${running} is still running: choose ${chosen} again to stop it and start ${chosen}.`,
  notEnded:
    'Only a session that the program ended by itself is saved for ./check: this one is still ' +
    'running, or Ctrl-C stopped it.',
  secretNotSaved: (name) =>
    `A session of ${name} is not saved for ./check: it was won against a secret that no other ` +
    `program draws (./check ${name} <command> plays games against the program's own).`,
  pick: 'Pick a program from the list.',
  loading: (name) => `Loading ${name}…`,
  running: (name) => `${name} is running.`,
  reading: (name) => `${name} waits for a line.`,
  ended: (name, status) => `${name} ended with status ${status}.`,
  unknownProgram: (name) => `There is no program named "${name}": pick one from the list.`,
  downloadFailed: (name) =>
    `${name} could not be downloaded: check the connection, then press Run again.`,
  noWebAssembly: 'This browser cannot run the programs: it has no WebAssembly.',
  policyRefused:
    "The host's Content-Security-Policy refuses what the page needs: it must allow " +
    "'wasm-unsafe-eval' in script-src and 'unsafe-inline' in style-src.",
  openOneFile:
    'Opened from disk, this page cannot load its programs: open programs.html instead, which ' +
    'holds them.',
  failed: (name, reason) => `${name} stopped on an error of the page: ${reason}`,
  noTerminal:
    "The page's terminal could not be loaded: check the connection, then reload the page.",
};

export const languages = { fr: french, en: english };

// The language asked for in the address, else the first of the browser's that the page speaks,
// else English. A language tag is taken whatever its case and region (FR, fr-FR, fr-CA).
export function chooseLanguage(search, preferred) {
  const asked = new URLSearchParams(search).get('lang');
  const spoken = [asked ?? '', ...preferred].map((tag) => tag.split('-')[0].toLowerCase());
  return spoken.find((language) => Object.hasOwn(languages, language)) ?? 'en';
}
