// The page's and its tools' JavaScript: ESLint's recommended rules, for the browser (page/, and the
// benchmark's least page) and for Node.js (the tools, drivers and tests, whose functions run in a
// page too). ESLint runs from web/, with this file copied beside its packages (cmake/Lint.cmake).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  { files: ['page/**/*.js', 'least_page.js'], languageOptions: { globals: globals.browser } },
  {
    files: ['**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
