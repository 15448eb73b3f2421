#!/usr/bin/env bash
# The web page in a real browser: builds build-web/ (once, then only what changed) and its
# package for sites of browser games, and plays its page/ folder in headless Chromium
# (tests/web/page.mjs).
# Usage: test_page.sh SOURCE_DIR [DESKTOP_GV]
# A desktop game (the second argument, or GV_BIN) prints the links of shared games.
set -euo pipefail
source_dir=$1
export GV_BIN="${2:-${GV_BIN:-}}"
page_dir="$source_dir/build-web/page"
"$source_dir/scripts/web" --zip >/dev/null
exec node "$source_dir/tests/web/page.mjs" "$page_dir" "$source_dir" "${GV_WEB_FIGURES:-}"
