#!/usr/bin/env bash
# Makes the Debian package from a build folder (default build/default) and checks it as a user
# would meet it: lintian finds no error, the files a desktop and a shell look for are in place
# and valid, the desktop knows the data files' type and opens it with the program, and the
# programs run from the unpacked tree (with the system's Qt libraries): all three report the
# package's version, print their help, and the command-line tool and the desktop program's PDF
# export work together.
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

failures=0
fail() {
    echo "check-package: $*" >&2
    failures=$((failures + 1))
}

deb=$(./scripts/package.sh "$build")
echo "package: $deb"

echo "--- lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# The control fields that are computed or easy to get wrong.
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Section)" = hamradio ] || fail "section is not hamradio"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6printsupport6 libqt6serialport6 qt6-qpa-plugins; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

echo "--- files"
id=org.kx5n.kx5n
expected=(
    usr/bin/kx5n usr/bin/kx5n-cli usr/bin/kx5n-radiosim
    usr/libexec/kx5n/kx5n usr/libexec/kx5n/SysInfo.Ini
    usr/libexec/kx5n/English.Ini usr/libexec/kx5n/Chinese.Ini
    usr/libexec/kx5n/KX_English.html usr/libexec/kx5n/KX_Chinese.html
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/mime/packages/$id.xml"
    usr/share/icons/hicolor/scalable/apps/kx5n.svg
    usr/share/man/man1/kx5n.1.gz usr/share/man/man1/kx5n-cli.1.gz
    usr/share/man/man1/kx5n-radiosim.1.gz
    usr/share/bash-completion/completions/kx5n-cli
    usr/share/doc/kx5n/copyright usr/share/doc/kx5n/changelog.gz
    usr/lib/udev/rules.d/60-kx5n-cable.rules
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kx5n.png")
done
for f in "${expected[@]}"; do
    [ -e "$root/$f" ] || fail "missing /$f"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/kx5n.png
    [[ $(file -b "$icon") == "PNG image data, $size x $size, "* ]] ||
        fail "$icon: not a $size px PNG"
done
[ "$(readlink "$root/usr/bin/kx5n")" = ../libexec/kx5n/kx5n ] ||
    fail "/usr/bin/kx5n is not a link to the program"
for page in kx5n kx5n-cli kx5n-radiosim; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"kx5n $version\"" ||
        fail "manual page $page does not name version $version"
done
zcat "$root/usr/share/doc/kx5n/changelog.gz" | head -1 | grep -q "^kx5n ($version) " ||
    fail "the change log does not begin with version $version"

# The maintainer scripts that have a running udev load the cable rule and forget it again.
dpkg-deb -e "$deb" "$tmp/control"
for script in postinst postrm; do
    [ -x "$tmp/control/$script" ] || fail "the package has no $script"
    sh -n "$tmp/control/$script" || fail "$script is not valid sh"
    grep -q "udevadm control --reload-rules" "$tmp/control/$script" ||
        fail "$script does not reload the udev rules"
done

echo "--- metadata"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo is not valid"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo has no release $version"
desktop-file-validate "$root/usr/share/applications/$id.desktop" ||
    fail "desktop entry is not valid"
completion=$root/usr/share/bash-completion/completions/kx5n-cli
bash -n "$completion" || fail "completion is not valid bash"
if [ -f /usr/share/bash-completion/bash_completion ]; then
    # What completing "kx5n-cli export-" and "kx5n-cli batch --tx-m" offers.
    offered=$(PATH=$root/usr/bin:$PATH bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        offer() {
            COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMPREPLY=()
            COMP_POINT=${#COMP_LINE}
            _kx5n_cli
            echo "${COMPREPLY[*]}"
        }
        offer kx5n-cli export-
        offer kx5n-cli batch --tx-m' _ "$completion" 2>/dev/null)
    [ "$offered" = $'export-csv\n--tx-mode' ] || fail "completion offers: $offered"
fi

echo "--- programs"
# The programs keep settings and backups in the unpacked tree, never in the user's home.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export KX5N_BACKUP_DIR=$tmp/backups
unset DISPLAY WAYLAND_DISPLAY
for program in kx5n kx5n-cli kx5n-radiosim; do
    said=$(env -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version 2>&1) ||
        fail "$program --version failed"
    [ "$said" = "$program $version" ] ||
        fail "$program --version says '$said', not '$program $version'"
    echo "$said"
    help=$(env -u QT_QPA_PLATFORM "$root/usr/bin/$program" --help 2>&1) ||
        fail "$program --help failed"
    [[ $help == Usage:* && $help == *--version* ]] || fail "$program --help: $help"
done
"$root/usr/bin/kx5n-cli" new --model 5N45 -o "$tmp/new.dat" || fail "kx5n-cli new failed"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/kx5n" --export-pdf "$tmp/new.pdf" "$tmp/new.dat" ||
    fail "kx5n --export-pdf failed"
if [ -s "$tmp/new.pdf" ] && [ "$(head -c 5 "$tmp/new.pdf")" = %PDF- ]; then
    echo "report: $(stat -c %s "$tmp/new.pdf") bytes of PDF"
else
    fail "kx5n --export-pdf wrote no PDF"
fi

echo "--- file type"
# As a desktop meets the package: its data file type in a MIME database of its own beside the
# system's, and its desktop entry as the application of that type. A data file is known by its
# header; a text file that merely ends in .dat stays text.
type=application/x-kx5n-data
share=$tmp/share
mkdir -p "$share/mime/packages" "$share/applications"
cp "$root/usr/share/mime/packages/$id.xml" "$share/mime/packages/"
cp "$root/usr/share/applications/$id.desktop" "$share/applications/"
update-mime-database "$share/mime" 2>/dev/null || fail "update-mime-database refuses $id.xml"
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
cp "$tmp/new.dat" "$tmp/radio.dat"
printf 'Channels to try\nPMR 446\n' >"$tmp/notes.dat"
content_type() {
    XDG_DATA_DIRS=$share:/usr/share gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
[ "$(content_type "$tmp/radio.dat")" = $type ] ||
    fail "a data file is $(content_type "$tmp/radio.dat"), not $type"
[ "$(content_type "$tmp/notes.dat")" != $type ] || fail "a text file notes.dat is $type"
default=$(XDG_DATA_DIRS=$share:/usr/share xdg-mime query default $type)
[ "$default" = "$id.desktop" ] || fail "the application of $type is '$default'"
grep -qx "MimeType=$type;" "$share/applications/$id.desktop" ||
    fail "the desktop entry does not declare $type"
grep -q "<mediatype>$type</mediatype>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not name $type"
echo "radio.dat: $(content_type "$tmp/radio.dat"), notes.dat: $(content_type "$tmp/notes.dat")," \
    "opened by $default"

echo "--- figures"
echo "package size: $(stat -c %s "$deb") bytes," \
    "installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "entries: $(dpkg-deb -c "$deb" | wc -l), of them files: $(dpkg-deb -c "$deb" | grep -c '^-')"

if [ "$failures" -gt 0 ]; then
    echo "check-package: $failures failures" >&2
    exit 1
fi
echo "check-package: ok"
