#!/usr/bin/env bash
# Starts the program in the folder run/, where "Quennix.ini" lives. When the
# port named there has no module link (no COMn in run/ linking to a device
# other than a pseudo-terminal), the virtual module is started first and
# linked as COMn.
set -euo pipefail
build=$(realpath "${1:-build}")
mkdir -p run
cd run

port=1
if [ -f Quennix.ini ]; then
  first=$(head -n 1 Quennix.ini | tr -dc '0-9')
  if [ -n "$first" ] && [ "$first" -ge 1 ] && [ "$first" -le 9 ]; then port=$first; fi
fi
link="COM$port"

vmodule_pid=""
cleanup() { [ -n "$vmodule_pid" ] && kill "$vmodule_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -L "$link" ] && ! [[ "$(readlink "$link")" == /dev/pts/* ]]; then
  # The user's own link is kept, even while its adapter is unplugged.
  if [ -c "$link" ]; then
    echo "Module on $link -> $(readlink "$link")"
  else
    echo "$link -> $(readlink "$link"): no such device (adapter unplugged?)." >&2
    echo "Remove run/$link to work with the virtual module instead." >&2
  fi
else
  rm -f "$link"
  coproc VMOD { exec "$build/tools/vmodule/quennix-vmodule" --link "$link" --log vmodule.log; }
  vmodule_pid=$VMOD_PID
  read -r -t 10 ready <&"${VMOD[0]}" || { echo "the virtual module did not start" >&2; exit 1; }
  echo "No module attached: the virtual module answers on $link (${ready#ready })"
fi

"$build/quennix"
