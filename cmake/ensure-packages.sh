#!/usr/bin/env bash
# Installs the Debian packages of deps/debian-packages.txt that are missing. Sourced by ./play and ./test.
zb_ensure_packages() {
    local root=$1 list="$1/deps/debian-packages.txt" stamp="$1/build/.packages-ok"
    mkdir -p "$root/build"
    if [[ -f $stamp && $stamp -nt $list ]]; then return 0; fi
    local wanted missing=()
    mapfile -t wanted < <(grep -v '^\s*#' "$list" | grep -v '^\s*$')
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "This system has no apt. Install the equivalents of: ${wanted[*]}" >&2
        return 0
    fi
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    if ((${#missing[@]})); then
        echo "Installing ${missing[*]}" >&2
        local sudo=()
        ((EUID == 0)) || sudo=(sudo)
        "${sudo[@]}" apt-get update -qq || return 1
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null || return 1
    fi
    touch "$stamp"
}
