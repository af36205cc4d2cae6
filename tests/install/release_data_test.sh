#!/usr/bin/env bash
# The version and release date of project() are the ones every other place gives: the first
# entry of debian/changelog, `porlen --version`, the AppStream metainfo and the manual page.
# The metainfo passes appstreamcli's validation; the manual page renders without a warning and
# names every option that `porlen --help` lists.
set -euo pipefail
source_dir=$1 build=$2 version=$3 date=$4
fail() { echo "release_data_test: $*" >&2; failed=1; }
failed=0

# debian/changelog: "porlen (VERSION) DISTRIBUTION; urgency=...", then its trailer's date.
first=$(head -n 1 "$source_dir/debian/changelog")
[[ $first =~ ^porlen\ \(([^\)]+)\)\ [a-z-]+\;\ urgency=[a-z]+$ ]] || fail "debian/changelog starts oddly: $first"
[ "${BASH_REMATCH[1]:-}" = "$version" ] || fail "debian/changelog has ${BASH_REMATCH[1]:-nothing}, the project $version"
trailer=$(grep -m 1 '^ -- ' "$source_dir/debian/changelog")
changelog_date=$(date -u -d "${trailer#*>  }" +%F) || fail "debian/changelog's date does not parse: $trailer"
[ "$changelog_date" = "$date" ] || fail "debian/changelog is dated $changelog_date, the release $date"

said=$(env -u DISPLAY "$build/bin/porlen" --version)
[ "$said" = "porlen $version" ] || fail "porlen --version says '$said'"

metainfo=$build/org.porlen.Porlen.metainfo.xml
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" || fail "the metainfo's release is not $version of $date"
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then fail "appstreamcli rejects the metainfo: $out"; fi

page=$build/porlen.1
grep -q "^\\.TH \"porlen\" \"1\" \"[0-9-]*\" \"Porlen $version\"" "$page" || fail "the manual page's header has no 'Porlen $version': $(grep '^\.TH' "$page")"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
usage=$(env -u DISPLAY "$build/bin/porlen" --help | head -n 1)
options=$(grep -o -- '--[a-z-]*' <<<"$usage")
[ -n "$options" ] || fail "porlen --help lists no option: $usage"
for option in $options; do
  grep -q -- "^ *$option" <<<"$rendered" || fail "the manual page does not describe $option"
done

[ "$failed" -eq 0 ] || exit 1
echo "1 passed, 0 failed"
