#!/usr/bin/env bash
# The English translation of every text a user reads.
#   scripts/translations.sh update [LUPDATE]  rewrites resources/translations/korvena_en.ts
#                                              from the sources, keeping what is translated
#   scripts/translations.sh check [LUPDATE]   fails when a text of the sources has no
#                                              finished translation, or the file keeps one
#                                              the sources no longer have
# The sources mark their texts with tr()-like calls: Qtr/Tr/TrCp(context, text)
# and QT_TRANSLATE_NOOP(context, text).
set -eu
cd "$(dirname "$0")/.."
mode=${1:-check}
lupdate=${2:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
ts=resources/translations/korvena_en.ts
run_lupdate() {
  "$lupdate" -silent -locations none -tr-function-alias translate+=Tr,translate+=TrCp,translate+=Qtr \
    -extensions cpp,h -source-language ru_RU -target-language en_GB \
    base engine coredb settings app qtsupport charts ui tools -ts "$1"
}
case $mode in
  update)
    run_lupdate "$ts"
    ;;
  check)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    cp "$ts" "$tmp/korvena_en.ts"
    run_lupdate "$tmp/korvena_en.ts"
    bad=0
    # A text new in the sources comes in unfinished; one they lost is marked vanished.
    if grep -q 'type="unfinished"' "$tmp/korvena_en.ts"; then
      echo "Texts without a finished English translation:"
      grep -B1 'type="unfinished"' "$tmp/korvena_en.ts" | grep '<source>' | sed 's/^ */  /'
      bad=1
    fi
    if grep -q 'type="vanished"\|type="obsolete"' "$tmp/korvena_en.ts"; then
      echo "Translations of texts the sources no longer have (run scripts/translations.sh update):"
      grep -B1 'type="vanished"\|type="obsolete"' "$tmp/korvena_en.ts" | grep '<source>' | sed 's/^ */  /'
      bad=1
    fi
    exit $bad
    ;;
  *) echo "usage: $0 update|check [LUPDATE]" >&2; exit 2 ;;
esac
