# Sourced by the browser tests' scripts: the npm packages package-lock.json pins, fetched once
# (again when the lock names a package that is not there), one script at a time.
ensure_npm_packages() {
  local here="$1"
  (
    flock 9
    cd "$here"
    if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/lighthouse ] ||
      [ package-lock.json -nt node_modules/.package-lock.json ]; then
      npm ci --no-audit --no-fund --loglevel=error
    fi
  ) 9>"${TMPDIR:-/tmp}/whiskerhouse-npm-$(id -u).lock"
}
