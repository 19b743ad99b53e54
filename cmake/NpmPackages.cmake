# npm_packages: the page's and its tools' npm packages (web/node_modules), installed by `npm ci` as
# web/package-lock.json pins them, again whenever the lock file changes. The web build and the
# JavaScript lint depend on it.
include_guard(GLOBAL)
find_program(NPM npm REQUIRED)
set(web_folder "${PROJECT_SOURCE_DIR}/web")
set(npm_installed "${web_folder}/node_modules/.package-lock.json")
add_custom_command(
  OUTPUT "${npm_installed}"
  COMMAND "${NPM}" ci --prefix "${web_folder}" --no-audit --no-fund
  DEPENDS "${web_folder}/package-lock.json"
  COMMENT "Installing the page's npm packages")
add_custom_target(npm_packages DEPENDS "${npm_installed}")
