// The page's and its tools' JavaScript: ESLint's recommended rules, for the browser (page/) and
// for Node.js (the tools and tests, whose functions run in a page too).
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  { files: ['page/**/*.js'], languageOptions: { globals: globals.browser } },
  {
    files: ['*.mjs', 'test/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
