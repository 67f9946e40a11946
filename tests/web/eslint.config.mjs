// The lint rules of the page scripts (web/) and their browser tests
// (tests/web/); scripts/check-web runs them with the format check.
import js from "@eslint/js";
import globals from "globals";

export default [
  js.configs.recommended,
  {
    // The pages' scripts are plain scripts loaded in order by their page;
    // each names the parts it uses (/* global */) and the one it hands
    // out (/* exported */).
    files: ["web/**/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: {...globals.browser},
    },
    rules: {
      "no-unused-vars": ["error", {args: "none"}],
    },
  },
  {
    files: ["web/keldrix-painter.js"],
    languageOptions: {globals: {...globals.worker}},
  },
  {
    // The tests hand functions to the page to run there: the browser's
    // names are theirs too.
    files: ["tests/web/**/*.mjs"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      globals: {
        ...globals.node,
        ...globals.browser,
        keldrixPage: "readonly",
        keldrixTest: "readonly",
        keldrixPageObservers: "writable",
      },
    },
    rules: {"no-unused-vars": ["error", {args: "none"}]},
  },
  {
    // Run inside the page by the tests.
    files: ["tests/web/page_hooks.js"],
    languageOptions: {sourceType: "script", globals: {...globals.browser}},
  },
];
