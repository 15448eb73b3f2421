#!/usr/bin/env bash
# The Debian package that CPack makes from the install rules: every file under /usr,
# owned by root with the modes Debian wants, the runtime libraries as its only
# dependencies, no lintian error, and the game unpacked from it reaching its menu.
source "$(dirname "$0")/lib.sh" "$@"
build=$(dirname "$GV_BIN")
cpack --config "$build/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$WORK/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$WORK/pkg/grimsy-vypra_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$WORK/pkg")"

# The control fields a package manager and a software list read.
while read -r field want; do
  got=$(dpkg-deb --field "$deb" "$field")
  [ "$got" = "$want" ] || fail "$field is '$got', expected '$want'"
done <<FIELDS
Package grimsy-vypra
Version $version
Architecture $(dpkg --print-architecture)
Section games
Priority optional
FIELDS
dpkg-deb --field "$deb" Maintainer | grep -Eq '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "no maintainer with an address"
[ "$(dpkg-deb --field "$deb" Description | wc -l)" -gt 3 ] || fail "no long description"

# Depends is worked out from the game binary: the C and C++ runtimes and SDL 1.2 (the
# compatibility layer first) with its image and mixer libraries, ENet (network play) and
# Xlib (the full screen of an X server without a window manager), each named, and
# nothing else: no build or test tool, no development package.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g')
for want in libc6 libstdc++6 libsdl1.2-compat-shim libsdl-image1.2 libsdl-mixer1.2 libenet7 libx11-6; do
  grep -qxF "$want" <<<"$names" || fail "Depends names no $want"
done
for name in $names; do
  case $name in
    libc6 | libgcc-s1 | libstdc++6 | libsdl1.2-compat-shim | libsdl1.2debian | libsdl-image1.2 | libsdl-mixer1.2 | libenet7 | libx11-6) ;;
    *) fail "Depends names $name" ;;
  esac
done
[[ $depends == "libsdl1.2-compat-shim | libsdl1.2debian, "* ]] || fail "the compatibility layer does not come first"

# Every entry lies under /usr and belongs to root; folders are 0755, the launcher (in
# /usr/games, where Debian keeps games) and the game 0755 and every other file 0644. No
# file of the install rules is missing.
app=org.grimsyvypra.GrimsyVypra
executables=" ./usr/games/grimsy-vypra ./usr/libexec/grimsy-vypra/gv "
expected=(./usr/games/grimsy-vypra ./usr/libexec/grimsy-vypra/gv
  ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml
  ./usr/share/man/man6/grimsy-vypra.6.gz
  ./usr/share/doc/grimsy-vypra/copyright ./usr/share/doc/grimsy-vypra/changelog.gz)
for size in 32 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$app.png"); done
while read -r file; do expected+=("./usr/share/grimsy-vypra/$file"); done < <(cd "$GV_SRC" && find pixmaps music boards -type f)
dpkg-deb --contents "$deb" >"$WORK/contents"
while read -r mode owner _ _ _ path rest; do
  [ -z "$rest" ] || fail "$path is a link ($rest)"
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  case $path in ./ | ./usr/*) ;; *) fail "$path lies outside /usr" ;; esac
  if [ "${mode:0:1}" = d ]; then
    want=drwxr-xr-x
  elif [[ $executables == *" $path "* ]]; then
    want=-rwxr-xr-x
  else
    want=-rw-r--r--
  fi
  [ "$mode" = "$want" ] || fail "$path has mode $mode, expected $want"
done <"$WORK/contents"
for path in "${expected[@]}"; do
  grep -q " $path\$" "$WORK/contents" || fail "the package lacks $path"
done

# The changelog names the version the package carries, and the game is stripped.
root=$WORK/root
dpkg-deb -x "$deb" "$root"
zcat "$root/usr/share/doc/grimsy-vypra/changelog.gz" >"$WORK/changelog"
[ "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is not $version"
file -b "$root/usr/libexec/grimsy-vypra/gv" | grep -q ', stripped' || fail "the game binary is not stripped"

# Lintian at its usual level, errors and warnings; an error fails.
lintian --fail-on error "$deb" >"$WORK/lintian" 2>&1 || fail "lintian: $(cat "$WORK/lintian")"
cat "$WORK/lintian"

# The unpacked package plays: its launcher, with the unpack folder as prefix, starts
# the game in the player's folder with links into that prefix.
start_installed "$root/usr/games/grimsy-vypra"
press Escape
expect_exit 0
expect_links_to "$root/usr"
echo "package: ok"
