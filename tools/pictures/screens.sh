#!/usr/bin/env bash
# Makes docs/screens.md: the whole game at a glance, one contact sheet per part of the game,
# from the picture suite's references (tests/pictures/references) and the one-line comment
# on top of each state's script. Run after the references change:
#   tools/pictures/screens.sh [BUILD_DIR]      (default build/, where ./test built the tool)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build}"
SHEET="$BUILD/tests/whiskerhouse-contact-sheet"
[ -x "$SHEET" ] || { echo "no $SHEET: build the tests first (./test)"; exit 1; }
STATES="$ROOT/tests/pictures/states"
REFS="$ROOT/tests/pictures/references"
OUT="$ROOT/docs/screens"
mkdir -p "$OUT"
rm -f "$OUT"/*.png

# Sections of the sheet: title, then the name patterns of their states.
sections=(
  "Start|splash* title* tutorial*"
  "The four rooms|room*"
  "In the house|menu* capsule* video* fondness* spot_pay* coin_bar*"
  "Snacks and strays|snack* garden* stray_pay* rare_arrival new_visitor"
  "The bird feeder|feeder* shop* bird_story*"
  "Albums and settings|cat_album* story_album* bird_album* settings*"
  "Notices|save_warning save_notice welcome_back"
)

md="$ROOT/docs/screens.md"
{
  echo "# Every screen"
  echo
  echo "The picture suite's reference of every state, made by \`tools/pictures/screens.sh\`."
  echo "Each state is a script in \`tests/pictures/states/\`; \`./test -R Pictures\` compares the"
  echo "game's picture of it with the reference below."
} >"$md"

shown=" "
for section in "${sections[@]}"; do
  title="${section%%|*}"
  patterns="${section#*|}"
  slug="$(echo "$title" | tr 'A-Z ' 'a-z-')"
  items=()
  rows=()
  for pattern in $patterns; do
    for script in "$STATES"/$pattern.script; do
      [ -f "$script" ] || continue
      name="$(basename "$script" .script)"
      case "$shown" in *" $name "*) continue ;; esac
      shown+="$name "
      [ -f "$REFS/$name.png" ] || { echo "no reference for $name"; exit 1; }
      items+=("$name=$REFS/$name.png")
      what="$(sed -n '1s/^# *//p' "$script")"
      rows+=("| [\`$name\`](../tests/pictures/references/$name.png) | $what |")
    done
  done
  [ ${#items[@]} -gt 0 ] || continue
  "$SHEET" "$OUT/$slug.png" 6 "${items[@]}"
  {
    echo
    echo "## $title"
    echo
    echo "![$title]($(basename "$OUT")/$slug.png)"
    echo
    echo "| State | What it shows |"
    echo "|---|---|"
    printf '%s\n' "${rows[@]}"
  } >>"$md"
done

# A state no section names is a state nobody sees here: say so.
for script in "$STATES"/*.script; do
  name="$(basename "$script" .script)"
  case "$shown" in *" $name "*) ;; *) echo "state $name is in no section of $0"; exit 1 ;; esac
done
echo "wrote $md"
