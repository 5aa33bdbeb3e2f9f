#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts a local demo rsync daemon on 127.0.0.1 with sample modules, in FOLDER.
# Usage: scripts/demo-daemon.sh FOLDER
# Prints the port it listens on; the daemon's pid is in FOLDER/rsyncd.pid.
#   pub      public files: nested folders, texts, images, archives, a large file
#   private  needs user "demo" with password "demo"
#   hidden   not in the module list (list = no); add it by name
#   incoming writable: drop files on the tree, or use "Upload files…"
#   dropbox  write-only drop box, not listed: add it by name, upload into it, nothing can be read back
set -e
folder=$1
mkdir -p "$folder/pub/docs/guides" "$folder/pub/images" "$folder/pub/music" "$folder/pub/isos" \
         "$folder/private" "$folder/hidden" "$folder/incoming/photos" "$folder/dropbox"
printf 'Welcome to the Brevoli demo daemon\n' > "$folder/motd"
printf 'Brevoli demo files.\nClick a file to download it, a folder to open it.\n' > "$folder/pub/README.txt"
printf '# Getting started\n\nPick a module, then a file.\n' > "$folder/pub/docs/getting-started.md"
printf 'Nested guide.\n' > "$folder/pub/docs/guides/nested.txt"
printf '<html><body>Brevoli</body></html>\n' > "$folder/pub/docs/index.html"
cp /usr/share/icons/hicolor/48x48/apps/*.png "$folder/pub/images/" 2>/dev/null || true
printf 'P1\n2 2\n0 1\n1 0\n' > "$folder/pub/images/checker.pbm"
head -c 300000 /dev/urandom > "$folder/pub/music/sample.ogg"
tar -czf "$folder/pub/docs.tar.gz" -C "$folder/pub" docs
# Varied data: a stopped and resumed transfer visibly resumes instead of racing through zeros.
[ -f "$folder/pub/isos/large.iso" ] || head -c 50000000 /dev/urandom > "$folder/pub/isos/large.iso"
printf 'Only for the demo user.\n' > "$folder/private/secret.txt"
printf 'You found the hidden module.\n' > "$folder/hidden/treasure.txt"
printf 'Uploads land here.\n' > "$folder/incoming/README.txt"
printf 'demo:demo\n' > "$folder/secrets"
chmod 600 "$folder/secrets"
cat > "$folder/rsyncd.conf" <<CONF
use chroot = no
uid = $(id -u)
gid = $(id -g)
motd file = $folder/motd
log file = $folder/rsyncd.log
pid file = $folder/rsyncd.pid

[pub]
    path = $folder/pub
    comment = Public demo files
    read only = yes

[private]
    path = $folder/private
    comment = Needs user demo, password demo
    auth users = demo
    secrets file = $folder/secrets
    read only = yes

[hidden]
    path = $folder/hidden
    list = no
    read only = yes

[incoming]
    path = $folder/incoming
    comment = Writable: upload files here
    read only = no

[dropbox]
    path = $folder/dropbox
    list = no
    read only = no
    write only = yes
CONF
port=28730
while [ $port -lt 28830 ]; do
    rm -f "$folder/rsyncd.pid"
    rsync --daemon --config="$folder/rsyncd.conf" --address=127.0.0.1 --port=$port
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        if rsync --contimeout=2 --port=$port 127.0.0.1:: >/dev/null 2>&1; then
            echo $port
            exit 0
        fi
        sleep 0.2
    done
    [ -f "$folder/rsyncd.pid" ] && kill "$(cat "$folder/rsyncd.pid")" 2>/dev/null || true
    port=$((port + 1))
done
echo "no free port for the demo daemon" >&2
exit 1
