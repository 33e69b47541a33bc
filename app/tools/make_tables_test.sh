#!/usr/bin/env bash
# The table tool makes the missing tables and never replaces one.
set -euo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$tool" "$dir" >/dev/null
for f in APPT.DBF PHONE.DBF PHONE.DBT TODO.DBF TODO.DBT; do
  [ -s "$dir/$f" ] || { echo "missing $f"; exit 1; }
done
# A user's table (any letter case) stays as it is; only the missing one is made.
printf 'user data' > "$dir/phone.dbf"
rm "$dir/PHONE.DBF" "$dir/TODO.DBF"
cp "$dir/TODO.DBT" "$dir/todo-memo.bak"
printf 'more' >> "$dir/TODO.DBT"
out="$("$tool" "$dir")"
[ "$(cat "$dir/phone.dbf")" = "user data" ] || { echo "phone.dbf replaced"; exit 1; }
[ ! -e "$dir/PHONE.DBF" ] || { echo "PHONE.DBF made beside phone.dbf"; exit 1; }
[ "$out" = "made TODO.DBF" ] || { echo "unexpected: $out"; exit 1; }
# The memo file that was there is kept, not replaced.
cmp -s <(cat "$dir/todo-memo.bak"; printf 'more') "$dir/TODO.DBT" || { echo "TODO.DBT replaced"; exit 1; }
echo ok
